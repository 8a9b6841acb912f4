/*
 * Checks the timetable page against a real database, scheduler and today's bell schedule, with a
 * fixed clock and a fake shell in place of the system. Each test builds a Harness, chooses a day,
 * acts through the grid or the buttons, and then compares the database, the grid, the loaded bells
 * and the titles the scheduler sent. An edit of today's table runs the three window callbacks
 * stop, reload and start, a paste onto it reloads without stopping, and other days touch neither.
 * Copying and exporting go through files in the data folder, which the tests read back or damage.
 */
#include "../export/xls_read_back.h"
#include "box_answers.h"
#include "fakes.h"
#include "fault_mounts.h"
#include "test_data.h"
#include "ui/timetable/timetable_names.h"

#include "core/status_texts.h"
#include "core/twips.h"
#include "export/day_copy.h"
#include "schedule/calendar.h"
#include "schedule/day_table_model.h"
#include "schedule/scheduler.h"
#include "schedule/scheduler_tick.h"
#include "schedule/today_schedule.h"
#include "store/database.h"
#include "store/schema.h"
#include "ui/control/control_names.h"
#include "ui/timetable/timetable_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vd;
using namespace vd::test;

namespace {

// What the page needs of the control window, with the window's own actions on the real scheduler.
struct Harness {
    // Members are destroyed in reverse order, so the folder stays until the database and the page
    // are gone. The context holds pointers to the members above it, which is why they come first.
    TestDataFolder data;
    Database db;
    StatusTexts status;
    Scheduler scheduler { &status };
    TodaySchedule today;
    FakeClock clock; // Wednesday 30.12.2026: today is CARSAMBA
    FakeShell shell;
    WindowContext ctx;
    QWidget frame;
    // The page is created as a child of frame, which deletes it; this pointer is just for access.
    TimetablePage* page = nullptr;
    // Titles sent by the scheduler since the last clear(). Tests read from them whether it was
    // stopped or started, and in which order.
    QStringList titles;
    // Counts calls of the reload callback, not the loads made by yukle() directly.
    int reloads = 0;

    Harness()
    {
        // The database is opened and today's bells are loaded before the page exists, so the page
        // starts from a complete context.
        db.open(data.folder().database());
        ctx.folder = data.folder();
        ctx.db = &db;
        ctx.status = &status;
        ctx.scheduler = &scheduler;
        ctx.today = &today;
        ctx.shell = &shell;
        ctx.clock = &clock;
        yukle();
        QObject::connect(&scheduler, &Scheduler::titleChanged, [this](const QString& t) { titles << t; });
        // The three callbacks are stop, reload and start. An edit of today's table is expected to
        // run them in this order, which shows as a stopped title followed by a running one.
        page = new TimetablePage(&frame, ctx,
            { [this] { scheduler.stop(); },
                [this] {
                    ++reloads;
                    yukle();
                },
                [this] { scheduler.start(); } });
        frame.resize(toPx(12135), toPx(7500));
        // The window has to be shown: the tests ask for visible buttons, open cell editors and
        // click at positions in the grid.
        frame.show();
    }
    // Loads the bells of the clock's date, so the CARSAMBA table. A test that changes this table
    // by SQL has to call it again, or the old bells stay in memory.
    void yukle() { today.load(db, clock.now().date()); }

    DayTableModel* model() const { return page->model(); }
    QTableView* grid() const { return page->grid(); }
    QModelIndex cell(int row, int column) const { return model()->index(row, column); }

    // Types into a cell's editor as the operator does, and finishes the edit with Enter.
    void type(int row, int column, const QString& keys, bool clear = true)
    {
        const QModelIndex idx = cell(row, column);
        grid()->setCurrentIndex(idx);
        // Opens the editor as a child of the viewport, where the next line finds it. A cell that
        // cannot be edited would give none and fail the check.
        grid()->edit(idx);
        auto* editor = grid()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The old text is removed by keys, as a user would, so an input mask on the editor sees
        // the change too. With clear set to false the keys go to the text already there.
        if (clear) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Backspace);
        }
        // QTest types Latin-1 only; other text goes in as an input method would put it.
        bool latin1 = true;
        // The limit is 0x80, so one Turkish letter is enough to send the whole text through
        // insert(). "Toplantı" goes that way because of its ı, while "08:30" is typed key by key.
        for (QChar ch : keys)
            latin1 = latin1 && ch.unicode() < 0x80;
        if (latin1)
            QTest::keyClicks(editor, keys);
        else
            editor->insert(keys);
        // The guarded pointer is taken before Enter, because the view may delete the editor
        // afterwards. It then reads as null, so the wait below ends both for a deleted and for a
        // hidden editor.
        QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits and closes the editor from the event loop.
        QVERIFY(waitFor([&] { return !open || !open->isVisible(); }, 2000));
        // Lets through what the commit has queued, so callers can look at the results at once.
        QCoreApplication::processEvents();
    }
    void click(int row, int column)
    {
        // The centre of the cell is used, so for the check box column the click has to work there
        // and not just on a small mark.
        const QRect r = grid()->visualRect(cell(row, column));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // A day table's rows as stored, by key: every field as text, NULL as "<null>".
    QStringList rows(const QString& table)
    {
        QStringList out;
        // A second connection reads what is really in the file, so a change that the page has made
        // but not yet committed would not show up here.
        Database other(data.folder().database());
        QSqlQuery q(other.connection());
        // Key order makes out[0] the row with the lowest ID. The column order of the table gives
        // the field numbers used in the tests: 0 is the key, 1 AKTIF, 2 OGRENCI, 3 OGRETMEN, 5
        // MUZIK and 8 CIKIS_MESAJ.
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
        while (q.next()) {
            // NULL and empty text would both read as "", so NULL gets a mark of its own. The texts
            // used here contain no '|', which keeps the fields separable.
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fields.join(u'|');
        }
        return out;
    }
    // Cuts the leading fields off each row. With first set to 1 the key is gone, so two days with
    // different keys can be compared.
    QStringList columnsFrom(const QStringList& rowsOf, int first)
    {
        QStringList out;
        for (const QString& r : rowsOf)
            out << r.section(u'|', first);
        return out;
    }
    // Gives a table recognisable content that differs by seed. Row 1 with seed 4 is active, rings
    // at 08:04, 09:15 and 09:54, has break music on and the message "Öğrenciler sınıfa 4/1". It
    // matches by ID, so the keys must still be 1 to 20.
    void fill(const QString& table, int seed)
    {
        // Hours run from 7 or 8 upwards by id % 10 and reach 17 at most, so each time is valid.
        // Every third row is inactive, every fourth has no teacher time and every fifth no exit
        // message, which covers the empty cases.
        for (int id = 1; id <= 20; ++id)
            data.exec(QStringLiteral("UPDATE %1 SET AKTIF=?, OGRENCI=?, OGRETMEN=?, CIKIS=?, MUZIK=?, OGRENCI_MESAJ=?, "
                                     "OGRETMEN_MESAJ=?, CIKIS_MESAJ=? WHERE ID=?")
                          .arg(table),
                { (id + seed) % 3 != 0 ? 1 : 0,
                    QStringLiteral("%1:%2").arg(7 + id % 10, 2, 10, QChar(u'0')).arg(seed % 60, 2, 10, QChar(u'0')),
                    id % 4 == 0 ? QVariant() : QVariant(QStringLiteral("%1:15").arg(8 + id % 10, 2, 10, QChar(u'0'))),
                    QStringLiteral("%1:5%2").arg(8 + id % 10, 2, 10, QChar(u'0')).arg(seed % 10), id % 2,
                    QStringLiteral("Öğrenciler sınıfa %1/%2").arg(seed).arg(id),
                    QStringLiteral("Öğretmen ğüşıİ %1").arg(id),
                    id % 5 == 0 ? QString() : QStringLiteral("Çıkış %1\nikinci satır").arg(id), id });
    }
};
} // namespace

class TestTimetablePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dayButtonsAndGridColumns();
    void editIsInTheFileBeforeItIsReported();
    void editOfTodayReloads_data();
    void editOfTodayReloads();
    void editOfAnotherDayChangesNothingOfToday();
    void untickingActiveStopsItsBells();
    void timeEntry_data();
    void timeEntry();
    void copyAndPaste();
    void pasteOntoTodayReloads_data();
    void pasteOntoTodayReloads();
    void brokenCopyLeavesTargetUnchanged_data();
    void brokenCopyLeavesTargetUnchanged();
    void exportWritesWorkbookAndOpensIt();
    void exportFailures();
    void exportOnAFullDiskSaysTheWriteFailed();
    void specialDayTableIsEditedLikeAWeekday();
};

void TestTimetablePage::initTestCase()
{
    // A failure in initTestCase() stops QtTest from running the other functions, so a machine
    // where no data folder can be made gives one clear failure.
    QVERIFY(TestDataFolder().isValid());
}

void TestTimetablePage::dayButtonsAndGridColumns()
{
    Harness h;
    // Before the first selection the page shows no table, and the loop below finds no button
    // pressed.
    QVERIFY(h.page->shownTable().isEmpty());
    // In the order Monday to Sunday, the same order as captions and schema::dayTableNames(), so
    // one index serves all three. The numbers in the names are not consecutive.
    const QStringList names { control_names::ButtonOffice2, control_names::ButtonOffice3, control_names::ButtonOffice4,
        control_names::ButtonOffice5, control_names::ButtonOffice6, control_names::ButtonOffice9,
        control_names::ButtonOffice10 };
    const QStringList captions { "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar" };
    int previousRight = 0;
    for (int i = 0; i < 7; ++i) {
        auto* b = h.frame.findChild<QAbstractButton*>(names[i]);
        QVERIFY(b);
        QCOMPARE(b->text(), captions[i]);
        // One row, left to right, inside the page at its design width (11890 twips).
        QCOMPARE(b->y(), toPx(480));
        // Each button must start right of the end of the one before, so the buttons neither
        // overlap nor change order.
        QVERIFY(b->x() > previousRight);
        previousRight = b->geometry().right();
        QVERIFY2(previousRight < toPx(11890), qPrintable(captions[i]));
        QVERIFY(!b->isChecked()); // nothing pressed before the first selection
    }
    h.fill(QStringLiteral("PERSEMBE"), 4);
    // Visits the middle, the first and the last day, then returns to index 3, Thursday. The grid
    // checks further down rely on PERSEMBE being shown at the end.
    for (int pick : { 3, 0, 6, 3 }) {
        QTest::mouseClick(h.frame.findChild<QAbstractButton*>(names[pick]), Qt::LeftButton);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(h.frame.findChild<QAbstractButton*>(names[i])->isChecked(), i == pick);
        QCOMPARE(h.page->shownTable(), schema::dayTableNames()[pick]);
    }

    QTableView* grid = h.frame.findChild<QTableView*>(control_names::VSFlexGrid1);
    QCOMPARE(grid, h.grid());
    QCOMPARE(grid->geometry(), QRect(toPx(240), toPx(1440), toPx(11655), toPx(5775)));
    QCOMPARE(h.model()->rowCount(), 20);
    // The row header and the columns have fixed widths, given in twips and converted by toPx()
    // like the page's own geometry.
    QCOMPARE(grid->verticalHeader()->width(), toPx(630));
    QVERIFY(grid->isColumnHidden(DayTableModel::Key));
    const QStringList heads { "", "Aktif", "Öğrenci", "Öğretmen", "Çıkış", "Tenefüste Müzik", "Öğrenci Mesajı",
        "Öğretmen Mesajı", "Çıkış Mesajı" };
    // The first width belongs to the key column. That column is hidden, so its width is not
    // compared.
    const int widths[] = { 1140, 960, 1500, 1500, 1500, 1740, 1140, 1140, 1140 };
    for (int c = 0; c < DayTableModel::ColumnCount; ++c) {
        QCOMPARE(h.model()->headerData(c, Qt::Horizontal).toString(), heads[c]);
        if (c != DayTableModel::Key)
            QCOMPARE(grid->columnWidth(c), toPx(widths[c]));
        // The role also carries a vertical part, so the mask keeps the horizontal one. The key is
        // right-aligned, columns 1 to 5 are centred and the three message columns are
        // left-aligned.
        const int align = h.model()->index(0, c).data(Qt::TextAlignmentRole).toInt();
        QCOMPARE(align & Qt::AlignHorizontal_Mask,
            c >= 1 && c <= 5 ? int(Qt::AlignHCenter)
                : c == 0     ? int(Qt::AlignRight)
                             : int(Qt::AlignLeft));
    }
    // The header counts positions from 1 and does not show the key; copyAndPaste() checks this
    // again with keys from 101.
    for (int r = 0; r < 20; ++r)
        QCOMPARE(h.model()->headerData(r, Qt::Vertical).toString(), QString::number(r + 1));

    // Rows in key order with the stored values; check boxes carry no text.
    const QStringList stored = h.rows(QStringLiteral("PERSEMBE"));
    for (int r = 0; r < 20; ++r) {
        const QStringList f = stored[r].split(u'|');
        QCOMPARE(h.cell(r, DayTableModel::Key).data().toString(), f[0]);
        QCOMPARE(h.cell(r, DayTableModel::Active).data(Qt::CheckStateRole).toInt(),
            f[1] == "1" ? int(Qt::Checked) : int(Qt::Unchecked));
        QVERIFY(h.cell(r, DayTableModel::Active).data().toString().isEmpty());
        QCOMPARE(h.cell(r, DayTableModel::Student).data().toString(), f[2]);
        // A stored NULL shows as an empty cell; the fourth row of fill() has one in this column.
        QCOMPARE(h.cell(r, DayTableModel::Teacher).data().toString(), f[3] == "<null>" ? QString() : f[3]);
        QCOMPARE(h.cell(r, DayTableModel::ExitMessage).data().toString(), f[8] == "<null>" ? QString() : f[8]);
    }
    // The key finds the row again when an edit is stored, so it must not be editable.
    QVERIFY(!(h.cell(0, DayTableModel::Key).flags() & Qt::ItemIsEditable));
}

