#include "os/single_instance.h"

#include "core/write_problem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vd {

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
    if (m_lock->error() == QLockFile::LockFailedError)
        return Result::AlreadyRunning;
    // PermissionError or UnknownError: the file could not be made or written, so nobody holds it.
    const WriteProblem seen = probeWriteProblem(m_folder);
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
