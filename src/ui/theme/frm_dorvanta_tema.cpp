/*
 * Builds the theme editor window, shows one stored theme row in its boxes and previews it on
 * bands, a button and swatches. selectTheme() stores the old row, then showSelectedTheme() moves
 * the record source, loadBoxes() fills the boxes, and testAndApply() paints the samples from the
 * box texts, stores them and reads the row again. m_loaded holds the texts as last read or stored,
 * and writeBack() compares the boxes with it to send just the edited fields. A refused store
 * leaves the edits pending, and the editor stays on that row.
 */
#include "ui/theme/frm_dorvanta_tema.h"

#include "core/numeric_value.h"
#include "core/status_texts.h"
#include "core/twips.h"
#include "store/database.h"
#include "store/fields.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "theme/colour_number.h"
#include "theme/theme_editor_rules.h"
#include "theme/theme_row.h"
#include "ui/common/colour_sample.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/gradient_band.h"
#include "ui/common/keyboard_access.h"
#include "ui/common/message_box.h"
#include "ui/common/window_colours.h"
#include "ui/theme/theme_names.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace vd {

namespace {
const QString Name = field::TEMA_ADI;
const QString Font = field::FONT;
const QString Size = field::SIZE;
const QString Bold = field::KALIN;
const QString Italic = field::ITALIK;
const QString TextColour = field::YAZI_RENK;
const QString BandStart1 = field::BAS_RENK_1;
const QString BandEnd1 = field::BIT_RENK_1;
const QString ButtonColour = field::BUTON_RENK;
const QString BandStart2 = field::BAS_RENK_2;
const QString BandEnd2 = field::BIT_RENK_2;
// testAndApply(), loadBoxes() and writeBack() loop over this list and use m_colours[field]
// unchecked, so a field added here also needs its addColourRow() call in buildWindow(). Without it
// QHash::operator[] would insert a row with null pointers.
const QStringList ColourFields { TextColour, BandStart1, BandEnd1, ButtonColour, BandStart2, BandEnd2 };

} // namespace

