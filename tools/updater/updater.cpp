#include "updater.h"

#include "core/windows1254.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace vd {

namespace {
std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(p.toStdU16String());
}
} // namespace

bool Updater::parse(const QByteArray& content, Instructions& out)
{
    const QString text = Windows1254::decode(content);
    if (!text.endsWith(QLatin1String("\r\n")))
        return false;
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    if (lines.size() != 2)
        return false;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.contains(u'\r') || line.contains(u'\n')
            || !QDir::isAbsolutePath(QDir::fromNativeSeparators(line)))
            return false;
    }
    const QString newFile = QDir::cleanPath(QDir::fromNativeSeparators(lines[0]));
    const QString target = QDir::cleanPath(QDir::fromNativeSeparators(lines[1]));
    if (newFile == target)
        return false;
    out = { newFile, target };
    return true;
}

bool Updater::processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return false;
    const bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return alive;
#else
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended child its parent has not reaped yet is no longer running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        if (close > 0 && close + 2 < s.size() && (s[close + 2] == 'Z' || s[close + 2] == 'X'))
            return false;
    }
    return true;
#endif
}

Updater::Updater(const QString& instructionsFile)
    : m_file(instructionsFile)
{
}

Updater::Status Updater::fail(Status s, const QString& text)
{
    m_error = text;
    return s;
}

Updater::Status Updater::run()
{
    QFile ini(m_file);
    if (!ini.open(QIODevice::ReadOnly))
        return fail(NoInstructions, QStringLiteral("Talimat dosyası okunamadı: %1").arg(m_file));
    Instructions in;
    if (!parse(ini.read(64 * 1024), in))
        return fail(Malformed, QStringLiteral("Talimat dosyası hatalı: %1").arg(m_file));
    ini.close();
    if (!QFileInfo(in.newFile).isFile())
        return fail(Malformed, QStringLiteral("Yeni sürüm dosyası yok: %1").arg(in.newFile));

    // Wait for the program: its process (when named) and its single-instance lock in the data folder. Holding
    // the lock while replacing also keeps a new start from running a half-replaced file.
    QLockFile lock(QFileInfo(m_file).absolutePath() + QStringLiteral("/VenrokDorvanta.lock"));
    QDeadlineTimer deadline(m_timeoutMs);
    while (processAlive(m_pid) || !lock.tryLock(0)) {
        if (deadline.hasExpired())
            return fail(StillRunning, QStringLiteral("Proğram kapanmadı; güncelleme yapılmadı."));
        QThread::msleep(100);
    }

    return replace(in);
}

Updater::Status Updater::replace(const Instructions& in)
{
    // The new release is first copied beside the program (the download may lie on another file system) and
    // given the old file's rights, its run bit among them. One rename then puts it in place: until that
    // moment the old program stays whole.
    const QFileInfo target(in.target);
    const bool hadTarget = target.exists();
    const QString staged = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".new");
    const QString backup = in.target + QStringLiteral(".bak");
    QFile::remove(staged);
    if (!QFile::copy(in.newFile, staged)) {
        QFile::remove(staged);
        return fail(NotReplaced, QStringLiteral("Yeni sürüm programın klasörüne yazılamadı: %1").arg(staged));
    }
    const QFileDevice::Permissions rights = hadTarget
        ? QFile::permissions(in.target)
        : QFile::permissions(staged) | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (!QFile::setPermissions(staged, rights)) {
        QFile::remove(staged);
        return fail(NotReplaced, QStringLiteral("Yeni sürümün hakları verilemedi: %1").arg(staged));
    }

    std::error_code ec;
    std::filesystem::rename(fsPath(staged), fsPath(in.target), ec);
    if (ec && hadTarget) {
        // Where a file cannot be written over (a program still mapped on Windows) it can still be moved
        // aside: then the new one goes in, and the old one comes back if that fails too.
        std::error_code aside;
        QFile::remove(backup);
        std::filesystem::rename(fsPath(in.target), fsPath(backup), aside);
        if (!aside) {
            std::error_code moveIn;
            std::filesystem::rename(fsPath(staged), fsPath(in.target), moveIn);
            if (!moveIn) {
                ec.clear();
                QFile::remove(backup);
            } else {
                std::error_code back;
                std::filesystem::rename(fsPath(backup), fsPath(in.target), back);
                if (back) {
                    QFile::remove(staged);
                    return fail(NotReplaced,
                        QStringLiteral("Dosya değiştirilemedi; eski proğram %1 adıyla duruyor.").arg(backup));
                }
            }
        }
    }
    if (ec) {
        QFile::remove(staged);
        return fail(NotReplaced,
            QStringLiteral("Dosya değiştirilemedi: %1 (%2)").arg(in.target, QString::fromLocal8Bit(ec.message())));
    }
    QFile::remove(in.newFile);
    return Replaced;
}

} // namespace vd
