/*
 * Checks how the program starts, runs and ends when its data folder lets it down: read-only, full,
 * or with a damaged or incomplete database, and also how it ends on a signal and makes its copy
 * after midnight. Some tests run the real program as a child process and judge it by its exit
 * code, its standard error and the files it leaves. The others build the start checks or a session
 * inside the test, where a fake clock and player let them choose the date and see which bell was
 * played. Tests that change the folder's mount are skipped where such mounts are not available.
 */
#include "app/start_checks.h"
#include "box_answers.h"
#include "fakes.h"
#include "fault_mounts.h"
#include "schedule/day_table_model.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "store/daily_backup.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "store/store_health.h"
#include "test_data.h"
#include "ui/control/frm_dorvanta.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace vd;

namespace {

// An unset variable gives an empty name; the process then fails to start, and the caller's wait
// reports it.
QString appBinary()
{
    return qEnvironmentVariable("VD_APP_BINARY");
}

// The process has no parent, so the caller owns it and has to put it in a smart pointer at once.
// start() does not wait: callers check the start, or the end, themselves.
QProcess* startApp(const QStringList& arguments)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VD_MESSAGE_TIMEOUT_MS"), QStringLiteral("500"));
    p->setProcessEnvironment(env);
    p->start(appBinary(), arguments);
    return p;
}

// Looks only at boxes of this test process, not at those of a started program. Boxes that are
// closed but not yet deleted are left out by the visibility check, so the size of the list is the
// number of messages on screen.
QList<QMessageBox*> boxesNamed(const QString& name)
{
    QList<QMessageBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == name && box->isVisible())
            found << box;
    return found;
}

// Answers the exit question with No, remembering its text.
QString answerExitQuestion(QWidget& window)
{
    // The answer has to be ready before close(), which asks the question while it runs; the text
    // is read straight afterwards.
    test::BoxAnswers no { QMessageBox::No };
    window.close();
    return no.last().text;
}

} // namespace

class TestStartFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readOnlyOrFullFolderStartsAndSaysWhy_data();
    void readOnlyOrFullFolderStartsAndSaysWhy();
    void terminationStoresAndReleasesTheLock_data();
    void terminationStoresAndReleasesTheLock();
    void damagedDatabaseIsOfferedItsBackup();
    void damagedDatabaseWithoutAnswerEndsAndKeepsTheFile_data();
    void damagedDatabaseWithoutAnswerEndsAndKeepsTheFile();
    void installDataOnADamagedOrIncompleteDatabase();
    void folderMadeReadOnlyWhileRunning();
    void backupAfterMidnight();
};

// The first column chooses what is done to the folder, the second is the reason the program must
// give for it.
void TestStartFaults::readOnlyOrFullFolderStartsAndSaysWhy_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");
    QTest::newRow("read-only folder") << "ro"
                                      << "klasör salt okunur";
    QTest::newRow("full disk") << "full"
                               << "disk dolu";
}