FrmDorvanta_Tema::FrmDorvanta_Tema(ThemeEditorLinks links, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_links(std::move(links))
{
    setObjectName(theme_names::FrmDorvanta_Tema);
    setWindowTitle(QStringLiteral("Temalar"));
    // Closing just hides the window, so its boxes, database connection and record source live on
    // until the object is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWindow();
    keyboard::applyReadingOrder(this);

    // Load: the first button pressed, the editor's own record source opened, "Genel Tema" selected.
    m_db = std::make_unique<Database>(m_links.databaseFile);
    // The source works on *m_db, so the database must exist first and outlive it; the members are
    // declared in that order, which destroys m_source first.
    m_source = std::make_unique<RecordSource>(*m_db);
    // No row is loaded yet, so the first writeBack() calls return at once. The call runs through
    // to testAndApply(), so opening the editor can already call applyGeneralTheme.
    selectTheme(theme::GeneralTheme);
}

FrmDorvanta_Tema::~FrmDorvanta_Tema()
{
    // The boxes are child widgets, which ~QWidget deletes after this body, and m_source is still
    // alive, so edits that closeEvent() could not store get one more try.
    writeBack(false); // a failure was told when the window closed
}

void FrmDorvanta_Tema::buildWindow()
{
    setFixedSize(toPx(9870), toPx(8340));
    QFont designFont(QStringLiteral("Verdana"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* header = new QWidget(this);
    header->setObjectName(theme_names::HeaderStrip);
    header->setGeometry(toPx(0, 0, 9870, 615));
    window_colours::setBackground(header, window_colours::colour(window_colours::HeaderBlue));
    auto* title = new QPushButton(QStringLiteral("Tema Ayarları"), header);
    title->setObjectName(theme_names::TitleButton);
    title->setEnabled(false);
    title->setGeometry(toPx(120, 60, 2400, 495));
    m_testButton = new QPushButton(QStringLiteral("Test Et ve Uygula"), header);
    m_testButton->setObjectName(theme_names::TestApplyButton);
    m_testButton->setGeometry(toPx(9870 - 2520, 60, 2400, 495));
    connect(m_testButton, &QAbstractButton::clicked, this, &FrmDorvanta_Tema::testAndApply);

    auto* column = new QWidget(this);
    column->setObjectName(theme_names::LeftColumn);
    column->setGeometry(toPx(0, 615, 2640, 8340 - 615));
    window_colours::setBackground(column, window_colours::colour(ColourNumber(theme_editor::MenuButtonBackground)));
    // The pressed row stands out, as the control window's menu shows its page.
    column->setStyleSheet(QStringLiteral("QPushButton { background: #2F3359; color: white; border: 1px solid #3C4275;"
                                         " border-radius: 2px; } QPushButton:checked { background: #7899D6;"
                                         " color: #232645; }"));
    const QStringList captions = theme_editor::buttonCaptions();
    // Captions and names are parallel lists: caption i belongs to names[i], which is read without
    // a range check, so there must be at least as many names as captions. selectTheme() relies on
    // the same order to turn a name into a button index.
    const QStringList names = theme::names();
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], column);
        b->setObjectName(theme_names::ThemeButtonStem + QString::number(i + 1));
        // There is no exclusive button group. A click flips the button by itself, even off when it
        // was pressed already, so selectTheme() sets the checked state of the whole column again.
        b->setCheckable(true);
        b->setAccessibleName(captions[i]);
        b->setGeometry(toPx(120, 120 + i * 735, 2400, 600));
        const QString name = names[i];
        connect(b, &QAbstractButton::clicked, this, [this, name] { selectTheme(name); });
        m_rowButtons << b;
    }

    // Setting groups on the left of the working area, samples on the right.
    auto group = [this](const QString& objectName, const QString& caption, int top, int height) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(objectName);
        g->setGeometry(toPx(2760, top, 4080, height));
        return g;
    };
    m_fontGroup = group(theme_names::FontGroup, QStringLiteral("Yazı"), 735, 2040);
    m_font = addBox(m_fontGroup, Font, QStringLiteral("Yazı Font Adı"), 300, 1620);
    auto* fontPicker = new QPushButton(QStringLiteral("..."), m_fontGroup);
    fontPicker->setObjectName(theme_names::Pick_FONT);
    fontPicker->setAccessibleName(QStringLiteral("Yazı Font Seç"));
    fontPicker->setGeometry(toPx(3450, 300, 360, 330));
    connect(fontPicker, &QAbstractButton::clicked, this, &FrmDorvanta_Tema::pickFont);
    m_size = addBox(m_fontGroup, Size, QStringLiteral("Yazı Font Size"), 705, 780);
    m_bold = new QCheckBox(QStringLiteral("Kalın"), m_fontGroup);
    m_bold->setObjectName(Bold);
    m_bold->setGeometry(toPx(1770, 1110, 900, 300));
    m_italic = new QCheckBox(QStringLiteral("İtalik"), m_fontGroup);
    m_italic->setObjectName(Italic);
    m_italic->setGeometry(toPx(2730, 1110, 1080, 300));
    addColourRow(m_fontGroup, TextColour, QStringLiteral("Yazı Rengi"), 1500);
    // The lookup must stay after addColourRow(), which puts the entry into m_colours. Unlike the
    // other swatches this one carries a word, so testAndApply() paints it separately.
    m_textSwatch = m_colours[TextColour].swatch;
    m_textSwatch->setText(QStringLiteral("Yazı"));
    m_textSwatch->setAlignment(Qt::AlignCenter);

    m_band1Group = group(theme_names::Band1Group, QStringLiteral("1.Bant"), 2895, 1215);
    addColourRow(m_band1Group, BandStart1, QStringLiteral("1.Bant Baş Rengi"), 300);
    addColourRow(m_band1Group, BandEnd1, QStringLiteral("1.Bant Bitiş Rengi"), 705);

    m_buttonGroup = group(theme_names::ButtonColourGroup, QStringLiteral("Buton"), 4230, 810);
    addColourRow(m_buttonGroup, ButtonColour, QStringLiteral("Buton Rengi"), 300);

    m_band2Group = group(theme_names::Band2Group, QStringLiteral("2.Bant"), 5160, 1215);
    addColourRow(m_band2Group, BandStart2, QStringLiteral("2.Bant Baş Rengi"), 300);
    addColourRow(m_band2Group, BandEnd2, QStringLiteral("2.Bant Bitiş Rengi"), 705);

    auto sample = [this](const QString& objectName, const QString& caption, int top, int height) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(objectName);
        g->setGeometry(toPx(6960, top, 2790, height));
        return g;
    };
    m_band1Sample = sample(theme_names::Band1Sample, QStringLiteral(" 1. Bant Örnek"), 735, 1800);
    m_band1 = new GradientBand(m_band1Sample);
    m_band1->setObjectName(theme_names::Band1SampleBand);
    m_band1->setGeometry(toPx(120, 300, 2550, 1380));
    m_band1Text = new QLabel(QStringLiteral("Test Dorvanta"), m_band1);
    m_band1Text->setObjectName(theme_names::Band1SampleText);
    m_band1Text->setGeometry(0, 0, m_band1->width(), m_band1->height());
    m_band1Text->setAlignment(Qt::AlignCenter);
    m_band1Text->setWordWrap(true);
    QFont boldFont = m_band1Text->font();
    boldFont.setBold(true);
    m_band1Text->setFont(boldFont);

    m_band2Sample = sample(theme_names::Band2Sample, QStringLiteral(" 2. Bant Örnek"), 2655, 1200);
    m_band2 = new GradientBand(m_band2Sample);
    m_band2->setObjectName(theme_names::Band2SampleBand);
    m_band2->setGeometry(toPx(120, 300, 2550, 780));
    m_band2Text = new QLabel(m_band2);
    m_band2Text->setObjectName(theme_names::Band2SampleText);
    m_band2Text->setGeometry(0, 0, m_band2->width(), m_band2->height());
    m_band2Text->setAlignment(Qt::AlignCenter);
    m_band2Text->setWordWrap(true);

    m_buttonSample = sample(theme_names::ButtonSample, QStringLiteral(" Buton Örnek"), 3975, 1140);
    m_sampleButton = new QPushButton(QStringLiteral("Genel Ayarlar"), m_buttonSample);
    m_sampleButton->setObjectName(theme_names::ButtonSampleButton);
    m_sampleButton->setGeometry(toPx(195, 360, 2400, 570));
    // Most styles draw no panel for a flat button; the auto-fill paints the palette's Button
    // colour, which is how the colour set in testAndApply() becomes visible.
    m_sampleButton->setAutoFillBackground(true);
    m_sampleButton->setFlat(true);
}

