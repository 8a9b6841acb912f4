#include "ui/board/frm_dorvanta_pano.h"

#include "core/board_clock_text.h"
#include "core/twips.h"
#include "store/fields.h"

#include "board/board_store.h"
#include "board/board_texts.h"
#include "board/exam_countdown.h"
#include "core/clock.h"
#include "core/logging.h"
#include "core/numeric_value.h"
#include "core/status_texts.h"
#include "session/school_day_view.h"
#include "sound/video_player.h"
#include "store/settings_model.h"
#include "theme/colour_number.h"
#include "theme/theme_row.h"
#include "ui/board/board_names.h"
#include "ui/board/board_web_view.h"
#include "ui/board/picture_view.h"
#include "ui/board/video_view.h"
#include "ui/common/alarm_banner.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/gradient_band.h"
#include "ui/common/system_colour.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_context.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVariantAnimation>

namespace vd {

namespace {

// A board grid has no scroll bar: only its first rows are ever seen. Those get the height of their wrapped
// text, down to the grid's bottom; the rest keep one line's height until the grid grows to show them.
void fitShownRows(QTableWidget* grid)
{
    const int shown = grid->viewport()->height() > 0 ? grid->viewport()->height() : grid->height();
    int used = 0;
    for (int row = 0; row < grid->rowCount() && used < shown; ++row) {
        grid->resizeRowToContents(row);
        used += grid->rowHeight(row);
    }
}
QFont designedFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QFont& font, const QColor& colour,
    Qt::Alignment align = Qt::AlignCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align);
    window_colours::setTextColour(l, colour);
    return l;
}

GradientBand* band(QWidget* parent, const QString& name)
{
    auto* b = new GradientBand(parent);
    b->setObjectName(name);
    b->setColours(ColourNumber(0x00FF0000), ColourNumber(0));
    return b;
}

// A theme field the row must have; an empty one ends the creation of the window.
bool need(const QString& value)
{
    return !value.trimmed().isEmpty();
}
} // namespace

