/*
 * Starts socat to join two raw pseudo-terminals and picks their device paths out of what it prints
 * on standard error. The constructor does the waiting, so isValid() can be asked at once, before
 * either path is used; processHolds() checks a path against this process's own descriptors.
 */
#pragma once

#include "test_data.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace vd::test {

// A pair of connected pseudo-terminals made by socat; they vanish when socat ends.
class PtyPair {
public:
    PtyPair()
    {
        // The doubled "-d" makes socat print its notices, which carry both the paths and the line
        // waited for below.
        m_socat.start(QStringLiteral("socat"), { "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0" });
        if (!m_socat.waitForStarted(3000))
            return;
        QString err;
        waitFor(
            [&] {
                err += QString::fromLocal8Bit(m_socat.readAllStandardError());
                return err.contains(QLatin1String("starting data transfer loop"));
            },
            5000);
        auto it = QRegularExpression(QStringLiteral("PTY is (/dev/pts/\\d+)")).globalMatch(err);
        while (it.hasNext())
            m_paths << it.next().captured(1);
    }
    ~PtyPair() { stop(); }
    void stop()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(3000);
        }
    }
    bool isValid() const { return m_paths.size() == 2; }
    QString first() const { return m_paths.value(0); }
    QString second() const { return m_paths.value(1); }

private:
    QProcess m_socat;
    QStringList m_paths;
};

// Whether this process holds `device` open: the kernel's own account, not the port object's.
inline bool processHolds(const QString& device)
{
    // Each entry here is a link to what the descriptor has open; QDir::System keeps links to
    // devices in the listing.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            return true;
    return false;
}

} // namespace vd::test
