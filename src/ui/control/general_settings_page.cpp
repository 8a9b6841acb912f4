/*
 * Builds a settings page as a fixed layout of captions, input boxes and picker buttons on a given
 * frame, and ties the inputs to fields of a shared settings model. The constructor does the layout
 * through small factory helpers that place a widget by twips, name it and, where a field is given,
 * bind it. The picker buttons run a font, colour or file dialog, write the choice to the model as
 * text and then store it; a cancelled dialog leaves the model alone. The preview reads its font
 * and colours from the model, not from the boxes, so a change must reach the model before the
 * preview is asked for. The widgets belong to the frame, while the model is only pointed to and
 * must stay alive as long as the page is in use.
 */
#include "ui/control/general_settings_page.h"

#include "core/numeric_value.h"
#include "core/twips.h"
#include "store/fields.h"
#include "store/settings_model.h"
#include "theme/colour_number.h"
#include "ui/common/colour_sample.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/page_frame.h"
#include "ui/common/settings_binding.h"
#include "ui/common/window_colours.h"
#include "ui/control/control_names.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vd {

namespace {

// The box is a sibling of the controls drawn inside it, not their parent. Qt stacks later siblings
// on top, so a section's box has to be created before its header and controls or it could cover
// them.
QFrame* sectionBox(QWidget* parent, const QString& name, const QRect& twips)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Box);
    box->setGeometry(toPx(twips));
    // The border is tied to the object name because a bare QFrame rule would also reach child
    // frames, and QLabel is itself a QFrame. The name must therefore be set and usable as a style
    // sheet id.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; }")
                           .arg(name, window_colours::css(window_colours::ColumnBlue)));
    return box;
}

QLabel* sectionHeader(QWidget* parent, const QString& name, const QString& text, const QRect& twips)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(toPx(twips));
    // A label normally leaves its background unpainted; without this the Window colour set below
    // would not show and the white text would lose its contrast.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, window_colours::colour(window_colours::ColumnBlue));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Names for a screen reader: the caption beside each box, and which exam or list it belongs to.
QString boxName(const QString& objectName)
{
    namespace n = control_names;
    // The table holds the addresses of the control name constants and compares by value, so those
    // constants must live as long as the program. The captions are UTF-8 because of their Turkish
    // letters, hence fromUtf8 below.
    static const std::pair<const QString*, const char*> names[]
        = { { &n::Text7, "Kurum Adı" }, { &n::Text25, "Kapanma Saati" }, { &n::Text13, "Yazı Font Boyutu" },
              { &n::Text9, "Yazı Font Adı" }, { &n::Text14, "Zemin Rengi" }, { &n::Text15, "Yazı Rengi" },
              { &n::Text17, "Kayan Yazı Hızı (1 sn=1000)" }, { &n::Text27, "1. Sınav Başlık" },
              { &n::Text28, "1. Sınav Tarih" }, { &n::Text29, "1. Sınav Saat" }, { &n::Text33, "2. Sınav Başlık" },
              { &n::Text32, "2. Sınav Tarih" }, { &n::Text31, "2. Sınav Saat" }, { &n::Text30, "Web Sayfası Adresi" },
              { &n::Text18, "Resim Klasörü" }, { &n::Text19, "Slayt Geçiş Hızı (1 sn=1000)" },
              { &n::Text34, "Resim Kayma Hızı" }, { &n::Text26, "Video Dosyası" } };
    for (const auto& [name, caption] : names)
        if (objectName == *name)
            return QString::fromUtf8(caption);
    // A name missing from the table gives a null string, which leaves the box without an
    // accessible name. A new box made through lineEdit() needs its row above.
    return QString();
}

} // namespace

