// The control window's parts, their look, layout and window behaviour: header band, left column,
// pages, status band, the resize rules, the drag by the header, the general theme and the display
// screen's open/close button.
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/warning_band.h"
#include "ui/control/week_line.h"

#include "core/status_texts.h"
#include "core/twips.h"
#include "session/session.h"
#include "store/database.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "theme/colour_number.h"
#include "theme/theme_row.h"
#include "ui/common/focus_mark.h"
#include "ui/common/gradient_band.h"
#include "ui/common/menu_button.h"
#include "ui/common/page_frame.h"
#include "ui/common/rule_line.h"
#include "ui/common/window_colours.h"
#include "ui/control/alarm_controls.h"
#include "ui/control/ceremony_page.h"
#include "ui/control/control_layout.h"
#include "ui/control/control_theme.h"
#include "ui/control/general_settings_page.h"
#include "ui/control/player_strip.h"
#include "ui/control/status_page.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"
#include "ui/timetable/timetable_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace vd {

using namespace window_colours;

namespace {

// An icon of the desktop's theme (Adwaita where the platform names none), else Qt's own.
QIcon themedIcon(const QString& name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    // Setting the theme name changes it for the whole program, so the first call settles it and
    // later calls skip this branch. "hicolor" counts as no theme because it is the bare fallback
    // theme that other icon themes build on.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QIcon icon = QIcon::fromTheme(name);
    // fromTheme gives a null icon when the theme lacks the name; the style's standard picture then
    // fills the gap, so a button is not left blank on a desktop with few icons.
    return icon.isNull() ? style->standardIcon(fallback) : icon;
}

// A one-colour picture from a symbolic icon, for the dark header band.
QIcon tinted(const QIcon& icon, const QColor& colour, int size)
{
    // The picture is drawn once at the given size. An icon that cannot supply a pixmap goes back
    // untinted instead of being painted on.
    QPixmap pm = icon.pixmap(size, size);
    if (pm.isNull())
        return icon;
    QPainter p(&pm);
    // SourceIn takes the colour from the fill and the opacity from what is already in the pixmap,
    // so the icon's shape survives. With the default mode the fill would leave a plain coloured
    // square.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pm.rect(), colour);
    // The painter has to let go of the pixmap before it is copied into the icon.
    p.end();
    return QIcon(pm);
}

QFont verdana(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// Runs first in the constructor, before the settings are loaded, so controls are created here
// without their stored values. The ceremony, bells and timetable pages are added later by the
// constructor. The status and general settings pages must be made here: applyLayout uses both
// without a null check. The resize below does not reach it too early, since a hidden widget gets
// its resize event only when it is about to be shown.
void FrmDorvanta::buildWindow()
{
    // Sizes and places are given in twips and converted by toPx. For the widgets listed in
    // applyLayout they are starting values, read back there and handed to the resize rules.
    resize(toPx(15000), toPx(10245));
    // Without a screen the window keeps its default place. The available area leaves out panels
    // and task bars; subtracting the window's own centre turns the screen's centre into a top left
    // corner.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    // Header band
    auto* header = new GradientBand(this);
    header->setObjectName(control_names::dxBackground6);
    header->setColours(HeaderBlue, HeaderBlue);
    header->setGeometry(0, 0, toPx(14895), toPx(615));
    m_header = header;
    auto* image = new QLabel(header);
    image->setObjectName(control_names::Image1);
    image->setGeometry(toPx(QRect(60, 120, 480, 480)));
    image->setPixmap(themedIcon(QStringLiteral("appointment-soon"), QStyle::SP_ComputerIcon, style()).pixmap(30, 30));
    image->setAccessibleName(QStringLiteral("Venrok Dorvanta"));
    m_productName = new QLabel(QStringLiteral("Venrok Dorvanta"), header);
    m_productName->setObjectName(control_names::Label10);
    m_productName->setFont(verdana(11.25, true, true));
    setTextColour(m_productName, colour(ProductText));
    m_productName->move(toPx(600), toPx(195));
    // Sized after the font is set, because the label's width is taken from the text in that font.
    // It is also the width of the area that can be grabbed for dragging.
    m_productName->adjustSize();
    // Empty for now: startUp fills it from the KURUMADI field and follows later changes of that
    // field.
    m_institutionName = new QLabel(header);
    m_institutionName->setObjectName(control_names::Label11);
    m_institutionName->setFont(verdana(12, true));
    setTextColour(m_institutionName, Qt::white);
    m_institutionName->setGeometry(toPx(2880), toPx(120), toPx(10095), toPx(375));
    m_institutionName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The window is dragged by the band and the two names; moves arrive with no button held, too,
    // which ends a drag.
    for (QWidget* w : { static_cast<QWidget*>(header), static_cast<QWidget*>(m_productName),
             static_cast<QWidget*>(m_institutionName) }) {
        w->setMouseTracking(true);
        // eventFilter compares the sender with these same three widgets, so another drag handle
        // has to be added in both places.
        w->installEventFilter(this);
    }

    // Makes one button of the header band. Only its size is set; applyLayout passes the three
    // buttons' boxes, relative to the header, through layoutControlWindow.
    auto windowButton = [this, header](const QString& name, const QString& accessible) {
        auto* b = new QToolButton(header);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; "
                                        "font: bold 11pt 'Verdana'; } QToolButton:hover { background: #454A7A; }")
                             .arg(css(HeaderBlue), css(ButtonText)));
        b->resize(toPx(615), toPx(495));
        b->setIconSize(QSize(16, 16));
        return b;
    };
    m_minimise = windowButton(control_names::ButtonOffice55, QStringLiteral("Simge durumuna küçült"));
    m_minimise->setIcon(
        tinted(themedIcon(QStringLiteral("window-minimize-symbolic"), QStyle::SP_TitleBarMinButton, style()),
            colour(ButtonText), 16));
    m_maximise = windowButton(control_names::ButtonOffice54, QStringLiteral("Ekranı kapla / önceki boyut"));
    m_maximise->setIcon(
        tinted(themedIcon(QStringLiteral("window-maximize-symbolic"), QStyle::SP_TitleBarMaxButton, style()),
            colour(ButtonText), 16));
    m_close = windowButton(control_names::ButtonOffice53, QStringLiteral("Kapat"));
    m_close->setText(QStringLiteral("X"));
    connect(m_minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_maximise, &QAbstractButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    // Goes through closeEvent, so the exit question may still be asked and can keep the window
    // open, unlike endWithoutQuestion.
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);

