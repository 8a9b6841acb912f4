#include "frm_dorvanta.h"

#include "board/board_windows.h"

#include "ceremony_page.h"
#include "page_frame.h"
#include "player_strip.h"
#include "schedule/clock.h"
#include "schedule/scheduler.h"
#include "store/status_texts.h"
#include "schedule/today_schedule.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/qt_media_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "store/twips.h"
#include "util/installation_settings.h"
#include "util/os_shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace vd {

namespace {
    QPushButton* menuButton(QWidget* parent, const QString& objectName, const QString& caption)
    {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(objectName);
        b->setAccessibleName(caption.trimmed());
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    }
}

FrmDorvanta::FrmDorvanta(const FrmDorvantaOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("FrmDorvanta"));
    setWindowFlag(Qt::FramelessWindowHint, true);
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
    startUp();
    // The digital board and its list editor, opened from the general settings page.
    auto* boards = new BoardWindows(m_ctx, this);
    connect(boards, &BoardWindows::windowCreated, this, &FrmDorvanta::registerSecondaryWindow);
    boards->connectButtons(this);
}

FrmDorvanta::~FrmDorvanta()
{
    for (const QPointer<QWidget>& w : m_secondary)
        delete w.data();
}

void FrmDorvanta::buildWindow()
{
    resize(toPx(15000), toPx(10245));

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("dxBackground6"));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("#dxBackground6 { background: #2F3359; }"));
    m_productName = new QLabel(QStringLiteral("Venrok Dorvanta"), m_header);
    m_productName->setObjectName(QStringLiteral("Label10"));
    m_productName->setStyleSheet(QStringLiteral("color: #7899D6; font: bold italic 11.25pt 'Verdana';"));
    m_productName->move(toPx(600), toPx(195));
    m_institutionName = new QLabel(m_header);
    m_institutionName->setObjectName(QStringLiteral("Label11"));
    m_institutionName->setStyleSheet(QStringLiteral("color: white; font: bold 12pt 'Verdana';"));
    m_institutionName->setGeometry(toPx(2880), toPx(120), toPx(10095), toPx(375));
    auto windowButton = [this](const QString& name, const QString& accessible) {
        auto* b = new QToolButton(m_header);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton { background: #2F3359; color: #C0C0C0; border: none; }"));
        b->resize(toPx(615), toPx(495));
        return b;
    };
    m_minimise = windowButton(QStringLiteral("ButtonOffice55"), QStringLiteral("Simge durumuna küçült"));
    m_minimise->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    m_maximise = windowButton(QStringLiteral("ButtonOffice54"), QStringLiteral("Ekranı kapla"));
    m_maximise->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_close = windowButton(QStringLiteral("ButtonOffice53"), QStringLiteral("Kapat"));
    m_close->setText(QStringLiteral("X"));
    connect(m_minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_maximise, &QAbstractButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);

    m_leftColumn = new QWidget(this);
    m_leftColumn->setObjectName(QStringLiteral("dxBackground1"));
    m_leftColumn->setAutoFillBackground(true);
    m_leftColumn->setStyleSheet(QStringLiteral("#dxBackground1 { background: #232645; }"));

    const struct {
        const char* button;
        const char* caption;
        const char* frame;
        const char* frameCaption;
    } pages[] = {
        { "ButtonOffice1", "Giriş", "FrameXp1", " Giriş" },
        { "ButtonOffice7", "Tören / Müzik", "FrameXp2", "Tören" },
        { "ButtonOffice8", "Saat Ayarları", "FrameXp3", "Saatler" },
        { "ButtonOffice37", "Zil Ayarları", "FrameXp22", "Ziller" },
        { "ButtonOffice38", "Genel Ayarlar", "FrameXp5", "Genel Ayarlar" },
    };
    int y = toPx(120);
    for (int i = 0; i < 5; ++i) {
        auto* b = menuButton(m_leftColumn, QString::fromLatin1(pages[i].button), QString::fromUtf8(pages[i].caption));
        b->setCheckable(true);
        b->setGeometry(toPx(120), y, toPx(2400), toPx(500));
        y += toPx(560);
        m_pageButtons << b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { selectPage(i); });
        auto* frame = new PageFrame(QString::fromLatin1(pages[i].frame), QString::fromUtf8(pages[i].frameCaption), this);
        // Start-up places every page at (2760, 720).
        frame->setGeometry(toPx(2760), toPx(720), toPx(12135), toPx(7500));
        m_pages << frame;
    }

    m_playerStrip = new PlayerStrip(m_ctx.player, this);
    m_playerStrip->setGeometry(toPx(2760), toPx(8300), toPx(12135), toPx(680));

    m_statusBand = new QWidget(this);
    m_statusBand->setObjectName(QStringLiteral("Picture1"));
    m_statusBand->setAutoFillBackground(true);
    m_statusBand->setStyleSheet(QStringLiteral("#Picture1 { background: #232645; } QLabel { color: white; }"));
    m_startButton = menuButton(m_statusBand, QStringLiteral("ButtonOffice17"), QStringLiteral("Başlat"));
    m_startButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_startButton->setGeometry(toPx(120), toPx(60), toPx(1500), toPx(480));
    m_stopButton = menuButton(m_statusBand, QStringLiteral("ButtonOffice18"), QStringLiteral("Durdur"));
    m_stopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stopButton->setGeometry(toPx(1700), toPx(60), toPx(1500), toPx(480));
    m_playerStatus = new QLabel(m_status->text(StatusTexts::PlayerStatus), this);
    m_playerStatus->setObjectName(QStringLiteral("Label27"));
    connect(m_startButton, &QAbstractButton::clicked, this, &FrmDorvanta::startAction);
    connect(m_stopButton, &QAbstractButton::clicked, this, &FrmDorvanta::stopAction);
    connect(m_status, &StatusTexts::changed, this, [this](StatusTexts::Field f, const QString& t) {
        if (f == StatusTexts::PlayerStatus) {
            m_playerStatus->setText(t);
            m_playerStatus->repaint();
        }
    });
}