// Adds a caption and an edit box on one line of a group and returns the box, which the group owns.
// The label is centred on the box: with top = 705 the box covers 705 to 1035 and the label 735 to
// 1005.
QLineEdit* FrmDorvanta_Tema::addBox(QWidget* group, const QString& field, const QString& caption, int top, int width)
{
    auto* label = new QLabel(caption, group);
    label->setGeometry(toPx(120, top + 30, 1620, 270));
    auto* box = new QLineEdit(group);
    box->setObjectName(field);
    box->setAccessibleName(caption);
    box->setGeometry(toPx(1770, top, width, 330));
    label->setBuddy(box);
    cut_text_tip::attach(box); // "-2147483635" is wider than a colour box
    return box;
}

// Adds a caption, box, swatch and picker for one colour field and registers them in m_colours. The
// parts stand 45 apart: the box ends at 1770 + 1230 = 3000, the swatch runs from 3045 to 3405 and
// the picker from 3450 to 3810, inside the group's 4080.
void FrmDorvanta_Tema::addColourRow(QWidget* group, const QString& field, const QString& caption, int top)
{
    ColourRow row;
    row.field = field;
    row.box = addBox(group, field, caption, top, 1230);
    colour_sample::attach(row.box);
    row.swatch = new QLabel(group);
    row.swatch->setObjectName(theme_names::SwatchStem + field);
    row.swatch->setFrameShape(QFrame::Box);
    row.swatch->setGeometry(toPx(3045, top, 360, 330));
    auto* picker = new QPushButton(QStringLiteral("..."), group);
    picker->setObjectName(theme_names::PickStem + field);
    picker->setAccessibleName(caption + QStringLiteral(" Seç"));
    picker->setGeometry(toPx(3450, top, 360, 330));
    QLineEdit* box = row.box;
    connect(picker, &QAbstractButton::clicked, this, [this, box] { pickColour(box); });
    m_colours.insert(field, row);
}

