/*
 * Settles where the data folder lies and turns its path into the form that the path functions
 * build on. resolve() only chooses a path; the constructor makes it absolute and ends it with '/'.
 * An empty root stays empty, which isValid() reports.
 */
#include "core/data_folder.h"

#include "core/bell_kind.h"

#include <QDir>
#include <QStandardPaths>

namespace vd {

DataFolder::DataFolder(const QString& root)
{
    if (!root.isEmpty()) {
        m_root = QDir::cleanPath(QDir(root).absolutePath());
        // cleanPath() drops a trailing '/' except for the root directory itself, so "/" must not
        // get a second one.
        if (!m_root.endsWith(u'/'))
            m_root += u'/';
    }
}

QString DataFolder::platformDefault()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/VenrokDorvanta/");
#else
    return QDir::homePath() + QStringLiteral("/.local/share/VenrokDorvanta/");
#endif
}

QString DataFolder::resolve(const QString& commandLineDir)
{
    if (!commandLineDir.isEmpty())
        return commandLineDir;
    const QString env = qEnvironmentVariable("VENROK_DORVANTA_DIR");
    // A variable set to an empty text counts as not set.
    if (!env.isEmpty())
        return env;
    return platformDefault();
}

QStringList DataFolder::subFolders()
{
    // Each bell kind's melody folder, then the ceremony's, the announcements', the music's and the fixed ones.
    QStringList folders;
    for (const BellKindInfo& b : bellKinds())
        folders << b.folder.chopped(1);
    return folders << QStringList { QStringLiteral("Toren"), QStringLiteral("Anonslar"), QStringLiteral("Muzik"),
        QStringLiteral("Sabitler") };
}

} // namespace vd
