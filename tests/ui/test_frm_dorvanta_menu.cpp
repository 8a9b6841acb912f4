// The list editor against a real settings file: rows added, deleted and edited go to the database at once.
#include "board/list_table_model.h"
#include "box_answers.h"
#include "store/database.h"
#include "test_data.h"
#include "ui/board/board_names.h"
#include "ui/board/board_windows.h"
#include "ui/board/frm_dorvanta_menu.h"
#include "ui/common/window_context.h"
#include "ui/control/control_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QtTest>
#include <tuple>

using namespace vd;
using vd::test::TestDataFolder;

class TestFrmDorvantaMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addDeleteAndEdit();
    void deleteTouchesOneOfEqualRows();
    void deleteAfterEditOrAdd_data();
    void deleteAfterEditOrAdd();
    void emptyListAndRefusedOperations();
    void editorKeepsItsList();
    void longRowWidensItsColumn();
    void longListScrollBarDrawnWhenItsHandleMoves();

private:
    int count(TestDataFolder& td, const QString& table)
    {
        return td.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
};

void TestFrmDorvantaMenu::addDeleteAndEdit()
{
    TestDataFolder td;
    QVERIFY(td.isValid());
    QVERIFY(td.exec("INSERT INTO TBLCMENU (ALAN) VALUES ('Matematik')"));
    FrmDorvanta_Menu editor(td.folder().database(), 3);
    editor.show();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Menü Tanımları"));
    QCOMPARE(editor.tableName(), QStringLiteral("TBLCMENU"));
    QTableView* grid = editor.findChild<QTableView*>(board_names::VS1);
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ALAN"));

    // "Satır Ekle" twice: two stored empty rows after the existing one.
    auto* add = editor.findChild<QAbstractButton*>(control_names::ButtonOffice1);
    QCOMPARE(add->text(), QStringLiteral("Satır Ekle"));
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(count(td, "TBLCMENU"), 3);
    QCOMPARE(grid->model()->rowCount(), 3);
    QVERIFY(td.query("SELECT COUNT(*) FROM TBLCMENU WHERE ALAN IS NULL OR ALAN = ''").toInt() == 2);

    // An edit typed into the grid is in the file as soon as the cell is left.
    const QModelIndex second = grid->model()->index(1, 0);
    grid->setCurrentIndex(second);
    grid->edit(second);
    auto* cell = grid->findChild<QLineEdit*>();
    QVERIFY(cell);
    cell->insert(QStringLiteral("Türkçe")); // typed text (keyClicks takes ASCII only)
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_COMPARE(
        td.query("SELECT ALAN FROM TBLCMENU ORDER BY rowid LIMIT 1 OFFSET 1").toString(), QStringLiteral("Türkçe"));
    QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("Türkçe"));
    // The column fits its contents after the edit.
    QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("Türkçe")));

    // "Satır Sil" answered No: the row stays. Yes: the current row goes, and only it.
    auto* del = editor.findChild<QAbstractButton*>(control_names::ButtonOffice2);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    test::BoxAnswers no { QMessageBox::No };
    QTest::mouseClick(del, Qt::LeftButton);
    QVERIFY(no.wasAsked());
    QCOMPARE(no.last().text, QStringLiteral("Bu Satırı Silmek İstediğinizden Eminmisiniz .."));
    QCOMPARE(no.last().icon, QMessageBox::Question);
    QCOMPARE(no.last().title, QStringLiteral("VenrokDorvanta"));
    QCOMPARE(count(td, "TBLCMENU"), 3);

    test::BoxAnswers yes { QMessageBox::Yes };
    QTest::mouseClick(del, Qt::LeftButton);
    QVERIFY(yes.wasAsked());
    QCOMPARE(count(td, "TBLCMENU"), 2);
    QCOMPARE(td.query("SELECT COUNT(*) FROM TBLCMENU WHERE ALAN = 'Türkçe'").toInt(), 0);
    QCOMPARE(td.query("SELECT ALAN FROM TBLCMENU ORDER BY rowid LIMIT 1").toString(), QStringLiteral("Matematik"));
    QCOMPARE(grid->model()->rowCount(), 2);

    // "Venrok'den Al" does nothing.
    auto* third = editor.findChild<QAbstractButton*>(control_names::ButtonOffice3);
    QCOMPARE(third->text(), QStringLiteral("Venrok'den Al"));
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(count(td, "TBLCMENU"), 2);
}