// A folder that takes no writes must not keep the bells from ringing. The program has to run on,
// name the folder and the reason, and still refuse a second start and end in its orderly way.
void TestStartFaults::readOnlyOrFullFolderStartsAndSaysWhy()
{
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QTemporaryDir dir;
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    // The folder is set up while it can still be written; the fault comes after that.
    QVERIFY(mounts.mountDataFolder(root, 1024));
    QVERIFY(fault == QLatin1String("ro") ? mounts.makeReadOnly(root) : mounts.fill(root));

    std::unique_ptr<QProcess> first(startApp({ QStringLiteral("--data-dir"), root }));
    QVERIFY(first->waitForStarted(10000));
    // False is the wanted result here: after five seconds the program has not ended.
    QVERIFY(!first->waitForFinished(5000)); // it runs (and rings)
    QString err = QString::fromUtf8(first->readAllStandardError());
    // A lock file that cannot be created must not be taken for one held by another running
    // program.
    QVERIFY2(!err.contains(QStringLiteral("Zaten Çalışıyor")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Kilit dosyası oluşturulamadı: %1").arg(root)), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Neden: ") + words), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("değişiklikler kaydedilemeyecek")), qPrintable(err));

    // A second start on the same folder still finds the first.
    std::unique_ptr<QProcess> second(startApp({ QStringLiteral("--data-dir"), root }));
    // No lock file could be created in this folder, so the second start has to learn of the first
    // without it.
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 4);
    QVERIFY(QString::fromUtf8(second->readAllStandardError()).contains(QStringLiteral("Zaten Çalışıyor")));

    ::kill(pid_t(first->processId()), SIGTERM);
    QVERIFY(first->waitForFinished(15000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
}

// Both signals would by default kill the process at once, with nothing stored and the lock file
// left behind.
void TestStartFaults::terminationStoresAndReleasesTheLock_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Waits until the program has settled, changes the record in the file, then sends the signal. The
// stored record, the missing lock file and the exit code together show the orderly end.
void TestStartFaults::terminationStoresAndReleasesTheLock()
{
    QFETCH(int, signalNumber);
    test::TestDataFolder data;
    std::unique_ptr<QProcess> app(startApp({ QStringLiteral("--data-dir"), data.root() }));
    QVERIFY(app->waitForStarted(10000));
    // The lock comes early in the start. A signal sent before that would test an unfinished start
    // instead of a running program.
    QVERIFY(test::waitFor([&] { return QFile::exists(data.folder().lockFile()); }, 15000));
    // Today's copy is made at start.
    QVERIFY(
        test::waitFor([&] { return QFile::exists(DailyBackup(data.folder()).fileFor(QDate::currentDate())); }, 15000));
    // Gives the program time to read its record before the file is changed. If it read the changed
    // name, it would store that same name again and the comparison at the end would fail.
    QTest::qWait(1500);
    // Changed behind the program's back: the orderly end stores the record as the program holds it.
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET KURUMADI = 'başka bir program'")));
    ::kill(pid_t(app->processId()), signalNumber);
    // The exit question would keep it running: it ends in its orderly way without it.
    QVERIFY(app->waitForFinished(15000));
    QCOMPARE(app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(app->exitCode(), 0);
    // The file itself must be gone, not merely be free to take.
    QVERIFY(!QFile::exists(data.folder().lockFile()));
    QVERIFY(!Database::isDamaged(data.folder().database()));
    // The program held an empty name, so its store at the end overwrites the one written from
    // outside.
    QCOMPARE(data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QString());
    const QString err = QString::fromUtf8(app->readAllStandardError());
    // Messages also go to standard error, so the exit question would show up there if it had been
    // asked.
    QVERIFY2(!err.contains(QStringLiteral("Proğramdan Çıkmak")), qPrintable(err));
}

// Takes the way from damage to a running session: a bell is entered, a copy is made, the file is
// cut short, the start checks restore the copy, and the session must then know the bell again.
void TestStartFaults::damagedDatabaseIsOfferedItsBackup()
{
    test::TestDataFolder data;
    // This bell is the mark of the copy. It is entered before the copy is made, so finding it at
    // the end proves where the data came from.
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    QVERIFY(DailyBackup(data.folder()).ensure(QDate(2026, 12, 29)));
    const QString file = data.folder().database();
    // Only the end is missing; the first 6000 bytes are those of the good file. The damage
    // therefore cannot be seen from the beginning of the file alone.
    const QByteArray cut = test::readFile(file).left(6000);
    QVERIFY(test::writeFile(file, cut));

    QString question;
    QStringList told;
    StartChecks::Ui ui;
    ui.inform = [&](const QString& t) { told << t; };
    // The three kinds of message share one list, which is printed if the checks fail.
    ui.warn = ui.inform;
    ui.fail = ui.inform;
    // Answers yes to whatever is asked and keeps the text for the comparisons below.
    ui.ask = [&](const QString& t) {
        question = t;
        return true;
    };
    const QDate today(2026, 12, 30);
    {
        StartChecks checks(data.folder(), ui);
        QVERIFY2(checks.run(today), qPrintable(told.join(u'\n')));
        // The question has to name the damaged file, the copy that would replace it and the name
        // under which the damaged file is kept, so that the user knows what a yes does.
        QVERIFY2(question.startsWith(file + QStringLiteral(" bozuk, bir veritabanı değil")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("Settings-2026-12-29.mdb")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("Settings.mdb.bozuk-2026-12-30")), qPrintable(question));
        // The damaged file is put aside byte for byte, not thrown away.
        QCOMPARE(test::readFile(file + QStringLiteral(".bozuk-2026-12-30")), cut);
        QVERIFY(!Database::isDamaged(file));
        // Today's copy comes from the restored database.
        QVERIFY(QFile::exists(DailyBackup(data.folder()).fileFor(today)));
    }
    test::FakeClock clock(QDateTime(today, QTime(8, 0))); // Wednesday
    test::FakePlayer player;
    // The options hold plain pointers to the clock and the player. Both are declared before the
    // session and so outlive it, as the session outlives the window made from it.
    SessionOptions o;
    o.folder = data.folder();
    o.clock = &clock;
    o.player = &player;
    Session session(o);
    FrmDorvanta w(session);
    QCOMPARE(session.today()->table(), QStringLiteral("CARSAMBA"));
    // The slot's index matches the row's ID: what was entered with ID = 1 is found at index 1.
    QVERIFY(session.today()->slots()[1].active);
    QCOMPARE(session.today()->slots()[1].time(BellKind::Student), QTime(8, 30));
}

// Both rows must end alike; the difference is whether a restore is offered first.
void TestStartFaults::damagedDatabaseWithoutAnswerEndsAndKeepsTheFile_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("with a backup, not answered") << true;
    QTest::newRow("without a backup") << false;
}

// Nobody clicks in the started program, so a question gets no yes. It must then end by itself with
// code 3 and leave the damaged file as it was.
void TestStartFaults::damagedDatabaseWithoutAnswerEndsAndKeepsTheFile()
{
    QFETCH(bool, backup);
    test::TestDataFolder data;
    if (backup)
        QVERIFY(DailyBackup(data.folder()).ensure(QDate::currentDate().addDays(-1)));
    const QString file = data.folder().database();
    QVERIFY(test::writeFile(file, QByteArray(20000, '\x17')));
    std::unique_ptr<QProcess> p(startApp({ QStringLiteral("--data-dir"), data.root() }));
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitCode(), 3);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(err.contains(file + QStringLiteral(" bozuk, bir veritabanı değil")), qPrintable(err));
    // The offer appears exactly when there is a copy: an offer without one fails here, and so does
    // a copy that is not mentioned.
    QCOMPARE(err.contains(QStringLiteral("En yeni sağlam yedek")), backup);
    // An unreadable file must be reported as damaged, not as a database that lacks a table.
    QVERIFY2(!err.contains(QStringLiteral("Tablo eksik")), qPrintable(err));
    QCOMPARE(test::readFile(file), QByteArray(20000, '\x17'));
    QCOMPARE(QDir(data.root()).entryList({ QStringLiteral("*.bozuk-*") }, QDir::Files), QStringList());
}

