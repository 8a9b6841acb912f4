#pragma once

#include "ui/timetable/row_shade_delegate.h"

namespace vd {

// The timetable's check-box columns: the box drawn in the middle of the cell, toggled by a click
// anywhere in the cell or by the space key; no text editor.
class CheckCellDelegate : public RowShadeDelegate {
    Q_OBJECT
public:
    using RowShadeDelegate::RowShadeDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

} // namespace vd