// The frame becomes the QObject parent, so the page is deleted along with it. The folder is copied
// into the page, while the settings pointer is kept as it is and not owned.
GeneralSettingsPage::GeneralSettingsPage(PageFrame* frame, SettingsModel* settings, const DataFolder& folder)
    : QObject(frame)
    , m_frame(frame)
    , m_settings(settings)
    , m_folder(folder)
{
    caption(QStringLiteral("Kurum Adı:"), QRect(120, 450, 1350, 300), control_names::Label21);
    m_institution = lineEdit(control_names::Text7, QRect(1500, 420, 10190, 330), field::KURUMADI);

    // Display screen section
    m_displayBox = sectionBox(frame, control_names::Shape4, QRect(120, 900, 11570, 1560));
    m_displayHeader = sectionHeader(
        frame, control_names::Label22, QStringLiteral(" Gösterim Ekranı Ayarları"), QRect(120, 900, 11570, 300));
    checkBox(control_names::Check13, QStringLiteral("Gösterim Ekranı Tam Ekran Çalışsın"), QRect(240, 1320, 4000, 330),
        field::TAM_EKRAN);
    m_autostart = checkBox(control_names::Check28, QStringLiteral("Windows Açılışta Başlangıca Ekle"),
        QRect(4400, 1320, 4300, 330), QString());
    caption(QStringLiteral("Kapanma Saati"), QRect(8850, 1335, 1500, 300));
    m_shutdownTime = lineEdit(control_names::Text25, QRect(10400, 1320, 1100, 330), field::BILGISAYAR_KAPAT);
    // Changes one role in a copy of the box's own palette, so its other colours stay as they were.
    QPalette red = m_shutdownTime->palette();
    red.setColor(QPalette::Text, Qt::red);
    m_shutdownTime->setPalette(red);

    caption(QStringLiteral("Yazı Font Adı"), QRect(240, 1875, 1400, 300));
    QPushButton* fontButton = pickerButton(control_names::ButtonOffice42, QRect(1650, 1830, 390, 390));
    lineEdit(control_names::Text13, QRect(2070, 1830, 600, 390), field::FONT_SIZE);
    m_fontName = lineEdit(control_names::Text9, QRect(2700, 1830, 2250, 540), field::FONT);
    caption(QStringLiteral("Zemin Rengi"), QRect(5100, 1875, 1200, 300));
    QPushButton* backButton = pickerButton(control_names::ButtonOffice40, QRect(6300, 1830, 390, 390));
    colour_sample::attach(lineEdit(control_names::Text14, QRect(6720, 1830, 1300, 390), field::ZEMIN_RENK));
    caption(QStringLiteral("Yazı Rengi"), QRect(8200, 1875, 1100, 300));
    QPushButton* foreButton = pickerButton(control_names::ButtonOffice41, QRect(9300, 1830, 390, 390));
    colour_sample::attach(lineEdit(control_names::Text15, QRect(9720, 1830, 1300, 390), field::UST_RENK));

    // Board section
    m_boardBox = sectionBox(frame, control_names::Shape5, QRect(120, 2580, 11570, 4850));
    m_boardHeader = sectionHeader(
        frame, control_names::Label40, QStringLiteral("  LCD Pano Ayarları"), QRect(120, 2580, 11570, 300));
    m_line2 = new QFrame(frame);
    m_line2->setObjectName(control_names::Line2);
    m_line2->setFrameShape(QFrame::HLine);
    // The rule lies at the lower edge of the board header: 2580 + 300 = 2880 twips. Its height is
    // 1 pixel, not converted from twips.
    m_line2->setGeometry(toPx(120), toPx(2880), toPx(11570), 1);

    // left column: instant information, message, exam countdowns
    m_instantInfo
        = checkBox(control_names::Check14, QStringLiteral("Anlık Bilgi "), QRect(240, 3000, 2400, 330), QString());
    // No stored field supplies this tick, so the page starts with it on. It is set before the
    // connection below, so building the page does not emit instantInfoChanged.
    m_instantInfo->setChecked(true);
    connect(m_instantInfo, &QAbstractButton::toggled, this, &GeneralSettingsPage::instantInfoChanged);
    caption(QStringLiteral("Kayan Yazı Mesaj Metni"), QRect(240, 3360, 3000, 270));
    auto* message = new QPlainTextEdit(frame);
    message->setObjectName(control_names::Text16);
    message->setAccessibleName(QStringLiteral("Kayan Yazı Mesaj Metni"));
    message->setGeometry(toPx(QRect(240, 3630, 5460, 900)));
    message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    message->setTabChangesFocus(true); // Tab goes on to the next control instead of typing into the message
    binding::bind(settings, message, field::MESAJ_METNI);
    caption(QStringLiteral("Kayan Yazı Hızı (1 sn=1000)"), QRect(240, 4665, 3100, 300));
    lineEdit(control_names::Text17, QRect(3400, 4635, 1000, 330), field::HIZI);

    // One row per exam countdown. The suffix is appended to the title, date and time field names,
    // so suffix "2" selects the second exam's fields; the check box field is given whole. y is the
    // top of the check box row in twips.
    const struct {
        QString check;
        QString field;
        QString title;
        QString date;
        QString time;
        QString suffix;
        int y;
    } exams[] = {
        { control_names::Check24, field::SINAV, control_names::Text27, control_names::Text28, control_names::Text29, "",
            5070 },
        { control_names::Check26, field::SINAV2, control_names::Text33, control_names::Text32, control_names::Text31,
            "2", 5880 },
    };
    for (const auto& e : exams) {
        const QString suffix = e.suffix;
        QCheckBox* shown = checkBox(
            e.check, QStringLiteral("Sınava Kalan Süre Bilgisi Görünsün"), QRect(240, e.y, 5400, 330), e.field);
        // Two boxes of one caption: the name tells which countdown each one shows.
        shown->setAccessibleName(QStringLiteral("%1. sınav: Sınava Kalan Süre Bilgisi Görünsün")
                                     .arg(suffix.isEmpty() ? QStringLiteral("1") : suffix));
        // The input row sits 360 twips under its check box: 5070 gives 5430 and 5880 gives 6240.
        // The captions are lowered by another 30 to line up with the text in the boxes.
        const int y = e.y + 360;
        caption(QStringLiteral("Başlık"), QRect(240, y + 30, 650, 300));
        lineEdit(e.title, QRect(900, y, 1900, 330), field::SINAV_BASLIK + suffix);
        caption(QStringLiteral("Tarih"), QRect(2900, y + 30, 550, 300));
        lineEdit(e.date, QRect(3450, y, 1100, 330), field::SINAV_TARIH + suffix);
        caption(QStringLiteral("Saat"), QRect(4650, y + 30, 450, 300));
        QLineEdit* time = lineEdit(e.time, QRect(5100, y, 600, 330), field::SINAV_SAAT + suffix);
        // "09:00:00" is wider than the box: it shows from its start ("09:00"), never its end ("00:00", which
        // reads as midnight), except while the operator types in it.
        showFromStart(time);
    }

    // right column: the four lists (and the hidden fifth), web page, slides, video
    const QString listChecks[] = { control_names::Check18, control_names::Check15, control_names::Check16,
        control_names::Check19, control_names::Check20 };
    // These arrays run in parallel with the check box names above and the title names below: index
    // i is list i + 1 in each of them. The check box names are not in numeric order, so reordering
    // one array alone would pair a list with another list's controls.
    const QString listButtons[] = { control_names::ButtonOffice45, control_names::ButtonOffice46,
        control_names::ButtonOffice47, control_names::ButtonOffice48, control_names::ButtonOffice49 };
    const QString listTitles[] = { control_names::Text20, control_names::Text21, control_names::Text22,
        control_names::Text23, control_names::Text24 };
    for (int i = 0; i < 5; ++i) {
        const int n = i + 1;
        // Rows are 360 twips apart from 3000, and the index is capped at 3. List 4 is at 4080 and
        // the hidden list 5 shares that spot, which keeps the web page row at 4440 free.
        const int y = 3000 + qMin(i, 3) * 360;
        QCheckBox* check = checkBox(
            listChecks[i], defaultListCaption(n), QRect(5900, y, 3000, 330), QStringLiteral("MENU%1").arg(n));
        QPushButton* edit = pickerButton(listButtons[i], QRect(8950, y, 390, 330));
        // List 5 is added as well, so both lists hold five entries and list n is at index n - 1.
        m_listChecks << check;
        m_listEditButtons << edit;
        edit->setToolTip(QStringLiteral("Menü-%1 listesini düzenle").arg(n));
        edit->setAccessibleName(edit->toolTip());
        auto* title = new QLineEdit(frame);
        title->setObjectName(listTitles[i]);
        title->setAccessibleName(QStringLiteral("Menü-%1 Başlık").arg(n));
        title->setGeometry(toPx(QRect(9380, y, 2200, 330)));
        // The caption follows the title from the first value on.
        connect(title, &QLineEdit::textChanged, check, [check, n](const QString& t) {
            check->setText(listCaption(n, t));
            check->setToolTip(check->text()); // a long title shows whole here
        });
        // Bound after the connection above, so a value that the binding puts into the title also
        // updates the caption.
        binding::bind(settings, title, QStringLiteral("MENU%1_BASLIK").arg(n));
        cut_text_tip::attach(title);
        // textChanged fires only when the text really changes, so the caption is also set once
        // directly from whatever the title holds now.
        check->setText(listCaption(n, title->text()));
        if (n == 5) {
            // list 5 exists in the settings but is not offered to the operator
            check->hide();
            edit->hide();
            title->hide();
        }
    }
    checkBox(control_names::Check25, QStringLiteral("Web Sayfası Görünsün"), QRect(5900, 4440, 3000, 330), field::WEB);
    lineEdit(control_names::Text30, QRect(8950, 4440, 2630, 330), field::WEB_URL);
    QCheckBox* slides = checkBox(
        control_names::Check17, QStringLiteral("Resim Slaytları Görünsün"), QRect(5900, 4800, 3000, 330), field::SLAYT);
    QPushButton* pictures = pickerButton(control_names::ButtonOffice44, QRect(8950, 4800, 390, 330));
    lineEdit(control_names::Text18, QRect(9380, 4800, 2200, 330), field::RESIM_KLASORU);
    caption(QStringLiteral("Slayt Geçiş Hızı (1 sn=1000)"), QRect(5900, 5190, 2900, 300));
    lineEdit(control_names::Text19, QRect(8950, 5160, 900, 330), field::SLAYT_HIZI);
    caption(QStringLiteral("Resim Kayma Hızı"), QRect(5900, 5550, 2900, 300));
    lineEdit(control_names::Text34, QRect(8950, 5520, 900, 330), field::RESIM_HIZI);
    QCheckBox* video = checkBox(
        control_names::Check21, QStringLiteral("Video Görünsün"), QRect(5900, 5880, 3000, 330), field::VIDEO);
    QPushButton* videoButton = pickerButton(control_names::ButtonOffice50, QRect(8950, 5880, 390, 330));
    lineEdit(control_names::Text26, QRect(9380, 5880, 2200, 330), field::VIDEO_KLASORU);
    checkBox(control_names::Check22, QStringLiteral("Video Bitince Yeniden Başlat"), QRect(5900, 6240, 4000, 330),
        field::VIDEO_YENIDEN);
    checkBox(control_names::Check23, QStringLiteral("Video yu Sessize Al"), QRect(5900, 6600, 4000, 330),
        field::VIDEO_SESSIZ);

    // Slides and video exclude each other; unticking one leaves the other alone.
    connect(slides, &QAbstractButton::clicked, video, [video](bool on) {
        if (on)
            video->setChecked(false);
    });
    // clicked comes from a user's click and not from setChecked(), so the two handlers cannot set
    // each other off, and ticks set by code do not clear the other box.
    connect(video, &QAbstractButton::clicked, slides, [slides](bool on) {
        if (on)
            slides->setChecked(false);
    });

    // Replaces the general "Seç" name from pickerButton() with one that tells the five "..."
    // buttons apart, and shows the same words as the tooltip.
    const std::pair<QPushButton*, const char*> pickers[]
        = { { fontButton, "Yazı tipi seç" }, { backButton, "Zemin rengi seç" }, { foreButton, "Yazı rengi seç" },
              { pictures, "Resim seç" }, { videoButton, "Video seç" } };
    for (const auto& [button, name] : pickers) {
        button->setAccessibleName(QString::fromUtf8(name));
        button->setToolTip(button->accessibleName());
    }
    connect(fontButton, &QAbstractButton::clicked, this, &GeneralSettingsPage::pickFont);
    connect(backButton, &QAbstractButton::clicked, this, [this] { pickColour(field::ZEMIN_RENK); });
    connect(foreButton, &QAbstractButton::clicked, this, [this] { pickColour(field::UST_RENK); });
    // The field receives the path of the picture file chosen, not that of its folder, because
    // pickFile() writes what the open-file dialog returns.
    connect(pictures, &QAbstractButton::clicked, this, [this] {
        pickFile(field::RESIM_KLASORU, QStringLiteral("Resim Seçin"),
            QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif);;Tüm Dosyalar (*)"));
    });
    connect(videoButton, &QAbstractButton::clicked, this, [this] {
        pickFile(field::VIDEO_KLASORU, QStringLiteral("Video Seçin"),
            QStringLiteral("Videolar (*.mp4 *.avi *.mkv *.webm *.wmv *.mpg *.mpeg *.mov);;Tüm Dosyalar (*)"));
    });
}

