#include "os/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const std::optional<bool> present = isPresent();
    if (!present)
        return false;
    if (wanted && !*present) {
        if (!QFile::copy(m_delivered, installedEntry()))
            return false;
    } else if (!wanted && *present) {
        if (!QFile::remove(installedEntry()))
            return false;
    }
    return isPresent().has_value();
}

} // namespace vd
