/*
 * Drives the theme editor window through its real controls against a temporary database, then
 * compares the boxes, the samples and the stored TEMA rows. init() builds a fresh data folder,
 * settings and status texts, a test may seed rows or settings, and open() then creates the editor,
 * which already makes and applies the general theme. From there a test types into boxes found by
 * object name, clicks, and reads the result back with stored(). The shared counter m_applied
 * records how often the editor asked for the general theme to be applied. Modal dialogs block the
 * click that opens them, so their answers have to be set up before that click.
 */
#include "box_answers.h"
#include "core/status_texts.h"
#include "store/fields.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "theme/colour_number.h"
#include "theme/theme_editor_rules.h"
#include "ui/common/gradient_band.h"
#include "ui/theme/frm_dorvanta_tema.h"
#include "ui/theme/theme_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vd;

namespace {

// The editor gets this as its clock through links.now, so the time in the "Pano Saat" sample is
// always 08:15:42 and can be compared as plain text.
const QDateTime Now(QDate(2026, 12, 30), QTime(8, 15, 42));

// Runs `handle` on the modal dialog of type T as soon as it is up.
template <typename T> void whenDialogOpens(const std::function<void(T*)>& handle)
{
    // Call this before the click that opens the dialog. The click does not return until the dialog
    // closes, but the dialog's own event loop keeps timers running, so this one looks for it every
    // 20 ms.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // The cast gives null for no modal widget and for one of another type; the timer then just
        // tries again at the next tick.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the handler runs, so the handler is called once even if it lets
            // events through. deleteLater() is used because this code runs inside the timer's own
            // signal.
            timer->stop();
            timer->deleteLater();
            handle(d);
        }
    });
    timer->start();
    // Gives up after five seconds and closes whatever modal window is up, so a wrong dialog fails
    // the test instead of hanging it. The timer is the context object, so once it is deleted after
    // a normal answer this shot no longer fires.
    QTimer::singleShot(5000, timer, [timer] {
        timer->deleteLater();
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so no test sees
// rows or edits left by another one.
class TestThemeEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default locale holds for the whole process; sizeText() changes it for a moment and sets
    // this one again.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init();
    void cleanup();

    void openingCreatesAndAppliesGeneralTheme();
    void openingKeepsAnExistingRow();
    void groupsPerName_data();
    void groupsPerName();
    void sampleTexts_data();
    void sampleTexts();
    void buttonSampleOfGeneralThemeKeepsMenuColour();
    void switchingRowsKeepsEdits();
    void closingKeepsEdits();
    void refusedSaveIsShownAndKeepsEdits();
    void boldReachesSampleAndSwatch();
    void colourTextThatIsNoNumberPreviewsBlack();
    void quoteInNameCannotChangeTheQuery_data();
    void quoteInNameCannotChangeTheQuery();
    void colourPickerWritesColourNumber();
    void fontPickerWritesItsChoice();
    void sizeText_data();
    void sizeText();

private:
    FrmDorvanta_Tema* open();
    // A missing control ends the run through qFatal(), so callers use the result without a null
    // check. A renamed object name in the editor therefore shows up here, with the name printed.
    template <typename T> T* find(const QString& name) const
    {
        T* w = m_editor->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Reads one column of one theme's row from the database, not from the editor. The column name
    // is put into the SQL text because a name of a column cannot be bound; the theme name is
    // bound, which lets quotes in it pass unchanged.
    QVariant stored(const QString& name, const QString& field)
    {
        return m_data->query(QStringLiteral("SELECT %1 FROM TEMA WHERE TEMA_ADI = ?").arg(field), { name });
    }
    void click(const QString& name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    std::unique_ptr<test::TestDataFolder> m_data;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<StatusTexts> m_status;
    std::unique_ptr<FrmDorvanta_Tema> m_editor;
    // Counts calls of links.applyGeneralTheme. It is 1 right after open(), so a test that expects
    // one further apply compares with 2.
    int m_applied = 0;
};

void TestThemeEditor::init()
{
    // The folder comes first because open() takes the database path from it. If it is not valid,
    // init() fails and QtTest does not run the test function.
    m_data = std::make_unique<test::TestDataFolder>();
    QVERIFY(m_data->isValid());
    m_settings = std::make_unique<SettingsModel>();
    m_status = std::make_unique<StatusTexts>();
    // The date line is given as fixed text; the second band's sample and the "Pano Saat" sample
    // are expected to show exactly this.
    m_status->setText(StatusTexts::Date, QStringLiteral("30 Aralık 2026 Çarşamba"));
    m_applied = 0;
}

void TestThemeEditor::cleanup()
{
    // The editor goes first, since it was given raw pointers to the settings and the status texts.
    // The data folder goes last, after everything that works with its database.
    m_editor.reset();
    m_settings.reset();
    m_status.reset();
    m_data.reset();
}

// Called by each test itself and not by init(), so that rows and settings can be put in place
// before the editor reads them.
FrmDorvanta_Tema* TestThemeEditor::open()
{
    ThemeEditorLinks links;
    // The links hold what the editor needs from outside: the database path, borrowed pointers that
    // must outlive it, and callbacks that stand in for the main window.
    links.databaseFile = m_data->folder().database();
    links.settings = m_settings.get();
    links.status = m_status.get();
    links.now = [] { return Now; };
    links.listCaption = [](int n) { return QStringLiteral("Liste %1 Görünsün").arg(n); };
    // Runs already while the constructor below is at work, when m_editor is not set yet, so it
    // must not touch the editor.
    links.applyGeneralTheme = [this] { ++m_applied; };
    m_editor = std::make_unique<FrmDorvanta_Tema>(links);
    return m_editor.get();
}

void TestThemeEditor::openingCreatesAndAppliesGeneralTheme()
{
    // Proves that the row found later was made by opening the editor and was not part of the test
    // database.
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TEMA")).toInt(), 0);
    open();
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Temalar"));
    QCOMPARE(m_editor->selectedName(), QStringLiteral("Genel Tema"));
    QVERIFY(find<QPushButton>(theme_names::ThemeButtonStem + QString::number(1))->isChecked());
    QCOMPARE(m_applied, 1);

    // Each value is compared twice, in the stored row and in the edit box, so a default that is
    // shown but not saved would fail too.
    const struct {
        const char* field;
        const char* value;
    } defaults[] = { { "FONT", "Verdana" }, { "SIZE", "8" }, { "YAZI_RENK", "16777215" }, { "BAS_RENK_1", "16711680" },
        { "BIT_RENK_1", "0" }, { "BAS_RENK_2", "15784279" }, { "BIT_RENK_2", "-2147483635" },
        { "BUTON_RENK", "16777215" } };
    for (const auto& d : defaults) {
        QCOMPARE(stored(QStringLiteral("Genel Tema"), QString::fromLatin1(d.field)).toString(),
            QString::fromLatin1(d.value));
        QCOMPARE(find<QLineEdit>(QString::fromLatin1(d.field))->text(), QString::fromLatin1(d.value));
    }
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("KALIN")).toInt(), 0); // the table's default
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TEMA")).toInt(), 1);
    // The samples show the new row: band 1 from blue to black, white text on it.
    auto* band1 = find<GradientBand>(theme_names::Band1SampleBand);
    // Colour numbers keep red in the lowest byte: 16711680 is 0xFF0000, so red and green are 0 and
    // blue is 255.
    QCOMPARE(band1->resolvedStart(), QColor(0, 0, 255));
    QCOMPARE(band1->resolvedEnd(), QColor(0, 0, 0));
    auto* text = find<QLabel>(theme_names::Band1SampleText);
    QCOMPARE(text->text(), QStringLiteral("Venrok Dorvanta"));
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(text->font().pointSizeF(), 8.0);
    // The second band takes its text from the status texts that init() filled.
    QCOMPARE(find<QLabel>(theme_names::Band2SampleText)->text(), QStringLiteral("30 Aralık 2026 Çarşamba"));
}

void TestThemeEditor::openingKeepsAnExistingRow()
{
    // The row differs from the defaults in font, size, bold and text colour, so any overwriting on
    // opening would be seen. The columns not named here keep what the table gives them.
    QVERIFY(
        m_data->exec(QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, YAZI_RENK) VALUES (?, ?, ?, ?, ?)"),
            { "Genel Tema", "Tahoma", "11.25", 1, "255" }));
    open();
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TEMA")).toInt(), 1);
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Tahoma"));
    QVERIFY(find<QCheckBox>(QStringLiteral("KALIN"))->isChecked());
    // The fraction must survive the way from the text "11.25" to the font; a size read as a whole
    // number would give 11.
    QCOMPARE(find<QLabel>(theme_names::Band1SampleText)->font().pointSizeF(), 11.25);
    // 255 is 0x0000FF, the lowest byte, and therefore pure red.
    QCOMPARE(find<QLabel>(theme_names::Band1SampleText)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestThemeEditor::groupsPerName_data()
{
    // The rows cover the three layouts: everything shown for the general theme, the second band
    // without the button colour for "Sınava Kalan Süre", and neither of them for the panel themes.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("band2");
    QTest::addColumn<bool>("buttonColour");
    QTest::newRow("Genel Tema") << 1 << "Genel Tema" << true << true;
    QTest::newRow("Pano Logo") << 2 << "Pano Logo" << false << false;
    QTest::newRow("Pano Saat") << 3 << "Pano Saat" << false << false;
    QTest::newRow("Pano Menu-4") << 9 << "Pano Menu-4" << false << false;
    QTest::newRow("Sınava Kalan Süre") << 10 << "Sınava Kalan Süre" << true << false;
}

void TestThemeEditor::groupsPerName()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    QFETCH(bool, band2);
    QFETCH(bool, buttonColour);
    open();
    // Go through a row that hides everything first, so showing again is checked too.
    click(theme_names::ThemeButtonStem + QString::number(3));
    // For button 3 this is a second click on the row already selected, which must leave it
    // selected and checked.
    click(theme_names::ThemeButtonStem + QString::number(button));
    QCOMPARE(m_editor->selectedName(), name);
    // The ten theme buttons behave as one group: exactly the clicked one is down.
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(find<QPushButton>(theme_names::ThemeButtonStem + QString::number(i))->isChecked(), i == button);
    // isVisibleTo() tells whether the widget would show if the editor did. The test does not show
    // the window, so a plain isVisible() could not tell a hidden group from an unshown one.
    auto shown = [this](const char* n) { return find<QWidget>(QString::fromLatin1(n))->isVisibleTo(m_editor.get()); };
    QVERIFY(shown("FontGroup"));
    QVERIFY(shown("Band1Group"));
    QVERIFY(shown("Band1Sample"));
    QCOMPARE(shown("Band2Group"), band2);
    QCOMPARE(shown("Band2Sample"), band2);
    QCOMPARE(shown("ButtonColourGroup"), buttonColour);
    QCOMPARE(shown("ButtonSample"), buttonColour);
    // The row exists now with its own name, and only the general theme is applied to the control window.
    QCOMPARE(stored(name, QStringLiteral("FONT")).toString(), QStringLiteral("Verdana"));
    // Opening applies once. Coming back from row 3 to the general theme applies a second time,
    // while a switch to any other row leaves the count at 1.
    QCOMPARE(m_applied, name == QStringLiteral("Genel Tema") ? 2 : 1);
}

void TestThemeEditor::sampleTexts_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Pano Logo") << 2 << "Atatürk Lisesi";
    // Date text and clock time are joined by two spaces; the time is that of Now.
    QTest::newRow("Pano Saat") << 3 << "30 Aralık 2026 Çarşamba  08:15:42";
    QTest::newRow("Pano Kayan Yazı") << 4 << "Hoş geldiniz";
    QTest::newRow("Pano Zil Durumu") << 5 << "Çıkış Ziline Kalan Süre";
    // The menu themes start at button 6, so button 7 is the second menu and asks listCaption for
    // number 2.
    QTest::newRow("Pano Menu-2") << 7 << "Liste 2 Görünsün";
    QTest::newRow("Sınava Kalan Süre") << 10 << "90 Gün 16:25:04";
}

