/*
 * Shrinks the captions of labels and buttons until they fit. An application-wide event filter
 * picks up widgets as they are polished and hands them to attach(), which gives each a Fitter as a
 * child. The Fitter then filters that control's own events and searches downwards from the
 * starting font, with fits() as the measure. It never searches from the font now shown, so a
 * caption that gets shorter, or a control that gets larger, grows back towards the starting size.
 */
#include "ui/common/text_fit.h"

#include "ui/common/menu_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

namespace vd::text_fit {

namespace {

constexpr qreal Step = 0.25; // points
constexpr qreal SmallestPoints = 6;
// The larger of the two limits wins: a 9 point font may go down to 6, since half of it is only
// 4.5, while a 20 point font stops at 10.
constexpr qreal SmallestShare = 0.5; // of the starting size

QString labelText(const QLabel* label)
{
    const QString text = label->text();
    // Rich text is measured as the plain text it shows, because its tags would otherwise count
    // towards the width.
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

QString buttonText(const QAbstractButton* button)
{
    QString t = button->text();
    // A doubled ampersand is drawn as one, so it is parked as \x01 while the single mnemonic marks
    // are removed: "A && &B" is measured as "A & B".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t;
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

bool wraps(const QFontMetrics& fm, const QString& text, const QRect& room)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Wrapping breaks only between words, so a single word wider than the room is refused here;
    // the height test below would not notice it.
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > room.width())
            return false;
    // The rectangle is made practically bottomless so that the full wrapped height comes back and
    // can be compared with the room.
    return fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text).height() <= room.height();
}

// Puts a control's caption in its room again whenever caption, size or font change.
class Fitter : public QObject {
public:
    explicit Fitter(QWidget* control)
        : QObject(control)
        , m_control(control)
        , m_start(control->font())
        , m_ownFont(control->testAttribute(Qt::WA_SetFont))
    {
        control->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
            // The setFont in fit() brings a FontChange of its own. Taking that as a font from
            // outside would make the shrunken size the new start, and the caption could never grow
            // again.
            if (!m_setting) {
                // A font from outside is the size to start from now.
                m_start = m_control->font();
                m_ownFont = m_control->testAttribute(Qt::WA_SetFont);
                // The key holds caption and size but no font, so fit() would return early if it
                // were kept.
                m_key.clear();
                fit();
            }
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Paint: // follows every change of the caption
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString caption() const
    {
        if (auto* label = qobject_cast<const QLabel*>(m_control.data()))
            return label->pixmap().isNull() ? label->text() : QString();
        if (auto* button = qobject_cast<const QAbstractButton*>(m_control.data()))
            return button->text();
        return {};
    }

    void fit()
    {
        if (!m_control)
            return;
        const QString key
            = caption() + u'\x1f' + QString::number(m_control->width()) + u'x' + QString::number(m_control->height());
        // Each paint comes through here. An unchanged caption and size, such as "Ayarlar" at
        // 120x24, give the same key, so the search runs only after a real change and a font set
        // during a paint does not start an endless round.
        if (key == m_key)
            return;
        m_key = key;
        QFont font = m_start;
        const qreal start = m_start.pointSizeF();
        // A font sized in pixels reports -1 points and is not shrunk.
        if (start > 0) {
            const qreal smallest = std::max(SmallestPoints, start * SmallestShare);
            // From 9 points this tries 8.75, 8.5 and so on. At the limit it stops even if the
            // caption still does not fit.
            while (!fits(m_control, font) && font.pointSizeF() - Step >= smallest)
                font.setPointSizeF(font.pointSizeF() - Step);
        }
        if (font == m_control->font())
            return;
        m_setting = true;
        // An empty QFont clears the control's own font, so later changes of the parent's font
        // reach it again.
        if (font == m_start && !m_ownFont)
            m_control->setFont(QFont()); // back to the font it inherits
        else
            m_control->setFont(font);
        m_setting = false;
    }

    QPointer<QWidget> m_control;
    QFont m_start;
    // Whether the starting font was set on the control itself. It is read only for fonts from
    // outside, because fit() sets the same attribute when it shrinks.
    bool m_ownFont = false;
    bool m_setting = false;
    QString m_key;
};

bool fitsWindow(const QWidget* w)
{
    const QWidget* window = w->window();
    return window && window->objectName().startsWith(QLatin1String("Frm"));
}

class ApplicationWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polish comes after the widget's constructors have run, so the casts see its final type.
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && fitsWindow(w))
                attach(w);
        }
        return false;
    }
};

} // namespace

bool fits(const QWidget* control, const QFont& font)
{
    const QFontMetrics fm(font);
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (!label->pixmap().isNull() || label->text().isEmpty())
            return true;
        const QString text = labelText(label);
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        // A negative indent means the label's default: half the width of an "x" if it has a frame,
        // otherwise none.
        const int indent
            = label->indent() >= 0 ? label->indent() : (label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0);
        if (label->wordWrap())
            return wraps(fm, text, room.adjusted(0, 0, -indent, 0));
        return widestLine(fm, text) <= room.width() - indent;
    }
    auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return true;
    const QString text = buttonText(button);
    if (auto* menu = qobject_cast<const MenuButton*>(button))
        return wraps(fm, text, menu->captionRect());
    QStyleOptionButton o;
    o.initFrom(button);
    const QStyle* style = button->style();
    int room = 0;
    if (qobject_cast<const QCheckBox*>(button)) {
        // A box 120 pixels wide with an indicator of 13 and a spacing of 6 leaves 101 for the
        // caption.
        room = button->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, &o, button)
            - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = button->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &o, button)
            - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &o, button);
    } else if (qobject_cast<const QToolButton*>(button)) {
        return true; // the program's tool buttons show pictures
    } else {
        // Where the style draws the caption (a style sheet's border and padding included).
        o.text = button->text();
        o.icon = button->icon();
        o.iconSize = button->iconSize();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &o, button).width();
        if (!button->icon().isNull())
            room -= button->iconSize().width() + 4;
    }
    return widestLine(fm, text) <= room;
}

namespace {
bool inLayout(const QLayout* layout, const QWidget* w)
{
    // Items that hold no layout pass null to the recursive call, and the loop condition ends it
    // there.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || inLayout(item->layout(), w))
            return true;
    }
    return false;
}
} // namespace

void attach(QWidget* control)
{
    // A control placed by a layout is given the room its caption asks for; a smaller font would only make
    // the layout give it less.
    if (control && control->parentWidget() && inLayout(control->parentWidget()->layout(), control))
        return;
    // The property makes repeated calls harmless: a control can be met both in the loop over
    // existing windows and at a later Polish.
    static const char* const marker = "vdTextFit";
    if (!control || control->property(marker).toBool())
        return;
    control->setProperty(marker, true);
    new Fitter(control);
}

void watchApplication()
{
    // The pointer clears itself when the application object deletes the watch, so a later
    // application object gets a new one.
    static QPointer<ApplicationWatch> watch;
    if (watch || !qApp)
        return;
    watch = new ApplicationWatch(qApp);
    qApp->installEventFilter(watch);
    // The controls of windows that exist already.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName().startsWith(QLatin1String("Frm")))
            for (QWidget* w : top->findChildren<QWidget*>())
                if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                    attach(w);
}

} // namespace vd::text_fit
