/*
 * Keeps the update's private folder open as a directory descriptor, so that on Unix the files in
 * it are reached through the folder that was checked and not through its path. prepare() must
 * succeed first: until then m_fd is -1, and the Unix methods return false or do nothing. A
 * finished file leaves through moveTo(), which asks unchanged() whether the path still leads to
 * the same folder. The other branch has no descriptor and works by paths; there m_fd only tells
 * unchanged() that prepare() succeeded.
 */
#include "update/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vd {

namespace {
// The text shows errno as it stands when this runs, so a call made in between can change the
// reason given.
QString because(const QString& what)
{
#ifdef Q_OS_UNIX
    return what + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
    return what;
#endif
}
void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}
} // namespace

// cleanPath() also drops a trailing slash, with which lstat() would follow a link instead of
// describing it.
PrivateFolder::PrivateFolder(const QString& path)
    : m_path(QDir::cleanPath(path))
{
}

PrivateFolder::~PrivateFolder()
{
#ifdef Q_OS_UNIX
    // Only the Unix branch holds a real descriptor; the 0 set by the other one is a mark and must
    // not be closed.
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

#ifdef Q_OS_UNIX

bool PrivateFolder::prepare(QString* reason)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // A second prepare() starts over, so a failure below leaves the object not ready instead
        // of holding the old folder.
        m_fd = -1;
    }
    const QByteArray path = QFile::encodeName(m_path);
    // A link in the way needs all three passes: the first removes it, the second makes the folder,
    // the third opens and checks it. A missing folder needs two.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st { };
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT) {
                setReason(reason, because(QStringLiteral("Güncelleme klasörü okunamadı: %1").arg(m_path)));
                return false;
            }
            // EEXIST means something appeared there since lstat(); the next pass finds out what it
            // is. A folder made here goes through the same checks.
            if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
                setReason(reason, because(QStringLiteral("Güncelleme klasörü oluşturulamadı: %1").arg(m_path)));
                return false;
            }
            continue;
        }
        // lstat() describes the link itself, so a link to a folder lands here too.
        if (!S_ISDIR(st.st_mode)) {
            // A link or a file in its place is taken away, never followed.
            if (::unlink(path.constData()) != 0) {
                setReason(reason,
                    because(QStringLiteral("Güncelleme klasörünün yerindeki dosya silinemedi: %1").arg(m_path)));
                return false;
            }
            continue;
        }
        // O_NOFOLLOW and O_DIRECTORY make the open fail if a link or a file has taken the folder's
        // place since lstat(). O_CLOEXEC keeps the descriptor from programs started later.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened { };
        if (fd < 0 || ::fstat(fd, &opened) != 0) {
            if (fd >= 0)
                ::close(fd);
            continue; // replaced between the two looks: look again
        }
        // Device and inode together identify a folder, so a different one opened under the same
        // name is noticed.
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        if (opened.st_uid != ::geteuid()) {
            ::close(fd);
            setReason(reason, QStringLiteral("Güncelleme klasörü (%1) bu kullanıcıya ait değil.").arg(m_path));
            return false;
        }
        // The mask takes in the setuid, setgid and sticky bits, so 02700 is corrected just as 0755
        // is. Working on the descriptor changes the folder whose owner was just checked.
        if ((opened.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
            ::close(fd);
            setReason(reason, because(QStringLiteral("Güncelleme klasörünün hakları verilemedi: %1").arg(m_path)));
            return false;
        }
        // From here the object owns the descriptor; the failing paths above close it themselves.
        m_fd = fd;
        m_device = quint64(opened.st_dev);
        m_inode = quint64(opened.st_ino);
        return true;
    }
    setReason(reason, QStringLiteral("Güncelleme klasörü hazırlanamadı: %1").arg(m_path));
    return false;
}

bool PrivateFolder::unchanged() const
{
    // While m_fd is open the inode stays in use, so a new folder at this path cannot get the same
    // number.
    struct stat st { };
    return m_fd >= 0 && ::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

bool PrivateFolder::clear()
{
    if (m_fd < 0)
        return false;
    // closedir() closes the descriptor it was given, so it gets a duplicate and m_fd stays open.
    // The two share one read position, which is why the listing is rewound: a second clear() would
    // otherwise start at the end.
    const int fd = ::dup(m_fd);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::rewinddir(dir);
    // One entry that cannot be removed does not stop the rest; it only makes the result false.
    bool all = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Only files are made here; a folder someone put here is left alone and reported.
        if (::unlinkat(m_fd, entry->d_name, 0) != 0)
            all = false;
    }
    ::closedir(dir);
    return all;
}