void TestThemeEditor::sampleTexts()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The blanks around the name and the message must be gone in the sample: "  Atatürk Lisesi "
    // is expected as "Atatürk Lisesi". Both are set before open(), so the editor finds them when
    // it starts.
    m_settings->setText(QStringLiteral("KURUMADI"), QStringLiteral("  Atatürk Lisesi "));
    m_settings->setText(QStringLiteral("MESAJ_METNI"), QStringLiteral("Hoş geldiniz  "));
    open();
    click(theme_names::ThemeButtonStem + QString::number(button));
    QCOMPARE(find<QLabel>(theme_names::Band1SampleText)->text(), text);
}

void TestThemeEditor::buttonSampleOfGeneralThemeKeepsMenuColour()
{
    open();
    // The same widget is looked at before and after the apply, so the two comparisons show that
    // its background did not move.
    auto* sample = find<QPushButton>(theme_names::ButtonSampleButton);
    QCOMPARE(sample->palette().color(QPalette::Button), QColor(0x23, 0x26, 0x45));
    // 255 would turn the button red if the sample took BUTON_RENK, which makes a wrong use of the
    // field easy to see.
    find<QLineEdit>(QStringLiteral("BUTON_RENK"))->setText(QStringLiteral("255"));
    // 65280 is 0x00FF00, pure green. The sample's text does follow this field, unlike its
    // background.
    find<QLineEdit>(QStringLiteral("YAZI_RENK"))->setText(QStringLiteral("65280"));
    click(theme_names::TestApplyButton);
    QCOMPARE(sample->palette().color(QPalette::Button), QColor(0x23, 0x26, 0x45));
    QCOMPARE(sample->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
    // The colour is stored all the same and shown in its swatch.
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("BUTON_RENK")).toString(), QStringLiteral("255"));
    QCOMPARE(find<QLabel>(theme_names::SwatchStem + field::BUTON_RENK)->palette().color(QPalette::Window),
        QColor(255, 0, 0));
    QCOMPARE(m_applied, 2);
}