void TestTimetablePage::editIsInTheFileBeforeItIsReported()
{
    Harness h;
    h.page->selectDay(QStringLiteral("CUMA"));
    QStringList seenInFile;
    // The slot runs directly inside the signal, so the query sees the file as it is at that
    // moment. If the signal came before the write, the old text would be noted.
    connect(h.model(), &DayTableModel::cellEdited, [&](int row, int column) {
        seenInFile << h.data.query(QStringLiteral("SELECT OGRETMEN_MESAJ FROM CUMA WHERE ID=?"), { row + 1 }).toString()
                + QStringLiteral("@%1").arg(column);
    });
    // The apostrophe in the text has to reach the table unchanged. Grid row 4 is ID 5, which is
    // why the query above uses row + 1.
    h.type(4, DayTableModel::TeacherMessage, QStringLiteral("Toplantı saat 15:00'te"));
    // One entry shows that one edit is reported once; "@7" is the number of the teacher message
    // column.
    QCOMPARE(seenInFile, QStringList { QStringLiteral("Toplantı saat 15:00'te@7") });
    QCOMPARE(h.cell(4, DayTableModel::TeacherMessage).data().toString(), QStringLiteral("Toplantı saat 15:00'te"));
}

void TestTimetablePage::editOfTodayReloads_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<QString>("typed");
    // Typed "08:32" moves the bell, typed "08:30" repeats the stored time. Both are tried with the
    // scheduler running and stopped.
    QTest::newRow("while running") << true << "08:32";
    QTest::newRow("while stopped") << false << "08:32";
    // Entering the time again is an edit like any other: it starts a stopped scheduler too.
    QTest::newRow("the same time again while stopped") << false << "08:30";
    QTest::newRow("the same time again while running") << true << "08:30";
}

