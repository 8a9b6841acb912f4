#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace vd::test {

// A real FTP server on 127.0.0.1 (pyftpdlib), serving `root`; stopped by its PID when the object goes.
class FtpServer {
public:
    struct Options {
        QString user = QStringLiteral("zil");
        QString password = QStringLiteral("Gizli-Parola-7731");
        int sendLimit = 0; // bytes per second to the client, 0 = unlimited
        int stallAfter = -1; // bytes of a file sent before the data connection goes silent, -1 = never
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
        QStringList args { QStringLiteral(VD_SOURCE_DIR "/tests/support/ftp_server.py"), QStringLiteral("--root"),
            m_root, QStringLiteral("--user"), m_options.user, QStringLiteral("--password"), m_options.password };
        if (m_options.sendLimit > 0)
            args << QStringLiteral("--send-limit") << QString::number(m_options.sendLimit);
        if (m_options.stallAfter >= 0)
            args << QStringLiteral("--stall-after") << QString::number(m_options.stallAfter);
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
    QString log() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QString m_root;
    Options m_options;
    QProcess m_process;
    int m_port = 0;
};

} // namespace vd::test
