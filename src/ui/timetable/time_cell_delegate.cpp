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
    // Stored even when unchanged: a finished edit of today's table restarts the scheduler, also when the
    // operator enters the same time again.
    model->setData(index, entry.kind == TimeEntry::Time ? QVariant(entry.stored) : QVariant());
}

} // namespace vd
