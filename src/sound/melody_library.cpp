#include "sound/melody_library.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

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

namespace {

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Copies `from` into `to` block by block and makes it reach the disk; false on any short read or write
// (a full disk, a vanished source), with `to` left for the caller to remove.
bool copyWhole(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 expected = in.size();
    qint64 written = 0;
    while (true) {
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return false;
            break;
        }
        if (out.write(block) != block.size())
            return false;
        written += block.size();
    }
    if (!out.flush())
        return false;
#ifndef Q_OS_WIN
    if (::fsync(out.handle()) != 0)
        return false;
#endif
    out.close();
    return out.error() == QFileDevice::NoError && written == expected;
}

} // namespace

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
    // The copy goes to a hidden name beside the target (never offered by a chooser) and takes the
    // melody's name only once it is complete: a bell never plays a half-copied file, and a file it
    // replaces stays whole until then.
    const QString partial = m_folder + QStringLiteral(".") + name + QStringLiteral(".part");
    QFile::remove(partial);
    if (!copyWhole(sourcePath, partial)) {
        QFile::remove(partial);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(nativePath(partial), nativePath(target), error); // replaces the target in one step
    if (error) {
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
