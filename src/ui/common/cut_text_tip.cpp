/*
 * Offers the full text as a tool tip wherever a control cuts it off. Labels and line edits get a
 * watcher that measures again on paint, resize, font and show events and writes the widget's own
 * tip. Item views get a watcher on their viewport that works the tip out only when one is
 * requested, because the cells are not widgets with tips of their own. Each watcher is a child of
 * the control it serves and is deleted with it.
 */
#include "cut_text_tip.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace vd::cut_text_tip {

namespace {
// Watches a label or edit box and keeps its tool tip to the text it cannot show. Paint follows every
// change of text, font and size, so the tip is checked there; setting it repaints nothing.
class BoxWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::Show:
            refresh(watched);
            break;
        default:
            break;
        }
        return false;
    }
    // The tip is wholly governed from here: a text that fits sets it to empty, so a tip given to
    // the control elsewhere does not last.
    static void refresh(QObject* watched)
    {
        QString tip;
        if (auto* label = qobject_cast<QLabel*>(watched))
            tip = isCut(label) ? label->text() : QString();
        else if (auto* edit = qobject_cast<QLineEdit*>(watched))
            tip = isCut(edit) ? edit->text() : QString();
        auto* w = static_cast<QWidget*>(watched);
        // Runs at every paint, so the tip is written only when it differs; each write would send a
        // change event.
        if (w->toolTip() != tip)
            w->setToolTip(tip);
    }
};

// Answers the viewport's tool tip requests. Being a child of the view, it can use a plain pointer
// to it.
class CellWatcher : public QObject {
public:
    CellWatcher(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = cellTip(m_view, help->pos());
        // Takes down a tip still showing from a neighbouring cell. Returning true, here and below,
        // keeps the view's own tool tip handling from running as well.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QModelIndex index = m_view->indexAt(help->pos());
        // The cell's rectangle makes the tip vanish once the pointer leaves that cell.
        QToolTip::showText(help->globalPos(), tip, m_view->viewport(), m_view->visualRect(index));
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// Runs of line breaks count as one separator, so "ab\r\n\ncde" is measured as "ab" and "cde" and
// the wider of the two is returned.
qreal widestLine(const QFontMetrics& metrics, const QString& text)
{
    qreal widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+"))))
        widest = std::max<qreal>(widest, metrics.horizontalAdvance(line));
    return widest;
}
} // namespace

bool isCut(const QLabel* label)
{
    // Wrapped text continues on the next line instead of being cut at the side, and the markup of
    // rich text would be measured as if it were shown.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap())
        return false;
    const QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    return widestLine(label->fontMetrics(), label->text()) > room.width();
}

bool isCut(const QLineEdit* edit)
{
    const QString shown = edit->displayText();
    if (shown.isEmpty())
        return false;
    // The room a line edit leaves for its text: its frame, the style's margins and its own text margins.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins m = edit->textMargins();
    // A contents rectangle 100 pixels wide with text margins of 0 left and 12 right leaves 100 - 2
    // - 14 = 84 for the text.
    room.adjust(m.left() + 2, m.top(), -m.right() - 2, -m.bottom()); // 2: the horizontal margin Qt keeps
    return edit->fontMetrics().horizontalAdvance(shown) > room.width();
}

QString cellTip(const QAbstractItemView* view, const QPoint& viewportPos)
{
    const QModelIndex index = view->indexAt(viewportPos);
    if (!index.isValid())
        return QString();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    const QRect cell = view->visualRect(index);
    // The delegate is asked with the view's font and icon size, so the icon and padding count too.
    // If it wants 95 pixels in a cell 80 wide, the text is returned; at 80 or less nothing is.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.rect = cell;
    option.decorationSize = view->iconSize();
    option.textElideMode = view->textElideMode();
    const QSize wanted = view->itemDelegateForIndex(index)->sizeHint(option, index);
    return wanted.width() > cell.width() ? text : QString();
}

void attach(QLabel* label)
{
    // Every call adds another watcher, so a control should be attached once.
    label->installEventFilter(new BoxWatcher(label));
    BoxWatcher::refresh(label);
}

void attach(QLineEdit* edit)
{
    edit->installEventFilter(new BoxWatcher(edit));
    // A hidden box is not painted, so a text set meanwhile updates the tip through this signal.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { BoxWatcher::refresh(edit); });
    BoxWatcher::refresh(edit);
}

void attach(QAbstractItemView* view)
{
    // Tool tip events for cells arrive at the viewport, not at the view itself.
    view->viewport()->installEventFilter(new CellWatcher(view));
}

} // namespace vd::cut_text_tip