    // Left column
    auto* column = new GradientBand(this);
    column->setObjectName(control_names::dxBackground1);
    column->setColours(ColumnBlue, ColumnBlue);
    column->setGeometry(toPx(QRect(0, 615, 2640, 8485)));
    m_leftColumn = column;

    // The left column from top to bottom. A row with an empty name is a section heading: the loop
    // handles it separately and never reads its icon, fallback or point size, which is why a size
    // of 0 does no harm there.
    const struct {
        QString name;
        const char* caption;
        const char* icon;
        QStyle::StandardPixmap fallback;
        qreal points;
    } buttons[] = {
        { control_names::ButtonOffice1, "Giriş", "go-home", QStyle::SP_DirHomeIcon, 9.75 },
        { control_names::ButtonOffice7, "Tören / Müzik", "multimedia-player", QStyle::SP_MediaVolume, 9.75 },
        { control_names::ButtonOffice39, "Gösterim Ekranı Aç", "preferences-desktop-display", QStyle::SP_DesktopIcon,
            9 },
        { control_names::ButtonOffice43, "Lcd Pano Göster", "preferences-desktop-wallpaper", QStyle::SP_ComputerIcon,
            9 },
        { {}, " Ayarlar", nullptr, QStyle::SP_CustomBase, 0 },
        { control_names::ButtonOffice8, "Saat Ayarları", "appointment-new", QStyle::SP_FileDialogDetailedView, 9.75 },
        { control_names::ButtonOffice37, "Zil Ayarları", "audio-volume-high", QStyle::SP_MediaVolume, 9.75 },
        { control_names::ButtonOffice38, "Genel Ayarlar", "preferences-system", QStyle::SP_FileDialogInfoView, 9.75 },
        { control_names::ButtonOffice52, "Tema Ayarları", "preferences-desktop-theme", QStyle::SP_DesktopIcon, 9.75 },
        { control_names::ButtonOffice51, "Yeni Sürüm varmı?", "system-software-update", QStyle::SP_BrowserReload,
            9.75 },
    };
    // Finds the buttons again by control name, since the theme order and the page order below
    // differ from the order on screen. A name missing from the table above would come back as a
    // null pointer, and the page loop uses its button unchecked.
    QHash<QString, MenuButton*> byName;
    // Running top edge in twips. Buttons are 540 high and step by 600, leaving a gap of 60. The
    // first four sit at 120, 720, 1320 and 1920; the heading starts from 2520 and moves the edge
    // to 3060; the next four end with 4860. The update button gets 300 extra and lands at 5760,
    // which puts the version label at 6360.
    int y = 120;
    for (const auto& d : buttons) {
        if (d.name.isEmpty()) {
            auto* section = new QLabel(QString::fromUtf8(d.caption), column);
            section->setObjectName(control_names::LabelAyarlar);
            section->setFont(verdana(9.75, true));
            setTextColour(section, colour(Accent));
            section->setGeometry(toPx(QRect(60, y + 60, 2520, 360)));
            auto* rule = new RuleLine(control_names::LineAyarlar, column);
            rule->setColour(colour(Accent));
            // The height is one pixel, not a twips value, so the line's thickness does not depend
            // on the conversion. It lies at the label's lower edge: 60 above plus 360 of label
            // gives 420.
            rule->setGeometry(toPx(60), toPx(y + 420), toPx(2520), 1);
            // Covers the 420 down to the rule and a further 120 of space before the next button.
            y += 540;
            continue;
        }
        if (d.name == control_names::ButtonOffice51)
            y += 300; // the update button stands apart from the menu
        auto* b = new MenuButton(d.name, QString::fromUtf8(d.caption), column);
        b->setFont(verdana(d.points));
        b->setIcon(themedIcon(QString::fromLatin1(d.icon), d.fallback, style()));
        b->setGeometry(toPx(QRect(60, y, 2520, 540)));
        byName.insert(b->objectName(), b);
        y += 600;
    }
    m_version = new QLabel(QString::fromUtf8(VD_VERSION_TEXT), column);
    m_version->setObjectName(control_names::Label44);
    m_version->setFont(verdana(7.5));
    setTextColour(m_version, colour(VersionText));
    m_version->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_version->setGeometry(toPx(QRect(60, y, 2520, 300)));
    // In the order the general theme styles them.
    for (const QString& n : { control_names::ButtonOffice1, control_names::ButtonOffice7, control_names::ButtonOffice8,
             control_names::ButtonOffice37, control_names::ButtonOffice38, control_names::ButtonOffice52,
             control_names::ButtonOffice39, control_names::ButtonOffice43 })
        m_menuButtons << byName.value(n);
    // Only the display button is connected here; the constructor connects the board and update
    // buttons once the objects they act on exist.
    m_displayButton = byName.value(control_names::ButtonOffice39);
    m_boardButton = byName.value(control_names::ButtonOffice43);
    m_themeButton = byName.value(control_names::ButtonOffice52);
    // Not part of m_menuButtons, so the general theme leaves its look alone.
    m_updateButton = byName.value(control_names::ButtonOffice51);
    connect(m_displayButton, &QAbstractButton::clicked, this, &FrmDorvanta::displayScreenButtonClicked);