FrmDorvanta_Pano::FrmDorvanta_Pano(const WindowContext& ctx, MediaPlayer* player, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(ctx)
    , m_player(player)
{
    setObjectName(board_names::FrmDorvanta_Pano);
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_loader.setMaxThreadCount(1);
    if (!m_player) {
        m_ownPlayer = new VideoPlayer(this);
        m_player = m_ownPlayer;
    }
    m_mainTick.setObjectName(board_names::Timer1);
    m_slideTick.setObjectName(board_names::Timer2);
    m_videoWatchdog.setObjectName(board_names::Timer3);
    m_mainTick.setInterval(300);
    m_slideTick.setInterval(900);
    m_videoWatchdog.setInterval(VideoWatchdogMs);
    connect(&m_mainTick, &QTimer::timeout, this, &FrmDorvanta_Pano::onMainTick);
    connect(&m_slideTick, &QTimer::timeout, this, &FrmDorvanta_Pano::onSlideTick);
    connect(&m_videoWatchdog, &QTimer::timeout, this, &FrmDorvanta_Pano::onVideoWatchdog);
    m_webTimeout.setSingleShot(true);
    m_webTimeout.setInterval(WebLoadTimeoutMs);
    m_sizeHold.setSingleShot(true);
    m_sizeHold.setInterval(SizeHoldMs);
    connect(&m_sizeHold, &QTimer::timeout, this, &FrmDorvanta_Pano::holdSize);

    buildWindow();
    // An alarm across the middle of the board, above the lists, the pictures, the video and the web page; the
    // video's sound is held silent while it sounds.
    new AlarmBanner(m_ctx.status, this,
        [](const QSize& s) { return QRect(0, s.height() * 35 / 100, s.width(), s.height() * 30 / 100); });
    connect(m_ctx.status, &StatusTexts::changed, this, [this](StatusTexts::Field f, const QString& t) {
        if (f == StatusTexts::Alarm)
            m_player->setMuted(!t.isEmpty() || m_ctx.settings->flag(field::VIDEO_SESSIZ));
    });
    m_creationCompleted = create();
}

FrmDorvanta_Pano::~FrmDorvanta_Pano()
{
    // A picture still being decoded reports back to this window: wait for it before the window goes.
    m_loader.clear();
    m_loader.waitForDone();
}

void FrmDorvanta_Pano::buildWindow()
{
    m_layout = BoardLayout::designed();
    resize(toPx(0, 0, 17700, 10290).size());
    window_colours::setBackground(this, Qt::black);

    m_picture = new PictureView(this);
    m_picture->setObjectName(board_names::Image1);
    m_video = new VideoView(this);
    m_video->setObjectName(board_names::WindowsMediaPlayer1);
    if (m_ownPlayer) {
        connect(m_ownPlayer, &VideoPlayer::frameReady, m_video, &VideoView::showFrame);
        connect(m_video, &VideoView::shownSizeChanged, m_ownPlayer, &VideoPlayer::setFrameSize);
    }

    const QColor white(Qt::white);
    m_titleBand = band(this, board_names::dxBackground1);
    m_title = label(
        this, board_names::Label1, QString(), designedFont(QStringLiteral("Verdana"), 14.25, true, true), white);
    m_clockBand = band(this, board_names::dxBackground2);
    m_date = label(this, board_names::Label2, QStringLiteral("25 Şubat 2023 Cumartesi"),
        designedFont(QStringLiteral("Verdana"), 14.25, true, true), white);
    m_clock = label(this, board_names::Label3, QStringLiteral("00:00:00"),
        designedFont(QStringLiteral("Verdana"), 20.25, true), white);

    const QString panelNames[4]
        = { board_names::Picture1, board_names::Picture2, board_names::Picture3, board_names::Picture4 };
    const QString bandNames[4] = { board_names::dxBackground3, board_names::dxBackground4, board_names::dxBackground5,
        board_names::dxBackground7 };
    const QString titleNames[4]
        = { board_names::Label4, board_names::Label5, board_names::Label6, board_names::Label12 };
    const QString gridNames[4] = { board_names::VS1, board_names::VS2, board_names::VS3, board_names::VS4 };
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QFrame(this);
        panel->setObjectName(panelNames[i]);
        window_colours::setBackground(panel, window_colours::colour(ColourNumber(0x00FF0000)));
        m_listPanel[i] = panel;
        m_listBand[i] = band(panel, bandNames[i]);
        m_listBand[i]->setGeometry(toPx(0, 0, 3255, 495));
        m_listTitle[i] = label(panel, titleNames[i], QStringLiteral("Başlık-%1").arg(i + 1),
            designedFont(QStringLiteral("Verdana"), 9.75, true), white);
        m_listTitle[i]->setGeometry(toPx(120, 120, 3015, 255));
        cut_text_tip::attach(m_listTitle[i]);
        auto* grid = new QTableWidget(0, 1, panel);
        grid->setObjectName(gridNames[i]);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        // Rows are fitted to their wrapped text only as far down as the grid shows (fitShownRows): a grid that
        // fits every row of a 10,000-line list took two seconds to open.
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->setWordWrap(true);
        grid->setShowGrid(false);
        grid->setFrameShape(QFrame::NoFrame);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setFont(designedFont(QStringLiteral("Verdana"), 11, true));
        window_colours::setBackground(grid, Qt::white);
        window_colours::setBackground(grid->viewport(), Qt::white);
        window_colours::setTextColour(grid, Qt::black);
        m_grid[i] = grid;
    }

    // Exam panel 1 (Picture6) sits in the right column, exam panel 2 (Picture7) in the left one.
    struct ExamNames {
        QString panel, band, title, titleText, days, time, dayCaption, timeCaption, dayShape, timeShape;
    };
    const ExamNames exams[2] = {
        { board_names::Picture6, board_names::dxBackground6, board_names::Label9, QStringLiteral("YKS Sınavına Kalan"),
            board_names::Label14, board_names::Label15, board_names::Label10, board_names::Label11, board_names::Shape1,
            board_names::Shape2 },
        { board_names::Picture7, board_names::dxBackground8, board_names::Label19, QStringLiteral("LGS Sınavına Kalan"),
            board_names::Label18, board_names::Label17, board_names::Label16, board_names::Label13, board_names::Shape3,
            board_names::Shape4 },
    };
    const QColor red = window_colours::colour(ColourNumber(0x000000FF));
    const QColor grey = window_colours::colour(ColourNumber(0x00404040));
    for (int i = 0; i < 2; ++i) {
        const ExamNames& n = exams[i];
        auto* panel = new QFrame(this);
        panel->setObjectName(n.panel);
        window_colours::setBackground(panel, QColor(0xF0, 0xF0, 0xF0));
        m_examPanel[i] = panel;
        m_examBand[i] = band(panel, n.band);
        m_examBand[i]->setGeometry(toPx(0, 0, 3255, 495));
        m_examTitle[i] = label(panel, n.title, n.titleText, designedFont(QStringLiteral("Verdana"), 9.75, true), white);
        m_examTitle[i]->setGeometry(toPx(0, 120, 3255, 255));
        cut_text_tip::attach(m_examTitle[i]);
        auto shape = [panel](const QString& name, const QRectF& r) {
            auto* s = new QFrame(panel);
            s->setObjectName(name);
            s->setStyleSheet(QStringLiteral("#%1 { border: 2px solid #404040; border-radius: 8px; }").arg(name));
            s->setGeometry(toPx(r));
        };
        shape(n.dayShape, QRectF(120, 600, 975, 735));
        shape(n.timeShape, QRectF(1200, 600, 1935, 735));
        const QFont boxFont = designedFont(QStringLiteral("Tahoma"), 15.75, true);
        m_examDays[i] = label(panel, n.days, QStringLiteral("0"), boxFont, red);
        m_examDays[i]->setGeometry(toPx(240, 680, 735, 405));
        window_colours::setBackground(m_examDays[i], Qt::white);
        m_examTime[i] = label(panel, n.time, QStringLiteral("00:00:00"), boxFont, red);
        m_examTime[i]->setGeometry(toPx(1320, 675, 1695, 405));
        window_colours::setBackground(m_examTime[i], Qt::white);
        const QFont captionFont = designedFont(QStringLiteral("Verdana"), 9.75);
        label(panel, n.dayCaption, QStringLiteral("Gün"), captionFont, grey)->setGeometry(toPx(240, 1080, 735, 285));
        label(panel, n.timeCaption, QStringLiteral("   Sa   Dk    Sn"), captionFont, grey,
            Qt::AlignLeft | Qt::AlignVCenter)
            ->setGeometry(toPx(1320, 1080, 1815, 285));
    }

    m_bellBox = new QFrame(this);
    m_bellBox->setObjectName(board_names::dxlabel2);
    window_colours::setBackground(m_bellBox, Qt::white);
    const QColor darkBlue = window_colours::colour(ColourNumber(0x00C00000));
    m_bellCaption
        = label(m_bellBox, board_names::Label7, QString(), designedFont(QStringLiteral("Tahoma"), 11.25), darkBlue);
    m_bellCaption->setGeometry(toPx(0, 0, 3255, 375));
    m_bellTime
        = label(m_bellBox, board_names::Label8, QString(), designedFont(QStringLiteral("Tahoma"), 18, true), darkBlue);
    m_bellTime->setGeometry(toPx(120, 360, 3015, 375));

    // Its look comes from the theme row 'Pano Kayan Yazı'; without one it is dark text on white.
    m_messageStrip = label(this, board_names::dxLabel1, QString(), designedFont(QStringLiteral("Verdana"), 20, true),
        Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
    window_colours::setBackground(m_messageStrip, Qt::white);
    m_messageStrip->setTextFormat(Qt::PlainText);

    m_closeButton = new QPushButton(QStringLiteral("x"), this);
    m_closeButton->setObjectName(board_names::ButtonOffice1);
    m_closeButton->setAccessibleName(QStringLiteral("Panoyu kapat"));
    m_closeButton->hide();
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Panels are drawn over the centre area.
    m_picture->lower();
    m_video->raise();
    for (QWidget* w :
        std::initializer_list<QWidget*> { m_titleBand, m_clockBand, m_title, m_date, m_clock, m_listPanel[0],
            m_listPanel[1], m_listPanel[2], m_listPanel[3], m_examPanel[0], m_examPanel[1], m_bellBox, m_messageStrip })
        w->raise();
    layOut();
}

bool FrmDorvanta_Pano::create()
{
    const SettingsModel& s = *m_ctx.settings;
    // 1, 2. Title as stored, a new slide order.
    m_title->setText(s.text(field::KURUMADI));
    m_slides.reset();

    m_store = std::make_unique<BoardStore>();
    if (!m_store->open(m_ctx.folder.database())) {
        qCInfo(lcBoard).noquote() << "the board cannot open" << m_ctx.folder.database();
        return false;
    }

    // The four lists, in the order the database returns them.
    for (int i = 0; i < BoardStore::ListCount; ++i) {
        const std::optional<QStringList> lines = m_store->list(i + 1);
        if (!lines)
            return false;
        QTableWidget* grid = m_grid[i];
        grid->setRowCount(int(lines->size()));
        for (int row = 0; row < lines->size(); ++row)
            grid->setItem(row, 0, new QTableWidgetItem(lines->at(row)));
        fitShownRows(grid);
    }

    // The nine theme rows; a missing row leaves its element as designed.
    static const char* themes[] = { "Pano Logo", "Pano Saat", "Pano Kayan Yazı", "Pano Zil Durumu", "Pano Menu-1",
        "Pano Menu-2", "Pano Menu-3", "Pano Menu-4", "Sınava Kalan Süre" };
    for (const char* name : themes) {
        const QString themeName = QString::fromUtf8(name);
        std::optional<ThemeRow> row;
        if (!m_store->theme(themeName, &row))
            return false;
        if (row && !applyTheme(themeName, *row))
            return false;
    }

    // The web page, loaded only here.
    if (s.flag(field::WEB))
        createWebView(s.text(field::WEB_URL).trimmed());
    return true;
}

bool FrmDorvanta_Pano::applyTheme(const QString& name, const ThemeRow& row)
{
    // A colour that names a system colour follows the desktop's colours while the board is open.
    auto textColour = [](QWidget* w, const QString& text) {
        applyColourNumber(
            w, "text", ColourNumber::fromText(text), [w](const QColor& c) { window_colours::setTextColour(w, c); });
    };
    auto background = [](QWidget* w, const QString& text) {
        applyColourNumber(w, "background", ColourNumber::fromText(text),
            [w](const QColor& c) { window_colours::setBackground(w, c); });
    };
    auto font = [&row](QWidget* w, bool nameOnly) {
        QFont f = w->font();
        f.setFamily(row.font.trimmed());
        if (!nameOnly) {
            const double size = numericValue(row.size);
            if (size > 0)
                f.setPointSizeF(size);
            f.setBold(row.bold);
            f.setItalic(row.italic);
        }
        w->setFont(f);
    };
    auto bandColours = [&](GradientBand* b) {
        b->setColours(ColourNumber::fromText(row.bandStart1), ColourNumber::fromText(row.bandEnd1));
    };
    // The fields each element takes, in the order they are applied; the first one without a value stops.
    auto bandFields = [&row] { return need(row.bandStart1) && need(row.bandEnd1); };
    auto textFields
        = [&row](bool nameOnly) { return need(row.textColour) && need(row.font) && (nameOnly || need(row.size)); };

    if (name == QStringLiteral("Pano Logo") || name == QStringLiteral("Pano Saat")) {
        const bool logo = name == QStringLiteral("Pano Logo");
        if (!bandFields())
            return false;
        bandColours(logo ? m_titleBand : m_clockBand);
        if (!textFields(false))
            return false;
        for (QLabel* l : logo ? QList<QLabel*> { m_title } : QList<QLabel*> { m_date, m_clock }) {
            textColour(l, row.textColour);
            font(l, false);
        }
        return true;
    }
    if (name == QStringLiteral("Pano Kayan Yazı") || name == QStringLiteral("Pano Zil Durumu")) {
        const bool message = name == QStringLiteral("Pano Kayan Yazı");
        if (!need(row.bandStart1))
            return false;
        background(message ? static_cast<QWidget*>(m_messageStrip) : m_bellBox, row.bandStart1);
        if (!textFields(!message))
            return false;
        for (QLabel* l : message ? QList<QLabel*> { m_messageStrip } : QList<QLabel*> { m_bellCaption, m_bellTime }) {
            textColour(l, row.textColour);
            font(l, !message);
        }
        return true;
    }
    if (name.startsWith(QStringLiteral("Pano Menu-"))) {
        const int i = name.right(1).toInt() - 1;
        if (i < 0 || i > 3)
            return true;
        if (!bandFields())
            return false;
        bandColours(m_listBand[i]);
        background(m_listPanel[i], row.bandStart1);
        background(m_grid[i], row.bandStart1);
        background(m_grid[i]->viewport(), row.bandStart1);
        if (!textFields(false))
            return false;
        textColour(m_listTitle[i], row.textColour);
        font(m_listTitle[i], false);
        return true;
    }
    // 'Sınava Kalan Süre': both exam panels.
    if (!bandFields())
        return false;
    for (GradientBand* b : m_examBand)
        bandColours(b);
    if (!textFields(false))
        return false;
    for (QLabel* l : m_examTitle) {
        textColour(l, row.textColour);
        font(l, false);
    }
    if (!need(row.bandStart2) || !need(row.bandEnd2))
        return false;
    for (int i = 0; i < 2; ++i)
        for (QLabel* box : { m_examDays[i], m_examTime[i] }) {
            background(box, row.bandStart2);
            textColour(box, row.bandEnd2);
        }
    return true;
}

void FrmDorvanta_Pano::createWebView(const QString& address)
{
    QString problem;
    m_webView = board_web::create(this, WebCacheBytes, &problem);
    if (!m_webView) {
        // The board shows everything else; the reason goes where a start from a terminal or a service shows it.
        qCWarning(lcBoard, "Web sayfası gösterilemiyor: %s", qUtf8Printable(problem));
        return;
    }
    m_web = m_webView->widget();
    m_web->setObjectName(board_names::WebBrowser1);
    m_webAddress = QUrl::fromUserInput(address);
    m_web->setGeometry(toPx(m_layout.picture));
    // The video shows only in video mode then.
    m_video->hide();
    m_web->show();
    m_web->raise();
    for (QWidget* w : std::initializer_list<QWidget*> { m_listPanel[0], m_listPanel[1], m_listPanel[2], m_listPanel[3],
             m_examPanel[0], m_examPanel[1], m_bellBox, m_messageStrip })
        w->raise();
    m_webView->loadDone = [this](bool ok) { webLoadEnded(ok); };
    connect(&m_webTimeout, &QTimer::timeout, this, &FrmDorvanta_Pano::webLoadTimedOut);
    m_webRetry.setSingleShot(true);
    m_webRetry.setInterval(WebRetryMs);
    connect(&m_webRetry, &QTimer::timeout, this, &FrmDorvanta_Pano::loadWebPage);
    loadWebPage();
}

void FrmDorvanta_Pano::loadWebPage()
{
    if (!m_webView || m_webView->loading())
        return;
    m_webRetry.stop();
    // Each load goes into a page of its own, shown once it is complete (or at its time-out with what it has): the
    // page shown before stays until then, and a load that fails leaves it in place.
    m_webTimeout.start();
    m_webView->startLoad(m_webAddress);
}

void FrmDorvanta_Pano::webLoadEnded(bool ok)
{
    m_webTimeout.stop();
    m_webRetry.stop();
    m_webView->endLoad(ok);
    m_webFailed = !ok;
    if (!ok)
        m_webRetry.start();
    Q_EMIT webPageFinished(ok);
}

void FrmDorvanta_Pano::webLoadTimedOut()
{
    // The page's own document came but a part of it does not (a picture on a slow server): what has come is shown
    // and the rest is given up. Nothing at all: a failed load, retried later.
    if (!m_webView || !m_webView->loading())
        return;
    m_webView->askHasContent([this](bool hasContent) {
        if (hasContent) {
            m_webView->endLoad(true);
            m_webFailed = false;
            Q_EMIT webPageFinished(false);
            return;
        }
        m_webView->stopLoad();
        if (m_webView->loading()) // unless stopping it has ended it already
            webLoadEnded(false);
    });
}

void FrmDorvanta_Pano::open()
{
    SettingsModel& s = *m_ctx.settings;
    m_pictureCache.clear(); // a new opening reads its pictures afresh
    // A web page that did not load is tried again at each opening (and every WebRetryMs meanwhile).
    if (m_web && m_webFailed)
        loadWebPage();
    // Shown maximised, brought to the front.
    releaseSize();
    if (isMinimized())
        showNormal();
    showMaximized();
    m_sizeHold.start();
    raise();
    activateWindow();

    // The message starts again from its first character.
    m_message = boardMessage(s.text(field::MESAJ_METNI));
    m_messageStrip->setText(QString(m_message).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    // Default speeds, written back to the settings page.
    if (numericValue(s.text(field::HIZI)) == 0)
        s.setText(field::HIZI, QStringLiteral("300"));
    if (numericValue(s.text(field::SLAYT_HIZI)) == 0)
        s.setText(field::SLAYT_HIZI, QStringLiteral("900"));

    // Whatever played stops; the video shows only in video mode (an empty one would cover the picture).
    m_player->setAddress(QString());
    m_videoWatchdog.stop();
    m_video->hide();
    m_video->clear();

    // Video mode wins over picture mode.
    const QString video = s.text(field::VIDEO_KLASORU).trimmed();
    if (s.flag(field::VIDEO) && !video.isEmpty()) {
        s.setFlag(field::SLAYT, false);
        m_player->setAddress(video);
        m_video->show();
        if (s.flag(field::VIDEO_YENIDEN))
            m_videoWatchdog.start();
        m_player->setMuted(s.flag(field::VIDEO_SESSIZ));
    }

    // The main tick. An interval of 0 leaves the timer off, as a refused interval keeps the old one.
    const int mainInterval = s.number(field::HIZI);
    if (mainInterval > 0) {
        m_mainTick.setInterval(mainInterval);
        m_mainTick.start();
    } else if (mainInterval == 0) {
        m_mainTick.stop();
    } else if (!m_mainTick.isActive()) {
        m_mainTick.start();
    }

    // 7, 8. Picture mode.
    m_slideTick.stop();
    if (s.flag(field::SLAYT)) {
        m_video->hide();
        m_videoWatchdog.stop();
        const QString location = s.text(field::RESIM_KLASORU).trimmed();
        if (location.endsWith(u'\\') || location.endsWith(u'/'))
            m_slides.readFolder(location);
        const int slideInterval = s.number(field::SLAYT_HIZI);
        if (slideInterval >= 0)
            m_slideTick.setInterval(slideInterval);
        if (m_slideTick.interval() > 0)
            m_slideTick.start();
    }

    // Panel titles.
    static const QString listTitles[4]
        = { field::MENU1_BASLIK, field::MENU2_BASLIK, field::MENU3_BASLIK, field::MENU4_BASLIK };
    for (int i = 0; i < 4; ++i)
        m_listTitle[i]->setText(s.text(listTitles[i]).trimmed());
    m_examTitle[0]->setText(s.text(field::SINAV_BASLIK).trimmed());
    m_examTitle[1]->setText(s.text(field::SINAV_BASLIK2).trimmed());
}

void FrmDorvanta_Pano::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_laidOut)
        layOut();
}