void TestTimetablePage::editOfTodayReloads()
{
    QFETCH(bool, runningBefore);
    QFETCH(QString, typed);
    Harness h;
    h.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF=1, OGRENCI='08:30' WHERE ID=2"));
    // The harness has loaded the bells before the UPDATE, so they are loaded again here.
    h.yukle();
    if (!runningBefore)
        h.scheduler.stop();
    // Cleared after the possible stop above, so that its title is not counted among those of the
    // edit.
    h.titles.clear();
    h.page->selectDay(QStringLiteral("CARSAMBA"));
    // Slots are numbered like the IDs from 1, so grid row 1, ID 2 and slots()[2] are the same
    // lesson.
    QCOMPARE(h.today.slots()[2].time(BellKind::Student), QTime(8, 30));

    h.type(1, DayTableModel::Student, typed);
    QCOMPARE(h.data.query(QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID=2")).toString(), typed);
    // Stop and start follow each other even if the scheduler was stopped before, so both cases
    // give the same two titles.
    QCOMPARE(h.titles, QStringList({ Scheduler::StoppedTitle, Scheduler::RunningTitle }));
    QVERIFY(h.scheduler.isRunning());
    const QTime at = QTime::fromString(typed, QStringLiteral("HH:mm"));
    QCOMPARE(h.today.slots()[2].time(BellKind::Student), at);
    QCOMPARE(bellsAt(h.today.slots(), at), QList<BellKind> { BellKind::Student });
    // The old time must be silent after a real change. With "08:30" typed again it is the new time
    // as well, so this check does not apply.
    if (at != QTime(8, 30))
        QVERIFY(bellsAt(h.today.slots(), QTime(8, 30)).isEmpty());
}

void TestTimetablePage::editOfAnotherDayChangesNothingOfToday()
{
    Harness h;
    h.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF=1, OGRENCI='08:30' WHERE ID=2"));
    h.yukle();
    // Another program changes today's table behind the page's back: only a reload would show it.
    h.data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI='09:00' WHERE ID=2"));
    h.titles.clear();
    h.page->selectDay(QStringLiteral("SALI"));
    // The same lesson as today's changed one, but in Tuesday's table; a mix-up of the tables would
    // show in either of them.
    h.type(1, DayTableModel::Student, QStringLiteral("10:45"));
    h.click(1, DayTableModel::Active);
    // The two columns are joined by ||, so "10:451" is the time 10:45 followed by AKTIF = 1, the
    // box ticked by the click.
    QCOMPARE(h.data.query(QStringLiteral("SELECT OGRENCI || AKTIF FROM SALI WHERE ID=2")).toString(),
        QStringLiteral("10:451"));
    QVERIFY(h.titles.isEmpty());
    QCOMPARE(h.reloads, 0);
    // Memory still has 08:30 while the file says 09:00, which proves that nothing was loaded
    // again.
    QCOMPARE(h.today.slots()[2].time(BellKind::Student), QTime(8, 30));
    QVERIFY(h.scheduler.isRunning());
}

void TestTimetablePage::untickingActiveStopsItsBells()
{
    Harness h;
    // Lesson 1 has all three bells, so unticking it has to silence three times. Lesson 2 is there
    // to show that its neighbour keeps ringing.
    h.data.exec(
        QStringLiteral("UPDATE CARSAMBA SET AKTIF=1, OGRENCI='08:30', OGRETMEN='08:35', CIKIS='09:10' WHERE ID=1"));
    h.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF=1, OGRENCI='09:20' WHERE ID=2"));
    h.yukle();
    h.page->selectDay(QStringLiteral("CARSAMBA"));
    QCOMPARE(bellsAt(h.today.slots(), QTime(8, 30)), QList<BellKind> { BellKind::Student });
    QCOMPARE(h.cell(0, DayTableModel::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    h.click(0, DayTableModel::Active);
    // Checked in the file, in the grid and in the loaded slots, because the change has to arrive
    // in each of them.
    QCOMPARE(h.data.query(QStringLiteral("SELECT AKTIF FROM CARSAMBA WHERE ID=1")).toInt(), 0);
    QCOMPARE(h.cell(0, DayTableModel::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!h.today.slots()[1].active);
    // The times stay in the table; it is the inactive slot that keeps bellsAt() from returning
    // them.
    for (const QTime& t : { QTime(8, 30), QTime(8, 35), QTime(9, 10) })
        QVERIFY(bellsAt(h.today.slots(), t).isEmpty());
    QCOMPARE(bellsAt(h.today.slots(), QTime(9, 20)), QList<BellKind> { BellKind::Student });

    // Ticking it again (space key on the current cell) brings them back.
    h.grid()->setCurrentIndex(h.cell(0, DayTableModel::Active));
    // Space is sent to the viewport and acts on the current cell, so the current index has to be
    // set first.
    QTest::keyClick(h.grid()->viewport(), Qt::Key_Space);
    QCOMPARE(h.data.query(QStringLiteral("SELECT AKTIF FROM CARSAMBA WHERE ID=1")).toInt(), 1);
    QCOMPARE(bellsAt(h.today.slots(), QTime(8, 35)), QList<BellKind> { BellKind::Teacher });
}

void TestTimetablePage::timeEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // what the field holds afterwards
    QTest::addColumn<bool>("refused");
    // The text timeEntry() puts into the field first. A refused entry has to leave it there, while
    // an emptied cell is stored as NULL.
    const QVariant before = QStringLiteral("11:11");
    QTest::newRow("hh:mm") << "08:30" << QVariant(QStringLiteral("08:30")) << false;
    QTest::newRow("digits only, the mask adds the colon") << "0830" << QVariant(QStringLiteral("08:30")) << false;
    QTest::newRow("last minute of the day") << "23:59" << QVariant(QStringLiteral("23:59")) << false;
    QTest::newRow("midnight") << "00:00" << QVariant(QStringLiteral("00:00")) << false;
    // The missing zero is added: "7:45" is stored as "07:45", the same form as the other times.
    QTest::newRow("one-digit hour") << "7:45" << QVariant(QStringLiteral("07:45")) << false;
    QTest::newRow("24:00") << "24:00" << before << true;
    QTest::newRow("12:60") << "12:60" << before << true;
    // The letter leaves the minutes incomplete, and the entry is refused instead of being stored
    // as 9:05 or 9:50.
    QTest::newRow("9:5x") << "9:5x" << before << true;
    QTest::newRow("hours only") << "12" << before << true;
    QTest::newRow("letters: the mask takes none, the cell is left empty") << "ab:cd" << QVariant() << false;
    QTest::newRow("cleared") << "" << QVariant() << false;
}

void TestTimetablePage::timeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Ok);
    // ID 3 is grid row 2. The message in the same row is there to show that the edit writes no
    // other field.
    h.data.exec(QStringLiteral("UPDATE PAZAR SET OGRETMEN='11:11', OGRENCI_MESAJ='kalsın' WHERE ID=3"));
    const QStringList before = h.rows(QStringLiteral("PAZAR"));
    h.page->selectDay(QStringLiteral("PAZAR"));
    h.type(2, DayTableModel::Teacher, typed);
    // The box may open from the event loop after type() has returned, so a refusal is waited for.
    if (refused)
        QVERIFY(waitFor([&] { return !boxes.names().isEmpty(); }, 3000));
    else
        QTest::qWait(50); // a box would have opened by now

    const QVariant inFile = h.data.query(QStringLiteral("SELECT OGRETMEN FROM PAZAR WHERE ID=3"));
    // NULL and empty text look the same as strings, so being null is compared separately from the
    // text.
    QCOMPARE(inFile.isNull(), stored.isNull());
    QCOMPARE(inFile.toString(), stored.toString());
    QCOMPARE(h.cell(2, DayTableModel::Teacher).data().toString(), stored.toString());
    if (refused) {
        QCOMPARE(boxes.names(), QStringList { timetable_names::TimeRefused });
        QVERIFY2(boxes.texts()[0].contains(QStringLiteral("geçerli bir saat değil")), qPrintable(boxes.texts()[0]));
        // The whole table is compared, not just the field, so a refused time may not leave a trace
        // in any row.
        QCOMPARE(h.rows(QStringLiteral("PAZAR")), before);
    } else {
        QVERIFY(boxes.names().isEmpty());
        // Only the edited field changed.
        QStringList expected = before;
        // Index 2 is the row with ID 3 and field 3 is OGRETMEN. The rest of the expected table is
        // the state from before the edit.
        QStringList f = expected[2].split(u'|');
        f[3] = stored.isNull() ? QStringLiteral("<null>") : stored.toString();
        expected[2] = f.join(u'|');
        QCOMPARE(h.rows(QStringLiteral("PAZAR")), expected);
    }
}

void TestTimetablePage::copyAndPaste()
{
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    h.fill(QStringLiteral("PAZARTESI"), 1);
    h.fill(QStringLiteral("CARSAMBA"), 3);
    // Tuesday's and Friday's keys differ from Monday's, so a paste that wrote keys would show.
    h.data.exec(QStringLiteral("UPDATE SALI SET ID = ID + 100, OGRENCI_MESAJ='eski'"));
    // The shift is larger than the number of rows, so no new key meets an old one while the UPDATE
    // runs: 1 to 20 become 201 to 220.
    h.data.exec(QStringLiteral("UPDATE CUMA SET ID = ID + 200"));
    // Taken after the changes above, for the check that answering "No" writes nothing.
    const QStringList tuesdayBefore = h.rows(QStringLiteral("SALI"));

    auto* label = h.frame.findChild<QLabel*>(control_names::Label47);
    auto* copy = h.frame.findChild<QAbstractButton*>(control_names::ButtonOffice35);
    auto* paste = h.frame.findChild<QAbstractButton*>(control_names::ButtonOffice36);
    QVERIFY(label && copy && paste);
    QVERIFY(label->text().isEmpty());
    // The paste button is hidden until something has been copied.
    QVERIFY(!paste->isVisible());

    h.page->selectDay(QStringLiteral("PAZARTESI"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("Pazartesi Günü Kopyalandı .."));
    QVERIFY(paste->isVisible());
    // The copy is read back from the file, because that file and not the grid is what a later
    // paste works from.
    const auto file = DayCopy::load(h.data.folder().copyFile(), nullptr);
    QVERIFY(file);
    QVERIFY(*file == h.page->gridTexts());
    // 21 rows are the headings and 20 lessons. 10 columns are the row numbers and the nine columns
    // of the model, so "Öğrenci", model column 2, is at column 3.
    QCOMPARE(file->rowCount(), 21);
    QCOMPARE(file->columnCount(), 10);
    QCOMPARE(file->text(0, 3), QStringLiteral("Öğrenci"));

    // "No" changes nothing.
    QTest::mouseClick(h.frame.findChild<QAbstractButton*>(control_names::ButtonOffice3), Qt::LeftButton);
    // The last answer set counts for the boxes that follow, so one BoxAnswers object can say "No"
    // here and "Yes" further down.
    boxes.answerAll(QMessageBox::No);
    QTest::mouseClick(paste, Qt::LeftButton);
    QCOMPARE(h.rows(QStringLiteral("SALI")), tuesdayBefore);

    boxes.answerAll(QMessageBox::Yes);
    h.titles.clear();
    QTest::mouseClick(paste, Qt::LeftButton);
    // One question from the refused paste and one from this one; a failure box would show as a
    // third name.
    QCOMPARE(boxes.names(), QStringList({ timetable_names::PasteQuestion, timetable_names::PasteQuestion }));
    // The source is named by its caption, "Pazartesi", the target by its table name, "SALI".
    QCOMPARE(boxes.texts()[1],
        QStringLiteral("Pazartesi Gününe ait Zil Proğramını SALI Gününe Yapıştırmak İstediğinizden Eminmisiniz ?"));
    QCOMPARE(boxes.titles()[1], QStringLiteral("Dikkat"));
    QCOMPARE(boxes.icons()[1], QMessageBox::Warning);
    const QStringList monday = h.rows(QStringLiteral("PAZARTESI"));
    const QStringList tuesday = h.rows(QStringLiteral("SALI"));
    // Compared without the key: the contents are Monday's, so the old text 'eski' is gone from all
    // rows.
    QCOMPARE(h.columnsFrom(tuesday, 1), h.columnsFrom(monday, 1));
    for (int r = 0; r < 20; ++r) {
        QCOMPARE(tuesday[r].section(u'|', 0, 0), QString::number(101 + r)); // keys unchanged
        QCOMPARE(h.model()->headerData(r, Qt::Vertical).toString(), QString::number(r + 1));
        // Field 8 is the last one. The grid has to show the pasted values without the day being
        // chosen again.
        QCOMPARE(h.cell(r, DayTableModel::ExitMessage).data().toString(),
            monday[r].section(u'|', 8) == "<null>" ? QString() : monday[r].section(u'|', 8));
    }
    QVERIFY(h.titles.isEmpty()); // Tuesday is not today: nothing reloaded

    // A second copy replaces the first; the paste and its question follow the last copy.
    h.page->selectDay(QStringLiteral("CARSAMBA"));
    // The paste that follows has to use Wednesday, both in its question and in the rows it writes.
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("Çarşamba Günü Kopyalandı .."));
    h.page->selectDay(QStringLiteral("CUMA"));
    QTest::mouseClick(paste, Qt::LeftButton);
    QCOMPARE(boxes.texts().last(),
        QStringLiteral("Çarşamba Gününe ait Zil Proğramını CUMA Gününe Yapıştırmak İstediğinizden Eminmisiniz ?"));
    // Friday has other keys than Wednesday, so again the contents alone are compared, and the next
    // line checks that the first key is still 201.
    QCOMPARE(h.columnsFrom(h.rows(QStringLiteral("CUMA")), 1), h.columnsFrom(h.rows(QStringLiteral("CARSAMBA")), 1));
    QCOMPARE(h.rows(QStringLiteral("CUMA")).first().section(u'|', 0, 0), QStringLiteral("201"));

    // Pasting onto the copied day itself rewrites the same texts.
    const QStringList wednesday = h.rows(QStringLiteral("CARSAMBA"));
    h.page->selectDay(QStringLiteral("CARSAMBA"));
    QTest::mouseClick(paste, Qt::LeftButton);
    QCOMPARE(h.rows(QStringLiteral("CARSAMBA")), wednesday);
    // Each box of the whole test was the paste question, so no paste has reported a failure.
    QCOMPARE(boxes.names().count(timetable_names::PasteQuestion), boxes.names().size());
}

void TestTimetablePage::pasteOntoTodayReloads_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::newRow("while running") << true;
    QTest::newRow("stopped for an exam") << false;
}

// A paste onto today's table reloads today's bells, and leaves the scheduler as the operator had it: a
// stopped one stays stopped, a running one runs on without a stop in between.
void TestTimetablePage::pasteOntoTodayReloads()
{
    QFETCH(bool, runningBefore);
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    // Thursday is filled and copied first, then today's table is chosen as the target.
    h.fill(QStringLiteral("PERSEMBE"), 7);
    h.page->selectDay(QStringLiteral("PERSEMBE"));
    h.page->copyDay();
    h.page->selectDay(QStringLiteral("CARSAMBA")); // today
    if (!runningBefore)
        h.scheduler.stop();
    // Cleared after the stop, so that an empty list below means the paste itself sent no title.
    h.titles.clear();
    h.page->pasteDay();
    // Unlike a typed edit, a paste calls neither stop nor start, so a scheduler stopped on purpose
    // is not woken by it.
    QCOMPARE(h.titles, QStringList());
    QCOMPARE(h.scheduler.isRunning(), runningBefore);
    // Today's slots are the pasted ones.
    TodaySchedule thursday;
    // 31.12.2026 is a Thursday, so this loads the source table on its own and gives the expected
    // slots without using the page.
    thursday.load(h.db, QDate(2026, 12, 31));
    // Slots count from 1 to 20, like the IDs.
    for (int n = 1; n <= 20; ++n) {
        QCOMPARE(h.today.slots()[n].active, thursday.slots()[n].active);
        QCOMPARE(h.today.slots()[n].time(BellKind::Student), thursday.slots()[n].time(BellKind::Student));
        QCOMPARE(h.today.slots()[n].time(BellKind::Teacher), thursday.slots()[n].time(BellKind::Teacher));
        QCOMPARE(h.today.slots()[n].breakMusic, thursday.slots()[n].breakMusic);
    }
    // Guards the loop above against passing with two empty days: the first lesson must have a
    // student bell, here 08:07.
    QVERIFY(h.today.slots()[1].time(BellKind::Student).isValid());
}

void TestTimetablePage::brokenCopyLeavesTargetUnchanged_data()
{
    QTest::addColumn<QByteArray>("copyFile"); // empty: no copy file at all
    QTest::addColumn<QString>("message");
    // A valid copy to spoil in one place at a time. Row 0 is for the headings, column 2 is the
    // active box, 3 the student time and 6 the break music.
    CellGrid good(21, 10);
    for (int r = 1; r <= 20; ++r) {
        good.setText(r, 2, QStringLiteral("1"));
        good.setText(r, 3, QStringLiteral("09:00"));
        good.setText(r, 6, QStringLiteral("0"));
    }
    QTest::newRow("missing") << QByteArray() << "Kopya dosyası bulunamadı";
    // The length is passed because the data contains a zero byte, where a plain C string would
    // end.
    QTest::newRow("not a copy") << QByteArray("MZ\x90\x00garbage", 10) << "Kopya dosyası bozuk";
    // The start of this file is that of a real copy, so the loss has to be noticed while reading
    // on.
    QTest::newRow("cut short") << DayCopy::encode(good).left(300) << "Kopya dosyası bozuk";
    // This and the next row are readable files of the wrong size, so they get a message of their
    // own and not the one for a broken file.
    QTest::newRow("fewer rows") << DayCopy::encode(CellGrid(11, 10)) << "Kopya dosyası bu günün çizelgesine uymuyor";
    QTest::newRow("more columns") << DayCopy::encode(CellGrid(21, 12)) << "Kopya dosyası bu günün çizelgesine uymuyor";
    CellGrid badTime = good;
    // The mistake is in the last row, so a paste that wrote row by row would have changed 19
    // lessons before finding it. The target must stay unchanged, and the message names row 20.
    badTime.setText(20, 4, QStringLiteral("25:00"));
    QTest::newRow("no time of day in the last row") << DayCopy::encode(badTime) << "Kopya dosyası bozuk: 20. satırın";
    CellGrid badCheck = good;
    // The break music column takes "0" or "1"; any other word is refused, with the row number in
    // the message.
    badCheck.setText(7, 6, QStringLiteral("evet"));
    QTest::newRow("check box not 0/1") << DayCopy::encode(badCheck) << "Kopya dosyası bozuk: 7. satırın";
}

void TestTimetablePage::brokenCopyLeavesTargetUnchanged()
{
    QFETCH(QByteArray, copyFile);
    QFETCH(QString, message);
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    h.fill(QStringLiteral("SALI"), 2);
    h.page->selectDay(QStringLiteral("PAZARTESI"));
    h.page->copyDay(); // shows "Yapıştır"
    // copyDay() was needed to show the paste button. Its file is then removed and, except for the
    // "missing" case, replaced by the prepared one.
    QFile::remove(h.data.folder().copyFile());
    if (!copyFile.isEmpty()) {
        // The file object lives in this block, so the data is written out and the file closed
        // before the paste reads it.
        QFile f(h.data.folder().copyFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(copyFile);
    }
    const QStringList before = h.rows(QStringLiteral("SALI"));
    h.page->selectDay(QStringLiteral("SALI"));
    QTest::mouseClick(h.frame.findChild<QAbstractButton*>(control_names::ButtonOffice36), Qt::LeftButton);
    // The question comes first and the file is judged after "Yes", so both boxes appear, in this
    // order.
    QCOMPARE(boxes.names(), QStringList({ timetable_names::PasteQuestion, timetable_names::PasteFailed }));
    QVERIFY2(boxes.texts()[1].startsWith(message), qPrintable(boxes.texts()[1]));
    QCOMPARE(h.rows(QStringLiteral("SALI")), before);
    // The grid also keeps the old contents. Row 1, column 3 of the grid texts is the student time
    // of the first lesson, which is field 2 of its stored row.
    QCOMPARE(h.page->gridTexts().text(1, 3), before[0].section(u'|', 2, 2));
}

void TestTimetablePage::exportWritesWorkbookAndOpensIt()
{
    Harness h;
    h.fill(QStringLiteral("CUMARTESI"), 9);
    h.page->selectDay(QStringLiteral("CUMARTESI"));
    QTest::mouseClick(h.frame.findChild<QAbstractButton*>(control_names::ButtonOffice28), Qt::LeftButton);
    const QString file = h.data.folder().workbookFile();
    // The fake shell notes what it is asked to open, so no program is started and the path can be
    // compared.
    QCOMPARE(h.shell.urls, QStringList { file });

    QString error;
    const QJsonObject book = readWorkbook(file, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    QCOMPARE(sheet["name"].toString(), QStringLiteral("Cumartesi"));
    QCOMPARE(sheet["rows"].toInt(), 21);
    // The copy has 10 columns and the workbook 9: the row numbers stay, under "#", but the key is
    // left out.
    QCOMPARE(sheet["cols"].toInt(), 9);
    const QStringList heads { "#", "Aktif", "Öğrenci", "Öğretmen", "Çıkış", "Tenefüste Müzik", "Öğrenci Mesajı",
        "Öğretmen Mesajı", "Çıkış Mesajı" };
    for (int c = 0; c < heads.size(); ++c)
        QCOMPARE(cellOf(sheet, 0, c)["value"].toString(), heads[c]);
    const QStringList stored = h.rows(QStringLiteral("CUMARTESI"));
    for (int r = 1; r <= 20; ++r) {
        const QStringList f = stored[r - 1].split(u'|');
        // A NULL in the table is expected as an empty cell, not as a word.
        auto text = [&](int i) { return f[i] == "<null>" ? QString() : f[i]; };
        // Row numbers are real numbers and the active flag a real boolean, so the cell type is
        // checked besides the value.
        QCOMPARE(cellOf(sheet, r, 0)["type"].toInt(), int(XlNumber));
        QCOMPARE(cellOf(sheet, r, 0)["value"].toDouble(), double(r));
        QCOMPARE(cellOf(sheet, r, 1)["type"].toInt(), int(XlBoolean));
        QCOMPARE(cellOf(sheet, r, 1)["value"].toInt(), f[1].toInt());
        // The three times are expected exactly as stored, as text.
        for (int c = 2; c <= 4; ++c)
            QCOMPARE(cellOf(sheet, r, c)["value"].toString(), text(c));
        QCOMPARE(cellOf(sheet, r, 5)["value"].toInt(), f[5].toInt());
        for (int c = 6; c <= 8; ++c)
            QCOMPARE(cellOf(sheet, r, c)["value"].toString(), text(c));
    }
    // A fixed piece of Turkish text, so a wrong encoding is found even if both sides of the
    // comparisons above had the same fault.
    QVERIFY(cellOf(sheet, 3, 6)["value"].toString().contains(QStringLiteral("Öğrenciler sınıfa")));

    // Every export replaces the workbook and opens it again.
    h.page->selectDay(QStringLiteral("PAZAR"));
    // Sunday was not filled, so a text left over from Saturday would be seen in the last check.
    h.page->exportDay();
    QCOMPARE(h.shell.urls, QStringList({ file, file }));
    const QJsonObject again = readWorkbook(file, &error)["sheets"].toArray()[0].toObject();
    QCOMPARE(again["name"].toString(), QStringLiteral("Pazar"));
    QVERIFY(cellOf(again, 1, 6)["value"].toString().isEmpty());
}

void TestTimetablePage::exportFailures()
{
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    h.page->selectDay(QStringLiteral("SALI"));
    const QString file = h.data.folder().workbookFile();

    // Nothing opens .xls files: the workbook is written, the operator is told.
    h.shell.openResult = false;
    h.page->exportDay();
    QCOMPARE(boxes.names(), QStringList { timetable_names::ExportOpenFailed });
    QVERIFY(boxes.texts()[0].startsWith(QStringLiteral("Excel dosyası açılamadı")));
    QVERIFY(QFileInfo(file).isFile());

    // The workbook cannot be replaced: told, nothing opened, the data folder as it was.
    h.shell.openResult = true;
    // The first export asked for the file to be opened; the list is emptied so that an entry found
    // below could come only from the second one.
    h.shell.urls.clear();
    QVERIFY(QFile::remove(file));
    // A directory under the workbook's name cannot be replaced by a file, which makes the write
    // fail without changing any rights.
    QVERIFY(QDir().mkdir(file));
    // Listed before the export, so a temporary file left behind by the failed write would show as
    // a difference.
    const QStringList folderBefore = QDir(h.data.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    h.page->exportDay();
    QCOMPARE(boxes.names().last(), timetable_names::ExportFailed);
    QVERIFY(boxes.texts().last().startsWith(QStringLiteral("Excel dosyası yazılamadı")));
    QVERIFY(h.shell.urls.isEmpty());
    QCOMPARE(QDir(h.data.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folderBefore);
}

void TestTimetablePage::exportOnAFullDiskSaysTheWriteFailed()
{
    Harness h;
    test::BoxAnswers boxes;
    boxes.answerAll(QMessageBox::Yes);
    QTemporaryDir dir;
    // Declared after the temporary folder and so destroyed before it, while the mount point still
    // exists.
    FaultMounts mounts;
    // Where such a mount cannot be made the test is skipped with the reason, not failed.
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QVERIFY(mounts.mountTmpfs(disk, 256));
    // The page already exists, and the workbook is still expected in the new folder, so the page
    // has to read the folder from this context at each export. The database stays where it was.
    h.ctx.folder = DataFolder(disk);
    h.page->selectDay(QStringLiteral("SALI"));
    const QString file = h.ctx.folder.workbookFile();
    h.page->exportDay();
    QCOMPARE(boxes.names(), QStringList());
    QCOMPARE(h.shell.urls.size(), 1);
    // The bytes of a good workbook, kept to show later that the failed export did not shorten or
    // replace it.
    const QByteArray old = readFile(file);
    QVERIFY(!old.isEmpty());

    // Full: the write is told as a failed write, the last workbook stays whole and nothing is opened.
    QVERIFY(mounts.fill(disk));
    // Another day is chosen, so a workbook that was replaced after all would differ from the old
    // one, at least in its sheet name.
    h.page->selectDay(QStringLiteral("CUMA"));
    h.page->exportDay();
    QCOMPARE(boxes.names(), QStringList { timetable_names::ExportFailed });
    QVERIFY2(boxes.texts()[0].startsWith(QStringLiteral("Excel dosyası yazılamadı:\n") + file),
        qPrintable(boxes.texts()[0]));
    // The cause has to be in the message too, so the operator learns that space is missing.
    QVERIFY2(boxes.texts()[0].contains(QStringLiteral("Neden: disk dolu")), qPrintable(boxes.texts()[0]));
    // Still the one entry of the first export: a failed write must not open the old workbook as if
    // it were new.
    QCOMPARE(h.shell.urls.size(), 1);
    QCOMPARE(readFile(file), old);
}

void TestTimetablePage::specialDayTableIsEditedLikeAWeekday()
{
    Harness h;
    // The special day tables have to exist before one of them is chosen.
    QVERIFY(Calendar::ensureTables(h.db));
    h.page->selectDay(QStringLiteral("CARSAMBA"));
    // One name is given for several special days. The first entry shows it, and an entry without a
    // name falls back to its number, as "Özel Gün 4" does at index 3.
    h.page->setSpecialDayNames({ QStringLiteral("Sınav Günü") });
    QComboBox* special = h.page->specialDayChooser();
    QCOMPARE(special->currentIndex(), -1);
    QCOMPARE(special->itemText(0), QStringLiteral("Sınav Günü"));
    QCOMPARE(special->itemText(3), QStringLiteral("Özel Gün 4"));
    // Setting the index by code does not send activated(), which stands for a choice by the user,
    // so the signal is sent directly.
    Q_EMIT special->activated(0);
    QCOMPARE(h.page->shownTable(), QStringLiteral("OZEL1"));
    QCOMPARE(h.page->shownDayCaption(), QStringLiteral("Sınav Günü"));
    // A special day is not one of the weekdays, so the button of Wednesday, shown before, has to
    // come up again.
    for (int i = 0; i < 7; ++i)
        QVERIFY(!h.page->dayButton(i)->isChecked());
    QCOMPARE(h.model()->rowCount(), 20);
    // Typed without the colon, as on a weekday; the same input mask has to be in place for this
    // table.
    h.type(0, DayTableModel::Student, QStringLiteral("0915"));
    QCOMPARE(
        h.data.query(QStringLiteral("SELECT OGRENCI FROM OZEL1 WHERE ID = 1")).toString(), QStringLiteral("09:15"));
    // Wednesday was shown just before. A page that kept the old target would have written the time
    // there.
    QVERIFY(h.data.query(QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID = 1")).isNull());
    QCOMPARE(h.reloads, 0); // not today's table
    // A day button brings the weekdays back, with the chooser empty again.
    h.page->dayButton(4)->click();
    // Button index 4 is Friday, counted from Monday as 0.
    QCOMPARE(h.page->shownTable(), QStringLiteral("CUMA"));
    QCOMPARE(special->currentIndex(), -1);
    QVERIFY(h.page->dayButton(4)->isChecked());
}

// Builds the main function with the QApplication the page needs. The moc output of the class above
// is included after it, because its Q_OBJECT stands in a source file.
QTEST_MAIN(TestTimetablePage)
#include "test_timetable_page.moc"