    // Pages
    const struct {
        // Row i must belong to the Page value i: the click handler casts the index to Page, and
        // page() uses the value as an index into m_pages. Row 2, for example, is Page::Saatler
        // with ButtonOffice8 and FrameXp3. The assertion below checks the number of rows, not
        // their order.
        QString button;
        QString frame;
        const char* frameCaption;
    } pages[] = {
        { control_names::ButtonOffice1, control_names::FrameXp1, " Giriş" },
        { control_names::ButtonOffice7, control_names::FrameXp2, "Tören" },
        { control_names::ButtonOffice8, control_names::FrameXp3, "Saatler" },
        { control_names::ButtonOffice37, control_names::FrameXp22, "Ziller" },
        { control_names::ButtonOffice38, control_names::FrameXp5, "Genel Ayarlar" },
    };
    static_assert(std::size(pages) == PageCount);
    for (int i = 0; i < PageCount; ++i) {
        MenuButton* b = byName.value(pages[i].button);
        // A checkable button flips its own state on a click, so clicking the pressed one would
        // release it. selectPage runs after that and sets the state of each page button again,
        // which keeps the current one pressed.
        b->setCheckable(true);
        m_pageButtons << b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { selectPage(Page(i)); });
        auto* frame = new PageFrame(pages[i].frame, QString::fromUtf8(pages[i].frameCaption), this);
        // The pages share one rectangle, and selectPage shows a single one of them.
        frame->setGeometry(toPx(QRect(2760, 720, 11890, 7570)));
        m_pages << frame;
    }
    // Has to follow the loop: page() looks the frame up in m_pages and gives null while the list
    // is still empty.
    m_statusPage = new StatusPage(page(Page::Giris), m_session.schoolDay());
    m_generalPage = new GeneralSettingsPage(page(Page::GenelAyarlar), m_settings, m_ctx.folder);
    connect(m_generalPage, &GeneralSettingsPage::fontPicked, this, &FrmDorvanta::previewDisplayScreen);
    connect(m_generalPage, &GeneralSettingsPage::restoreRequested, this, &FrmDorvanta::openBackupRestore);

    m_playerStrip = new PlayerStrip(m_ctx.player, this);
    m_playerStrip->setGeometry(toPx(QRect(2760, 8390, 11890, 690)));

    // Status band
    m_statusBand = new QWidget(this);
    m_statusBand->setObjectName(control_names::Picture1);
    // Makes labels in the band white by default. A label with a style sheet of its own, such as
    // the store warning, overrides it.
    m_statusBand->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_statusBand->setGeometry(toPx(QRect(0, 9130, 15000, 615)));
    // Created before the band's other children, because siblings stack in order of creation and
    // this one must lie behind the buttons.
    m_statusBackground = new GradientBand(m_statusBand);
    m_statusBackground->setObjectName(control_names::dxBackground7);
    m_statusBackground->setColours(ColumnBlue, ColumnBlue);
    m_statusBackground->setGeometry(toPx(QRect(0, 0, 15000, 615)));
    // The band's three plain buttons are 1500 wide and start 1580 apart, at 120, 1700 and 3280.
    // One more step gives 4860, the value passed to the alarm controls below.
    auto* start = new MenuButton(control_names::ButtonOffice17, QStringLiteral("Başlat"), m_statusBand);
    start->setFaceColour(colour(HeaderBlue));
    start->setFont(verdana(9, true));
    start->setIconSize(QSize(16, 16));
    start->setIcon(themedIcon(QStringLiteral("media-playback-start"), QStyle::SP_MediaPlay, style()));
    start->setGeometry(toPx(QRect(120, 60, 1500, 480)));
    auto* stop = new MenuButton(control_names::ButtonOffice18, QStringLiteral("Durdur"), m_statusBand);
    stop->setFaceColour(colour(HeaderBlue));
    stop->setFont(verdana(9, true));
    stop->setIconSize(QSize(16, 16));
    stop->setIcon(themedIcon(QStringLiteral("media-playback-stop"), QStyle::SP_MediaStop, style()));
    stop->setGeometry(toPx(QRect(1700, 60, 1500, 480)));
    m_startButton = start;
    m_stopButton = stop;
    auto* history = new MenuButton(control_names::ButtonZilGecmisi, QStringLiteral("Zil Geçmişi"), m_statusBand);
    history->setFaceColour(colour(HeaderBlue));
    history->setFont(verdana(9, true));
    history->setGeometry(toPx(QRect(3280, 60, 1500, 480)));
    m_historyButton = history;
    connect(history, &QAbstractButton::clicked, this, &FrmDorvanta::openBellHistory);
    // The red "Acil Durum" after it; the warnings after that, up to the week line.
    m_alarmControls = new AlarmControls(m_session, this, m_statusBand, 4860);
    m_warningBand = new WarningBand(m_session.warnings(), m_statusBand, 6340);
    m_weekLine = new WeekLine(m_session, m_statusBand);
    // Passed as a function rather than a number because the week line's left edge can move. The
    // connection below notifies the band whenever the week line has been placed.
    m_warningBand->setRightLimit([this] { return m_weekLine->left(); });
    connect(m_weekLine, &WeekLine::placed, m_warningBand, &WarningBand::update);

    // The player status line lies on the right end of the player strip.
    m_playerStatus = new QLabel(m_status->text(StatusTexts::PlayerStatus), this);
    m_playerStatus->setObjectName(control_names::Label27);
    m_playerStatus->setFont(verdana(8.25, true));
    m_playerStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_playerStatus->setGeometry(toPx(QRect(10200, 8540, 4400, 360)));
    connect(m_startButton, &QAbstractButton::clicked, &m_session, &Session::startAction);
    connect(m_stopButton, &QAbstractButton::clicked, &m_session, &Session::stopAction);
    connect(m_status, &StatusTexts::changed, this, [this](StatusTexts::Field f, const QString& t) {
        if (f == StatusTexts::PlayerStatus) {
            m_playerStatus->setText(t);
            // Draws at once instead of waiting for the event loop, so the new text is visible even
            // if the caller goes on to keep the thread busy.
            m_playerStatus->repaint();
        }
    });
}

