#include "os/autostart.h"

#include "core/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vd {

Autostart::Autostart(const QString& folder, const QString& deliveredEntry)
    : m_folder(folder)
    , m_delivered(deliveredEntry)
{
}

QString Autostart::entryName()
{
    return QStringLiteral("VenrokDorvanta.desktop");
}

QString Autostart::userFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory rules say.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString Autostart::execArgument(const QString& argument)
{
    // Quoting of the Exec key: an argument with a reserved character goes in double quotes, with '"', '`',
    // '$' and '\' escaped by a backslash; a literal '%' is "%%". The file's string escapes (a backslash
    // doubled, control characters as \n, \t, \r) come on top of that.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted;
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c))
            needsQuotes = true;
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    if (needsQuotes)
        quoted = u'"' + quoted + u'"';
    QString out;
    for (const QChar c : quoted) {
        if (c == u'%')
            out += QStringLiteral("%%");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QByteArray Autostart::entryText(const QString& programPath, const QString& dataRoot)
{
    QString exec = execArgument(QFileInfo(programPath).absoluteFilePath());
    if (DataFolder(dataRoot).root() != DataFolder(DataFolder::platformDefault()).root())
        exec += QStringLiteral(" --data-dir ") + execArgument(QDir::cleanPath(QDir(dataRoot).absolutePath()));
    // TryExec: once the program is removed, the desktop skips the entry instead of failing to start it. The
    // key is a plain string: only the file's string escapes apply.
    QString tryExec;
    for (const QChar c : QFileInfo(programPath).absoluteFilePath()) {
        if (c == u'\\')
            tryExec += QStringLiteral("\\\\");
        else if (c == u'\n')
            tryExec += QStringLiteral("\\n");
        else if (c == u'\t')
            tryExec += QStringLiteral("\\t");
        else if (c == u'\r')
            tryExec += QStringLiteral("\\r");
        else
            tryExec += c;
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Comment=%2\n"
                                        "TryExec=%3\n"
                                        "Exec=%4\n"
                                        "Icon=%5\n"
                                        "Terminal=false\n"
                                        "Categories=Education;\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(EntryName, EntryComment, tryExec, exec, EntryIcon);
    return text.toUtf8();
}

QString Autostart::installedEntry() const
{
    return QDir(m_folder).filePath(entryName());
}

std::optional<bool> Autostart::isPresent() const
{
    const QFileInfo info(m_folder);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    // Hidden files are left out; the name must match exactly, letter case included.
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    return names.contains(entryName(), Qt::CaseSensitive);
}

bool Autostart::apply(bool wanted) const
{
    std::optional<bool> present = isPresent();
    if (!present && !QFileInfo::exists(m_folder)) {
        // The user's own folder is made when the first entry goes in. Unticking finds nothing to delete; the
        // folder is made all the same, so that a path that cannot be a folder still fails.
        if (!wanted)
            return QDir().mkpath(m_folder) && isPresent().has_value();
        if (!QDir().mkpath(m_folder))
            return false;
        present = isPresent();
    }
    if (!present)
        return false;
    if (wanted && !*present) {
        if (m_text.isEmpty()) {
            if (!QFile::copy(m_delivered, installedEntry()))
                return false;
        } else {
            QSaveFile out(installedEntry());
            if (!out.open(QIODevice::WriteOnly) || out.write(m_text) != m_text.size() || !out.commit())
                return false;
        }
    } else if (!wanted && *present) {
        if (!QFile::remove(installedEntry()))
            return false;
    }
    return isPresent().has_value();
}

} // namespace vd
