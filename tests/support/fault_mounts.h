#pragma once

#include <QString>
#include <QStringList>

namespace vd::test {

// Faults a school PC really has, made with real mounts: a small tmpfs that fills up, a folder bind-mounted
// read-only. Root passes every file permission, but not a read-only mount. The test process first moves into
// a mount namespace of its own, so every mount it makes (and its child processes see) goes away with it even
// if a test fails half-way; the destructor unmounts as well (declare it after the folder it mounts on).
class FaultMounts {
public:
    FaultMounts();
    ~FaultMounts();
    FaultMounts(const FaultMounts&) = delete;
    FaultMounts& operator=(const FaultMounts&) = delete;

    // False (with why()) where mounts cannot be made (not root, no namespaces): the test skips.
    bool isAvailable() const { return m_available; }
    QString why() const { return m_why; }

    bool mountTmpfs(const QString& dir, int kilobytes);
    // A data folder on a small disk of its own: a tmpfs of `kilobytes` at `root` with the program's database
    // (its fixed tables, as an installation lays them) in it.
    bool mountDataFolder(const QString& root, int kilobytes);
    bool makeReadOnly(const QString& dir); // a read-only bind of dir onto itself
    bool makeWritable(const QString& dir); // undoes makeReadOnly
    // Writes a filler file until the file system refuses another byte.
    bool fill(const QString& dir);
    bool unfill(const QString& dir);

private:
    bool m_available = false;
    QString m_why;
    QStringList m_mounts; // innermost last
};

} // namespace vd::test
