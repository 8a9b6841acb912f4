#pragma once

#include "sound/melody_library.h"

#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QListWidget;
class QWidget;

namespace vd {

// The controls side of the melody libraries: refilling choosers, the add and delete actions.
namespace melody_chooser {
// Re-reads the library once and refills every chooser with the same list, in order; each then gets
// back its remembered text unless that was blank.
void refill(const MelodyLibrary& library, const QList<QComboBox*>& choosers);
// The music list: the folder's files, keeping the selected name selected when it is still there.
void refill(const MelodyLibrary& library, QListWidget* list);

// Asks for a file (title, the library's folder as the starting folder); returns its full path or
// empty when cancelled. Tests and other windows may replace it.
using FilePicker = std::function<QString(QWidget* parent, const QString& title, const QString& folder)>;
QString pickWithDialog(QWidget* parent, const QString& title, const QString& folder);

// Add: pick a file and copy it into the library, then `refilled()`. Stop-on-error, no message.
bool add(QWidget* parent, const MelodyLibrary& library, const QString& title, const std::function<void()>& refilled,
    const FilePicker& picker = pickWithDialog);

// Delete: when `name` is not blank, ask "<name> - Dosyasını Silmek İstediğinizden Eminmisiniz ?"
// (title "Dikkat", warning icon, Yes/No); on Yes delete the trimmed name from the library's folder
// (only a bare file name of that folder) and `refilled()`. True when a file was deleted.
bool remove(QWidget* parent, const MelodyLibrary& library, const QString& name, const std::function<void()>& refilled);
QString question(const QString& name);

// Shown in a blank chooser whose folder holds no sound. The add button beside it is the picture button named
// "Yükle"; the hint is short enough for the narrowest chooser (the ceremony page's).
inline const QString EmptyLibraryHint = QStringLiteral("Ses eklemek için Yükle'ye basın");
inline const QString DeleteQuestionSuffix = QStringLiteral(" - Dosyasını Silmek İstediğinizden Eminmisiniz ?");
} // namespace melody_chooser

} // namespace vd
