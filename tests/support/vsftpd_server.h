/*
 * Runs a real FTP server with TLS as a child process for tests. start() makes a key and
 * certificate, writes a configuration, launches the server and returns once it accepts a
 * connection; port() and certificateFile() then give a client what it needs. The key, certificate,
 * configuration and log live in one temporary folder that goes with the object, and stop() or the
 * destructor ends the process. unavailable() can be asked first, and start() asks it again itself.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

namespace vd::test {

// Debian's vsftpd on 127.0.0.1, serving `root` to the anonymous account (any password), with TLS required on
// control and data connections and a certificate made for it at each start (certificateFile()). It runs in the
// foreground with a configuration of its own and is stopped by its PID. It needs root (it locks the anonymous
// account into `root`); available() says why not where it cannot run.
class VsftpdServer {
public:
    // Made absolute because anon_root is read by another process and start() climbs the parents up
    // to "/".
    explicit VsftpdServer(const QString& root)
        : m_root(QDir(root).absolutePath())
    {
    }
    ~VsftpdServer() { stop(); }

    // Gives the first reason found why the server cannot run here, or an empty string when it can.
    static QString unavailable()
    {
        if (!QFileInfo(QStringLiteral("/usr/sbin/vsftpd")).isExecutable())
            return QStringLiteral("vsftpd is not installed");
        if (::geteuid() != 0)
            return QStringLiteral("vsftpd needs root");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return QStringLiteral("openssl is not installed");
        return {};
    }

    // True only when the server has accepted a connection. It opens the served folder and its
    // parents to other users, so a root of /tmp/a/b changes /tmp/a/b, /tmp/a and /tmp. After a
    // false the process may still be running, until stop() or the destructor.
    bool start()
    {
        if (!unavailable().isEmpty() || !m_dir.isValid())
            return false;
        // The anonymous account reads the served files after vsftpd has given up root.
        for (QString d = m_root; d.size() > 1; d = QFileInfo(d).absolutePath())
            QFile::setPermissions(d, QFile::permissions(d) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QProcess openssl;
        // The key has no passphrase (-nodes), since nobody is there to type one when the server
        // starts. The address is also given as subjectAltName, where clients that verify an IP
        // address look for it.
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")),
                QStringLiteral("-out"), certificateFile(), QStringLiteral("-days"), QStringLiteral("1"),
                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1") });
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        // QTemporaryDir makes its folder for the owner alone; other users need to enter it to read
        // the certificate. The key's own permissions are left as openssl set them.
        QFile::setPermissions(
            m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(certificateFile(), QFile::permissions(certificateFile()) | QFileDevice::ReadOther);
        m_port = freePort();
        // The one port for passive data connections: %5 fills both ends of the range.
        const int passive = freePort();
        const QString conf = m_dir.filePath(QStringLiteral("vsftpd.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Each arg() fills the lowest markers still left, so the calls must follow the order %1 to
        // %6; the one with three strings fills %2, %3 and %4 together. background=NO keeps the
        // server in the process that m_process started; a detached one would escape the state
        // check below and stop().
        f.write(QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                               "background=NO\nanonymous_enable=YES\nanon_root=%2\nlocal_enable=NO\n"
                               "write_enable=NO\nssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                               "force_anon_data_ssl=YES\nrequire_ssl_reuse=NO\nrsa_cert_file=%3\n"
                               "rsa_private_key_file=%4\npasv_enable=YES\npasv_address=127.0.0.1\n"
                               "pasv_min_port=%5\npasv_max_port=%5\nsecure_chroot_dir=/var/run/vsftpd/empty\n"
                               "xferlog_enable=YES\ndual_log_enable=YES\nlog_ftp_protocol=YES\n"
                               "vsftpd_log_file=%6\nseccomp_sandbox=NO\n")
                    .arg(m_port)
                    .arg(m_root, certificateFile(), m_dir.filePath(QStringLiteral("key.pem")))
                    .arg(passive)
                    .arg(logFile())
                    .toUtf8());
        // Closing flushes the configuration to disk before vsftpd reads it.
        f.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/sbin/vsftpd"), { conf });
        // This only tells that the program was launched, not that it listens yet, hence the
        // probing below.
        if (!m_process.waitForStarted(5000))
            return false;
        // Ready once it accepts a connection.
        for (int i = 0; i < 100; ++i) {
            // A new socket for each try. A try takes up to 100 ms plus a 50 ms pause, so the wait
            // ends after about 15 seconds at the latest.
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
            if (probe.waitForConnected(100)) {
                probe.abort();
                return true;
            }
            // A server that has already exited, for instance over its configuration, will not come
            // up, so the wait ends early.
            if (m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        // Does nothing when no process runs, so the destructor may follow an explicit stop().
        // Waiting after the kill lets the process be gone before its folder is removed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // 0 until start() has picked a port.
    int port() const { return m_port; }
    QString certificateFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString logFile() const { return m_dir.filePath(QStringLiteral("vsftpd.log")); }
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Takes what the process has printed since the last call, errors included; a second call does
    // not repeat it.
    QString output() { return QString::fromUtf8(m_process.readAll()); }

private:
    static int freePort()
    {
        // Port 0 lets the system choose an unused port; the probe closes on return, which frees it
        // for vsftpd to bind.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    QString m_root;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace vd::test