// The event's own size is the inner one and is not used; applyLayout asks for the outer size
// itself.
void FrmDorvanta::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

// Dragging the window brings a stream of move events with the size unchanged. Comparing with
// m_laidOutFor keeps these from laying the window out again each time.
void FrmDorvanta::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager's frame is known only once the window is on the screen; the rules use
    // the outer size.
    if (frameGeometry().size() != m_laidOutFor)
        applyLayout();
}

namespace {

// Position and size are relative to the widget's parent, so a header button's box counts from the
// header and a page's box from the window.
TwipsBox readBox(const QWidget* w)
{
    return { toTwips(w->x()), toTwips(w->y()), toTwips(w->width()), toTwips(w->height()) };
}
// The height is reported as 0 because a rule's thickness is no part of the layout; applyLine keeps
// the thickness the widget has.
TwipsBox readLine(const QWidget* w)
{
    return { toTwips(w->x()), toTwips(w->y()), toTwips(w->width()), 0 };
}
void applyBox(QWidget* w, const TwipsBox& b)
{
    w->setGeometry(toPx(b.left), toPx(b.top), toPx(b.width), toPx(b.height));
}
// A negative width means the right end passed the left one. With left 5000 and width -300 the ends
// are 5000 and 4700, so the widget is placed at 4700 and is 300 wide.
void applyLine(QWidget* w, const TwipsBox& b)
{
    // A line whose right end lies left of its left end is drawn between the two.
    const int x1 = qMin(b.left, b.right());
    w->setGeometry(toPx(x1), toPx(b.top), toPx(qAbs(b.width)), qMax(1, w->height()));
}

} // namespace

