/*
 * Paints column captions centred and word-wrapped, and reserves room for two lines of text; the
 * style still draws the section itself.
 */
#include "ui/timetable/wrapping_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace vd {

WrappingHeader::WrappingHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
}

void WrappingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    const QString caption = opt.text;
    // With the text taken out, the style draws only the section's background and frame; the
    // caption follows, wrapped.
    opt.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    painter->save();
    painter->setPen(opt.palette.color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, caption);
    painter->restore();
}

QSize WrappingHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // At least two text lines plus 6 pixels: a font 15 pixels high gives 36.
    size.setHeight(qMax(size.height(), 2 * fontMetrics().height() + 6));
    return size;
}

} // namespace vd