// A line edit scrolls to keep its cursor visible, so putting the cursor at 0 shows the beginning
// of the text. While the box has focus a text change leaves the cursor alone, since moving it
// would disturb typing; editingFinished, on Enter or loss of focus, then brings the start back.
void GeneralSettingsPage::showFromStart(QLineEdit* box)
{
    box->setCursorPosition(0);
    connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->hasFocus())
            box->setCursorPosition(0);
    });
    connect(box, &QLineEdit::editingFinished, box, [box] { box->setCursorPosition(0); });
}

// Makes a box owned by the frame and bound to the given field. Its accessible name is looked up
// from the object name by boxName(); the list titles are built by hand in the constructor because
// their names carry the list number.
QLineEdit* GeneralSettingsPage::lineEdit(const QString& name, const QRect& twips, const QString& field)
{
    auto* e = new QLineEdit(m_frame);
    e->setObjectName(name);
    e->setAccessibleName(boxName(name));
    e->setGeometry(toPx(twips));
    binding::bind(m_settings, e, field);
    cut_text_tip::attach(e); // a long name, path or address shows whole when hovered
    return e;
}

QCheckBox* GeneralSettingsPage::checkBox(
    const QString& name, const QString& text, const QRect& twips, const QString& field)
{
    auto* c = new QCheckBox(text, m_frame);
    c->setObjectName(name);
    c->setGeometry(toPx(twips));
    // An empty field name means the box is not tied to the settings; its state then lives in the
    // widget alone.
    if (!field.isEmpty())
        binding::bind(m_settings, c, field);
    return c;
}

