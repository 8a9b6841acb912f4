#include "ui/control/frm_dorvanta.h"

#include "ui/board/board_windows.h"

#include "core/clock.h"
#include "core/status_texts.h"
#include "core/twips.h"
#include "os/os_shell.h"
#include "schedule/scheduler.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/qt_media_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "ui/common/melody_chooser.h"
#include "ui/common/page_frame.h"
#include "ui/common/shutdown_time_box.h"
#include "ui/control/bells_page.h"
#include "ui/control/ceremony_page.h"
#include "ui/control/player_strip.h"
#include "ui/control/update_dialogs.h"
#include "ui/control/window_tools.h"
#include "ui/timetable/timetable_page.h"
#include "update/ftp_transfer.h"
#include "update/installation_settings.h"
#include "update/update_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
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
    buildBellsPage();
    wireScheduler();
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
    // 3. The melody choosers.
    OgrenciYukle();
    OgretmenYukle();
    CikisYukle();
    TorenYukle();
    AnonsYukle();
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

void FrmDorvanta::Yukle()
{
    m_today->load(*m_db, m_ctx.clock->now().date());
}

void FrmDorvanta::startAction()
{
    m_scheduler->start();
}

void FrmDorvanta::stopAction()
{
    m_scheduler->stop();
}

void FrmDorvanta::buildCeremonyPage()
{
    m_ceremony = new Ceremony(
        m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), [this] { stopAction(); }, this);
    m_ceremonyPage = new CeremonyPage(page(1), m_ceremony, m_settings, m_ctx.folder,
        CeremonyPage::Refills { [this] { TorenYukle(); }, [this] { AnonsYukle(); } });
    EndOfSound::Actions actions;
    actions.startScheduler = [this] { startAction(); };
    actions.ringStudentBell = [this] { ringBell(BellKind::Student); };
    m_endOfSound
        = new EndOfSound(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status, m_ceremony, actions, this);
    // The status handler: every change of the main player's status text.
    connect(m_ctx.player, &MediaPlayer::statusChanged, m_endOfSound, &EndOfSound::onStatusChanged);
}

void FrmDorvanta::DurumaBak(QString& status)
{
    m_endOfSound->DurumaBak(status);
}

void FrmDorvanta::buildBellsPage()
{
    m_bellPlayer = std::make_unique<BellPlayer>(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status);
    BellsPage::Actions actions;
    actions.ring = [this](BellKind kind) { ringBell(kind); };
    actions.addMelody = [this](BellKind kind) { addBellMelody(kind); };
    actions.deleteMelody = [this](BellKind kind) { deleteBellMelody(kind); };
    m_bellsPage = new BellsPage(page(3), m_settings, actions);
}

void FrmDorvanta::ringBell(BellKind kind)
{
    m_bellPlayer->ring(kind);
}

namespace {
MelodyLibrary bellLibrary(const DataFolder& folder, BellKind kind)
{
    switch (kind) {
    case BellKind::Student:
        return MelodyLibrary(folder.studentFolder());
    case BellKind::Teacher:
        return MelodyLibrary(folder.teacherFolder());
    case BellKind::Exit:
        break;
    }
    return MelodyLibrary(folder.exitFolder());
}
} // namespace

void FrmDorvanta::refillBell(BellKind kind)
{
    melody_chooser::refill(bellLibrary(m_ctx.folder, kind), { m_bellsPage->chooser(kind) });
}

void FrmDorvanta::OgrenciYukle()
{
    refillBell(BellKind::Student);
}

void FrmDorvanta::OgretmenYukle()
{
    refillBell(BellKind::Teacher);
}

void FrmDorvanta::CikisYukle()
{
    refillBell(BellKind::Exit);
}

void FrmDorvanta::TorenYukle()
{
    // The ceremony page's choosers, found by name so the two pages are built independently.
    melody_chooser::refill(MelodyLibrary(m_ctx.folder.ceremonyFolder()),
        { findChild<QComboBox*>(QStringLiteral("Combo4")), findChild<QComboBox*>(QStringLiteral("Combo5")) });
}

void FrmDorvanta::AnonsYukle()
{
    melody_chooser::refill(
        MelodyLibrary(m_ctx.folder.announcementFolder()), { findChild<QComboBox*>(QStringLiteral("Combo6")) });
}

