#include "os/single_instance.h"

#include "core/write_problem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace vd {

namespace {
// A lock whose holder is gone but that could not be taken over: a crash left it in a folder that has become
// read-only since. Qt reports it as held; it is not.
bool heldByLiveProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return true;
    if (host != QSysInfo::machineHostName())
        return true; // another PC on a shared folder: it cannot be asked
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    return true;
#endif
}
} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, const QString& lockFile)
    : m_folder(dataFolder)
    , m_file(lockFile)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::fallbackLockFile() const
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(
        (canonical.isEmpty() ? QDir(m_folder).absolutePath() : canonical).toUtf8(), QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return dir + QStringLiteral("/VenrokDorvanta-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

SingleInstance::Result SingleInstance::acquire()
{
    m_problem.clear();
    m_lock = std::make_unique<QLockFile>(m_file);
    if (m_lock->tryLock(0))
        return Result::Acquired;
    const WriteProblem seen = probeWriteProblem(m_folder);
    if (m_lock->error() == QLockFile::LockFailedError && (seen == WriteProblem::None || heldByLiveProcess(*m_lock)))
        return Result::AlreadyRunning;
    // PermissionError or UnknownError: the file could not be made or written, so nobody holds it.
    m_problem = writeProblemText(seen == WriteProblem::None ? WriteProblem::Other : seen);
    m_lock = std::make_unique<QLockFile>(fallbackLockFile());
    if (m_lock->tryLock(0))
        return Result::AcquiredElsewhere;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Result::AlreadyRunning;
    // No lock anywhere: better two instances than none ringing.
    m_lock.reset();
    return Result::AcquiredElsewhere;
}

QString SingleInstance::cannotLockMessage() const
{
    return QStringLiteral("Kilit dosyası oluşturulamadı: %1\nNeden: %2\n"
                          "Program çalışıyor ve zilleri çalıyor, ancak değişiklikler kaydedilemeyecek.")
        .arg(QDir::toNativeSeparators(m_folder), m_problem);
}

} // namespace vd
