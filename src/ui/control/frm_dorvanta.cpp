#include "ui/control/frm_dorvanta.h"
#include "ui/control/backup_restore_window.h"
#include "ui/control/tray_icon.h"

#include "core/clock.h"
#include "core/twips.h"
#include "schedule/day_table_model.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/ceremony.h"
#include "sound/melody_library.h"
#include "store/fields.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "store/store_health.h"
#include "ui/board/board_windows.h"
#include "ui/common/keyboard_access.h"
#include "ui/common/melody_chooser.h"
#include "ui/common/menu_button.h"
#include "ui/common/message_box.h"
#include "ui/common/page_frame.h"
#include "ui/common/shutdown_time_box.h"
#include "ui/common/text_fit.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/bells_page.h"
#include "ui/control/ceremony_page.h"
#include "ui/control/general_settings_page.h"
#include "ui/control/update_dialogs.h"
#include "ui/control/warning_band.h"
#include "ui/control/window_tools.h"
#include "ui/timetable/frm_dorvanta_takvim.h"
#include "ui/timetable/timetable_page.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>

namespace vd {

namespace {

// What the pages and the secondary windows borrow of the session.
WindowContext lentBy(const Session& s)
{
    WindowContext c;
    c.folder = s.folder();
    c.db = &s.database();
    c.settings = s.settings();
    c.status = s.status();
    c.player = s.player();
    c.scheduler = s.scheduler();
    c.today = s.today();
    c.shell = s.shell();
    c.clock = s.clock();
    c.installation = s.installation();
    c.sound = s.sound();
    c.storeHealth = s.storeHealth();
    return c;
}

} // namespace

FrmDorvanta::FrmDorvanta(Session& session, const FrmDorvantaOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_options(options)
    , m_ctx(lentBy(session))
    , m_settings(session.settings())
    , m_status(session.status())
{
    setObjectName(QStringLiteral("FrmDorvanta"));
    // A title bar with the title only: the window's own header band carries its buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(m_session.scheduler()->title());
    connect(m_session.scheduler(), &Scheduler::titleChanged, this, &QWidget::setWindowTitle);
    m_dialogs = std::make_unique<UpdateDialogs>(this, [this] { endWithoutQuestion(); });
    m_session.setUi(m_dialogs.get());

    buildWindow();
    // The settings record is bound to the controls when the window is created, so start-up sees its values.
    // After the load the session wires the music row's option rules: they react to edits, not to the stored
    // values arriving.
    m_session.loadSettings();
    buildCeremonyPage();
    buildBellsPage();
    // The general settings page's shutdown-time box and "Anlık Bilgi ".
    attachShutdownTimeRule(m_generalPage->shutdownTimeBox());
    m_session.setInstantInfo(m_generalPage->instantInfo());
    connect(m_generalPage, &GeneralSettingsPage::instantInfoChanged, &m_session, &Session::setInstantInfo);
    m_timetablePage = new TimetablePage(page(Page::Saatler), m_ctx,
        { [this] { m_session.stopAction(); }, [this] { m_session.reloadToday(); }, [this] { m_session.startAction(); },
            [this] { openCalendar(); } });
    m_timetablePage->setSpecialDayNames(m_session.calendar().specialDayNames());
    startUp();
    wireStoreHealth();
    m_tray = new TrayIcon(*this, m_session);
    // A restored backup: the grids and the look read the database again (the settings record, the calendar
    // and today's bells the session has read already).
    connect(&m_session, &Session::databaseRestored, this, [this] {
        m_timetablePage->model()->select();
        m_timetablePage->setSpecialDayNames(m_session.calendar().specialDayNames());
        applyGeneralTheme();
    });
    connect(m_updateButton, &QAbstractButton::clicked, &m_session, [this] { m_session.checkForUpdate(); });
    // While a check runs the same button cancels it; it keeps the normal pointer under the hourglass.
    connect(&m_session, &Session::updateRunningChanged, m_updateButton, [this](bool running) {
        const QString caption = running ? QStringLiteral("İptal") : QStringLiteral("Yeni Sürüm varmı?");
        m_updateButton->setText(caption);
        m_updateButton->setAccessibleName(caption);
        m_updateButton->setToolTip(QString());
        if (running)
            m_updateButton->setCursor(Qt::ArrowCursor);
        else
            m_updateButton->unsetCursor();
    });
    connect(&m_session, &Session::updateProgress, m_updateButton,
        [this](qint64 received) { m_updateButton->setToolTip(QStringLiteral("Alınan: %1 KB").arg(received / 1024)); });
    // The digital board and its list editor, opened from the general settings page.
    auto* boards = new BoardWindows(m_ctx, this);
    boards->setSchoolDay(m_session.schoolDay());
    connect(boards, &BoardWindows::windowCreated, this, &FrmDorvanta::registerSecondaryWindow);
    boards->connectButtons(m_boardButton, m_generalPage->listEditButtons());
    // Tab reads the window as it is laid out: header, left column, the page, the player strip, the status
    // band. The keyboard starts on the pressed page button rather than next to the window's close button.
    keyboard::applyReadingOrder(this);
    if (!m_pageButtons.isEmpty())
        m_pageButtons.first()->setFocus(Qt::OtherFocusReason);
    // Captions wider than their controls with the fonts installed here are drawn smaller, in this window and
    // in every window it opens.
    text_fit::watchApplication();
}

const WindowContext& FrmDorvanta::context() const
{
    return m_ctx;
}

QAbstractButton* FrmDorvanta::themeButton() const
{
    return m_themeButton;
}

FrmDorvanta::~FrmDorvanta()
{
    // Hidden while the database is still open: a box that loses the focus stores its edit.
    hide();
    // Its grid model holds the session's connection; it goes with the window, before the session.
    delete m_timetablePage;
    for (const QPointer<QWidget>& w : m_secondary)
        delete w.data();
}

void FrmDorvanta::wireStoreHealth()
{
    StoreHealth* health = m_session.storeHealth();
    // One box per failure, shown without holding up the bells.
    connect(health, &StoreHealth::alert, this, [this](const QString& message) {
        auto* box
            = new QMessageBox(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), message, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("StoreFailed"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
    // While changes are not kept the status band says so.
    m_storeWarning = new QLabel(m_statusBand);
    m_storeWarning->setObjectName(QStringLiteral("StoreWarning"));
    m_storeWarning->setStyleSheet(QStringLiteral("QLabel { color: #ffd24d; font-weight: bold; }"));
    m_storeWarning->setGeometry(toPx(QRect(3360, 120, 6600, 375)));
    auto show = [this](const QString& text) {
        m_storeWarning->setText(text);
        m_storeWarning->setAccessibleName(text);
        m_storeWarning->setVisible(!text.isEmpty());
    };
    show(health->warning());
    connect(health, &StoreHealth::warningChanged, this, show);
    // After the "Zil Geçmişi" button; the bell warnings follow it while it is shown.
    m_storeWarning->move(toPx(6440), toPx(120));
    if (m_warningBand)
        m_warningBand->setLeftNeighbour(m_storeWarning);
}

void FrmDorvanta::startUp()
{
    // Pages: the status page alone.
    for (PageFrame* p : m_pages)
        p->setVisible(p == page(Page::Giris));
    // The melody choosers.
    for (BellKind kind : AllBellKinds)
        refillBellMelodies(kind);
    refillCeremonyMelodies();
    refillAnnouncementMelodies();
    // Today's timetable.
    m_session.reloadToday();
    // Today's day on the timetable page; on a holiday, which rings no table, today's weekday.
    const QString todayTable = m_session.today()->table();
    m_timetablePage->selectDay(
        todayTable.isEmpty() ? TodaySchedule::dayTableFor(m_ctx.clock->now().date()) : todayTable);
    // The music list.
    m_ceremonyPage->refreshMusicList();
    // 8., 9. The display screen, hidden, and opened when so configured.
    createDisplayScreen();
    if (m_settings->flag(field::TAM_EKRAN))
        displayScreenButtonClicked();
    // The institution name in the header band.
    m_institutionName->setText(m_settings->text(field::KURUMADI));
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& f) {
        if (f == field::KURUMADI)
            m_institutionName->setText(m_settings->text(f));
    });
    // The general theme.
    applyGeneralTheme();
    // "Giriş" pressed.
    selectPage(Page::Giris);
    // The autostart box from the folder; with it the relay strip, the web links and the theme editor button.
    WindowTools::install(*this);
}

void FrmDorvanta::buildCeremonyPage()
{
    m_ceremonyPage = new CeremonyPage(page(Page::Toren), m_session.ceremony(), m_settings, m_ctx.folder,
        CeremonyPage::Refills { [this] { refillCeremonyMelodies(); }, [this] { refillAnnouncementMelodies(); } });
}

void FrmDorvanta::buildBellsPage()
{
    BellsPage::Actions actions;
    actions.ring = [this](BellKind kind) { m_session.ringBell(kind); };
    actions.addMelody = [this](BellKind kind) { addBellMelody(kind); };
    actions.deleteMelody = [this](BellKind kind) { deleteBellMelody(kind); };
    m_bellsPage = new BellsPage(page(Page::Ziller), m_settings, actions);
}

namespace {
MelodyLibrary bellLibrary(const DataFolder& folder, BellKind kind)
{
    return MelodyLibrary(folder.path(bellKindInfo(kind).folder));
}
} // namespace

void FrmDorvanta::refillBellMelodies(BellKind kind)
{
    melody_chooser::refill(bellLibrary(m_ctx.folder, kind), { m_bellsPage->chooser(kind) });
}

void FrmDorvanta::refillCeremonyMelodies()
{
    melody_chooser::refill(MelodyLibrary(m_ctx.folder.ceremonyFolder()),
        { m_ceremonyPage->chooser(Ceremony::Row::Anthem), m_ceremonyPage->chooser(Ceremony::Row::Silence) });
}

void FrmDorvanta::refillAnnouncementMelodies()
{
    melody_chooser::refill(
        MelodyLibrary(m_ctx.folder.announcementFolder()), { m_ceremonyPage->chooser(Ceremony::Row::Announcement) });
}

void FrmDorvanta::addBellMelody(BellKind kind)
{
    melody_chooser::add(this, bellLibrary(m_ctx.folder, kind),
        bellKindInfo(kind).name + QStringLiteral(" için Melodi Seç"), [this, kind] { refillBellMelodies(kind); });
}

void FrmDorvanta::deleteBellMelody(BellKind kind)
{
    QComboBox* chooser = m_bellsPage->chooser(kind);
    if (melody_chooser::remove(
            this, bellLibrary(m_ctx.folder, kind), chooser->currentText(), [this, kind] { refillBellMelodies(kind); }))
        chooser->setEditText(QString()); // the bell has no melody until the operator picks one
}

void FrmDorvanta::openBellHistory()
{
    if (!m_bellHistory) {
        m_bellHistory = new BellHistoryWindow(m_session.bellLog(), this);
        registerSecondaryWindow(m_bellHistory);
    } else {
        m_bellHistory->reload();
    }
    m_bellHistory->show();
    m_bellHistory->raise();
    m_bellHistory->activateWindow();
}

void FrmDorvanta::openBackupRestore()
{
    if (!m_backupRestore) {
        m_backupRestore = new BackupRestoreWindow(m_session, this);
        registerSecondaryWindow(m_backupRestore);
    } else {
        m_backupRestore->reload();
    }
    m_backupRestore->show();
    m_backupRestore->raise();
    m_backupRestore->activateWindow();
}

BackupRestoreWindow* FrmDorvanta::backupRestoreWindow() const
{
    return m_backupRestore;
}

void FrmDorvanta::openCalendar()
{
    if (!m_calendarWindow) {
        m_calendarWindow = new FrmDorvanta_Takvim(m_session.calendarEditor(), this);
        registerSecondaryWindow(m_calendarWindow);
        connect(m_calendarWindow, &FrmDorvanta_Takvim::changed, this, [this] {
            m_session.calendarChanged();
            m_timetablePage->setSpecialDayNames(m_session.calendar().specialDayNames());
        });
        connect(m_calendarWindow, &FrmDorvanta_Takvim::editSpecialDay, this, [this](int n) {
            selectPage(Page::Saatler);
            m_timetablePage->selectSpecialDay(n);
            raise();
            activateWindow();
        });
    }
    m_calendarWindow->setToday(m_ctx.clock->now().date());
    m_calendarWindow->show();
    m_calendarWindow->raise();
    m_calendarWindow->activateWindow();
}

FrmDorvanta_Takvim* FrmDorvanta::calendarWindow() const
{
    return m_calendarWindow;
}

void FrmDorvanta::registerSecondaryWindow(QWidget* window)
{
    m_secondary.removeAll(QPointer<QWidget>());
    if (window && !m_secondary.contains(window))
        m_secondary << window;
}

PageFrame* FrmDorvanta::page(Page page) const
{
    return m_pages.value(int(page));
}

void FrmDorvanta::selectPage(Page page)
{
    const int index = int(page);
    if (index < 0 || index >= m_pages.size())
        return;
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setChecked(i == index);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == index);
    m_currentPage = page;
    if (page == Page::GenelAyarlar)
        previewDisplayScreen();
}

void FrmDorvanta::bringToFront()
{
    // A maximised window minimised comes back maximised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void FrmDorvanta::endWithoutQuestion()
{
    m_closing = true;
    close();
}

void FrmDorvanta::closeEvent(QCloseEvent* event)
{
    if (m_options.askBeforeExit && !m_closing) {
        // The question says when the last change could not be kept.
        const QString note = m_session.exitNote();
        const QString question = note.isEmpty() ? ExitQuestion : note + QStringLiteral("\n\n") + ExitQuestion;
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Dikkat"), question, QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("ExitQuestion"));
        box.setDefaultButton(QMessageBox::No);
        if (message_box::exec(box) != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    m_closing = true;
    for (const QPointer<QWidget>& w : m_secondary)
        if (w)
            w->close();
    m_session.storeOnExit();
    event->accept();
}

} // namespace vd
