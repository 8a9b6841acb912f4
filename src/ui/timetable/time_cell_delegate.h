#pragma once

#include "ui/timetable/row_shade_delegate.h"

namespace vd {

// Editor of the timetable's time columns: a line edit with the "##:##" mask. A typed text that is no
// time of day is not written; refused() reports it and the cell keeps its stored value.
class TimeCellDelegate : public RowShadeDelegate {
    Q_OBJECT
public:
    using RowShadeDelegate::RowShadeDelegate;

    static inline const QString Mask = QStringLiteral("00:00;_");

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    void refused(const QString& typed) const;
};

} // namespace vd
