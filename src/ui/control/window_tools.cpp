#include "ui/control/window_tools.h"

#include "core/clock.h"
#include "ui/common/page_frame.h"
#include "ui/control/autostart_box.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/relay_controls.h"
#include "ui/control/web_link_bar.h"
#include "ui/theme/frm_dorvanta_tema.h"

#include <QAbstractButton>

namespace vd {

WindowTools::WindowTools(FrmDorvanta& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("WindowTools"));
}

WindowTools* WindowTools::install(FrmDorvanta& window)
{
    auto* tools = new WindowTools(window);
    AppContext& ctx = window.context();
    tools->m_relay = RelayControls::install(ctx.installation, window.page(3));
    if (auto* band = window.findChild<QWidget*>(QStringLiteral("Picture1")))
        tools->m_links = new WebLinkBar(*ctx.installation, ctx.shell, band);
    if (auto* themeButton = window.findChild<QAbstractButton*>(QStringLiteral("ButtonOffice52")))
        connect(themeButton, &QAbstractButton::clicked, tools, &WindowTools::openThemeEditor);
    if (auto* box = window.findChild<QAbstractButton*>(QStringLiteral("Check28"))) {
        tools->m_autostart = new AutostartBox(box, *ctx.installation, ctx.folder, &window);
        tools->m_autostart->detect();
    }
    return tools;
}

FrmDorvantaTema* WindowTools::themeEditor() const
{
    return m_themeEditor.data();
}

void WindowTools::openThemeEditor()
{
    if (!m_themeEditor) {
        AppContext& ctx = m_window.context();
        ThemeEditorLinks links;
        links.databaseFile = ctx.folder.database();
        links.settings = ctx.settings;
        links.status = ctx.status;
        Clock* clock = ctx.clock;
        links.now = [clock] { return clock ? clock->now() : QDateTime::currentDateTime(); };
        FrmDorvanta* window = &m_window;
        links.listCaption = [window](int n) {
            static const char* const boxes[] = { "Check18", "Check15", "Check16", "Check19" };
            if (n >= 1 && n <= 4)
                if (auto* box = window->findChild<QAbstractButton*>(QString::fromLatin1(boxes[n - 1])))
                    return box->text();
            return QStringLiteral("Menü-%1 Görünsün").arg(n);
        };
        links.applyGeneralTheme = [window] { window->TEMA(); };
        m_themeEditor = new FrmDorvantaTema(links, &m_window);
        // Closed by its own button it is gone; the next opening loads it again with "Genel Tema".
        m_themeEditor->setAttribute(Qt::WA_DeleteOnClose);
        m_window.registerSecondaryWindow(m_themeEditor);
    }
    m_themeEditor->show();
    m_themeEditor->raise();
    m_themeEditor->activateWindow();
}

} // namespace vd
