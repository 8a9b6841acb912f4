// The "Takvim" window on a real database: entries added, changed and deleted through its controls, bad input
// refused with its message and nothing stored, national holidays unticked, Escape closes it.

#include "box_answers.h"
#include "schedule/calendar.h"
#include "schedule/calendar_editor.h"
#include "store/database.h"
#include "test_data.h"
#include "ui/timetable/frm_dorvanta_takvim.h"
#include "ui/timetable/timetable_names.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vd;

// Drives the calendar window through its own widgets and checks each effect from outside: the rows
// by direct SQL, the `changed` signal by a spy, and the form and list by their texts. Each test,
// and each row of a data-driven one, runs on a new temporary database, since init builds the whole
// chain from folder to window and cleanup takes it down. The fill helper puts one entry into the
// form, and the tests then click the button that acts on it. Questions and refusals come up as
// message boxes, so an answerer has to be in place before the click that raises one.
class TestCalendarWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addChangeDelete();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void wholeDateTypedAfterAClick_data();
    void wholeDateTypedAfterAClick();
    void nationalHolidayUnticked();
    void specialDayNamedAndEdited();
    void escapeCloses();
    void opensInTheMiddleOfTheScreen();

private:
    // The kind and special day are positions in their choosers, counted from 0. Kind 0 is listed
    // as "Zil Yok"; kind 1 with special 1 is listed as "Özel Program: Özel Gün 2".
    void fill(const QDate& start, const QDate& end, const QString& name, int kind = 0, int special = 0);
    // Declared in order of dependence: each object below is built from ones above it, so
    // destruction in reverse order is right even without cleanup.
    std::unique_ptr<test::TestDataFolder> m_data;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Calendar> m_calendar;
    std::unique_ptr<CalendarEditor> m_editor;
    std::unique_ptr<FrmDorvanta_Takvim> m_window;
};

void TestCalendarWindow::init()
{
    m_data = std::make_unique<test::TestDataFolder>();
    m_db = std::make_unique<Database>(m_data->folder().database());
    // The tables must exist before the calendar loads from them.
    QVERIFY(Calendar::ensureTables(*m_db));
    m_calendar = std::make_unique<Calendar>();
    QVERIFY(m_calendar->load(*m_db));
    m_editor = std::make_unique<CalendarEditor>(*m_db, *m_calendar);
    m_window = std::make_unique<FrmDorvanta_Takvim>(*m_editor);
    // A fixed today keeps the dates used below in the future whatever the real date is; the list
    // shows coming entries only.
    m_window->setToday(QDate(2027, 9, 13));
    m_window->show();
}

void TestCalendarWindow::cleanup()
{
    // Reverse order of init: the window goes before the editor it was given, and the database
    // before the folder that holds its file.
    m_window.reset();
    m_editor.reset();
    m_calendar.reset();
    m_db.reset();
    m_data.reset();
}

void TestCalendarWindow::fill(const QDate& start, const QDate& end, const QString& name, int kind, int special)
{
    // The start goes in before the end, because a new start can move the end along; the other way
    // round the wanted end could be overwritten.
    m_window->startEdit()->setDate(start);
    m_window->endEdit()->setDate(end);
    m_window->nameEdit()->setText(name);
    m_window->kindChooser()->setCurrentIndex(kind);
    m_window->specialDayChooser()->setCurrentIndex(special);
}

