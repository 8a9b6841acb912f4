#pragma once

#include "core/bell_kind.h"
#include "ui/common/window_context.h"
#include "ui/common/window_drag.h"
#include "ui/control/control_layout.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QAbstractButton;

namespace vd {

class AlarmControls;
class BellsPage;
class CeremonyPage;
class FrmDorvanta_TamEkran;
class GeneralSettingsPage;
class GradientBand;
class MenuButton;
class PageFrame;
class PlayerStrip;
class RecordSource;
class Session;
class SettingsModel;
class StatusTexts;
class StatusPage;
class TimetablePage;
class FrmDorvanta_Takvim;
class BellHistoryWindow;
class WarningBand;
class WeekLine;
class TrayIcon;
class BackupRestoreWindow;
class UpdateDialogs;

// How the window behaves apart from the session it shows.
struct FrmDorvantaOptions {
    bool askBeforeExit = true; // tests of other parts may close the window without the question
};

// The control window: shows the session's state and forwards the operator's actions to it. It builds the pages
// and the secondary windows and runs the start-up sequence when it is created; the session outlives it.
class FrmDorvanta : public QWidget {
    Q_OBJECT
public:
    explicit FrmDorvanta(Session& session, const FrmDorvantaOptions& options = {}, QWidget* parent = nullptr);
    ~FrmDorvanta() override;

    Session& session() const { return m_session; }
    const WindowContext& context() const;

    // Refill the melody choosers from their folders, keeping each chooser's choice unless it is blank.
    void refillBellMelodies(BellKind kind);
    void refillCeremonyMelodies(); // Combo4 and Combo5 share the Toren folder
    void refillAnnouncementMelodies();
    // Secondary windows (display screen, board, editors) are closed with this window.
    void registerSecondaryWindow(QWidget* window);
    // "Takvim" of the timetable page: the school's holidays and special days, a secondary window.
    void openCalendar();
    // "Yedekten Geri Yükle..." of the general settings page: the daily copies, one of them restored.
    void openBackupRestore();
    BackupRestoreWindow* backupRestoreWindow() const;
    FrmDorvanta_Takvim* calendarWindow() const;

    // The pages in the order of their menu buttons (ButtonOffice1, 7, 8, 37, 38; FrameXp1, 2, 3, 22, 5).
    enum class Page { Giris, Toren, Saatler, Ziller, GenelAyarlar };
    static constexpr int PageCount = 5;
    PageFrame* page(Page page) const;
    void selectPage(Page page); // as its menu button does
    Page currentPage() const { return m_currentPage; }

    // Ends the program at once, without the exit question; the settings record is still stored.
    void endWithoutQuestion();
    // A second start or the tray's "Göster": the window comes up in front, restored if minimised.
    void bringToFront();

    // Applies the "Genel Tema" row to the menu buttons, the institution name and the status
    // page; without the row the design look stays.
    void applyGeneralTheme();
    // Previews the display screen's font and colours on the settings page's Text9.
    void previewDisplayScreen();
    // The display screen's open/close button ButtonOffice39, acting by its caption.
    void displayScreenButtonClicked();
    FrmDorvanta_TamEkran* displayScreen() const; // created hidden at start-up
    StatusPage* statusPage() const { return m_statusPage; }
    QWidget* statusBand() const { return m_statusBand; } // Picture1
    WarningBand* warningBand() const { return m_warningBand; } // the status band's warnings
    WeekLine* weekLine() const { return m_weekLine; } // the status band's next bell over the coming days
    TrayIcon* trayIcon() const { return m_tray; } // its icon is shown only where the desktop has a tray
    // "Zil Geçmişi" (ButtonZilGecmisi in the status band): what rang, day by day.
    void openBellHistory();
    BellHistoryWindow* bellHistory() const { return m_bellHistory; }
    QAbstractButton* themeButton() const; // ButtonOffice52, "Tema Ayarları"
    GeneralSettingsPage* generalSettingsPage() const { return m_generalPage; }
    // "Acil Durum" and the alarm's band; the alarm window is reached through it.
    AlarmControls* alarmControls() const { return m_alarmControls; }