// The same command meets two states. A readable database that lacks a column is completed and the
// command ends with 0; a file that is no database is left alone and the command ends with 1.
void TestStartFaults::installDataOnADamagedOrIncompleteDatabase()
{
    test::TestDataFolder data;
    const QString file = data.folder().database();
    QVERIFY(data.exec(QStringLiteral("ALTER TABLE GENEL DROP COLUMN OGRENCI_SES")));
    std::unique_ptr<QProcess> p(startApp({ QStringLiteral("--install-data"), data.root() }));
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 0);
    // The student bells ring at the initial volume, not silently.
    QCOMPARE(data.query(QStringLiteral("SELECT OGRENCI_SES FROM GENEL")).toString(), QStringLiteral("80"));

    QVERIFY(test::writeFile(file, "Bu bir veritabanı değil, bir metin dosyası."));
    p.reset(startApp({ QStringLiteral("--install-data"), data.root() }));
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 1);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(err.contains(file + QStringLiteral(" bozuk, bir veritabanı değil")), qPrintable(err));
    // Installing must not write a fresh database over a file it cannot read.
    QCOMPARE(test::readFile(file), QByteArray("Bu bir veritabanı değil, bir metin dosyası."));
}

// The folder turns read-only under an open session and later writable again. In between, failed
// writes are told once, the warning stays in the window and the bell still rings; afterwards the
// settings typed in the meantime must reach the file.
void TestStartFaults::folderMadeReadOnlyWhileRunning()
{
    QTemporaryDir dir;
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QVERIFY(mounts.mountDataFolder(root, 2048));
    const DataFolder folder(root);
    {
        // The block ends this connection before the session opens the same database.
        Database db(folder.database());
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
        QVERIFY(q.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav'")));
    }
    // The melody's first bytes are enough for the fake player; the folder has little room.
    QVERIFY(test::writeFile(folder.studentFolder() + QStringLiteral("zil.wav"), QByteArray("RIFF\x04\0\0\0WAVE", 12)));
    // Ten seconds before the bell at 08:30, so nothing is played until the test moves the clock.
    test::FakeClock clock(QDateTime(QDate(2026, 12, 30), QTime(8, 29, 50))); // Wednesday
    test::FakePlayer player;
    SessionOptions o;
    o.folder = folder;
    o.clock = &clock;
    o.player = &player;
    Session session(o);
    FrmDorvanta w(session);
    w.show();
    auto* name = w.findChild<QLineEdit*>(QStringLiteral("Text7"));
    QVERIFY(name);
    auto* warning = w.findChild<QLabel*>(QStringLiteral("StoreWarning"));
    QVERIFY(warning);
    // Hidden while writes still succeed, so that its appearance further down can be put down to
    // the fault.
    QVERIFY(warning->isHidden());

    QVERIFY(mounts.makeReadOnly(root));
    // Keystrokes, each stored: one message.
    for (const QString& text : { QStringLiteral("A"), QStringLiteral("An"), QStringLiteral("Ank") }) {
        name->setText(text);
        session.settings()->store();
    }
    // The box is not expected as soon as store() returns; the wait lets the event loop run until
    // it shows.
    QVERIFY(test::waitFor([] { return !boxesNamed(QStringLiteral("StoreFailed")).isEmpty(); }, 2000));
    // The extra time gives a second or third box the chance to appear. Counting at once could find
    // one box merely because the others were still to come.
    QTest::qWait(200);
    const QList<QMessageBox*> boxes = boxesNamed(QStringLiteral("StoreFailed"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first()->text().contains(folder.database()), qPrintable(boxes.first()->text()));
    QVERIFY2(boxes.first()->text().contains(QStringLiteral("klasör salt okunur")), qPrintable(boxes.first()->text()));
    QVERIFY(!warning->isHidden());
    QVERIFY2(warning->text().contains(QStringLiteral("klasör salt okunur")), qPrintable(warning->text()));
    // Closed before the next fault, or it would be counted among the boxes for the timetable cell.
    boxes.first()->close();

    // A timetable cell refused: told once too, and the cell shows what the file holds.
    auto* grid = w.findChild<QTableView*>(QStringLiteral("VSFlexGrid1"));
    QVERIFY(grid);
    // Not the row with the 08:30 bell but one whose student time is empty in the file, which the
    // check after the refusals relies on.
    const QModelIndex cell = grid->model()->index(1, DayTableModel::Student);
    // False means the model did not take the value. Two refusals in a row must again give a single
    // box.
    QVERIFY(!grid->model()->setData(cell, QStringLiteral("09:10")));
    QVERIFY(!grid->model()->setData(cell, QStringLiteral("09:20")));
    QVERIFY(test::waitFor([] { return !boxesNamed(QStringLiteral("StoreFailed")).isEmpty(); }, 2000));
    QTest::qWait(200);
    const QList<QMessageBox*> cellBoxes = boxesNamed(QStringLiteral("StoreFailed"));
    QCOMPARE(cellBoxes.size(), 1);
    QVERIFY2(cellBoxes.first()->text().startsWith(QStringLiteral("Zil çizelgesi kaydedilemedi: ") + folder.database()),
        qPrintable(cellBoxes.first()->text()));
    cellBoxes.first()->close();
    // Neither 09:10 nor 09:20 may stay in the cell, or the user would trust a bell that was not
    // stored.
    QCOMPARE(cell.data().toString(), QString());

    // The bells go on.
    clock.set(QDateTime(QDate(2026, 12, 30), QTime(8, 30)));
    // The fake clock jumps, but the session notices it through the event loop in real time, hence
    // the wait.
    QVERIFY(test::waitFor([&] { return !player.addresses.isEmpty(); }, 5000));
    QCOMPARE(player.addresses.last(), folder.studentFolder() + QStringLiteral("zil.wav"));

    // The exit question says the change was not kept; No keeps the program.
    const QString question = answerExitQuestion(w);
    QVERIFY2(question.contains(QStringLiteral("Son ayar değişikliği kaydedilmedi (klasör salt okunur)")),
        qPrintable(question));
    // The notice stands before the usual question and does not replace it.
    QVERIFY(question.endsWith(FrmDorvanta::ExitQuestion));
    QVERIFY(w.isVisible());

    // Writable again: the cell is entered anew, the exit question retries the settings and asks the plain question.
    QVERIFY(mounts.makeWritable(root));
    QVERIFY(grid->model()->setData(cell, QStringLiteral("09:20")));
    // The plain text shows that the store tried again on closing has worked, since a failure would
    // put its notice in front.
    QCOMPARE(answerExitQuestion(w), FrmDorvanta::ExitQuestion);
    QVERIFY(warning->isHidden());
    QCOMPARE(session.settings()->hasUnsavedChanges(), false);
    // A connection of its own reads what is in the file, not what the session holds in memory.
    Database check(folder.database());
    QSqlQuery q(check.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT KURUMADI FROM GENEL")) && q.next());
    // The last of the three texts, although its own store() failed: the session kept it until it
    // could be written.
    QCOMPARE(q.value(0).toString(), QStringLiteral("Ank"));
}

// The clock moves from 23:59:30 to 00:00:40, so the session sees the date change while it runs.
void TestStartFaults::backupAfterMidnight()
{
    test::TestDataFolder data;
    test::FakeClock clock(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 30)));
    test::FakePlayer player;
    SessionOptions o;
    o.folder = data.folder();
    o.clock = &clock;
    o.player = &player;
    Session session(o);
    const DailyBackup backups(data.folder());
    session.backupIfNewDay();
    // On the day the session began, the call makes no copy.
    QCOMPARE(backups.backups(), QStringList()); // the start's copy is made before the session
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 40)));
    // The scheduler may stand still: the copy comes all the same.
    session.stopAction();
    session.backupIfNewDay();
    // Exactly one copy, dated the 31st: the call after midnight uses the new date and makes none
    // for the 30th afterwards.
    QCOMPARE(backups.backups(), QStringList { backups.fileFor(QDate(2026, 12, 31)) });
    QVERIFY(session.lastBackupError().isEmpty());
}

QTEST_MAIN(TestStartFaults)
#include "test_start_faults.moc"
