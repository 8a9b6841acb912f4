#include "sound/melody_library.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace vd {

MelodyLibrary::MelodyLibrary(const QString& folder)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
{
}

void MelodyLibrary::sortNames(QStringList& names)
{
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        // Names equal but for case still need one fixed order.
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList MelodyLibrary::files() const
{
    // Without QDir::Hidden and QDir::System, hidden files and anything but plain files are left out.
    QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    sortNames(names);
    return names;
}

QString MelodyLibrary::restoredChoice(const QString& remembered)
{
    return remembered.trimmed().isEmpty() ? QString() : remembered;
}

bool MelodyLibrary::add(const QString& sourcePath) const
{
    const QFileInfo source(sourcePath);
    const QString name = source.fileName();
    if (sourcePath.isEmpty() || name.isEmpty() || !source.isFile())
        return false;
    const QString target = m_folder + name;
    const QFileInfo targetInfo(target);
    // A file cannot be copied onto itself: that changes nothing.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath())
        return false;
    // Copy beside the target first, so a failed copy leaves the old file in place.
    const QString partial = m_folder + QStringLiteral(".") + name + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(sourcePath, partial))
        return false;
    if (targetInfo.exists() && !QFile::remove(target)) {
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

QString MelodyLibrary::deletablePath(const QString& chooserText) const
{
    const QString name = chooserText.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/')
        || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return m_folder + name;
}

bool MelodyLibrary::remove(const QString& chooserText) const
{
    const QString path = deletablePath(chooserText);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace vd