// Works in three steps: read the present boxes into a ControlGeometry, let layoutControlWindow
// compute new ones from the outer size, and write back those that differ. To bring another widget
// under the rules, add it to the table; reading and writing both go through it.
void FrmDorvanta::applyLayout()
{
    const QSize outer = frameGeometry().size();
    // Noted for moveEvent, which lays out again only when the outer size differs from this one.
    m_laidOutFor = outer;
    const int W = toTwips(outer.width());
    const int H = toTwips(outer.height());

    struct Item {
        // A pointer to the member, so the same row serves to read from one ControlGeometry and
        // write from another.
        TwipsBox ControlGeometry::*box;
        QWidget* widget;
        bool line;
    };
    const Item items[] = {
        { &ControlGeometry::close, m_close, false },
        { &ControlGeometry::maximise, m_maximise, false },
        { &ControlGeometry::minimise, m_minimise, false },
        { &ControlGeometry::leftColumn, m_leftColumn, false },
        { &ControlGeometry::updateButton, m_updateButton, false },
        { &ControlGeometry::version, m_version, false },
        { &ControlGeometry::playerStrip, m_playerStrip, false },
        { &ControlGeometry::header, m_header, false },
        { &ControlGeometry::statusBand, m_statusBand, false },
        { &ControlGeometry::statusBandBackground, m_statusBackground, false },
        { &ControlGeometry::institutionName, m_institutionName, false },
        { &ControlGeometry::playerStatus, m_playerStatus, false },
        { &ControlGeometry::period, m_statusPage->period(), false },
        { &ControlGeometry::line3, m_statusPage->rule(3), true },
        { &ControlGeometry::line8, m_statusPage->rule(8), true },
        { &ControlGeometry::line4, m_statusPage->rule(4), true },
        { &ControlGeometry::band1, m_statusPage->background(), false },
        { &ControlGeometry::musicList, m_ceremonyPage ? m_ceremonyPage->musicList() : nullptr, false },
        { &ControlGeometry::musicHeader, m_ceremonyPage ? m_ceremonyPage->musicHeader() : nullptr, false },
        { &ControlGeometry::musicButton, m_ceremonyPage ? m_ceremonyPage->playMusicButton() : nullptr, false },
        { &ControlGeometry::musicBox, m_ceremonyPage ? m_ceremonyPage->musicBox() : nullptr, false },
        { &ControlGeometry::grid, m_timetablePage ? m_timetablePage->grid() : nullptr, false },
        { &ControlGeometry::institutionBox, m_generalPage->institutionBox(), false },
        { &ControlGeometry::displayBox, m_generalPage->displayBox(), false },
        { &ControlGeometry::boardBox, m_generalPage->boardBox(), false },
        { &ControlGeometry::boardHeader, m_generalPage->boardHeader(), false },
        { &ControlGeometry::displayHeader, m_generalPage->displayHeader(), false },
        { &ControlGeometry::line2, m_generalPage->boardRule(), true },
    };
    // Starts from the design values, so a widget that is null, such as a part of a page not yet
    // built, still has a sensible box for the calculation.
    ControlGeometry g = ControlGeometry::design();
    for (const Item& it : items) {
        if (!it.widget)
            continue;
        // A rule keeps the ends the rules gave it: drawn from right to left when its right end came out left
        // of its left end, it would read back with the ends swapped.
        const auto kept = m_lineBoxes.constFind(it.widget);
        // On the first pass m_lineBoxes is empty and a rule's ends come from its widget; from then
        // on they come from the previous result.
        g.*(it.box) = it.line && kept != m_lineBoxes.cend() ? *kept
            : it.line                                       ? readLine(it.widget)
                                                            : readBox(it.widget);
    }
    // Hidden pages are read and placed as well, so selectPage can show one without a new layout.
    for (int i = 0; i < m_pages.size() && i < PageCount; ++i)
        g.pages[i] = readBox(m_pages[i]);

    // The result is a separate object; g keeps the values from before for the comparison below.
    const ControlGeometry out = layoutControlWindow(W, H, g);

    for (const Item& it : items) {
        // Stored even when the ends did not change, since the next pass reads them from here and
        // not from the widget.
        if (it.widget && it.line)
            m_lineBoxes.insert(it.widget, out.*(it.box));
        // A widget whose box came out the same is left untouched, which spares it needless
        // geometry changes.
        if (it.widget && !(out.*(it.box) == g.*(it.box)))
            it.line ? applyLine(it.widget, out.*(it.box)) : applyBox(it.widget, out.*(it.box));
    }
    for (int i = 0; i < m_pages.size() && i < PageCount; ++i)
        applyBox(m_pages[i], out.pages[i]);
    // The strip's own controls keep clear of the status line on its right end.
    if (m_playerStrip && m_playerStatus)
        m_playerStrip->setContentsMargins(
            0, 0, qMax(0, m_playerStrip->geometry().right() - m_playerStatus->x() + 4), 0);
    // Repeated after each layout so that the status text stays above the strip it shares its place
    // with.
    m_playerStatus->raise();
}