// m_selected must not change before writeBack() has succeeded, because the failure message takes
// the theme's name from it and the boxes still show that theme's row.
void FrmDorvanta_Tema::selectTheme(const QString& name)
{
    // The row shown so far is stored before another is shown; when it cannot be, it stays on screen.
    if (!writeBack()) {
        // The click has already flipped the clicked button, so the column is set back to the theme
        // that is still on screen.
        const int shown = theme::names().indexOf(m_selected);
        for (int i = 0; i < m_rowButtons.size(); ++i)
            m_rowButtons[i]->setChecked(i == shown);
        return;
    }
    const int index = theme::names().indexOf(name);
    for (int i = 0; i < m_rowButtons.size(); ++i)
        m_rowButtons[i]->setChecked(i == index);
    m_selected = name;
    showSelectedTheme();
}

// Moves the record source to m_selected and shows that row. Coming from selectTheme(), the edits
// are stored already and the writeBack() here finds nothing to do; it matters when this is called
// on its own, as edits must reach the old row before the query changes.
void FrmDorvanta_Tema::showSelectedTheme()
{
    // The groups and samples that mean something for this name.
    const theme_editor::Visibility v = theme_editor::visibilityFor(m_selected);
    m_fontGroup->show();
    m_band1Group->show();
    m_band1Sample->show();
    m_band2Group->setVisible(v.band2);
    m_band2Sample->setVisible(v.band2);
    m_buttonGroup->setVisible(v.buttonColour);
    m_buttonSample->setVisible(v.buttonColour);

    // The edits of the row shown so far are written as the source moves to the new row.
    const QString name = m_selected.trimmed();
    if (!writeBack())
        return;
    m_source->setThemeQuery(name);
    m_source->refresh();
    // A missing row is made with the new-row values.
    if (m_source->recordCount() < 1 && addDefaultThemeRow(*m_source))
        m_source->refresh();
    // Must precede testAndApply(), which paints the samples from the boxes and would otherwise
    // preview the previous theme.
    loadBoxes();
    // 6.
    testAndApply();
}

// The font described by the boxes, stored or not, built on the window's own font. A blank family
// leaves Verdana, and a size of 0, or of 1000 and more, leaves 8.25 points.
QFont FrmDorvanta_Tema::sampleFont() const
{
    QFont f = font();
    const QString family = m_font->text().trimmed();
    if (!family.isEmpty())
        f.setFamilies({ family });
    const double size = numericValue(m_size->text());
    if (size > 0 && size < 1000) // a size the font rejects keeps the last one
        f.setPointSizeF(size);
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    return f;
}