void FrmDorvanta::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Interim placement; the layout rules of the window work in twips on the outer size.
    const int W = toTwips(width());
    const int H = toTwips(height());
    m_header->setGeometry(0, 0, width(), toPx(615));
    m_close->move(toPx(W - 615 - 300), 0);
    m_maximise->move(m_close->x() - m_maximise->width(), 0);
    m_minimise->move(m_maximise->x() - m_minimise->width(), 0);
    m_statusBand->setGeometry(0, toPx(H - 615 - 500) + toPx(500), width(), toPx(615));
    const int pagesBottom = m_statusBand->y() - toPx(800);
    m_leftColumn->setGeometry(0, toPx(615), toPx(2640), qMax(0, m_statusBand->y() - toPx(615)));
    for (PageFrame* f : m_pages)
        f->setGeometry(toPx(2760), toPx(720), qMax(0, width() - toPx(2760 + 350)), qMax(0, pagesBottom - toPx(720)));
    m_playerStrip->setGeometry(toPx(2760), pagesBottom + toPx(60), qMax(0, width() - toPx(2760 + 350)), toPx(680));
    m_playerStatus->setGeometry(toPx(3400), m_statusBand->y() + toPx(150), qMax(0, width() - toPx(3400 + 400)), toPx(300));
    m_playerStatus->raise();
}

void FrmDorvanta::startUp()
{
    // 2. Pages: the status page alone.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == 0);
    // 5. Today's timetable.
    Yukle();
    // 7. The music list.
    m_ceremonyPage->refreshMusicList();
    // 10. The institution name in the header band.
    m_institutionName->setText(m_settings->text(QStringLiteral("KURUMADI")));
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& f) {
        if (f == QLatin1String("KURUMADI"))
            m_institutionName->setText(m_settings->text(f));
    });
    // 12. "Giriş" pressed.
    selectPage(0);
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