// Turns pointer moves over the header and the two names into window moves. Other events, presses
// and releases included, pass on to the widget as usual.
bool FrmDorvanta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove
        && (watched == m_header || watched == m_productName || watched == m_institutionName)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint px = me->position().toPoint();
        // The position is relative to the widget under the pointer and is given to the drag in
        // twips; the offset it returns is converted back to pixels. The call is made for a
        // maximised window too, so the drag still learns which buttons are held, and only the move
        // itself is left out.
        if (const auto delta = m_drag.mouseMoved(me->buttons(), QPoint(toTwips(px.x()), toTwips(px.y())))) {
            // A maximised window is not moved.
            if (!isMaximized() && !delta->isNull())
                move(pos() + QPoint(toPx(delta->x()), toPx(delta->y())));
        }
        return true; // the band under a name would see the same move again
    }
    return QWidget::eventFilter(watched, event);
}

// Runs at start-up and again after a backup is restored, so it reads the theme from the database
// afresh each time.
void FrmDorvanta::applyGeneralTheme()
{
    // Made on first use and kept for later calls.
    if (!m_themeSource)
        m_themeSource = std::make_unique<RecordSource>(*m_ctx.db);
    m_themeSource->setThemeQuery(theme::GeneralTheme);
    // A failed read and an empty result are treated alike, and nothing has been restyled at this
    // point.
    if (!m_themeSource->refresh() || m_themeSource->recordCount() < 1)
        return; // no row: the design look stays
    ControlThemeTargets t;
    t.menuButtons = m_menuButtons;
    t.band1 = m_statusPage->background();
    t.band2 = m_statusPage->headingBands();
    t.institutionName = m_institutionName;
    t.values = m_statusPage->values();
    t.rules = m_statusPage->rules();
    // Taken only after the check above, when there is a record to read from.
    const ThemeRow row = themeRowFrom(*m_themeSource);
    applyControlTheme(row, t);
    // The focus mark takes the theme's accent, the start colour of the status page's heading bands.
    if (const auto accent = ColourNumber::parse(row.bandStart2))
        FocusMark::setColour(accent->resolve(palette()));
}

