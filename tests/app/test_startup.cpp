/*
 * Checks how the program starts, stops and first sets up its data, on two levels. Some tests run
 * the real binary as a child process and judge it from outside, by exit code, output streams, lock
 * file and the files it leaves. Others build the control window, a message box or the first-start
 * question inside the test process and look at their state directly. The class has no fields, so
 * no result passes from one test to the next. Damage, clock and box answers are arranged before
 * the start or question that meets them.
 */
#include "app/first_start.h"
#include "app/install_data.h"
#include "app/turkish_translator.h"
#include "box_answers.h"
#include "control_window.h"
#include "core/status_texts.h"
#include "fakes.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/control/frm_dorvanta.h"

#include "store/database.h"
#include "ui/board/board_web_view.h"
#include "ui/common/page_frame.h"
#include "ui/control/control_names.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace vd;
using vd::test::readFile;

namespace {

// The path comes from the environment of the test run. With VD_APP_BINARY unset it is empty, no
// process starts, and the first wait on it fails the test.
QString appBinary()
{
    return qEnvironmentVariable("VD_APP_BINARY");
}

// Returns without waiting, so callers wait for the start, the lock file or the end themselves. The
// caller owns the process; the tests hold it in a unique_ptr, whose deletion also kills a program
// still running when a failed check leaves the test early.
QProcess* startApp(const QString& dataDir)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nobody can answer a box in the child process, yet missingFolderOrTableIsReported() needs the
    // program to end by itself within 20 seconds.
    env.insert(QStringLiteral("VD_MESSAGE_TIMEOUT_MS"), QStringLiteral("500"));
    p->setProcessEnvironment(env);
    // The arguments go over as a list and no shell splits them, so a folder name with blanks stays
    // one argument.
    p->start(appBinary(), { QStringLiteral("--data-dir"), dataDir });
    return p;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data is not a test but fills the rows
// for the slot of the same name.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpAndVersion_data();
    void helpAndVersion();
    void installDataMakesARingingFolder();
    void secondInstanceIsRefusedAndStaleLockTakenOver();
    void startsWithoutTheWebEngine();
    void missingFolderOrTableIsReported_data();
    void missingFolderOrTableIsReported();
    void startsOnTodaysTable();
    void stopAndStart();
    void exitAnsweredNoThenYes();
    void questionButtonsAreTurkish();
    void firstStartAnsweredYes();
    void firstStartAnsweredNo();
};

// An empty "out" does not mean "not checked": helpAndVersion() then requires standard output to be
// empty, because the refusal goes to standard error.
void TestStartup::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output starts with
    const QString version = QStringLiteral("VenrokDorvanta 1.0-1\nGüncelleme:");
    QTest::newRow("--help") << "--help" << 0 << "Kullanım: VenrokDorvanta";
    QTest::newRow("-h") << "-h" << 0 << "Kullanım: VenrokDorvanta";
    QTest::newRow("--version") << "--version" << 0 << version;
    QTest::newRow("-v") << "-v" << 0 << version;
    QTest::newRow("unknown") << "--yardim" << 64 << "";
}

// Help and version are told without a display or a data folder; an unknown option is refused with the usage.
void TestStartup::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // startApp() cannot serve here, as it selects the offscreen platform and passes a data folder.
    // With both variables gone the program has to answer without either.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(appBinary(), { option });
    QVERIFY(p.waitForFinished(10000));
    QTEST(p.exitCode(), "exitCode");
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    // The same usage text is expected on two streams: on standard output when it was asked for, on
    // standard error when the option was refused.
    const QString usage = p.exitCode() == 0 ? stdOut : QString::fromUtf8(p.readAllStandardError());
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    // Picks the version rows by the letter v, which "--version" and "-v" contain and "--help",
    // "-h" and "--yardim" do not. A new row for another option with a v in it would land here too.
    if (option.contains(u'v')) {
        // Two line ends mean two complete lines: the program's name and version, then the update
        // line. The last line end is trimmed before the ending is compared.
        QCOMPARE(stdOut.count(u'\n'), 2);
        QVERIFY(stdOut.trimmed().endsWith(QString::fromUtf8(VD_VERSION_TEXT)));
        return;
    }
    if (p.exitCode() != 0)
        QVERIFY2(usage.startsWith(QStringLiteral("Bilinmeyen seçenek: --yardim\n")), qPrintable(usage));
    // Every option is told.
    for (const char* o : { "--data-dir KLASÖR", "--install-data [KLASÖR]", "-h, --help", "-v, --version" })
        QVERIFY2(usage.contains(QString::fromUtf8(o)), o);
}

