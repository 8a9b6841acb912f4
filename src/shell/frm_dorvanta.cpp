#include "frm_dorvanta.h"

#include "board/board_windows.h"

#include "ceremony_page.h"
#include "page_frame.h"
#include "player_strip.h"
#include "window_tools.h"
#include "schedule/clock.h"
#include "schedule/scheduler.h"
#include "store/status_texts.h"
#include "schedule/today_schedule.h"
#include "schedule/timetable_page.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/qt_media_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "store/twips.h"
#include "util/installation_settings.h"
#include "util/os_shell.h"
#include "update_dialogs.h"
#include "util/ftp_transfer.h"
#include "util/update_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace vd {

FrmDorvanta::FrmDorvanta(const FrmDorvantaOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("FrmDorvanta"));
    // A title bar with the title only: the window's own header band carries its buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Scheduler::RunningTitle);

    m_ctx.folder = options.folder;
    m_db = std::make_unique<Database>(options.folder.database());
    m_installation = std::make_unique<InstallationSettings>(options.folder.iniFile());
    if (options.clock) {
        m_ctx.clock = options.clock;
    } else {
        m_ownClock = std::make_unique<SystemClock>();
        m_ctx.clock = m_ownClock.get();
    }
    if (options.shell) {
        m_ctx.shell = options.shell;
    } else {
        m_ownShell = std::make_unique<SystemShell>();
        m_ctx.shell = m_ownShell.get();
    }
    m_ctx.player = options.player ? options.player : new QtMediaPlayer(this);
    m_settings = new SettingsModel(this);
    m_status = new StatusTexts(this);
    m_scheduler = new Scheduler(m_status, this);
    m_today = std::make_unique<TodaySchedule>();
    m_sound = std::make_unique<SoundState>();
    m_ctx.sound = m_sound.get();
    m_ctx.db = m_db.get();
    m_ctx.settings = m_settings;
    m_ctx.status = m_status;
    m_ctx.scheduler = m_scheduler;
    m_ctx.today = m_today.get();
    m_ctx.installation = m_installation.get();

    connect(m_scheduler, &Scheduler::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_scheduler, &Scheduler::tick, this, &FrmDorvanta::onTick);

    buildWindow();
    // The settings record is bound to the controls when the window is created, so start-up sees its values.
    m_settings->load(*m_db);
    // After the load: the music row's option rules react to edits, not to the stored values arriving.
    buildCeremonyPage();
    m_timetablePage = new TimetablePage(
        page(2), m_ctx, { [this] { stopAction(); }, [this] { Yukle(); }, [this] { startAction(); } });
    startUp();
    if (auto* update = findChild<QAbstractButton*>(QStringLiteral("ButtonOffice51")))
        connect(update, &QAbstractButton::clicked, this, &FrmDorvanta::checkForUpdate);
    // The digital board and its list editor, opened from the general settings page.
    auto* boards = new BoardWindows(m_ctx, this);
    connect(boards, &BoardWindows::windowCreated, this, &FrmDorvanta::registerSecondaryWindow);
    boards->connectButtons(this);
}

FrmDorvanta::~FrmDorvanta()
{
    // Hidden while the database is still open: a box that loses the focus stores its edit.
    hide();
    // Its grid model holds the window's connection, which m_db closes after this body.
    delete m_timetablePage;
    for (const QPointer<QWidget>& w : m_secondary)
        delete w.data();
}

void FrmDorvanta::startUp()
{
    // 2. Pages: the status page alone.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == 0);
    // 5. Today's timetable.
    Yukle();
    // 6. Today's day on the timetable page.
    m_timetablePage->selectDay(m_today->table());
    // 7. The music list.
    m_ceremonyPage->refreshMusicList();
    // 8., 9. The display screen, hidden, and opened when so configured.
    createDisplayScreen();
    if (m_settings->flag(QStringLiteral("TAM_EKRAN")))
        displayScreenButtonClicked();
    // 10. The institution name in the header band.
    m_institutionName->setText(m_settings->text(QStringLiteral("KURUMADI")));
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& f) {
        if (f == QLatin1String("KURUMADI"))
            m_institutionName->setText(m_settings->text(f));
    });
    // 11. The general theme.
    TEMA();
    // 12. "Giriş" pressed.
    selectPage(0);
    // 13. The autostart box from the folder; with it the relay strip, the web links and the theme editor button.
    WindowTools::install(*this);
}

void FrmDorvanta::Yukle() { m_today->load(*m_db, m_ctx.clock->now().date()); }

void FrmDorvanta::startAction() { m_scheduler->start(); }

void FrmDorvanta::stopAction()
{
    m_scheduler->stop();
}

void FrmDorvanta::buildCeremonyPage()
{
    m_ceremony = new Ceremony(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), [this] { stopAction(); }, this);
    m_ceremonyPage = new CeremonyPage(page(1), m_ceremony, m_settings, m_ctx.folder,
        CeremonyPage::Refills { [this] { TorenYukle(); }, [this] { AnonsYukle(); } });
    EndOfSound::Actions actions;
    actions.startScheduler = [this] { startAction(); };
    actions.ringStudentBell = [this] {
        BellPlayer(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status).ring(BellKind::Student);
    };
    m_endOfSound = new EndOfSound(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status, m_ceremony, actions, this);
    // The status handler: every change of the main player's status text.
    connect(m_ctx.player, &MediaPlayer::statusChanged, m_endOfSound, &EndOfSound::onStatusChanged);
}

void FrmDorvanta::DurumaBak(QString& status) { m_endOfSound->DurumaBak(status); }

void FrmDorvanta::onTick()
{
    Q_EMIT tickApplied();
}

void FrmDorvanta::registerSecondaryWindow(QWidget* window)
{
    m_secondary.removeAll(QPointer<QWidget>());
    if (window && !m_secondary.contains(window))
        m_secondary << window;
}

PageFrame* FrmDorvanta::page(int index) const { return m_pages.value(index); }

void FrmDorvanta::selectPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setChecked(i == index);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == index);
    m_currentPage = index;
    if (index == 4)
        GosterimAyar();
}

bool FrmDorvanta::ITCReady() const { return !m_transfer || m_transfer->isReady(); }

void FrmDorvanta::checkForUpdate()
{
    if (m_transfer)
        return; // a check is running; its waits let this click through
    // Read at each check, so an edited VenrokDorvanta.ini counts without a restart.
    m_transfer = std::make_unique<FtpTransfer>(FtpAccount::fromInstallation(*m_installation));
    bool end = false;
    UpdateDialogs ui(this, [&end] { end = true; });
    UpdateCheck check(m_ctx.folder, *m_transfer, *m_ctx.shell, ui);
    check.configure(*m_installation);
    check.run();
    m_transfer.reset();
    if (end)
        endWithoutQuestion();
}

void FrmDorvanta::endWithoutQuestion()
{
    m_closing = true;
    close();
}

void FrmDorvanta::closeEvent(QCloseEvent* event)
{
    if (m_options.askBeforeExit && !m_closing) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Dikkat"), ExitQuestion,
            QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("ExitQuestion"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    m_closing = true;
    for (const QPointer<QWidget>& w : m_secondary)
        if (w)
            w->close();
    m_storedOnExit = m_settings->store();
    event->accept();
}

} // namespace vd
