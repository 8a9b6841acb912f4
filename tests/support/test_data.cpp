/*
 * Builds temporary data folders for tests and supplies the file, tone and waiting helpers that go
 * with them. The constructor lays out the sub-folders and the schema once; afterwards exec() and
 * query() each open a connection of their own to the same database file, so they share nothing
 * else. The writers report failure as false, while query() and readFile() answer it with an empty
 * value.
 */
#include "test_data.h"

#include "store/database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QtEndian>
#include <cmath>

namespace vd::test {

TestDataFolder::TestDataFolder()
{
    // Without a temporary directory m_valid stays false, and the test learns of it from isValid().
    if (!m_dir.isValid())
        return;
    const DataFolder f(m_dir.path());
    for (const QString& sub : DataFolder::subFolders())
        QDir().mkpath(f.path(sub));
    Database db;
    m_valid = db.open(f.database(), true) && db.installSchema();
}

bool TestDataFolder::exec(const QString& sql, const QVariantList& values)
{
    Database db(folder().database());
    QSqlQuery q(db.connection());
    q.prepare(sql);
    // Values bind by position, so their order must match the placeholders in the SQL.
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

QVariant TestDataFolder::query(const QString& sql, const QVariantList& values)
{
    Database db(folder().database());
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    // Gives the first column of the first row; a failed statement and an empty result both come
    // back as an invalid QVariant.
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

bool writeMelody(const QString& path)
{
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return writeTone(path, 0.2);
    // The explicit length 10 keeps the zero bytes; without it the array would end after four
    // bytes.
    return writeFile(path, QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(512, '\0'));
}

// The folder must exist already, unlike with writeFile(). An amplitude above 1 would not fit 16
// bits.
bool writeTone(const QString& path, double seconds, double frequency, double amplitude, double silenceAfter)
{
    const int rate = 44100;
    const int frames = int(seconds * rate);
    const int silent = int(silenceAfter * rate);
    QByteArray pcm;
    // Four bytes a frame: 0.2 s of tone and 0.3 s of silence make 8820 + 13230 frames, 88200
    // bytes.
    pcm.reserve((frames + silent) * 4);
    for (int i = 0; i < frames + silent; ++i) {
        const double v = i < frames ? amplitude * std::sin(2 * M_PI * frequency * i / rate) : 0.0;
        const qint16 s = qint16(std::lround(v * 32767));
        char b[2];
        qToLittleEndian(s, b);
        // The same sample goes to the left and the right channel.
        pcm.append(b, 2);
        pcm.append(b, 2);
    }
    QByteArray h;
    auto u32 = [&h](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        h.append(b, 4);
    };
    auto u16 = [&h](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        h.append(b, 2);
    };
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    u32(36 + pcm.size());
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    h.append("data");
    u32(pcm.size());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(h) == h.size() && f.write(pcm) == pcm.size();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one already met succeeds even with a timeout
    // of 0, and the last events processed still count.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace vd::test