void FrmDorvanta_Pano::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        layOut();
}

void FrmDorvanta_Pano::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // The window manager sets the new state's size in steps: the size is held once it has settled.
        releaseSize();
        m_sizeHold.start();
    }
}

void FrmDorvanta_Pano::releaseSize()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FrmDorvanta_Pano::holdSize()
{
    // Maximised it fills the screen and has no edge to drag (a window manager would drop the maximised state
    // of a window whose size is held); restored, it keeps its designed size.
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    setFixedSize(toPx(0, 0, 17700, 10290).size());
}

void FrmDorvanta_Pano::layOut()
{
    const SettingsModel& s = *m_ctx.settings;
    BoardFlags flags;
    static const QString listFlags[4] = { field::MENU1, field::MENU2, field::MENU3, field::MENU4 };
    for (int i = 0; i < 4; ++i)
        flags.list[i] = s.flag(listFlags[i]);
    flags.exam1 = s.flag(field::SINAV);
    flags.exam2 = s.flag(field::SINAV2);
    // Before the window is shown the pass only places things; panels are hidden from the first real pass on.
    if (!isVisible() && !m_laidOut) {
        flags = m_layout.shown;
    } else {
        m_laidOut = true;
    }
    finishEffect();
    m_layout = layOutBoard(m_layout, toTwips(width()), toTwips(height()), flags);
    const BoardLayout& l = m_layout;

    m_titleBand->setGeometry(toPx(l.titleBand));
    m_title->setGeometry(toPx(l.titleText));
    m_clockBand->setGeometry(toPx(l.clockBand));
    m_date->setGeometry(toPx(l.dateText));
    m_clock->setGeometry(toPx(l.clockText));
    m_closeButton->setGeometry(toPx(l.closeButton));
    for (int i = 0; i < 4; ++i) {
        m_listPanel[i]->setGeometry(toPx(l.list[i]));
        m_grid[i]->setGeometry(toPx(l.grid[i]));
        fitShownRows(m_grid[i]);
        if (!l.shown.list[i])
            m_listPanel[i]->hide();
    }
    m_examPanel[0]->setGeometry(toPx(l.exam1));
    m_examPanel[1]->setGeometry(toPx(l.exam2));
    if (!l.shown.exam1)
        m_examPanel[0]->hide();
    if (!l.shown.exam2)
        m_examPanel[1]->hide();
    m_bellBox->setGeometry(toPx(l.bellBox));
    m_messageStrip->setGeometry(toPx(l.message));
    m_picture->setGeometry(toPx(l.picture));
    m_video->setGeometry(toPx(l.picture));
    if (m_web)
        m_web->setGeometry(toPx(l.picture));
}

