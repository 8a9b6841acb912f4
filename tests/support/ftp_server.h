#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vd::test {

// A real FTP server on 127.0.0.1 (pyftpdlib), serving `root`; stopped by its PID when the object goes.
// With `tls` it requires TLS on control and data connections, with a self-signed certificate for
// 127.0.0.1 made anew at each start (certificateFile(), to be trusted by the client).
class FtpServer {
public:
    struct Options {
        QString user = QStringLiteral("zil");
        QString password = QStringLiteral("Gizli-Parola-7731");
        int sendLimit = 0; // bytes per second to the client, 0 = unlimited
        int stallAfter = -1; // bytes of a file sent before the data connection goes silent, -1 = never
        bool tls = false; // not together with sendLimit or stallAfter
        bool logCommands = false; // for receivedCommands()
        // A hostile server of our own instead (hostile_ftp_server.py, plain FTP only): files made up as they
        // are sent (3 GB unless hugeSize says otherwise, never stored), with or without telling their size,
        // and files sent at slowRate bytes a second. Its log tells what each download sent (sentBytes()).
        QStringList hugeFiles;
        qint64 hugeSize = 0;
        bool hideSize = false;
        QStringList slowFiles;
        int slowRate = 2;
        bool hostile() const { return !hugeFiles.isEmpty() || !slowFiles.isEmpty(); }
    };

    explicit FtpServer(const QString& root)
        : m_root(root)
    {
    }
    FtpServer(const QString& root, const Options& options)
        : m_root(root)
        , m_options(options)
    {
    }
    ~FtpServer() { stop(); }

    bool start()
    {
        if (m_options.hostile())
            return startHostile();
        QStringList args { QStringLiteral(VD_SOURCE_DIR "/tests/support/ftp_server.py"), QStringLiteral("--root"),
            m_root, QStringLiteral("--user"), m_options.user, QStringLiteral("--password"), m_options.password };
        if (m_options.sendLimit > 0)
            args << QStringLiteral("--send-limit") << QString::number(m_options.sendLimit);
        if (m_options.stallAfter >= 0)
            args << QStringLiteral("--stall-after") << QString::number(m_options.stallAfter);
        if (m_options.tls) {
            // The certificate may be read by any user a test runs the client as; its key stays the owner's.
            QFile::setPermissions(m_certificateDir.path(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
            args << QStringLiteral("--tls") << certificateFile();
        }
        if (m_options.logCommands)
            args << QStringLiteral("--log-commands");
        return run(args);
    }

    bool startHostile()
    {
        QStringList args { QStringLiteral(VD_SOURCE_DIR "/tests/support/hostile_ftp_server.py"),
            QStringLiteral("--root"), m_root, QStringLiteral("--user"), m_options.user, QStringLiteral("--password"),
            m_options.password, QStringLiteral("--slow-rate"), QString::number(m_options.slowRate) };
        for (const QString& name : m_options.hugeFiles)
            args << QStringLiteral("--huge") << name;
        for (const QString& name : m_options.slowFiles)
            args << QStringLiteral("--slow") << name;
        if (m_options.hugeSize > 0)
            args << QStringLiteral("--huge-size") << QString::number(m_options.hugeSize);
        if (m_options.hideSize)
            args << QStringLiteral("--hide-size");
        return run(args);
    }

    // The hostile server: the most bytes one download of `name` has sent so far (-1: none was asked for).
    qint64 sentBytes(const QString& name)
    {
        qint64 most = -1;
        for (const QString& line : log().split(u'\n')) {
            const QStringList words = line.trimmed().split(u' ');
            if (words.size() == 3 && words[0] == QLatin1String("SENT") && words[1] == name)
                most = qMax(most, words[2].toLongLong());
            if (words.size() == 3 && words[0] == QLatin1String("CMD") && words[1] == QLatin1String("RETR")
                && words[2] == name)
                most = qMax<qint64>(most, 0);
        }
        return most;
    }

    bool run(const QStringList& args)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(5000))
            return false;
        while (m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(5000))
                    break;
                continue; // a line may arrive in pieces
            }
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                m_port = line.mid(5).toInt();
                return m_port > 0;
            }
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    int port() const { return m_port; }
    const Options& options() const { return m_options; }
    QString log()
    {
        // What the server has written by now (it flushes each line), read until it pauses.
        m_process.setReadChannel(QProcess::StandardError);
        while (m_process.state() == QProcess::Running && m_process.waitForReadyRead(100))
            m_errors += m_process.readAllStandardError();
        m_process.setReadChannel(QProcess::StandardOutput);
        m_errors += m_process.readAllStandardError();
        return QString::fromUtf8(m_errors);
    }
    // The certificate (PEM) a client must trust; empty without TLS.
    QString certificateFile() const
    {
        return m_options.tls ? m_certificateDir.filePath(QStringLiteral("server.pem")) : QString();
    }
    // With logCommands: every command line received so far, each as "<1 when the control connection was
    // encrypted, else 0> <line>", e.g. "1 PASS secret".
    QStringList receivedCommands()
    {
        QStringList commands;
        for (const QString& line : log().split(u'\n'))
            if (line.startsWith(QLatin1String("CMD ")))
                commands << line.mid(4).trimmed();
        return commands;
    }

private:
    QString m_root;
    Options m_options;
    QProcess m_process;
    QTemporaryDir m_certificateDir;
    QByteArray m_errors;
    int m_port = 0;
};

} // namespace vd::test