void TestThemeEditor::switchingRowsKeepsEdits()
{
    open();
    // A text, a number and a check box are changed together, since each kind of control reaches
    // the row in its own way.
    find<QLineEdit>(QStringLiteral("FONT"))->setText(QStringLiteral("Arial"));
    find<QLineEdit>(QStringLiteral("SIZE"))->setText(QStringLiteral("12"));
    find<QCheckBox>(QStringLiteral("ITALIK"))->setChecked(true);
    click(theme_names::ThemeButtonStem + QString::number(6)); // no "Test Et ve Uygula" in between
    // The box shows the default of the newly made row, so the edit was replaced on screen and the
    // next lines have to find it in the database.
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Verdana"));
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("FONT")).toString(), QStringLiteral("Arial"));
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("SIZE")).toString(), QStringLiteral("12"));
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("ITALIK")).toInt(), 1);
    // The new row was not touched by the first row's edits.
    QCOMPARE(stored(QStringLiteral("Pano Menu-1"), QStringLiteral("FONT")).toString(), QStringLiteral("Verdana"));
    QCOMPARE(stored(QStringLiteral("Pano Menu-1"), QStringLiteral("ITALIK")).toInt(), 0);
    // Going back reads the first row again and must bring the edits into the controls, not just
    // keep them in the table.
    click(theme_names::ThemeButtonStem + QString::number(1));
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Arial"));
    QVERIFY(find<QCheckBox>(QStringLiteral("ITALIK"))->isChecked());
}

