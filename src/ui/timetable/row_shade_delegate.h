#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace vd {

// The timetable grid's cells: a row whose "Aktif" box is unticked never rings, so it is drawn greyed (grey text
// on a grey ground) and shows at a glance. The time and check-box columns' delegates build on it.
class RowShadeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static bool isShaded(const QModelIndex& index); // its row's "Aktif" is unticked
    static inline const QColor InactiveText = QColor(0x80, 0x80, 0x80);
    static inline const QColor InactiveBackground = QColor(0xE4, 0xE4, 0xE4);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace vd