void FrmDorvanta_Pano::onMainTick()
{
    const SettingsModel& s = *m_ctx.settings;
    const QDateTime now = m_ctx.clock ? m_ctx.clock->now() : QDateTime::currentDateTime();
    // Turkish month and weekday names whatever the system's locale, as on the control window.
    m_date->setText(boardDateText(now.date()));
    m_clock->setText(boardClockText(now.time()));

    m_message = rotateMessage(m_message);
    m_messageStrip->setText(QString(m_message).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    if (m_day) {
        const std::optional<NextBell>& next = m_day->nextBell();
        m_bellCaption->setText(bellStatusCaption(next ? std::optional(next->kind) : std::nullopt));
        m_bellTime->setText(m_day->text(StatusTexts::DisplayTime));
    }

    const ExamCountdown exam1
        = examCountdown(s.flag(field::SINAV), s.text(field::SINAV_TARIH), s.text(field::SINAV_SAAT), now);
    const ExamCountdown exam2
        = examCountdown(s.flag(field::SINAV2), s.text(field::SINAV_TARIH2), s.text(field::SINAV_SAAT2), now);
    m_examDays[0]->setText(exam1.days);
    m_examTime[0]->setText(exam1.time);
    m_examDays[1]->setText(exam2.days);
    m_examTime[1]->setText(exam2.time);
}

void FrmDorvanta_Pano::onSlideTick()
{
    // A tick that comes while the last picture is still being decoded is passed over: with a very short
    // interval the decoder would fall ever further behind (and its queue grow without end).
    if (m_decoding > 0)
        return;
    const SettingsModel& s = *m_ctx.settings;
    const double effectStep = numericValue(s.text(field::RESIM_HIZI));
    const SlideShow::Step step = m_slides.tick(s.text(field::RESIM_KLASORU), effectStep);
    switch (step.kind) {
    case SlideShow::Step::Nothing:
        break;
    case SlideShow::Step::Single:
        if (step.path.isEmpty()) {
            m_picture->clear();
            Q_EMIT slideShown(QString(), false);
        } else {
            requestPicture(step.path, 0, 0, false);
        }
        break;
    case SlideShow::Step::Slide:
        requestPicture(step.path, step.effect, effectStep, true);
        break;
    }
}

void FrmDorvanta_Pano::requestPicture(const QString& path, int effect, double effectStep, bool slide)
{
    const quint64 request = ++m_requests;
    ++m_decoding;
    const QSize target = m_picture->size() - QSize(2, 2);
    // A slide of the folder that was decoded at this size before, and has not changed since, is not decoded again.
    if (slide) {
        const QFileInfo fi(path);
        for (const CachedPicture& c : std::as_const(m_pictureCache)) {
            if (c.path == path && c.image.size() == target && c.modified == fi.lastModified() && c.bytes == fi.size()) {
                const QImage image = c.image;
                QMetaObject::invokeMethod(
                    this,
                    [this, request, path, image, effect, effectStep, slide] {
                        pictureLoaded(request, path, image, effect, effectStep, slide);
                    },
                    Qt::QueuedConnection);
                return;
            }
        }
    }
    // Decoding a large picture takes longer than a tick of the control window may wait: it is done on the
    // loader's thread, scaled to the picture's rectangle there, and handed back through the event loop.
    m_loader.start([this, request, path, target, effect, effectStep, slide] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image;
        if (reader.canRead()) {
            if (target.isValid() && !target.isEmpty())
                reader.setScaledSize(target);
            // Some formats (PNG) decode the whole picture before scaling it: a camera's 6000 x 4000 photo at 16
            // bits a channel needs 192 MB for a moment, over the reader's default limit. Up to MaxPictureMB it
            // is let through; a larger one is skipped.
            const QSize full = reader.size();
            const qint64 needMB = full.isValid() ? qint64(full.width()) * full.height() * 8 / (1024 * 1024) + 1 : 0;
            if (needMB > reader.allocationLimit() && needMB <= MaxPictureMB)
                reader.setAllocationLimit(int(needMB));
            image = reader.read();
            if (!image.isNull() && target.isValid() && !target.isEmpty() && image.size() != target)
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!image.isNull())
                image.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        QMetaObject::invokeMethod(
            this,
            [this, request, path, image, effect, effectStep, slide] {
                pictureLoaded(request, path, image, effect, effectStep, slide);
            },
            Qt::QueuedConnection);
    });
}