void TestThemeEditor::closingKeepsEdits()
{
    open();
    click(theme_names::ThemeButtonStem + QString::number(2));
    // No button is pressed after this edit, so the close below has to store it. A row other than
    // the general one is used to show that the selected row is the one written.
    find<QLineEdit>(QStringLiteral("BAS_RENK_1"))->setText(QStringLiteral("123"));
    m_editor->close();
    QCOMPARE(stored(QStringLiteral("Pano Logo"), QStringLiteral("BAS_RENK_1")).toString(), QStringLiteral("123"));
}

// The store refuses the row (a trigger stands in for a full or read-only disk): the user is told why, in
// Turkish, the edits stay in the boxes, the row stays selected, and the next store after the fault is gone
// saves them.
void TestThemeEditor::refusedSaveIsShownAndKeepsEdits()
{
    open();
    QCOMPARE(m_applied, 1);
    // The trigger fires on UPDATE alone, and open() has already made the row by then. ABORT makes
    // the statement fail with the text 'disk dolu', which the message box has to pass on.
    QVERIFY(m_data->exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TEMA BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")));
    find<QLineEdit>(QStringLiteral("FONT"))->setText(QStringLiteral("Arial"));

    // Each box the refusals bring is noted and answered with its OK.
    QStringList told;
    test::BoxAnswers boxes;
    // The handler notes title and text joined by '|', so one string can be checked for both. It
    // writes into told, which is declared before boxes and so outlives it.
    boxes.onBox = [&told](QMessageBox& box) { told << box.windowTitle() + u'|' + box.text(); };
    click(theme_names::TestApplyButton);
    // One failed store brings one box; a second report of the same failure would make this 2.
    QCOMPARE(told.size(), 1);
    QVERIFY2(
        told[0].startsWith(QStringLiteral("VenrokDorvanta|\"Genel Tema\" teması kaydedilemedi")), qPrintable(told[0]));
    QVERIFY2(told[0].contains(QStringLiteral("disk dolu")), qPrintable(told[0]));
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Arial"));
    QCOMPARE(m_applied, 1); // the control window keeps the look of the stored row
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("FONT")).toString(), QStringLiteral("Verdana"));

    // Another row is not shown over edits that are not stored.
    click(theme_names::ThemeButtonStem + QString::number(2));
    // The switch tries to store the open edits first, fails again and is given up, which brings
    // the second box.
    QCOMPARE(told.size(), 2);
    QCOMPARE(m_editor->selectedName(), QStringLiteral("Genel Tema"));
    // The click pressed button 2, so the editor has to put the check mark back on button 1 to
    // match the row still shown.
    QVERIFY(find<QPushButton>(theme_names::ThemeButtonStem + QString::number(1))->isChecked());
    QVERIFY(!find<QPushButton>(theme_names::ThemeButtonStem + QString::number(2))->isChecked());
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Arial"));

    QVERIFY(m_data->exec(QStringLiteral("DROP TRIGGER refuse")));
    click(theme_names::TestApplyButton);
    // Still 2: with the trigger gone the save works and no further box appears.
    QCOMPARE(told.size(), 2);
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("FONT")).toString(), QStringLiteral("Arial"));
    // Opening counted 1 and the refused apply added nothing, so this second call comes from the
    // save that worked.
    QCOMPARE(m_applied, 2);
}