// Installs twice into the same folder. The first run must create files, settings and database; the
// second must leave alone what was changed in between.
void TestStartup::installDataMakesARingingFolder()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QProcess p;
    // The temporary folder exists but root below it does not, so the program has to create it.
    p.start(appBinary(), { QStringLiteral("--install-data"), root });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const DataFolder folder(root);
    for (const QString& f : { QStringLiteral("Ogrenci/Ogrenci_Zili.wav"), QStringLiteral("Ogretmen/Ogretmen_Zili.wav"),
             QStringLiteral("Cikis/Cikis_Zili.wav"), QStringLiteral("Sabitler/Ogrenci.mp3"),
             QStringLiteral("Sabitler/Ogretmen.mp3"), QStringLiteral("Sabitler/Cikis.mp3") })
        QVERIFY2(QFileInfo(folder.path(f)).size() > 10000, qPrintable(f));
    for (const QString& sub : DataFolder::subFolders())
        QVERIFY(QFileInfo(folder.path(sub)).isDir());
    // The alarms' installation values, there to be seen and changed.
    const QSettings ini(folder.iniFile(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Alarm/MaxMinutes")).toString(), QStringLiteral("10"));
    QCOMPARE(ini.value(QStringLiteral("Alarm/Volume")).toString(), QStringLiteral("100"));
    // The owner must be able to read the settings file and nobody else: mode 0600 passes, while
    // 0640 and 0644 fail on the group's read bit.
    QVERIFY(QFileInfo(folder.iniFile()).permissions() & QFileDevice::ReadOwner);
    QVERIFY(!(QFileInfo(folder.iniFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    {
        // The block destroys the Database object before the test goes on, so that it is not still
        // in use when the file is opened again.
        Database db(folder.database());
        QVERIFY(db.missingParts().isEmpty());
        SettingsModel m;
        QVERIFY(m.load(db));
        QCOMPARE(m.text(QStringLiteral("OGRENCI_ZIL")), QStringLiteral("Ogrenci_Zili.wav"));
        QCOMPARE(m.text(QStringLiteral("CIKIS_ZIL")), QStringLiteral("Cikis_Zili.wav"));
        QCOMPARE(m.text(QStringLiteral("OGRENCI_SES")), QStringLiteral("80"));
        // The display screen is readable from the start: white text on black.
        QCOMPARE(m.text(QStringLiteral("ZEMIN_RENK")), QStringLiteral("0"));
        QCOMPARE(m.text(QStringLiteral("UST_RENK")), QStringLiteral("16777215"));
    }
    // A second install keeps what the operator changed.
    {
        Database db(folder.database());
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'benim.mp3'")));
    }
    QFile melody(folder.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")));
    // Cuts the sound to a single byte as a marker. If the second install wrote the file again, its
    // size would be back above 10000 and the comparison with 1 would fail.
    QVERIFY(melody.open(QIODevice::WriteOnly | QIODevice::Truncate));
    melody.write("x");
    melody.close();
    p.start(appBinary(), { QStringLiteral("--install-data"), root });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QFileInfo(folder.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav"))).size(), 1);
    Database db(folder.database());
    SettingsModel m;
    QVERIFY(m.load(db));
    QCOMPARE(m.text(QStringLiteral("OGRENCI_ZIL")), QStringLiteral("benim.mp3"));
}

// Runs three processes on one data folder: the first takes the lock, the second is turned away
// with exit code 4, and the third starts after the first was killed.
void TestStartup::secondInstanceIsRefusedAndStaleLockTakenOver()
{
    test::TestDataFolder data;
    std::unique_ptr<QProcess> first(startApp(data.root()));
    QVERIFY(first->waitForStarted(10000));
    // The first instance holds its lock once its window is up.
    QVERIFY(test::waitFor([&] { return QFile::exists(data.folder().lockFile()); }, 15000));
    // The lock file can be seen the moment it is created; the pause lets the first instance get
    // further before the second one competes with it.
    QTest::qWait(500);
    std::unique_ptr<QProcess> second(startApp(data.root()));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 4);
    QVERIFY(QString::fromUtf8(second->readAllStandardError())
                .contains(QStringLiteral("Venrok Dorvanta Zaten Çalışıyor ...!")));
    // The refused start must not have disturbed the instance that holds the lock.
    QCOMPARE(first->state(), QProcess::Running);

    // A crash leaves the lock file behind; the next start takes it over.
    ::kill(pid_t(first->processId()), SIGKILL);
    // Waiting also reaps the killed child. Until then its process id would still exist as a zombie
    // while the third instance starts.
    QVERIFY(first->waitForFinished(5000));
    // SIGKILL leaves the program no chance to tidy up. Without the leftover file the third start
    // would prove nothing about taking over a lock.
    QVERIFY(QFile::exists(data.folder().lockFile()));
    std::unique_ptr<QProcess> third(startApp(data.root()));
    QVERIFY(third->waitForStarted(10000));
    QVERIFY(!third->waitForFinished(4000)); // still running: it started
    third->kill();
    third->waitForFinished(5000);
}

// Reads the child's memory map from /proc, which ties the test to Linux; the libraries a process
// has loaded appear there by file name.
void TestStartup::startsWithoutTheWebEngine()
{
    // The board's web view sits in a module beside the program (as ./run and the package lay it out), and the
    // running program has not loaded Qt WebEngine: only a board that shows a web page loads it.
    const QString module = QFileInfo(appBinary()).dir().filePath(board_web::ModuleFile);
    // If the module were missing, its absence from the memory map would say nothing.
    QVERIFY2(QFileInfo::exists(module), qPrintable(module));
    test::TestDataFolder data;
    std::unique_ptr<QProcess> app(startApp(data.root()));
    QVERIFY(app->waitForStarted(10000));
    QVERIFY(test::waitFor([&] { return QFile::exists(data.folder().lockFile()); }, 15000));
    // Gives the start another second, so that a library loaded shortly after the lock was taken is
    // seen as well.
    QTest::qWait(1000);
    QCOMPARE(app->state(), QProcess::Running);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Widgets")); // the list is the program's own
    QVERIFY(!mapped.contains("libQt6WebEngine"));
    QVERIFY(!mapped.contains("venrokdorvanta-web"));
    app->kill();
    app->waitForFinished(5000);
}

// "folder" and "database" are keywords for missingFolderOrTableIsReported(); any other damage text
// is run as an SQL statement on the test database.
void TestStartup::missingFolderOrTableIsReported_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no folder") << "folder"
                               << "Veri klasörü bulunamadı" << 2;
    QTest::newRow("no database") << "database"
                                 << "Veritabanı dosyası bulunamadı" << 3;
    QTest::newRow("no table") << "DROP TABLE TEMA"
                              << "Tablo eksik: TEMA" << 3;
    QTest::newRow("no field") << "ALTER TABLE PAZAR DROP COLUMN MUZIK"
                              << "Alan eksik: PAZAR.MUZIK" << 3;
}

void TestStartup::missingFolderOrTableIsReported()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    test::TestDataFolder data;
    QString root = data.root();
    if (damage == QLatin1String("folder"))
        root += QStringLiteral("yok/");
    else if (damage == QLatin1String("database"))
        QVERIFY(QFile::remove(data.folder().database()));
    else
        QVERIFY(data.exec(damage));
    // Taken after the damage and before the start. Hidden entries are included, so a dot file left
    // by the failed start would show up in the comparison below.
    const QStringList before = QDir(data.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray database = readFile(data.folder().database());
    std::unique_ptr<QProcess> p(startApp(root));
    QVERIFY(p->waitForFinished(20000));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), exitCode);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("--install-data")), qPrintable(err));
    // A missing folder was offered and, with no answer, not made; a damaged one is left exactly as it was.
    QCOMPARE(err.contains(FirstStart::question(DataFolder(root))), damage == QLatin1String("folder"));
    // Binds only the "folder" row; for the other rows the second half is true and the line passes.
    QVERIFY(!QFileInfo::exists(root) || damage != QLatin1String("folder"));
    QCOMPARE(QDir(data.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(readFile(data.folder().database()), database);
}

void TestStartup::startsOnTodaysTable()
{
    test::ControlWindow control;
    // The clock is set before open(), because the weekday's table is chosen from it during the
    // start.
    control.clock.set(QDateTime(QDate(2026, 12, 30), QTime(8, 0))); // Wednesday
    control.open(
        { .askBeforeExit = true }, { QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1") });
    FrmDorvanta& w = *control.window;
    QCOMPARE(w.context().today->table(), QStringLiteral("CARSAMBA"));
    // The row changed by ID = 1 is found at index 1 of the slots, not at index 0.
    QVERIFY(w.context().today->slots()[1].active);
    QCOMPARE(w.windowTitle(), Scheduler::RunningTitle);
    QVERIFY(w.context().scheduler->isRunning());
    QCOMPARE(w.currentPage(), FrmDorvanta::Page::Giris);
    QVERIFY(w.findChild<QAbstractButton*>(control_names::ButtonOffice1)->isChecked());
    // isHidden() reports whether the page itself was hidden, even if its window is not on screen;
    // isVisible() would be false for the current page as well then.
    QVERIFY(!w.page(FrmDorvanta::Page::Giris)->isHidden());
    for (int i = 1; i < 5; ++i)
        QVERIFY(w.page(FrmDorvanta::Page(i))->isHidden());
}

void TestStartup::stopAndStart()
{
    test::ControlWindow control;
    control.open({ .askBeforeExit = true });
    FrmDorvanta& w = *control.window;
    // No events are handled between creating the spy and the click on stop, so a tick from the
    // running phase cannot slip into the count.
    QSignalSpy ticks(w.context().scheduler, &Scheduler::tick);
    w.findChild<QAbstractButton*>(control_names::ButtonOffice18)->click(); // Durdur
    QCOMPARE(w.windowTitle(), QStringLiteral("Venrok Dorvanta - Sistem: Durduruldu"));
    QCOMPARE(w.context().status->text(StatusTexts::NextBellTime), QStringLiteral("Durduruldu .."));
    QVERIFY(!w.context().scheduler->isRunning());
    // qWait() runs the event loop, so a timer left running can deliver its tick here; a plain
    // sleep would hide it.
    QTest::qWait(1300);
    QCOMPARE(ticks.count(), 0); // stopped: no tick
    w.findChild<QAbstractButton*>(control_names::ButtonOffice17)->click(); // Başlat
    QCOMPARE(w.windowTitle(), QStringLiteral("Venrok Dorvanta - Sistem : Aktif"));
    QVERIFY(w.context().scheduler->isRunning());
    // Returns at the first tick and fails if none comes within 2.5 seconds.
    QVERIFY(ticks.wait(2500));
    w.session().startAction(); // starting a running scheduler changes nothing
    QVERIFY(w.context().scheduler->isRunning());
    QCOMPARE(w.windowTitle(), Scheduler::RunningTitle);
}

// Closes the same window twice. After No, both windows and the scheduler must carry on; after Yes,
// the second window goes and the changed setting reaches the database.
void TestStartup::exitAnsweredNoThenYes()
{
    test::ControlWindow control;
    test::TestDataFolder& data = control.data;
    control.open({ .askBeforeExit = true });
    FrmDorvanta* w = control.window.get();
    w->show();
    auto* secondary = new QWidget;
    secondary->show();
    w->registerSecondaryWindow(secondary);
    // Becomes null if the widget is deleted along with the main window. The check after closing
    // and the final delete therefore work in both cases, as deleting null does nothing.
    QPointer<QWidget> secondaryAlive(secondary);

    // The answer has to be in place before close(), which does not return until the question has
    // been answered.
    test::BoxAnswers no { QMessageBox::No };
    QVERIFY(!w->close());
    QCOMPARE(no.last().text, QStringLiteral("Proğramdan Çıkmak İstediğinizden Eminmisiniz ?"));
    QCOMPARE(no.last().title, QStringLiteral("Dikkat"));
    QCOMPARE(no.last().icon, QMessageBox::Warning);
    QVERIFY(w->isVisible());
    QVERIFY(secondary->isVisible());
    QVERIFY(w->context().scheduler->isRunning());

    // Changed in the model only; the query after closing shows that the exit wrote it to GENEL.
    w->context().settings->setText(QStringLiteral("KURUMADI"), QStringLiteral("Gazi Lisesi"));
    test::BoxAnswers yes { QMessageBox::Yes };
    QVERIFY(w->close());
    QVERIFY(!secondaryAlive || !secondaryAlive->isVisible());
    QVERIFY(w->session().settingsStoredOnExit());
    QCOMPARE(data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Gazi Lisesi"));
    control.close();
    delete secondaryAlive.data();
}

void TestStartup::questionButtonsAreTurkish()
{
    // Comes before the box is built, since the box fetches the texts of its standard buttons when
    // it creates them.
    QVERIFY(installTurkishTranslator(qApp));
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Dikkat"), FrmDorvanta::ExitQuestion, QMessageBox::Yes | QMessageBox::No);
    // The & that marks a shortcut letter is taken out, so "&Evet" and "Evet" compare equal.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Evet"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Hayır"));
}

// No data folder, the program started from the menu: Yes sets the folder up where the program looks for it,
// and the program starts on it.
void TestStartup::firstStartAnsweredYes()
{
    QTemporaryDir dir;
    // None of the folders between the temporary one and the data folder exists, so the whole chain
    // "ev/.local/share" has to be created as well.
    const DataFolder folder(dir.filePath(QStringLiteral("ev/.local/share/VenrokDorvanta")));
    test::BoxAnswers yes { QMessageBox::Yes };
    FirstStart first;
    // Ready has to mean finished: the database and the sounds are checked right after offer()
    // returns.
    QCOMPARE(first.offer(folder, appBinary()), FirstStart::Outcome::Ready);
    QCOMPARE(yes.last().title, QStringLiteral("VenrokDorvanta"));
    QCOMPARE(yes.last().icon, QMessageBox::Question);
    QCOMPARE(yes.last().text, FirstStart::question(folder));
    QVERIFY2(yes.last().text.contains(dir.filePath(QStringLiteral("ev/.local/share/VenrokDorvanta"))),
        qPrintable(yes.last().text));
    {
        Database db(folder.database());
        QVERIFY(db.missingParts().isEmpty());
    }
    for (const QString& sound : InstallData::defaultSounds())
        QVERIFY2(QFileInfo(folder.path(sound)).size() > 1000, qPrintable(sound));
    QVERIFY(QFileInfo(folder.path(QStringLiteral("GUNCEL.EXE"))).isExecutable());

    // The real program then starts on it and keeps running.
    std::unique_ptr<QProcess> app(startApp(folder.root()));
    QVERIFY(test::waitFor([&] { return QFile::exists(folder.lockFile()); }, 15000));
    // A start that was refused or failed would end by itself; this one must still be running after
    // 1.5 seconds.
    QVERIFY(!app->waitForFinished(1500));
    app->kill();
    app->waitForFinished(5000);
}

void TestStartup::firstStartAnsweredNo()
{
    QTemporaryDir dir;
    const DataFolder folder(dir.filePath(QStringLiteral("VenrokDorvanta")));
    test::BoxAnswers no { QMessageBox::No };
    FirstStart first;
    QCOMPARE(first.offer(folder, appBinary()), FirstStart::Outcome::Declined);
    QCOMPARE(no.last().icon, QMessageBox::Question);
    // Hidden entries count too, so even an empty folder or a dot file made before the question was
    // answered would fail here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Creates a QApplication, which the windows and message boxes built inside this process need. The
// moc file is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
