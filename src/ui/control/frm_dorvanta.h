#pragma once

#include "core/app_context.h"
#include "core/bell_kind.h"
#include "ui/common/window_drag.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QAbstractButton;

namespace vd {

class Database;
class SettingsModel;
class StatusTexts;
class QtMediaPlayer;
class Scheduler;
class TodaySchedule;
class PageFrame;
class PlayerStrip;
class InstallationSettings;
class Transfer;
struct SoundState;
class TimetablePage;
class Ceremony;
class CeremonyPage;
class EndOfSound;
class BellPlayer;
class BellsPage;
class TickRunner;
class MenuButton;
class GradientBand;
class StatusPage;
class GeneralSettingsPage;
class FrmDorvantaTamEkran;
class RecordSource;

// Services the window uses from outside; any left empty gets the real one.
struct FrmDorvantaOptions {
    DataFolder folder;
    Clock* clock = nullptr;
    OsShell* shell = nullptr;
    MediaPlayer* player = nullptr;
    bool askBeforeExit = true; // tests of other parts may close the window without the question
};

// The control window: the program. It owns the settings record, today's timetable, the main player,
// the scheduler and the secondary windows, and runs the start-up sequence when it is created.
class FrmDorvanta : public QWidget {
    Q_OBJECT
public:
    explicit FrmDorvanta(const FrmDorvantaOptions& options, QWidget* parent = nullptr);
    ~FrmDorvanta() override;

    AppContext& context() { return m_ctx; }

    // Yukle: (re)load today's slots from the day table of today's weekday.
    void Yukle();
    void startAction(); // "Başlat"
    void stopAction(); // "Durdur"

    // Refill the melody choosers from their folders, keeping each chooser's choice unless it is blank.
    void OgrenciYukle();
    void OgretmenYukle();
    void CikisYukle();
    void TorenYukle(); // Combo4 and Combo5 share the Toren folder
    void AnonsYukle();
    // The student, teacher and exit bell actions (ButtonOffice29..31, the tick, the end-of-sound logic).
    void ringBell(BellKind kind);

    // Decides what follows the sound whose status `status` has just ended (".." once a rule started one).
    void DurumaBak(QString& status);

    // Secondary windows (display screen, board, editors) are closed with this window.
    void registerSecondaryWindow(QWidget* window);

    PageFrame* page(int index) const; // 0 Giriş, 1 Tören, 2 Saatler, 3 Ziller, 4 Genel Ayarlar
    void selectPage(int index);
    int currentPage() const { return m_currentPage; }

    // True once the settings record has been stored at the orderly end.
    bool settingsStoredOnExit() const { return m_storedOnExit; }

    // True while the update server's transfer component has no request in progress.
    bool ITCReady() const;
    // Ends the program at once, without the exit question; the settings record is still stored.
    void endWithoutQuestion();

    // TEMA: applies the "Genel Tema" row to the menu buttons, the institution name and the status
    // page; without the row the design look stays.
    void TEMA();
    // GosterimAyar: previews the display screen's font and colours on the settings page's Text9.
    void GosterimAyar();
    // The display screen's open/close button ButtonOffice39, acting by its caption.
    void displayScreenButtonClicked();
    FrmDorvantaTamEkran* displayScreen() const; // created hidden at start-up
    StatusPage* statusPage() const { return m_statusPage; }
    GeneralSettingsPage* generalSettingsPage() const { return m_generalPage; }

    static inline const QString DisplayOpenCaption = QStringLiteral("Gösterim Ekranı Aç");
    static inline const QString DisplayCloseCaption = QStringLiteral("Gösterim Ekranı Kapat");
    static inline const QString ExitQuestion = QStringLiteral("Proğramdan Çıkmak İstediğinizden Eminmisiniz ?");

Q_SIGNALS:
    void tickApplied(); // after each tick has written its texts (tests and benches wait on it)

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
    void checkForUpdate(); // "Yeni Sürüm varmı?"
    void onTick();
    void wireScheduler();
    void buildBellsPage();
    void addBellMelody(BellKind kind);
    void deleteBellMelody(BellKind kind);
    void refillBell(BellKind kind);
    void buildCeremonyPage();

    FrmDorvantaOptions m_options;
    AppContext m_ctx;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<InstallationSettings> m_installation;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<OsShell> m_ownShell;
    SettingsModel* m_settings = nullptr;
    StatusTexts* m_status = nullptr;
    Scheduler* m_scheduler = nullptr;
    std::unique_ptr<TodaySchedule> m_today;
    std::unique_ptr<SoundState> m_sound;
    TimetablePage* m_timetablePage = nullptr; // on FrameXp3
    Ceremony* m_ceremony = nullptr;
    CeremonyPage* m_ceremonyPage = nullptr; // on FrameXp2
    EndOfSound* m_endOfSound = nullptr;
    std::unique_ptr<BellPlayer> m_bellPlayer;
    BellsPage* m_bellsPage = nullptr; // on FrameXp22
    std::unique_ptr<TickRunner> m_tickRunner;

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
    QLabel* m_playerStatus = nullptr; // Label27
    GradientBand* m_statusBackground = nullptr; // dxBackground7
    QLabel* m_version = nullptr; // Label44
    QList<MenuButton*> m_menuButtons; // in the order the general theme styles them
    MenuButton* m_displayButton = nullptr; // ButtonOffice39
    StatusPage* m_statusPage = nullptr; // on FrameXp1
    GeneralSettingsPage* m_generalPage = nullptr; // on FrameXp5
    FrmDorvantaTamEkran* m_displayScreen = nullptr; // a secondary window
    std::unique_ptr<RecordSource> m_themeSource; // serves TEMA only
    WindowDrag m_drag;
    QSize m_laidOutFor;
    QList<QPointer<QWidget>> m_secondary;
    int m_currentPage = 0;
    bool m_storedOnExit = false;
    bool m_closing = false;
    std::unique_ptr<Transfer> m_transfer; // only while an update check runs
};

} // namespace vd