QPushButton* GeneralSettingsPage::pickerButton(const QString& name, const QRect& twips)
{
    auto* b = new QPushButton(QStringLiteral("..."), m_frame);
    b->setObjectName(name);
    b->setGeometry(toPx(twips));
    b->setAccessibleName(QStringLiteral("Seç"));
    return b;
}

// Nothing is returned because the label never changes later; the frame owns it. An object name is
// set only if one is passed.
void GeneralSettingsPage::caption(const QString& text, const QRect& twips, const QString& name)
{
    auto* l = new QLabel(text, m_frame);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(toPx(twips));
}

// Reads the tick straight from the widget, which is the only place it is held.
bool GeneralSettingsPage::instantInfo() const
{
    return m_instantInfo->isChecked();
}

QString GeneralSettingsPage::defaultListCaption(int n)
{
    return QStringLiteral("Menü-%1 Görünsün").arg(n);
}

// For list 2, "  Duyurular " gives "Duyurular Görünsün" and a title of spaces gives "Menü-2
// Görünsün". The title is joined with + and not passed through arg(), so a "%1" typed in it stays
// as typed.
QString GeneralSettingsPage::listCaption(int n, const QString& title)
{
    const QString t = title.trimmed();
    return t.isEmpty() ? defaultListCaption(n) : t + QStringLiteral(" Görünsün");
}