    static inline const QString DisplayOpenCaption = QStringLiteral("Gösterim Ekranı Aç");
    static inline const QString DisplayCloseCaption = QStringLiteral("Gösterim Ekranı Kapat");
    static inline const QString ExitQuestion = QStringLiteral("Proğramdan Çıkmak İstediğinizden Eminmisiniz ?");

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void applyLayout(); // the resize rules on the window's outer size
    void createDisplayScreen();
    void startUp();
    void wireStoreHealth(); // the store failure box and the status band warning
    void buildBellsPage();
    void addBellMelody(BellKind kind);
    void deleteBellMelody(BellKind kind);
    void buildCeremonyPage();

    Session& m_session;
    FrmDorvantaOptions m_options;
    WindowContext m_ctx; // what the session lends to the pages and secondary windows
    SettingsModel* m_settings; // the session's
    StatusTexts* m_status; // the session's
    std::unique_ptr<UpdateDialogs> m_dialogs; // the session's boxes and pointer
    TimetablePage* m_timetablePage = nullptr; // on FrameXp3
    QPointer<FrmDorvanta_Takvim> m_calendarWindow;
    CeremonyPage* m_ceremonyPage = nullptr; // on FrameXp2
    BellsPage* m_bellsPage = nullptr; // on FrameXp22

    QWidget* m_header = nullptr; // dxBackground6
    QLabel* m_productName = nullptr; // Label10
    QLabel* m_institutionName = nullptr; // Label11
    QAbstractButton* m_minimise = nullptr; // ButtonOffice55
    QAbstractButton* m_maximise = nullptr; // ButtonOffice54
    QAbstractButton* m_close = nullptr; // ButtonOffice53
    QWidget* m_leftColumn = nullptr; // dxBackground1
    QList<QAbstractButton*> m_pageButtons; // ButtonOffice1, 7, 8, 37, 38
    QList<PageFrame*> m_pages; // FrameXp1, 2, 3, 22, 5
    PlayerStrip* m_playerStrip = nullptr; // WinMedPlay1's control strip
    QWidget* m_statusBand = nullptr; // Picture1
    QAbstractButton* m_startButton = nullptr; // ButtonOffice17
    QAbstractButton* m_stopButton = nullptr; // ButtonOffice18
    QAbstractButton* m_historyButton = nullptr; // "Zil Geçmişi"
    WarningBand* m_warningBand = nullptr;
    WeekLine* m_weekLine = nullptr;
    TrayIcon* m_tray = nullptr;
    QPointer<BackupRestoreWindow> m_backupRestore;
    AlarmControls* m_alarmControls = nullptr;
    BellHistoryWindow* m_bellHistory = nullptr;
    QLabel* m_playerStatus = nullptr; // Label27
    QLabel* m_storeWarning = nullptr; // in the status band while edits are not kept
    GradientBand* m_statusBackground = nullptr; // dxBackground7
    QLabel* m_version = nullptr; // Label44
    QList<MenuButton*> m_menuButtons; // in the order the general theme styles them
    MenuButton* m_displayButton = nullptr; // ButtonOffice39
    MenuButton* m_boardButton = nullptr; // ButtonOffice43
    MenuButton* m_themeButton = nullptr; // ButtonOffice52
    MenuButton* m_updateButton = nullptr; // ButtonOffice51
    StatusPage* m_statusPage = nullptr; // on FrameXp1
    GeneralSettingsPage* m_generalPage = nullptr; // on FrameXp5
    FrmDorvanta_TamEkran* m_displayScreen = nullptr; // a secondary window
    std::unique_ptr<RecordSource> m_themeSource; // serves applyGeneralTheme only
    WindowDrag m_drag;
    QSize m_laidOutFor;
    QHash<QWidget*, TwipsBox> m_lineBoxes; // each rule's ends as the layout last gave them
    QList<QPointer<QWidget>> m_secondary;
    Page m_currentPage = Page::Giris;
    bool m_closing = false;
};

} // namespace vd
