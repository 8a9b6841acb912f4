/*
 * Decides the grey at each style set-up from the row's check state, so no shading is stored.
 */
#include "ui/timetable/row_shade_delegate.h"

#include "schedule/day_table_model.h"

namespace vd {

bool RowShadeDelegate::isShaded(const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    const QModelIndex active = index.siblingAtColumn(DayTableModel::Active);
    // A missing check state converts to 0, which is Unchecked, so that row is shaded.
    return active.isValid() && active.data(Qt::CheckStateRole).toInt() != Qt::Checked;
}

void RowShadeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Goes first, as the base sets the background brush from the model and would overwrite the
    // grey.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isShaded(index))
        return;
    option->backgroundBrush = InactiveBackground;
    option->palette.setColor(QPalette::Text, InactiveText);
}

} // namespace vd
