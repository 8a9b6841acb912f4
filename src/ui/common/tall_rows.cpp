/*
 * Wraps the delegate that a combo box's list already has in one that passes painting on and only
 * raises the height in the size hint. The view owns the wrapper, and a second call for the same
 * box finds it in place and changes nothing.
 */
#include "ui/common/tall_rows.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPointer>

namespace vd::tall_rows {

namespace {

class TallRowDelegate : public QAbstractItemDelegate {
public:
    TallRowDelegate(QAbstractItemDelegate* style, QObject* parent)
        : QAbstractItemDelegate(parent)
        , m_style(style)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_style)
            m_style->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without an inner delegate the hint starts as QSize(), -1 by -1, so the height then comes
        // from the text alone.
        QSize size = m_style ? m_style->sizeHint(option, index) : QSize();
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : option.font);
        // The tallest letters the names use, and the deepest, with two pixels above and below.
        const int ink = fm.boundingRect(QStringLiteral("ÇĞİÖŞÜ çğışöü gjpqy")).height();
        // With ink of 17 pixels, a style row of 19 becomes 21 and one of 24 stays 24.
        size.setHeight(qMax(size.height(), ink + 4));
        return size;
    }

private:
    QPointer<QAbstractItemDelegate> m_style;
};

} // namespace

void apply(QComboBox* combo)
{
    QAbstractItemView* view = combo ? combo->view() : nullptr;
    if (!view || dynamic_cast<TallRowDelegate*>(view->itemDelegate()))
        return;
    view->setItemDelegate(new TallRowDelegate(view->itemDelegate(), view));
}

} // namespace vd::tall_rows