// Paints the samples first and stores afterwards, so the preview shows the edits even when the
// store refuses them. In that case the function ends before loadBoxes(), which would overwrite
// them.
void FrmDorvanta_Tema::testAndApply()
{
    auto colour = [this](const QString& field) {
        return ColourNumber::fromText(m_colours[field].box->text()).resolve(palette());
    };
    auto number = [this](const QString& field) { return ColourNumber::fromText(m_colours[field].box->text()); };

    // The bands.
    m_band1->setColours(number(BandStart1), number(BandEnd1));
    m_band2->setColours(number(BandStart2), number(BandEnd2));
    // The menu buttons of the control window have one background whatever the theme says.
    const QColor buttonBackground = m_selected == theme::GeneralTheme
        ? ColourNumber(theme_editor::MenuButtonBackground).resolve(palette())
        : colour(ButtonColour);
    QPalette bp = m_sampleButton->palette();
    bp.setColor(QPalette::Button, buttonBackground);
    bp.setColor(QPalette::Window, buttonBackground);
    // Button sample text.
    bp.setColor(QPalette::ButtonText, colour(TextColour));
    m_sampleButton->setPalette(bp);
    const QFont f = sampleFont();
    m_sampleButton->setFont(f);
    // Band-1 sample text.
    m_band1Text->setFont(f);
    window_colours::setTextColour(m_band1Text, colour(TextColour));
    // Band-2 sample text: the control window's date.
    if (m_links.status)
        m_band2Text->setText(m_links.status->text(StatusTexts::Date));
    // Band-1 sample text by name.
    theme_editor::SampleSources sources;
    if (m_links.settings) {
        sources.institutionName = m_links.settings->text(field::KURUMADI);
        sources.scrollingMessage = m_links.settings->text(field::MESAJ_METNI);
    }
    sources.now = m_links.now ? m_links.now() : QDateTime::currentDateTime();
    sources.listCaption = m_links.listCaption;
    m_band1Text->setText(theme_editor::band1SampleText(m_selected, sources));
    // The "Yazı" swatch: the text on band 1's end colour. Its size stays that of a swatch.
    QFont swatchFont = f;
    // A size of, say, 48 points would not fit a swatch of 360 by 330 twips, so just the family,
    // bold and italic come from the sample font.
    swatchFont.setPointSizeF(font().pointSizeF());
    m_textSwatch->setFont(swatchFont);
    QPalette sp = m_textSwatch->palette();
    sp.setColor(QPalette::WindowText, colour(TextColour));
    sp.setColor(QPalette::Window, colour(BandEnd1));
    m_textSwatch->setPalette(sp);
    // A child label does not fill its background on its own; without this the Window colour set
    // above would not show.
    m_textSwatch->setAutoFillBackground(true);
    // Colour swatches (the text swatch shows band 1's end colour).
    for (const QString& field : ColourFields)
        if (field != TextColour)
            window_colours::setBackground(m_colours[field].swatch, colour(field));
    // Edits go to the row, which is read again.
    if (!refreshSource())
        return; // told; the control window keeps the look of the row as stored
    loadBoxes();
    // The control window's own theme is applied at once.
    if (m_selected.trimmed() == theme::GeneralTheme && m_links.applyGeneralTheme)
        m_links.applyGeneralTheme();
}

// Fills the boxes and m_loaded from the same values, so right afterwards writeBack() finds no
// edits. With no current record the boxes are blanked, and writeBack() stops at its eof() test.
void FrmDorvanta_Tema::loadBoxes()
{
    m_loaded.clear();
    const bool has = m_source && !m_source->eof();
    auto load = [&](QLineEdit* box, const QString& field) {
        const QString text = has ? m_source->text(field) : QString();
        box->setText(text);
        box->setCursorPosition(0); // "-2147483635" is cut at its end, not at its sign
        m_loaded.insert(field, text);
    };
    load(m_font, Font);
    load(m_size, Size);
    for (const QString& field : ColourFields)
        load(m_colours[field].box, field);
    const bool bold = has && m_source->flag(Bold);
    const bool italic = has && m_source->flag(Italic);
    m_bold->setChecked(bold);
    m_italic->setChecked(italic);
    // The flags are kept as the texts 1 and 0 to fit the map. writeBack() must build the same two
    // texts, or an untouched check box would count as edited.
    m_loaded.insert(Bold, bold ? QStringLiteral("1") : QStringLiteral("0"));
    m_loaded.insert(Italic, italic ? QStringLiteral("1") : QStringLiteral("0"));
}