void FrmDorvanta::addBellMelody(BellKind kind)
{
    static const QString titles[] = { QStringLiteral("Öğrenci Zili için Melodi Seç"),
        QStringLiteral("Öğretmen Zili için Melodi Seç"), QStringLiteral("Çıkış Zili için Melodi Seç") };
    melody_chooser::add(this, bellLibrary(m_ctx.folder, kind), titles[int(kind)], [this, kind] { refillBell(kind); });
}

void FrmDorvanta::deleteBellMelody(BellKind kind)
{
    QComboBox* chooser = m_bellsPage->chooser(kind);
    if (melody_chooser::remove(
            this, bellLibrary(m_ctx.folder, kind), chooser->currentText(), [this, kind] { refillBell(kind); }))
        chooser->setEditText(QString()); // the bell has no melody until the operator picks one
}

void FrmDorvanta::wireScheduler()
{
    // The general settings page's shutdown-time box, when that page has it.
    attachShutdownTimeRule(findChild<QLineEdit*>(QStringLiteral("Text25")));
    TickRunner::Hooks hooks;
    hooks.loadDay = [this](const QDate& date) {
        if (date == m_ctx.clock->now().date())
            Yukle();
        else
            m_today->load(*m_db, date); // just before midnight, for the bells of the new day's first second
    };
    hooks.ring = [this](BellKind kind) { ringBell(kind); };
    hooks.startLead = [this](BellKind kind) { return m_bellPlayer->startLeadMs(kind); };
    m_tickRunner = std::make_unique<TickRunner>(m_today.get(), hooks);
    m_scheduler->setClock(m_ctx.clock);
    m_scheduler->setLead([this](const QDateTime& second) { return m_tickRunner->leadFor(second); });
    connect(
        m_scheduler, &Scheduler::ringAhead, this, [this](const QDateTime& second) { m_tickRunner->ringAhead(second); });
    connect(m_scheduler, &Scheduler::runningChanged, this, [this](bool running) {
        if (running)
            m_tickRunner->resume(m_ctx.clock->now());
    });
}

void FrmDorvanta::onTick()
{
    TickSettings settings;
    const auto* instantInfo = findChild<QAbstractButton*>(QStringLiteral("Check14"));
    settings.instantInfo = instantInfo ? instantInfo->isChecked() : true;
    settings.message = m_settings->text(QStringLiteral("MESAJ_METNI"));
    settings.shutdownTime = m_settings->text(QStringLiteral("BILGISAYAR_KAPAT"));
    const TickResult r = m_tickRunner->tick(m_ctx.clock->now(), settings);

    if (r.breakMusic)
        m_sound->breakMusic = *r.breakMusic;
    m_status->setText(StatusTexts::Period, r.period);
    m_status->setText(StatusTexts::Clock, r.clock);
    m_status->setText(StatusTexts::Date, r.date);
    m_status->setText(StatusTexts::NextBellTime, r.nextBellTime);
    m_status->setText(StatusTexts::NextBellKind, r.nextBellKind);
    m_status->setText(StatusTexts::TimeLeft, r.timeLeft);
    m_status->setText(StatusTexts::DisplayHeading, r.displayHeading);
    m_status->setText(StatusTexts::DisplayTime, r.displayTime);
    m_status->setText(StatusTexts::DisplayInfo, r.displayInfo);
    if (r.shutdown) {
        // The settings are stored first: the machine goes down a second later.
        m_settings->store();
        QStringList command = QProcess::splitCommand(m_installation->shutdownCommand());
        if (!command.isEmpty()) {
            const QString program = command.takeFirst();
            m_ctx.shell->runDetached(program, command);
        }
    }
    Q_EMIT tickApplied();
}

void FrmDorvanta::registerSecondaryWindow(QWidget* window)
{
    m_secondary.removeAll(QPointer<QWidget>());
    if (window && !m_secondary.contains(window))
        m_secondary << window;
}

PageFrame* FrmDorvanta::page(int index) const
{
    return m_pages.value(index);
}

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

bool FrmDorvanta::ITCReady() const
{
    return !m_transfer || m_transfer->isReady();
}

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
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Dikkat"), ExitQuestion, QMessageBox::Yes | QMessageBox::No, this);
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