// Starts from the box's present font and palette and replaces just the parts for which the
// settings hold a usable value. A blank font name, for instance, keeps the family shown before.
void GeneralSettingsPage::applyDisplayPreview()
{
    QFont f = m_fontName->font();
    const QString family = m_settings->text(field::FONT).trimmed();
    if (!family.isEmpty())
        f.setFamily(family);
    const double size = numericValue(m_settings->text(field::FONT_SIZE));
    // Qt needs a point size above zero, so zero or less keeps the current size. The upper limit
    // holds for the preview alone: 500 is shown at 200 while the stored text stays 500.
    if (size > 0)
        f.setPointSizeF(qMin(size, 200.0));
    m_fontName->setFont(f);
    // A colour text that is no number leaves the preview's colour as it is.
    QPalette p = m_fontName->palette();
    if (const auto back = ColourNumber::parse(m_settings->text(field::ZEMIN_RENK)))
        p.setColor(QPalette::Base, back->resolve(p));
    // Resolved against p after its Base may have been changed above, so the text colour is worked
    // out from the updated palette.
    if (const auto fore = ColourNumber::parse(m_settings->text(field::UST_RENK)))
        p.setColor(QPalette::Text, fore->resolve(p));
    m_fontName->setPalette(p);
}

// The dialog opens with the family from the settings but the size of the preview box's own font,
// which applyDisplayPreview() sets. The signal comes last, so a listener that refreshes the
// preview finds both new values in the model.
void GeneralSettingsPage::pickFont()
{
    QFont initial = m_fontName->font();
    const QString family = m_settings->text(field::FONT).trimmed();
    if (!family.isEmpty())
        initial.setFamily(family);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, m_frame->window(), QStringLiteral("Yazı Tipi"));
    if (!ok)
        return; // a cancelled dialog writes nothing
    m_settings->setText(field::FONT, f.family());
    // QString::number writes a decimal point whatever the locale and up to six significant digits,
    // so 8.25 points become "8.25".
    m_settings->setText(field::FONT_SIZE, QString::number(float(f.pointSizeF())));
    // Called once after both texts are set, so the family and its size are stored together.
    m_settings->store();
    Q_EMIT fontPicked();
}

