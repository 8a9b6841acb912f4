// The timetable page on the real control window: today's day selected at start-up, and the window's
// own stop, reload of today and start run by an edit of today's table.
#include "control_window.h"
#include "fakes.h"
#include "test_data.h"

#include "export/day_copy.h"
#include "schedule/day_table_model.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "ui/common/page_frame.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace vd;
using namespace vd::test;

// Opens the real control window on a prepared database and looks at its timetable page. One test
// sets the clock to a given weekday and checks that the day button and the grid follow it; the
// other types a new time into today's grid and follows it into the database, the window title and
// the running schedule. Each test builds its own ControlWindow, and whatever the window should
// find at start-up is in place before open().
class TestTimetableWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpSelectsToday_data();
    void startUpSelectsToday();
    void editOfTodayRunsTheWindowsActions();
};

// The button numbers do not follow the weekday without a gap: Saturday is ButtonOffice9, not
// ButtonOffice7. The dates cross a year end, so Saturday and Sunday fall in January 2027.
void TestTimetableWindow::startUpSelectsToday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("table");
    QTest::newRow("Monday") << QDate(2026, 12, 28) << control_names::ButtonOffice2 << "PAZARTESI";
    QTest::newRow("Wednesday") << QDate(2026, 12, 30) << control_names::ButtonOffice4 << "CARSAMBA";
    QTest::newRow("Saturday") << QDate(2027, 1, 2) << control_names::ButtonOffice9 << "CUMARTESI";
    QTest::newRow("Sunday") << QDate(2027, 1, 3) << control_names::ButtonOffice10 << "PAZAR";
}

void TestTimetableWindow::startUpSelectsToday()
{
    QFETCH(QDate, date);
    QFETCH(QString, button);
    QFETCH(QString, table);
    ControlWindow w;
    TestDataFolder& data = w.data;
    // Only the expected day's table gets this mark, so finding it in the grid proves which table
    // was loaded.
    data.exec(QStringLiteral("UPDATE %1 SET OGRENCI_MESAJ='bugün' WHERE ID=1").arg(table));
    // A copy left by an earlier run: "Yapıştır" stays hidden all the same.
    CellGrid earlier(21, 10);
    QVERIFY(DayCopy::save(data.folder().copyFile(), earlier, nullptr));
    w.clock.set(QDateTime(date, QTime(7, 0)));
    w.open();
    FrmDorvanta& window = *w.window;
    PageFrame* page = window.page(FrmDorvanta::Page::Saatler);
    QCOMPARE(page->objectName(), control_names::FrameXp3);
    // Every day button is checked, not just the expected one: for Wednesday, ButtonOffice4 must be
    // down and the other six up.
    for (const QString& name : { control_names::ButtonOffice2, control_names::ButtonOffice3,
             control_names::ButtonOffice4, control_names::ButtonOffice5, control_names::ButtonOffice6,
             control_names::ButtonOffice9, control_names::ButtonOffice10 }) {
        auto* b = page->findChild<QAbstractButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->isChecked(), button == name);
    }
    auto* grid = page->findChild<QTableView*>(control_names::VSFlexGrid1);
    QVERIFY(grid);
    // Model rows count from 0, so the row with ID=1 is row 0.
    QCOMPARE(grid->model()->index(0, DayTableModel::StudentMessage).data().toString(), QStringLiteral("bugün"));
    QVERIFY(page->findChild<QLabel*>(control_names::Label47)->text().isEmpty());
    // isHidden() asks for the button's own hidden state; isVisible() would also be false when
    // merely a parent is not on screen.
    QVERIFY(page->findChild<QAbstractButton*>(control_names::ButtonOffice36)->isHidden());
}

void TestTimetableWindow::editOfTodayRunsTheWindowsActions()
{
    ControlWindow w; // on a Wednesday
    w.open({}, { QStringLiteral("UPDATE CARSAMBA SET AKTIF=1, OGRENCI='08:30' WHERE ID=2") });
    FrmDorvanta& window = *w.window;
    window.show();
    window.selectPage(FrmDorvanta::Page::Saatler);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.context().scheduler->isRunning());
    // Recording begins once the scheduler runs, so titles set during start-up are not in the list.
    QStringList titles;
    connect(&window, &QWidget::windowTitleChanged, [&](const QString& t) { titles << t; });

    auto* grid = window.page(FrmDorvanta::Page::Saatler)->findChild<QTableView*>(control_names::VSFlexGrid1);
    const QModelIndex idx = grid->model()->index(1, DayTableModel::Student);
    grid->setCurrentIndex(idx);
    grid->edit(idx);
    // The view deletes its editor after the edit; the QPointer then turns null, which the wait
    // below relies on.
    QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    // Typed without a colon, over the selected old text; the database must then hold 08:32.
    QTest::keyClicks(editor, QStringLiteral("0832"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(waitFor([&] { return !editor || !editor->isVisible(); }, 2000));

    QCOMPARE(
        w.data.query(QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID=2")).toString(), QStringLiteral("08:32"));
    // The exact list allows one stop followed by one start, with no further title change.
    QCOMPARE(titles, QStringList({ Scheduler::StoppedTitle, Scheduler::RunningTitle }));
    QCOMPARE(window.windowTitle(), Scheduler::RunningTitle);
    QVERIFY(window.context().scheduler->isRunning());
    // Today's schedule has the row with ID=2 at index 2, while the grid shows it in row 1.
    QCOMPARE(window.context().today->slots()[2].time(BellKind::Student), QTime(8, 32));
}

QTEST_MAIN(TestTimetableWindow)
#include "test_timetable_window.moc"