void TestCalendarWindow::addChangeDelete()
{
    QSignalSpy changed(m_window.get(), &FrmDorvanta_Takvim::changed);
    fill(QDate(2028, 1, 24), QDate(2028, 2, 4), QStringLiteral("Yarıyıl Tatili"));
    m_window->addButton()->click();
    fill(QDate(2027, 11, 3), QDate(2027, 11, 3), QStringLiteral("Ortak Sınav"), 1, 1);
    m_window->addButton()->click();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 2);
    // The list shows the coming entries by date, with what happens on them.
    QTableWidget* list = m_window->entryTable();
    QCOMPARE(list->rowCount(), 2);
    // The exam was added second but falls earlier, so row 0 proves the order is by date and not by
    // insertion.
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("03.11.2027"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("Özel Program: Özel Gün 2"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("Yarıyıl Tatili"));
    QCOMPARE(list->item(1, 3)->text(), QStringLiteral("Zil Yok"));

    // Choosing a row brings it into the form; "Değiştir" stores the change on that entry.
    list->selectRow(1);
    QCOMPARE(m_window->nameEdit()->text(), QStringLiteral("Yarıyıl Tatili"));
    m_window->endEdit()->setDate(QDate(2028, 2, 6));
    m_window->changeButton()->click();
    // The table keeps dates as ISO text, unlike the dd.MM.yyyy form shown in the list.
    QCOMPARE(m_data->query(QStringLiteral("SELECT BITIS FROM TAKVIM WHERE AD = 'Yarıyıl Tatili'")).toString(),
        QStringLiteral("2028-02-06"));
    // Still two rows: the change updated the entry in place instead of adding another.
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 2);

    // "Sil" asks first; No keeps it, Yes deletes it.
    {
        // The inner scope ends the No answers before the Yes answers are set up.
        test::BoxAnswers no;
        no.answerAll(QMessageBox::No);
        list->selectRow(0);
        m_window->deleteButton()->click();
        QCOMPARE(no.texts(), QStringList { QStringLiteral("\"Ortak Sınav\" takvimden silinsin mi?") });
    }
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 2);
    test::BoxAnswers yes;
    yes.answerAll(QMessageBox::Yes);
    list->selectRow(0);
    m_window->deleteButton()->click();
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 1);
    QCOMPARE(list->rowCount(), 1);
    // Two adds, one change and one confirmed deletion make four; the deletion answered with No
    // sent no signal.
    QCOMPARE(changed.size(), 4);
}

void TestCalendarWindow::badInputIsRefused_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("end before start") << QDate(2027, 12, 10) << QDate(2027, 12, 9) << "Gezi"
                                      << "Bitiş tarihi başlangıç tarihinden önce olamaz.";
    // The new range encloses the stored one, 10.10 to 11.10, so neither of its ends falls inside
    // it; a check of the end dates alone would miss this.
    QTest::newRow("overlapping") << QDate(2027, 10, 1) << QDate(2027, 10, 12) << "Gezi"
                                 << "Bu tarihler \"Okul Gezisi\" kaydıyla çakışıyor (10.10.2027 - 11.10.2027).";
    QTest::newRow("no name") << QDate(2027, 12, 1) << QDate(2027, 12, 1) << ""
                             << "Bir ad yazın (örneğin \"Kurban Bayramı\").";
}

void TestCalendarWindow::badInputIsRefused()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // This entry is what the overlapping row collides with. In every row it is also the single
    // record that must be left at the end.
    fill(QDate(2027, 10, 10), QDate(2027, 10, 11), QStringLiteral("Okul Gezisi"));
    m_window->addButton()->click();
    // The spy starts after the valid entry was added, so the expected count of 0 covers the
    // refused one alone.
    QSignalSpy changed(m_window.get(), &FrmDorvanta_Takvim::changed);
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    fill(start, start, name);
    m_window->endEdit()->setDate(end); // typed after the start, so it is not moved along
    m_window->addButton()->click();
    // Comparing the whole list also proves that exactly one box appeared.
    QCOMPARE(boxes.texts(), QStringList { message });
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 1);
}

void TestCalendarWindow::wholeDateTypedAfterAClick_data()
{
    QTest::addColumn<int>("section"); // where the click lands: 0 day, 1 month, 2 year
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    const char* sections[] = { "day", "month", "year" };
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("click on the %s, 25.01.2027", sections[i]) << i << "25.01.2027" << QDate(2027, 1, 25);
        QTest::addRow("click on the %s, 05.02.2027", sections[i]) << i << "05.02.2027" << QDate(2027, 2, 5);
    }
}