void TestThemeEditor::boldReachesSampleAndSwatch()
{
    open();
    // Checked first, because the later check for bold would prove nothing if the sample were bold
    // from the start.
    QVERIFY(!find<QLabel>(theme_names::Band1SampleText)->font().bold());
    find<QCheckBox>(QStringLiteral("KALIN"))->setChecked(true);
    // 65535 is 0x00FFFF, so red and green are 255 and blue is 0, which is yellow.
    find<QLineEdit>(QStringLiteral("BIT_RENK_1"))->setText(QStringLiteral("65535"));
    click(theme_names::TestApplyButton);
    QVERIFY(find<QLabel>(theme_names::Band1SampleText)->font().bold());
    // The swatch of the text colour is itself a small sample: its background is the end of band 1,
    // its letters use the chosen colour and weight.
    auto* swatch = find<QLabel>(theme_names::SwatchStem + field::YAZI_RENK);
    QCOMPARE(swatch->text(), QStringLiteral("Yazı"));
    QVERIFY(swatch->font().bold());
    QCOMPARE(swatch->palette().color(QPalette::Window), QColor(255, 255, 0)); // band 1's end colour
    QCOMPARE(swatch->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("KALIN")).toInt(), 1);
}

void TestThemeEditor::colourTextThatIsNoNumberPreviewsBlack()
{
    open();
    // "beyaz" has no leading digits and counts as 0, which is black. "255abc" below counts up to
    // the first letter, so it gives 255 and shows red.
    find<QLineEdit>(QStringLiteral("YAZI_RENK"))->setText(QStringLiteral("beyaz"));
    find<QLineEdit>(QStringLiteral("BAS_RENK_1"))->setText(QStringLiteral("255abc"));
    click(theme_names::TestApplyButton);
    QCOMPARE(find<QLabel>(theme_names::Band1SampleText)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(find<GradientBand>(theme_names::Band1SampleBand)->resolvedStart(), QColor(255, 0, 0));
    // The text is kept as typed.
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("YAZI_RENK")).toString(), QStringLiteral("beyaz"));
}

void TestThemeEditor::quoteInNameCannotChangeTheQuery_data()
{
    QTest::addColumn<QString>("name");
    // Put into the SQL text as they stand, the first name would make the condition true for every
    // row and the second would end the statement and drop the table. Bound as values, both are
    // just unusual names.
    QTest::newRow("or-true") << "Genel Tema' OR '1'='1";
    QTest::newRow("drop") << "x'; DROP TABLE TEMA; --";
}

