#include "os/os_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace vd {

bool SystemShell::runDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void SystemShell::runReporting(
    const QString& program, const QStringList& arguments, const std::function<void(const QString&)>& done)
{
    // Not detached: its end and its exit code are what tell a refused shutdown ("Access denied") from one
    // under way. The process reports back through the event loop; nobody waits for it.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto finish = [process, done](const QString& failure) {
        process->disconnect();
        process->deleteLater();
        if (done)
            done(failure);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, program, finish](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(notStartedText(program));
    });
    QObject::connect(
        process, &QProcess::finished, process, [process, program, finish](int exitCode, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && exitCode == 0) {
                finish(QString());
                return;
            }
            const QString said = QString::fromLocal8Bit(process->readAll()).simplified().left(300);
            QString failure = status == QProcess::NormalExit
                ? QStringLiteral("\"%1\" komutu hata ile bitti (çıkış kodu %2).").arg(program).arg(exitCode)
                : QStringLiteral("\"%1\" komutu yarıda kesildi.").arg(program);
            if (!said.isEmpty())
                failure += u'\n' + said;
            finish(failure);
        });
    process->start(program, arguments);
}

bool SystemShell::openUrl(const QString& url)
{
    const QUrl u = QFileInfo::exists(url) ? QUrl::fromLocalFile(url) : QUrl::fromUserInput(url);
    return QDesktopServices::openUrl(u);
}

} // namespace vd