void TestFrmDorvantaMenu::deleteTouchesOneOfEqualRows()
{
    // Rows without a key of their own and with the same text: deleting or editing one leaves the others.
    TestDataFolder td;
    for (int i = 0; i < 3; ++i)
        QVERIFY(td.exec("INSERT INTO TBLAMENU (ALAN) VALUES ('Aynı')"));
    FrmDorvanta_Menu editor(td.folder().database(), 1);
    ListTableModel* model = editor.model();
    QVERIFY(model->setData(model->index(2, 0), QStringLiteral("Son")));
    QCOMPARE(td.query("SELECT COUNT(*) FROM TBLAMENU WHERE ALAN = 'Aynı'").toInt(), 2);
    editor.grid()->setCurrentIndex(model->index(0, 0));
    test::BoxAnswers yes { QMessageBox::Yes };
    editor.deleteRow();
    QCOMPARE(count(td, "TBLAMENU"), 2);
    QCOMPARE(td.query("SELECT COUNT(*) FROM TBLAMENU WHERE ALAN = 'Son'").toInt(), 1);
}

void TestFrmDorvantaMenu::deleteAfterEditOrAdd_data()
{
    QTest::addColumn<bool>("add"); // "Satır Ekle", else an edit typed into `row`
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left"); // the list after "Satır Sil" answered Yes
    QTest::newRow("edit of the middle row") << false << 1 << QStringList { "Bir", "Üç" };
    QTest::newRow("edit of the last row") << false << 2 << QStringList { "Bir", "İki" };
    QTest::newRow("added row, another row current before") << true << 0 << QStringList { "Bir", "İki", "Üç" };
}

// The grid's current row stays on the row just edited or added, so "Satır Sil" right after deletes that
// row and not the first one.
void TestFrmDorvantaMenu::deleteAfterEditOrAdd()
{
    QFETCH(bool, add);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    TestDataFolder td;
    for (const char* text : { "Bir", "İki", "Üç" })
        QVERIFY(td.exec(QStringLiteral("INSERT INTO TBLBMENU (ALAN) VALUES ('%1')").arg(QString::fromUtf8(text))));
    FrmDorvanta_Menu editor(td.folder().database(), 2);
    editor.show();
    QTableView* grid = editor.grid();
    grid->setCurrentIndex(grid->model()->index(row, 0));
    if (add) {
        QTest::mouseClick(editor.findChild<QAbstractButton*>(board_names::ButtonOffice1), Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->currentIndex().row(), 3);
    } else {
        grid->edit(grid->currentIndex());
        auto* cell = grid->findChild<QLineEdit*>();
        QVERIFY(cell);
        cell->selectAll();
        cell->insert(QStringLiteral("Değişti"));
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(td.query(QStringLiteral("SELECT COUNT(*) FROM TBLBMENU WHERE ALAN = 'Değişti'")).toInt(), 1);
        QCOMPARE(grid->currentIndex().row(), row);
    }
    test::BoxAnswers yes { QMessageBox::Yes };
    QTest::mouseClick(editor.findChild<QAbstractButton*>(board_names::ButtonOffice2), Qt::LeftButton);
    QVERIFY(yes.wasAsked());
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        rows << grid->model()->index(r, 0).data().toString();
    QCOMPARE(rows, left);
    QCOMPARE(td.query("SELECT GROUP_CONCAT(COALESCE(ALAN, ''), '|') FROM (SELECT ALAN FROM TBLBMENU ORDER BY rowid)")
                 .toString(),
        left.join(u'|'));
}