void TestThemeEditor::quoteInNameCannotChangeTheQuery()
{
    QFETCH(QString, name);
    // Tahoma marks the general row. A new row gets Verdana, so the font box tells which of the two
    // is shown.
    QVERIFY(
        m_data->exec(QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT) VALUES (?, ?)"), { "Genel Tema", "Tahoma" }));
    open();
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Tahoma"));
    m_editor->selectTheme(name);
    // A row of exactly that name was made; the general theme was neither shown nor changed.
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("Verdana"));
    // Finding the row by its bound name shows that the quotes were stored character for character.
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TEMA WHERE TEMA_ADI = ?"), { name }).toInt(), 1);
    // The general row and the new one; the count also shows that the table is still there.
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TEMA")).toInt(), 2);
    find<QLineEdit>(QStringLiteral("FONT"))->setText(QStringLiteral("Arial"));
    click(theme_names::TestApplyButton);
    // The save went to the row with the odd name alone, since an update that matched more rows
    // would have put Arial here.
    QCOMPARE(stored(QStringLiteral("Genel Tema"), QStringLiteral("FONT")).toString(), QStringLiteral("Tahoma"));
    QCOMPARE(stored(name, QStringLiteral("FONT")).toString(), QStringLiteral("Arial"));
}

void TestThemeEditor::colourPickerWritesColourNumber()
{
    open();
    // Set up before the click below, which waits inside the dialog until it is accepted.
    whenDialogOpens<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        d->accept();
    });
    click(theme_names::PickStem + field::BAS_RENK_2);
    // Red 0x12 goes into the lowest byte and blue 0x56 into the highest, so the box holds 0x563412
    // in decimal, 5649426.
    QCOMPARE(find<QLineEdit>(QStringLiteral("BAS_RENK_2"))->text(), QString::number(0x563412));
    // The swatch changes only with the next "Test Et ve Uygula".
    QCOMPARE(find<QLabel>(theme_names::SwatchStem + field::BAS_RENK_2)->palette().color(QPalette::Window),
        QColor(0x57, 0xD9, 0xF0));
    click(theme_names::TestApplyButton);
    QCOMPARE(find<QLabel>(theme_names::SwatchStem + field::BAS_RENK_2)->palette().color(QPalette::Window),
        QColor(0x12, 0x34, 0x56));

    // A cancelled dialog must leave the box as it was, with the colour from the first pick and not
    // the default.
    whenDialogOpens<QColorDialog>([](QColorDialog* d) { d->reject(); });
    click(theme_names::PickStem + field::BAS_RENK_2);
    QCOMPARE(find<QLineEdit>(QStringLiteral("BAS_RENK_2"))->text(), QString::number(0x563412));
}

void TestThemeEditor::fontPickerWritesItsChoice()
{
    open();
    // Family, size and weight all differ from the defaults, so each of the three controls has to
    // change for the checks to pass.
    whenDialogOpens<QFontDialog>([](QFontDialog* d) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(14);
        f.setBold(true);
        d->setCurrentFont(f);
        d->accept();
    });
    click(theme_names::Pick_FONT);
    QCOMPARE(find<QLineEdit>(QStringLiteral("FONT"))->text(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("SIZE"))->text(), QStringLiteral("14"));
    QVERIFY(find<QCheckBox>(QStringLiteral("KALIN"))->isChecked());
    // The choice was not italic, so this box has to stay off while its neighbour goes on.
    QVERIFY(!find<QCheckBox>(QStringLiteral("ITALIK"))->isChecked());
}

// Qt's own font dialog offers whole sizes only; a fractional size from a font is written as a
// single-precision number with a point.
void TestThemeEditor::sizeText_data()
{
    // 10.8 has no exact binary form, so it checks that no extra digits appear. 9.75 and 8.25 are
    // exact, and 12.0 has to lose its fraction.
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("9.75") << 9.75 << "9.75";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("single precision") << 10.8 << "10.8";
    QTest::newRow("8.25") << 8.25 << "8.25";
}

void TestThemeEditor::sizeText()
{
    QFETCH(double, points);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma in the locale does not leak in
    QCOMPARE(theme_editor::sizeText(points), text);
    // The default locale is shared by the whole process, so the Turkish one from initTestCase() is
    // set again for the next row.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

// Makes the main function with a QApplication, which widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestThemeEditor)
#include "test_theme_editor.moc"