void FrmDorvanta_Pano::pictureLoaded(
    quint64 request, const QString& path, const QImage& image, int effect, double effectStep, bool slide)
{
    --m_decoding;
    if (request < m_lastApplied)
        return;
    m_lastApplied = request;
    // A slide that cannot be read (no picture, or too large for the reader even scaled) is skipped for the next
    // one at once, each name of the list at most once in a row; the picture shown stays until one loads.
    if (slide && image.isNull()) {
        Q_EMIT slideShown(path, false);
        if (++m_unreadableInRow < m_slides.names().size())
            QMetaObject::invokeMethod(this, &FrmDorvanta_Pano::onSlideTick, Qt::QueuedConnection);
        else
            m_unreadableInRow = 0;
        return;
    }
    if (slide) {
        m_unreadableInRow = 0;
        rememberPicture(path, image);
    }
    // A single picture that cannot be loaded leaves the previous one in place.
    if (!image.isNull())
        m_picture->setImage(image);
    if (effect > 0)
        startEffect(effect, effectStep);
    Q_EMIT slideShown(path, !image.isNull());
}

void FrmDorvanta_Pano::rememberPicture(const QString& path, const QImage& image)
{
    const QFileInfo fi(path);
    qint64 total = 0;
    for (const CachedPicture& c : std::as_const(m_pictureCache)) {
        if (c.path == path && c.image.cacheKey() == image.cacheKey())
            return; // it came from here
        total += c.image.sizeInBytes();
    }
    m_pictureCache.removeIf([&path](const CachedPicture& c) { return c.path == path; });
    m_pictureCache.append({ path, fi.lastModified(), fi.size(), image });
    total += image.sizeInBytes();
    while (total > MaxCachedPictureBytes && m_pictureCache.size() > 1) {
        total -= m_pictureCache.first().image.sizeInBytes();
        m_pictureCache.removeFirst();
    }
}

