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

bool SystemShell::openUrl(const QString& url)
{
    const QUrl u = QFileInfo::exists(url) ? QUrl::fromLocalFile(url) : QUrl::fromUserInput(url);
    return QDesktopServices::openUrl(u);
}

} // namespace vd
