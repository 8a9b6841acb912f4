/*
 * Keeps combo boxes and a list in step with a melody library and changes that library at the
 * user's request. Both refills follow one pattern: note the current choice, clear, fill from
 * files(), put the choice back. Adding and removing change the library first and call refilled
 * only after success, so the caller's refresh reads the new contents; a cancelled or failed step
 * returns false without it.
 */
#include "ui/common/melody_chooser.h"

#include "ui/common/message_box.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

namespace vd::melody_chooser {

void refill(const MelodyLibrary& library, const QList<QComboBox*>& choosers)
{
    // Every text is read before the first box is cleared, because clear() blanks the edit text and
    // a handler on that signal may change another chooser.
    QStringList remembered;
    for (QComboBox* c : choosers)
        remembered << (c ? c->currentText() : QString());
    const QStringList names = library.files();
    for (QComboBox* c : choosers) {
        if (!c)
            continue;
        c->clear();
        c->addItems(names);
        // Filling an empty combo can select its first entry; -1 leaves the box blank, so no file
        // seems chosen.
        c->setCurrentIndex(-1);
        // An empty library says how to fill it; the hint shows only while the box is blank.
        const QString hint = names.isEmpty() ? EmptyLibraryHint : QString();
        if (c->lineEdit())
            c->lineEdit()->setPlaceholderText(hint);
        else
            c->setPlaceholderText(hint);
    }
    for (int i = 0; i < choosers.size(); ++i) {
        if (choosers[i])
            choosers[i]->setEditText(MelodyLibrary::restoredChoice(remembered[i]));
    }
}

void refill(const MelodyLibrary& library, QListWidget* list)
{
    if (!list)
        return;
    // Copied as text, since clear() deletes the items.
    const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
    list->clear();
    list->addItems(library.files());
    if (!selected.isEmpty()) {
        const QList<QListWidgetItem*> found = list->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
    }
}

QString pickWithDialog(QWidget* parent, const QString& title, const QString& folder)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool add(QWidget* parent, const MelodyLibrary& library, const QString& title, const std::function<void()>& refilled,
    const FilePicker& picker)
{
    // One trailing slash is dropped: "/a/b/" is handed to the picker as "/a/b".
    QString folder = library.folder();
    if (folder.endsWith(u'/'))
        folder.chop(1);
    // An empty picker counts as a cancel.
    const QString chosen = picker ? picker(parent, title, folder) : QString();
    if (chosen.isEmpty() || !library.add(chosen))
        return false;
    if (refilled)
        refilled();
    return true;
}

QString question(const QString& name)
{
    return name + DeleteQuestionSuffix;
}

bool remove(QWidget* parent, const MelodyLibrary& library, const QString& name, const std::function<void()>& refilled)
{
    if (name.trimmed().isEmpty())
        return false;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Dikkat"), question(name), QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("DeleteQuestion"));
    // A stray Enter answers No and keeps the file.
    box.setDefaultButton(QMessageBox::No);
    if (message_box::exec(box) != QMessageBox::Yes)
        return false;
    if (!library.remove(name))
        return false;
    if (refilled)
        refilled();
    return true;
}

} // namespace vd::melody_chooser
