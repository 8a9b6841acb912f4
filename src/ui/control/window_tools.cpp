#include "ui/control/window_tools.h"

#include "core/clock.h"
#include "session/session.h"
#include "ui/common/page_frame.h"
#include "ui/control/autostart_box.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/general_settings_page.h"
#include "ui/control/relay_controls.h"
#include "ui/control/web_link_bar.h"
#include "ui/theme/frm_dorvanta_tema.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPointer>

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
    const WindowContext& ctx = window.context();
    Session& session = window.session();
    tools->m_relay = RelayControls::install(session.relay(), window.page(FrmDorvanta::Page::Ziller));
    if (RelayControls* strip = tools->m_relay) {
        // "Otomatik Anfi Aç/Kapa" switches through the port the strip names at that moment.
        QPointer<RelayControls> guarded(strip);
        session.setRelayChoice([guarded] { return guarded ? guarded->portChoice() : QString(); });
        strip->automaticBox()->setChecked(session.amplifierAutomatic());
        // With the automation on, the port it switches is kept and chosen again at start.
        if (session.amplifierAutomatic() && !session.amplifierPort().isEmpty())
            strip->setPortChoice(session.amplifierPort());
        connect(strip, &RelayControls::portChoiceChanged, &session, &Session::setAmplifierPort);
        connect(strip->automaticBox(), &QCheckBox::toggled, &session, &Session::setAmplifierAutomatic);
        QObject::connect(strip, &RelayControls::switched, &session, &Session::relaySwitched);
        QObject::connect(&session, &Session::relayStateChanged, strip, &RelayControls::refresh);
    }
    tools->m_links = new WebLinkBar(*ctx.installation, ctx.shell, window.statusBand());
    connect(window.themeButton(), &QAbstractButton::clicked, tools, &WindowTools::openThemeEditor);
    tools->m_autostart
        = new AutostartBox(window.generalSettingsPage()->autostartBox(), *ctx.installation, ctx.folder, &window);
    tools->m_autostart->detect();
    return tools;
}

FrmDorvanta_Tema* WindowTools::themeEditor() const
{
    return m_themeEditor.data();
}

void WindowTools::openThemeEditor()
{
    if (!m_themeEditor) {
        const WindowContext& ctx = m_window.context();
        ThemeEditorLinks links;
        links.databaseFile = ctx.folder.database();
        links.settings = ctx.settings;
        links.status = ctx.status;
        Clock* clock = ctx.clock;
        links.now = [clock] { return clock ? clock->now() : QDateTime::currentDateTime(); };
        FrmDorvanta* window = &m_window;
        links.listCaption = [window](int n) {
            const QList<QCheckBox*> boxes = window->generalSettingsPage()->listCheckBoxes();
            if (n >= 1 && n <= 4 && n <= boxes.size())
                return boxes[n - 1]->text();
            return GeneralSettingsPage::defaultListCaption(n);
        };
        links.applyGeneralTheme = [window] { window->applyGeneralTheme(); };
        m_themeEditor = new FrmDorvanta_Tema(links, &m_window);
        // Closed by its own button it is gone; the next opening loads it again with "Genel Tema".
        m_themeEditor->setAttribute(Qt::WA_DeleteOnClose);
        m_window.registerSecondaryWindow(m_themeEditor);
    }
    m_themeEditor->show();
    m_themeEditor->raise();
    m_themeEditor->activateWindow();
}

} // namespace vd