// One click into a date box, then a whole date typed: the box holds that date, wherever the click landed.
void TestCalendarWindow::wholeDateTypedAfterAClick()
{
    QFETCH(int, section);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QDateEdit* box = m_window->startEdit();
    // Day, month and year all differ from the typed dates, so a section that missed its digits
    // shows up in the result.
    box->setDate(QDate(2026, 12, 31));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The click must go to the inner line edit, which holds the text; the keys are sent to the
    // date box itself.
    auto* edit = box->findChild<QLineEdit*>();
    QVERIFY(edit);
    const QString shown = edit->text();
    // Character offsets into "31.12.2026" that fall inside a section: 1 is after "3", 4 after
    // "31.1" and 8 after "31.12.20".
    const int at = section == 0 ? 1 : section == 1 ? 4 : 8;
    const QFontMetrics fm(edit->font());
    const int x = 4 + fm.horizontalAdvance(shown.left(at)); // the frame's few pixels, then the text
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    const QDateTimeEdit::Section clicked[]
        = { QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection };
    QCOMPARE(box->currentSection(), clicked[section]); // the click landed where the row says
    QTest::keyClicks(box, typed);
    QCOMPARE(box->date(), date);
    // Tab leaves the field, and the date must survive that as well.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->date(), date);
}

void TestCalendarWindow::nationalHolidayUnticked()
{
    QListWidget* fixed = m_window->fixedHolidayList();
    QCOMPARE(fixed->count(), 7);
    // value(0) gives null when nothing matches, so the check below fails cleanly instead of
    // reading past an empty list.
    QListWidgetItem* republic
        = fixed->findItems(QStringLiteral("29 Ekim Cumhuriyet Bayramı"), Qt::MatchExactly).value(0);
    QVERIFY(republic);
    QCOMPARE(republic->checkState(), Qt::Checked);
    QSignalSpy changed(m_window.get(), &FrmDorvanta_Takvim::changed);
    republic->setCheckState(Qt::Unchecked);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_data->query(QStringLiteral("SELECT AKTIF FROM RESMI_TATIL WHERE AY = 10 AND GUN = 29")).toInt(), 0);
    // 29 October 2027 is a Friday, so without the holiday it is planned as a weekday. The calendar
    // asked is the one the editor was given, so the change is visible without loading it again.
    QCOMPARE(m_calendar->planFor(QDate(2027, 10, 29)).kind, DayPlan::Kind::Weekday);
}

void TestCalendarWindow::specialDayNamedAndEdited()
{
    QLineEdit* name = m_window->specialDayName(2);
    QVERIFY(name);
    name->setText(QStringLiteral("Sınav Günü"));
    // setText does not emit editingFinished, so the signal is raised by hand as if the user had
    // left the field.
    QMetaObject::invokeMethod(name, "editingFinished");
    QCOMPARE(
        m_data->query(QStringLiteral("SELECT AD FROM OZEL_GUN WHERE ID = 2")).toString(), QStringLiteral("Sınav Günü"));
    // Special days are numbered from 1 but the chooser from 0, so day 2 is item 1.
    QCOMPARE(m_window->specialDayChooser()->itemText(1), QStringLiteral("Sınav Günü"));
    QSignalSpy edit(m_window.get(), &FrmDorvanta_Takvim::editSpecialDay);
    auto* button = m_window->findChild<QPushButton*>(timetable_names::OzelGunDuzenleStem + QString::number(2));
    QVERIFY(button);
    button->click();
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit.first().first().toInt(), 2);
    // An empty name is refused and the old one comes back.
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    // Blanks alone count as an empty name.
    name->setText(QStringLiteral("  "));
    QMetaObject::invokeMethod(name, "editingFinished");
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("Özel günün adı boş olamaz.") });
    QCOMPARE(name->text(), QStringLiteral("Sınav Günü"));
}

void TestCalendarWindow::escapeCloses()
{
    QVERIFY(m_window->isVisible());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

void TestCalendarWindow::opensInTheMiddleOfTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame geometry includes the title bar and borders. Width and height are judged
    // separately, so a window too wide for the screen sits at its left edge yet is still centred
    // vertically if its height fits.
    const QRect shown = m_window->frameGeometry();
    QVERIFY(m_window->width() >= m_window->minimumSizeHint().width());
    QVERIFY(m_window->height() >= m_window->minimumSizeHint().height());
    // Centred where it fits (give or take its frame); on a smaller screen its top left corner stays on it.
    if (shown.width() <= screen.width())
        QVERIFY(qAbs(shown.center().x() - screen.center().x()) <= 8);
    else
        QCOMPARE(shown.left(), screen.left());
    if (shown.height() <= screen.height())
        QVERIFY(qAbs(shown.center().y() - screen.center().y()) <= 8);
    else
        QCOMPARE(shown.top(), screen.top());
}

QTEST_MAIN(TestCalendarWindow)
#include "test_calendar_window.moc"