void TestFrmDorvantaMenu::emptyListAndRefusedOperations()
{
    TestDataFolder td;
    FrmDorvanta_Menu editor(td.folder().database(), 2);
    editor.show();
    // Nothing to delete: no question, no change, no crash.
    test::BoxAnswers none { QMessageBox::Yes };
    editor.deleteRow();
    QTest::qWait(50);
    QVERIFY(!none.wasAsked());
    QCOMPARE(editor.model()->rowCount(), 0);

    QVERIFY(td.exec("INSERT INTO TBLBMENU (ALAN) VALUES ('Eski')"));
    editor.model()->select();
    {
        // Another program holds the file: the edit is refused and the list cannot be read again either. The
        // grid still shows what the file holds, not the refused text.
        QVERIFY(QSqlQuery(editor.model()->database()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
        Database other(td.folder().database());
        QVERIFY(QSqlQuery(other.connection()).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        test::BoxAnswers warning { QMessageBox::Ok };
        QVERIFY(!editor.model()->setData(editor.model()->index(0, 0), QStringLiteral("Yeni")));
        QCOMPARE(editor.model()->index(0, 0).data().toString(), QStringLiteral("Eski"));
        QVERIFY(QTest::qWaitFor([&] { return warning.names().count(board_names::ListStoreFailed) == 1; }, 2000));
        QVERIFY(QSqlQuery(other.connection()).exec(QStringLiteral("ROLLBACK")));
        QVERIFY(editor.model()->select());
    }
    // The file refuses new rows, edits and deletions: the grid keeps showing what the file holds, and each
    // refusal is told with its reason, once the action is over.
    QVERIFY(td.exec("CREATE TRIGGER refuse_add BEFORE INSERT ON TBLBMENU BEGIN SELECT RAISE(ABORT, 'kapalı'); END"));
    QVERIFY(td.exec("CREATE TRIGGER refuse_edit BEFORE UPDATE ON TBLBMENU BEGIN SELECT RAISE(ABORT, 'kapalı'); END"));
    QVERIFY(td.exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON TBLBMENU BEGIN SELECT RAISE(ABORT, 'kapalı'); END"));
    auto toldOnce = [](test::BoxAnswers& boxes) {
        QVERIFY(QTest::qWaitFor([&] { return boxes.names().count(board_names::ListStoreFailed) == 1; }, 2000));
        const test::BoxAnswers::Seen& told = boxes.seen.last();
        QCOMPARE(told.icon, QMessageBox::Warning);
        QVERIFY2(told.text.startsWith(QStringLiteral("Liste kaydedilemedi, değişiklik yapılmadı.\nNeden: "))
                && told.text.contains(QStringLiteral("kapalı")),
            qPrintable(told.text));
    };
    {
        test::BoxAnswers warning { QMessageBox::Ok };
        editor.addRow();
        QCOMPARE(editor.model()->rowCount(), 1);
        toldOnce(warning);
    }
    {
        test::BoxAnswers warning { QMessageBox::Ok };
        QVERIFY(!editor.model()->setData(editor.model()->index(0, 0), QStringLiteral("Yeni")));
        QCOMPARE(editor.model()->index(0, 0).data().toString(), QStringLiteral("Eski"));
        toldOnce(warning);
    }
    editor.grid()->setCurrentIndex(editor.model()->index(0, 0));
    {
        test::BoxAnswers yes { QMessageBox::Yes, QMessageBox::Ok };
        editor.deleteRow();
        QCOMPARE(yes.names().value(0), board_names::DeleteQuestion);
        toldOnce(yes);
        QCOMPARE(yes.seen.size(), 2);
    }
    QCOMPARE(editor.model()->rowCount(), 1);
    QCOMPARE(td.query("SELECT ALAN FROM TBLBMENU").toString(), QStringLiteral("Eski"));
}

// A row longer than the grid is wide stays on one line: its column fits the text and the grid scrolls sideways;
// a short list's column still reaches the grid's edge.
void TestFrmDorvantaMenu::longRowWidensItsColumn()
{
    TestDataFolder td;
    const QString longRow = QStringLiteral("Nöbetçi öğretmenler: Ayşe Çınar, Mehmet Öztürk, Gülşen İğdeli, Şükrü Ünal");
    QVERIFY(td.exec("INSERT INTO TBLBMENU (ALAN) VALUES ('Kısa')"));
    FrmDorvanta_Menu editor(td.folder().database(), 2);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableView* grid = editor.grid();
    QCOMPARE(grid->horizontalHeader()->length(), grid->viewport()->width());
    const int oneLine = grid->rowHeight(0);

    QVERIFY(editor.model()->setData(editor.model()->index(0, 0), longRow));
    QApplication::processEvents();
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(longRow);
    QVERIFY2(grid->columnWidth(0) >= needed,
        qPrintable(QStringLiteral("column %1 px, text %2 px").arg(grid->columnWidth(0)).arg(needed)));
    QVERIFY(!grid->wordWrap());
    QCOMPARE(grid->rowHeight(0), oneLine);
    QTRY_VERIFY(grid->horizontalScrollBar()->maximum() > 0);
    if (!qEnvironmentVariableIsEmpty("VD_SHOT"))
        editor.grab().save(qEnvironmentVariable("VD_SHOT"));
}

void TestFrmDorvantaMenu::longListScrollBarDrawnWhenItsHandleMoves()
{
    TestDataFolder td;
    QVERIFY(td.exec("INSERT INTO TBLAMENU (ALAN) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 10000) SELECT 'Satır ' || i FROM n"));
    FrmDorvanta_Menu editor(td.folder().database(), 1);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableView* grid = editor.grid();
    QScrollBar* bar = grid->verticalScrollBar();
    QCOMPARE(grid->model()->rowCount(), 10000);
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    bar->installEventFilter(&counter);
    auto handle = [bar] {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        // Where the handle stands, and whether an end is reached (the arrow towards it is drawn disabled).
        return std::tuple(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
            bar->value() == bar->minimum(), bar->value() == bar->maximum());
    };
    QApplication::processEvents();
    auto drawn = handle();
    const int step = bar->value() + QApplication::wheelScrollLines();
    int stillSteps = 0, movedSteps = 0;
    for (int turn = 1; turn <= 60; ++turn) {
        counter.paints = 0;
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
        QApplication::processEvents();
        QApplication::processEvents();
        // Every turn scrolls the list; the bar is drawn again exactly when its handle has moved (or it has left
        // the start).
        QCOMPARE(bar->value(), turn * step);
        QCOMPARE(grid->rowAt(0), turn * step);
        if (handle() == drawn) {
            QVERIFY2(
                counter.paints == 0, qPrintable(QStringLiteral("turn %1 drew a bar that shows nothing new").arg(turn)));
            ++stillSteps;
        } else {
            QVERIFY2(counter.paints > 0, qPrintable(QStringLiteral("turn %1 left the handle where it was").arg(turn)));
            drawn = handle();
            ++movedSteps;
        }
    }
    QVERIFY(stillSteps > 0);
    QVERIFY(movedSteps > 0);
    // At the end of the list the bar is drawn (its arrow towards the end turns disabled), and back at the start.
    for (const int value : { bar->maximum(), bar->minimum() }) {
        counter.paints = 0;
        bar->setValue(value);
        QApplication::processEvents();
        QVERIFY(counter.paints > 0);
    }
}

void TestFrmDorvantaMenu::editorKeepsItsList()
{
    TestDataFolder td;
    WindowContext ctx;
    ctx.folder = td.folder();
    BoardWindows windows(ctx);
    QWidget settingsPage;
    QList<QAbstractButton*> buttons;
    for (int n = 45; n <= 49; ++n) {
        auto* b = new QPushButton(QStringLiteral("..."), &settingsPage);
        b->setObjectName(QStringLiteral("ButtonOffice%1").arg(n));
        buttons << b;
    }
    windows.connectButtons(nullptr, buttons);
    QList<QWidget*> created;
    connect(&windows, &BoardWindows::windowCreated, this, [&created](QWidget* w) { created << w; });

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QVERIFY(windows.listEditor());
    QCOMPARE(windows.listEditor()->tableName(), QStringLiteral("TBLAMENU"));
    QVERIFY(windows.listEditor()->isVisible());
    // A second "..." while it is open brings it to the front on the same list.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QCOMPARE(windows.listEditor()->tableName(), QStringLiteral("TBLAMENU"));
    QCOMPARE(created.size(), 1);
    // Closed, then opened for list 3.
    windows.listEditor()->close();
    QTRY_VERIFY(!windows.listEditor());
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QCOMPARE(windows.listEditor()->tableName(), QStringLiteral("TBLCMENU"));
    QCOMPARE(created.size(), 2);
    windows.listEditor()->close();
    QTRY_VERIFY(!windows.listEditor());
    // List 5 has its table too, though no board panel shows it.
    windows.openListEditor(5);
    QCOMPARE(windows.listEditor()->tableName(), QStringLiteral("TBLEMENU"));
    delete windows.listEditor();
}

QTEST_MAIN(TestFrmDorvantaMenu)
#include "test_frm_dorvanta_menu.moc"
