#pragma once

#include <QObject>
#include <QPointer>

namespace vd {

class AutostartBox;
class FrmDorvanta;
class FrmDorvanta_Tema;
class RelayControls;
class WebLinkBar;

// The control window's smaller tools: the amplifier strip on the bells page, the web links in the status
// band, the autostart box of the general settings page and the theme editor behind "Tema Ayarları".
class WindowTools : public QObject {
    Q_OBJECT
public:
    // Builds them on `window` and runs the autostart detection, the last step of start-up.
    static WindowTools* install(FrmDorvanta& window);

    RelayControls* relayControls() const { return m_relay; }
    WebLinkBar* webLinks() const { return m_links; }
    FrmDorvanta_Tema* themeEditor() const;

    // "Tema Ayarları": the editor is made on first use and shown without blocking the control window.
    void openThemeEditor();

private:
    explicit WindowTools(FrmDorvanta& window);

    FrmDorvanta& m_window;
    RelayControls* m_relay = nullptr;
    WebLinkBar* m_links = nullptr;
    AutostartBox* m_autostart = nullptr;
    QPointer<FrmDorvanta_Tema> m_themeEditor;
};

} // namespace vd
