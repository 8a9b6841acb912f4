/*
 * Makes disk faults with Linux mounts and undoes them again. The constructor moves the process
 * into a private mount namespace once, and each mount made afterwards is pushed on a list that the
 * destructor unwinds. On other systems the mount calls return false and why() gives the reason.
 */
#include "fault_mounts.h"

#include "core/data_folder.h"
#include "store/database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace vd::test {

namespace {
const QString Filler = QStringLiteral("/.vd-filler");
}

FaultMounts::FaultMounts()
{
#ifdef Q_OS_LINUX
    // The namespace belongs to the process, so it is entered once and the outcome kept for later
    // objects: -1 not tried, 0 failed, 1 entered. Marking the tree private keeps these mounts from
    // spreading to the rest of the system.
    static int entered = -1;
    static QString reason;
    if (entered < 0) {
        if (::geteuid() != 0) {
            entered = 0;
            reason = QStringLiteral("needs root for mounts");
        } else if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            entered = 0;
            reason = QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            entered = 1;
        }
    }
    m_available = entered == 1;
    m_why = reason;
#else
    m_why = QStringLiteral("mounts only on Linux");
#endif
}

FaultMounts::~FaultMounts()
{
#ifdef Q_OS_LINUX
    // Innermost first. MNT_DETACH succeeds even while files there are still open.
    while (!m_mounts.isEmpty())
        ::umount2(QFile::encodeName(m_mounts.takeLast()).constData(), MNT_DETACH);
#endif
}

bool FaultMounts::mountTmpfs(const QString& dir, int kilobytes)
{
#ifdef Q_OS_LINUX
    if (!m_available || !QDir().mkpath(dir))
        return false;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) != 0)
        return false;
    m_mounts << dir;
    return true;
#else
    Q_UNUSED(dir)
    Q_UNUSED(kilobytes)
    return false;
#endif
}

bool FaultMounts::makeReadOnly(const QString& dir)
{
#ifdef Q_OS_LINUX
    const QByteArray path = QFile::encodeName(dir);
    if (!m_available || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    // Listed before the remount, so the bind is still undone if that step fails.
    m_mounts << dir;
    // A bind mount ignores the read-only flag when it is made, so a second call has to set it.
    return ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    Q_UNUSED(dir)
    return false;
#endif
}

bool FaultMounts::makeWritable(const QString& dir)
{
#ifdef Q_OS_LINUX
    // The same folder may be listed twice, as tmpfs and as bind; the last entry is the bind on
    // top.
    const qsizetype i = m_mounts.lastIndexOf(dir);
    if (i < 0 || ::umount2(QFile::encodeName(dir).constData(), 0) != 0)
        return false;
    m_mounts.removeAt(i);
    return true;
#else
    Q_UNUSED(dir)
    return false;
#endif
}

bool FaultMounts::fill(const QString& dir)
{
    QFile f(dir + Filler);
    // Unbuffered, so each write meets the file system and a full disk shows at once.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    while (f.write(block) == block.size()) { }
    // The last partial page too.
    while (f.write(block.constData(), 1) == 1) { }
    return true;
}

bool FaultMounts::unfill(const QString& dir)
{
    return QFile::remove(dir + Filler);
}

bool FaultMounts::mountDataFolder(const QString& root, int kilobytes)
{
    if (!mountTmpfs(root, kilobytes))
        return false;
    Database db;
    return db.open(DataFolder(root).database(), true) && db.installSchema();
}

} // namespace vd::test