// Sends the fields whose box differs from m_loaded in one update(). With FONT loaded as Arial and
// the box now reading Tahoma, FONT alone is set; after a successful update m_loaded holds Tahoma,
// so a second call returns true without touching the store.
bool FrmDorvanta_Tema::writeBack(bool tellFailure)
{
    if (!m_source || m_source->eof() || m_loaded.isEmpty())
        return true; // nothing shown, nothing to store
    // Collects the new texts until the update has succeeded. Putting them into m_loaded at once
    // would make a refused edit look stored, and it would not be tried again.
    QHash<QString, QString> written;
    auto put = [&](const QString& field, const QVariant& value, const QString& asText) {
        if (m_loaded.value(field) == asText)
            return;
        m_source->setValue(field, value);
        written.insert(field, asText);
    };
    // Blank boxes go back as NULL, as the store keeps fields without a value.
    auto textValue = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    put(Font, textValue(m_font->text()), m_font->text());
    put(Size, textValue(m_size->text()), m_size->text());
    for (const QString& field : ColourFields) {
        const QString t = m_colours[field].box->text();
        put(field, textValue(t), t);
    }
    put(Bold, int(m_bold->isChecked()), m_bold->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put(Italic, int(m_italic->isChecked()), m_italic->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Without this an unedited row would be updated whenever the theme is switched or the window
    // closes.
    if (written.isEmpty())
        return true;
    if (!m_source->update()) {
        // The boxes keep the edits, and the next store tries them again.
        if (tellFailure)
            tellSaveFailed(m_source->lastError());
        return false;
    }
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        m_loaded.insert(it.key(), it.value());
    return true;
}

void FrmDorvanta_Tema::tellSaveFailed(const QString& reason)
{
    // Both values go into one arg() call, so a "%2" inside the theme name is not taken for a
    // placeholder.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"),
        SaveFailedMessage.arg(m_selected.trimmed(), reason.trimmed().isEmpty() ? UnknownReason : reason.trimmed()),
        QMessageBox::Ok, this);
    box.setObjectName(theme_names::ThemeSaveFailed);
    // An unset or non-numeric variable reads as 0, and the box then waits for the user. The box is
    // the timer's context object, so closing it earlier cancels the call.
    if (const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS"); timeout > 0)
        QTimer::singleShot(timeout, &box, &QMessageBox::accept);
    message_box::exec(box);
}

bool FrmDorvanta_Tema::refreshSource()
{
    // A row that could not be stored is not read again: that would put the stored values over the edits.
    if (!writeBack())
        return false;
    return m_source->refresh();
}

// Only the box changes here: the swatch and samples follow with testAndApply(), and the row is
// written there, on a theme switch or on closing.
void FrmDorvanta_Tema::pickColour(QLineEdit* box)
{
    const QColor initial = ColourNumber::fromText(box->text()).resolve(palette());
    const QColor chosen = QColorDialog::getColor(initial, this);
    // A cancelled dialog leaves the box as it was.
    if (chosen.isValid())
        box->setText(ColourNumber::fromColor(chosen).toText());
}

void FrmDorvanta_Tema::pickFont()
{
    bool ok = false;
    // Starts from the values in the boxes, stored or not. The choice goes back to the boxes alone,
    // and a cancel touches none of the four.
    const QFont chosen = QFontDialog::getFont(&ok, sampleFont(), this);
    if (!ok)
        return;
    m_font->setText(chosen.family());
    m_size->setText(theme_editor::sizeText(chosen.pointSizeF()));
    m_bold->setChecked(chosen.bold());
    m_italic->setChecked(chosen.italic());
}

void FrmDorvanta_Tema::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself. close() leads to
    // closeEvent(), which stores the edits.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmDorvanta_Tema::closeEvent(QCloseEvent* event)
{
    // The result is not used: a refusal is told and the window closes all the same, with the edits
    // still in its hidden boxes.
    writeBack();
    QWidget::closeEvent(event);
}

} // namespace vd