bool FrmDorvanta_Pano::effectRunning() const
{
    return m_effect && m_effect->state() == QAbstractAnimation::Running;
}

void FrmDorvanta_Pano::placePicture(const QPointF& topLeft)
{
    m_picture->move(toPx(topLeft.x()), toPx(topLeft.y()));
}

void FrmDorvanta_Pano::startEffect(int effect, double effectStep)
{
    finishEffect();
    const SlideEffectPath path = slideEffectPath(effect, m_layout.picture, effectStep);
    m_effectNumber = effect;
    if (path.moves <= 1) {
        placePicture(path.end);
        Q_EMIT effectFinished(effect);
        return;
    }
    // The moves are drawn by the event loop over at most EffectMaxMs and never longer than most of a slide
    // interval, so nothing else waits for an effect.
    if (!m_effect) {
        m_effect = new QVariantAnimation(this);
        // The picture is moved at most EffectFrameMs apart: every move redraws the centre area and what lies over
        // it, and at the animation's own 60 moves a second that took a seventh of a core.
        connect(m_effect, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (m_effectFrame.isValid() && m_effectFrame.elapsed() < EffectFrameMs)
                return;
            m_effectFrame.start();
            placePicture(v.toPointF());
        });
        connect(m_effect, &QVariantAnimation::finished, this, [this] {
            placePicture(m_effect->endValue().toPointF());
            Q_EMIT effectFinished(m_effectNumber);
        });
    }
    int duration = qMin(path.moves, EffectMaxMs);
    if (m_slideTick.isActive())
        duration = qMin(duration, m_slideTick.interval() * 4 / 5);
    m_effect->setStartValue(path.start);
    m_effect->setEndValue(path.end);
    m_effect->setDuration(qMax(1, duration));
    placePicture(path.start);
    m_effectFrame.start();
    m_effect->start();
}

void FrmDorvanta_Pano::finishEffect()
{
    if (!effectRunning())
        return;
    m_effect->stop();
    placePicture(m_effect->endValue().toPointF());
    Q_EMIT effectFinished(m_effectNumber);
}

void FrmDorvanta_Pano::onVideoWatchdog()
{
    const QString status = m_player->statusText();
    if (status == MediaPlayer::Stopped || status == MediaPlayer::Finished)
        m_player->play();
}

void FrmDorvanta_Pano::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmDorvanta_Pano::closeEvent(QCloseEvent* event)
{
    m_mainTick.stop();
    m_slideTick.stop();
    m_videoWatchdog.stop();
    m_webTimeout.stop();
    finishEffect();
    m_player->stop();
    QWidget::closeEvent(event);
}

} // namespace vd