bool PrivateFolder::writeNew(const QString& name, const QByteArray& bytes, QString* reason)
{
    const QByteArray n = QFile::encodeName(name);
    if (m_fd < 0) {
        setReason(reason, QStringLiteral("Güncelleme klasörü hazır değil."));
        return false;
    }
    ::unlinkat(m_fd, n.constData(), 0);
    // O_EXCL fails if anything, even a link, has taken the name since the removal above.
    const int fd = ::openat(m_fd, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        setReason(reason, because(QStringLiteral("Dosya oluşturulamadı: %1").arg(filePath(name))));
        return false;
    }
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    bool ok = true;
    // write() may take fewer bytes than asked: of 10 it may take 4, and the next round offers the
    // other 6. Empty content skips the loop and gives an empty file.
    while (ok && left > 0) {
        const ssize_t w = ::write(fd, data, size_t(left));
        if (w < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, or the loop might never end.
        ok = w > 0;
        if (ok) {
            data += w;
            left -= w;
        }
    }
    // The bytes are forced to disk before the caller can rename the file into place.
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        setReason(reason, because(QStringLiteral("Dosya yazılamadı: %1").arg(filePath(name))));
    ::close(fd);
    // A half-written file is not left behind.
    if (!ok)
        ::unlinkat(m_fd, n.constData(), 0);
    return ok;
}

bool PrivateFolder::read(const QString& name, qint64 maxBytes, QByteArray& out) const
{
    if (m_fd < 0)
        return false;
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.clear();
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    bool ok = true;
    // One byte beyond the limit is let in so that the caller can see the file is too large: with
    // maxBytes 4096 the first read asks for 4097, and a size of 4097 ends the loop.
    while (out.size() <= maxBytes) {
        const ssize_t r = ::read(fd, chunk.data(), size_t(qMin<qint64>(chunk.size(), maxBytes + 1 - out.size())));
        if (r < 0 && errno == EINTR)
            continue;
        // After an error `out` holds what was read so far, so it counts only when the result is
        // true.
        if (r < 0)
            ok = false;
        if (r <= 0)
            break;
        out.append(chunk.constData(), r);
    }
    ::close(fd);
    return ok;
}

bool PrivateFolder::moveTo(const QString& name, const QString& target, QString* reason)
{
    // The source is looked up in the checked folder, the target by its path. A rename works only
    // within one file system, so the target must lie on the folder's own.
    if (m_fd < 0 || !unchanged()
        || ::renameat(m_fd, QFile::encodeName(name).constData(), AT_FDCWD, QFile::encodeName(target).constData())
            != 0) {
        setReason(reason, because(QStringLiteral("Dosya yerine konamadı: %1").arg(target)));
        return false;
    }
    return true;
}

void PrivateFolder::remove(const QString& name)
{
    if (m_fd >= 0)
        ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0);
}

#else // Windows: the folder lies in the user's own data folder; links need rights users lack by default.

bool PrivateFolder::prepare(QString* reason)
{
    const QFileInfo info(m_path);
    // exists() follows links and is false for a dangling one, hence the separate link test. If the
    // removal fails, mkpath() fails after it.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(m_path);
    if (!QDir().mkpath(m_path)) {
        setReason(reason, QStringLiteral("Güncelleme klasörü oluşturulamadı: %1").arg(m_path));
        return false;
    }
    m_fd = 0;
    return true;
}

bool PrivateFolder::unchanged() const
{
    return m_fd >= 0 && QFileInfo(m_path).isDir() && !QFileInfo(m_path).isSymLink();
}

bool PrivateFolder::clear()
{
    bool all = true;
    // remove() stands before `&& all` so that it still runs after an earlier failure. Subfolders
    // are not listed and do not affect the result.
    for (const QString& name : QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System))
        all = QFile::remove(filePath(name)) && all;
    return all;
}

bool PrivateFolder::writeNew(const QString& name, const QByteArray& bytes, QString* reason)
{
    QFile::remove(filePath(name));
    QFile f(filePath(name));
    // NewOnly refuses an existing file, hence the removal above. flush() brings out a write error
    // that buffering would hide.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        // Windows does not normally delete a file that is still open, so it is closed first.
        f.close();
        QFile::remove(filePath(name));
        setReason(reason, QStringLiteral("Dosya yazılamadı: %1").arg(filePath(name)));
        return false;
    }
    return true;
}

bool PrivateFolder::read(const QString& name, qint64 maxBytes, QByteArray& out) const
{
    QFile f(filePath(name));
    if (QFileInfo(f).isSymLink() || !f.open(QIODevice::ReadOnly))
        return false;
    out = f.read(maxBytes + 1);
    return true;
}

bool PrivateFolder::moveTo(const QString& name, const QString& target, QString* reason)
{
    // QFile::rename() does not overwrite, so the target has to go first.
    QFile::remove(target);
    if (!QFile::rename(filePath(name), target)) {
        setReason(reason, QStringLiteral("Dosya yerine konamadı: %1").arg(target));
        return false;
    }
    return true;
}

void PrivateFolder::remove(const QString& name)
{
    QFile::remove(filePath(name));
}

#endif

} // namespace vd