// Serves both colour buttons; the field says which colour is read and written. The stored text is
// turned into a colour to open the dialog with, and the choice goes back in the text form that
// ColourNumber produces.
void GeneralSettingsPage::pickColour(const QString& field)
{
    const QColor initial = ColourNumber::fromText(m_settings->text(field)).resolve(m_frame->palette());
    const QColor c = QColorDialog::getColor(initial, m_frame->window(), QStringLiteral("Renk Seçin"));
    if (!c.isValid())
        return; // cancelled
    m_settings->setText(field, ColourNumber::fromColor(c).toText());
    m_settings->store();
}

// Opens the dialog at the file now in the field if its folder exists, otherwise at the data
// folder's root. The file itself need not exist: after "a.jpg" is deleted, the dialog still opens
// in the folder that held it.
void GeneralSettingsPage::pickFile(const QString& field, const QString& title, const QString& filter)
{
    QString start = m_folder.root();
    const QFileInfo current(m_settings->text(field).trimmed());
    // The blank test comes first because an empty path can resolve to the working directory, which
    // would then win over the data folder.
    if (!current.filePath().isEmpty() && current.absoluteDir().exists())
        start = current.absoluteFilePath();
    const QString file = QFileDialog::getOpenFileName(m_frame->window(), title, start, filter);
    if (file.isEmpty())
        return; // cancelled
    // Qt returns paths with forward slashes. On Windows "C:/Resimler/a.jpg" is stored as
    // "C:\Resimler\a.jpg"; on systems that use forward slashes it stays unchanged.
    m_settings->setText(field, QDir::toNativeSeparators(file));
    m_settings->store();
}

} // namespace vd