// Called when the general settings page is selected and whenever a font is picked there.
void FrmDorvanta::previewDisplayScreen()
{
    m_generalPage->applyDisplayPreview();
}

// The caption is the only record of whether the screen counts as open. The button's caption in
// buildWindow must therefore match DisplayOpenCaption exactly; with any other text a click does
// nothing. startUp calls this too, to open the screen when the TAM_EKRAN flag is set.
void FrmDorvanta::displayScreenButtonClicked()
{
    const QString caption = m_displayButton->text();
    if (caption == DisplayOpenCaption) {
        if (!m_displayScreen)
            createDisplayScreen();
        // The settings are handed over at each opening, not just when the screen is created.
        m_displayScreen->openWith(*m_settings);
        m_displayButton->setText(DisplayCloseCaption);
        // The accessible name is set apart from the text and has to change with it, or a screen
        // reader would announce the wrong action.
        m_displayButton->setAccessibleName(DisplayCloseCaption);
    } else if (caption == DisplayCloseCaption) {
        if (m_displayScreen)
            m_displayScreen->hide();
        m_displayButton->setText(DisplayOpenCaption);
        m_displayButton->setAccessibleName(DisplayOpenCaption);
    }
}

// Called from startUp, and from the button as a fallback when there is no screen; an existing one
// is kept.
void FrmDorvanta::createDisplayScreen()
{
    if (m_displayScreen)
        return;
    // An ordinary window without an owner; it lives hidden so the tick's texts always reach it.
    m_displayScreen = new FrmDorvanta_TamEkran(m_session.schoolDay());
    // With no parent to delete it, the screen depends on this list: closeEvent closes the windows
    // in it and the destructor deletes them.
    registerSecondaryWindow(m_displayScreen);
}

FrmDorvanta_TamEkran* FrmDorvanta::displayScreen() const
{
    return m_displayScreen;
}

} // namespace vd
