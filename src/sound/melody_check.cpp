/*
 * Judges a melody by its path and first bytes, and reports the first problem met. checkIn()
 * screens the name before joining it to the folder for check(), which tests presence, then
 * readability, then the format's signature. text() gives the Turkish wording of the result.
 */
#include "sound/melody_check.h"

#include <QFile>
#include <QFileInfo>

namespace vd {

MelodyCheck::Problem MelodyCheck::check(const QString& path)
{
    const QFileInfo info(path);
    // A path ending in '/' has no file name, as when a folder is joined with an empty choice.
    if (info.fileName().trimmed().isEmpty())
        return Problem::NotChosen;
    if (!info.exists() || info.isDir())
        return Problem::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Problem::Unreadable;
    // Twelve bytes reach the end of the "WAVE" mark at offset 8, the furthest a test below looks.
    const QByteArray head = file.read(12);
    // Nothing read can mean an empty file or a failed read; the error state tells them apart.
    if (head.isEmpty())
        return file.error() == QFileDevice::NoError ? Problem::Empty : Problem::Unreadable;
    const QString suffix = info.suffix().toLower();
    auto starts = [&head](const char* magic) { return head.startsWith(magic); };
    bool known = true;
    bool looksRight = true;
    if (suffix == QLatin1String("mp3")) {
        // MPEG audio without an ID3 tag starts with eleven set bits: FF FB passes, as FB & E0 is
        // E0.
        const bool frameSync = head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
        looksRight = starts("ID3") || frameSync;
    } else if (suffix == QLatin1String("wav")) {
        looksRight = (starts("RIFF") || starts("RF64")) && head.mid(8, 4) == "WAVE";
    } else if (suffix == QLatin1String("ogg") || suffix == QLatin1String("oga") || suffix == QLatin1String("opus")) {
        looksRight = starts("OggS");
    } else if (suffix == QLatin1String("flac")) {
        looksRight = starts("fLaC");
    } else {
        known = false;
    }
    return known && !looksRight ? Problem::NotSound : Problem::None;
}

bool MelodyCheck::isBareName(const QString& name)
{
    // Trimming makes " .. " count as ".."; a blank name passes here, so checkIn() tests for that
    // first.
    const QString trimmed = name.trimmed();
    return !name.contains(u'/') && !name.contains(u'\\') && trimmed != QLatin1String("..")
        && trimmed != QLatin1String(".");
}

MelodyCheck::Problem MelodyCheck::checkIn(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return Problem::NotChosen;
    if (!isBareName(name))
        return Problem::OutsideFolder;
    return check(folder + name);
}

QString MelodyCheck::text(Problem problem)
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NotChosen:
        return QStringLiteral("melodi seçilmemiş");
    case Problem::Missing:
        return QStringLiteral("melodi bulunamadı");
    case Problem::Unreadable:
        return QStringLiteral("melodi okunamıyor");
    case Problem::Empty:
        return QStringLiteral("melodi dosyası boş");
    case Problem::NotSound:
        return QStringLiteral("melodi ses dosyası değil");
    case Problem::OutsideFolder:
        return QStringLiteral("melodi adı klasörünün dışını gösteriyor");
    }
    return {};
}

} // namespace vd
