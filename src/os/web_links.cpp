#include "os/web_links.h"

#include "core/installation_settings.h"
#include "os/os_shell.h"

#include <QUrl>

namespace vd {

WebLinks::WebLinks(const InstallationSettings& installation)
    : m_installation(installation)
{
}

WebLinks::Link WebLinks::link(int number) const
{
    Link l;
    if (number < 1 || number > Count)
        return l;
    l.address = m_installation.value(QStringLiteral("WebLinks/Address%1").arg(number)).trimmed();
    l.caption = m_installation.value(QStringLiteral("WebLinks/Caption%1").arg(number)).trimmed();
    if (l.caption.isEmpty())
        l.caption = l.address;
    return l;
}

void WebLinks::open(OsShell& shell, const QString& address)
{
    if (address.isEmpty())
        return;
    // "www.example.org" as an installer would write it is a web address, not a file name.
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        shell.openUrl(url.toString());
}

} // namespace vd
