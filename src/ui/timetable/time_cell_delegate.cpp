#include "ui/timetable/time_cell_delegate.h"

#include "schedule/time_entry.h"

#include <QLineEdit>

namespace vd {

QWidget* TimeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("TimeEditor"));
    edit->setInputMask(Mask);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFrame(false);
    return edit;
}

void TimeCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void TimeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    const TimeEntry entry = TimeEntry::parse(edit->text());
    if (entry.kind == TimeEntry::Invalid) {
        Q_EMIT refused(edit->displayText());
        return;
    }
    // Unchanged: nothing to store and nothing to report.
    const QVariant stored = index.data(Qt::EditRole);
    if (entry.kind == TimeEntry::Empty ? stored.toString().isEmpty() : stored.toString() == entry.stored)
        return;
    model->setData(index, entry.kind == TimeEntry::Time ? QVariant(entry.stored) : QVariant());
}

} // namespace vd
