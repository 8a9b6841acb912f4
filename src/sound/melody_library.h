#pragma once

#include <QString>
#include <QStringList>

namespace vd {

// A melody library: one sound folder of the data folder whose files the choosers offer. A melody is
// chosen by its bare file name and always played from its library's folder.
class MelodyLibrary {
public:
    explicit MelodyLibrary(const QString& folder); // ends with '/'

    QString folder() const { return m_folder; }

    // The file names of the folder, hidden and system files left out, in ascending order ignoring
    // case, Turkish letters in their alphabet's places (c, ç, ... ı, i, ... o, ö, ... s, ş, u, ü).
    QStringList files() const;
    static void sortNames(QStringList& names);

    // What a refilled chooser shows again: the remembered text as it was, or nothing when it was blank.
    static QString restoredChoice(const QString& remembered);

    // Copies a file from anywhere into the folder under its bare name, replacing a file of that name.
    // False (and nothing changed) when the source is missing, already that very file, or the copy fails.
    bool add(const QString& sourcePath) const;

    // The path delete would remove for a chooser's text: the folder plus the trimmed name, or empty
    // when the name is no bare file name of this folder ("../x", "a/b", "..").
    QString deletablePath(const QString& chooserText) const;
    // Deletes that file; false when the name is refused or the deletion failed.
    bool remove(const QString& chooserText) const;

private:
    QString m_folder;
};

} // namespace vd
