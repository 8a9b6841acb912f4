// The session on its own, with no window and no widget library: what a tick leads to, the bells it rings
// on the main player, "Anlık Bilgi ", the end-of-sound rules and the orderly end.
#include "headless_session.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "os/os_shell.h"
#include "schedule/calendar.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "session/session_ui.h"
#include "sound/bell_log.h"
#include "sound/ceremony.h"
#include "sound/sound_state.h"
#include "store/settings_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace vd;
using namespace vd::test;

namespace {

const QDate Wednesday(2026, 12, 30);

struct Headless : HeadlessSession {
    Headless()
        : HeadlessSession(QDateTime(Wednesday, QTime(8, 29, 59)))
    {
    }
    // One tick, as the scheduler's timer gives it.
    void tick() { Q_EMIT session->scheduler()->tick(); }
    QString text(StatusTexts::Field f) const { return session->status()->text(f); }
};

// The window's boxes, recorded.
struct RecordingUi : SessionUi {
    QStringList messages;
    void setBusyPointer(bool) override { }
    void showMessage(const QString& text, const QString& title) override { messages << title + u'|' + text; }
    bool askYesNo(const QString&, const QString&) override { return false; }
    void endProgram() override { ended = true; }
    bool ended = false;
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tickRingsAndWritesTheTexts();
    void instantInfo_data();
    void instantInfo();
    void endOfBellStartsWhatFollows();
    void storedAtTheOrderlyEnd();
    void calendarDecidesToday();
    void holidayLoggedOnceAndEmptySpecialDayWarned();
    void refusedShutdownIsTold_data();
    void refusedShutdownIsTold();
    void restartKeepsTodaysBells_data();
    void restartKeepsTodaysBells();
};

void TestSession::tickRingsAndWritesTheTexts()
{
    Headless h;
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    h.open({ QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '40'"),
        QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', CIKIS = '09:15' "
                       "WHERE ID = 1") });
    int applied = 0;
    connect(h.session.get(), &Session::tickApplied, this, [&applied] { ++applied; });

    h.tick();
    QCOMPARE(applied, 1);
    QVERIFY(h.player.addresses.isEmpty());
    QCOMPARE(h.text(StatusTexts::Clock), QStringLiteral("08:29:59"));
    QCOMPARE(h.text(StatusTexts::NextBellTime), QStringLiteral("08:30:00"));
    QCOMPARE(h.text(StatusTexts::TimeLeft), QStringLiteral("00:00:01"));

    h.clock.set(QDateTime(Wednesday, QTime(8, 30, 0)));
    h.tick();
    QCOMPARE(applied, 2);
    QCOMPARE(h.player.addresses, QStringList { h.data.folder().studentFolder() + QStringLiteral("zil.wav") });
    QVERIFY(h.player.calls.contains(QStringLiteral("volume:40")));
    QCOMPARE(h.session->sound()->nowPlaying, SoundState::StudentBellTag);
    QCOMPARE(h.text(StatusTexts::NowPlaying), QStringLiteral("Öğrenci Zili Çalıyor .."));
    QCOMPARE(h.text(StatusTexts::Period), QStringLiteral("1.Tenefüs"));
    QCOMPARE(h.text(StatusTexts::NextBellKind), QStringLiteral("Öğretmen Zili"));
    QCOMPARE(h.text(StatusTexts::TimeLeft), QStringLiteral("00:05:00"));
    // The same second again rings nothing.
    h.tick();
    QCOMPARE(h.player.addresses.size(), 1);
}

void TestSession::instantInfo_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("info");
    QTest::newRow("ticked: the current period") << true << "1.Ders";
    QTest::newRow("unticked: the message text") << false << "Hoş geldiniz";
}

void TestSession::instantInfo()
{
    QFETCH(bool, on);
    Headless h;
    h.open({ QStringLiteral("UPDATE GENEL SET MESAJ_METNI = 'Hoş geldiniz'"),
        QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', CIKIS = '09:15' "
                       "WHERE ID = 1") });
    QVERIFY(h.session->instantInfo()); // on at every start
    h.session->setInstantInfo(on);
    h.tick();
    QTEST(h.text(StatusTexts::DisplayInfo), "info");
}

void TestSession::endOfBellStartsWhatFollows()
{
    Headless h;
    QVERIFY(writeFile(h.data.path(QStringLiteral("Toren/mars.wav"))));
    h.open({ QStringLiteral("UPDATE GENEL SET MARS_ZIL = 'mars.wav', MARS_BASLAT = 1") });
    // The anthem row stops the scheduler; once the anthem ends, its "Bitince Başlat" starts it again.
    h.session->ceremony()->start(Ceremony::Row::Anthem);
    QVERIFY(!h.session->scheduler()->isRunning());
    QCOMPARE(h.session->sound()->nowPlaying, SoundState::AnthemTag);
    h.player.finish();
    QVERIFY(h.session->scheduler()->isRunning());
}

void TestSession::storedAtTheOrderlyEnd()
{
    Headless h;
    h.open();
    QVERIFY(!h.session->settingsStoredOnExit());
    h.session->settings()->setText(QStringLiteral("KURUMADI"), QStringLiteral("Gazi Lisesi"));
    QVERIFY(h.session->storeOnExit());
    QVERIFY(h.session->settingsStoredOnExit());
    QCOMPARE(h.data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Gazi Lisesi"));
}

void TestSession::calendarDecidesToday()
{
    // A snow day entered while the program runs: today falls silent at once, and the next bell shown is
    // tomorrow's first. Deleting the entry brings today's bells back; the scheduler is never stopped.
    Headless h;
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    h.clock.set(QDateTime(Wednesday, QTime(8, 0)));
    h.open({ QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav'"),
        QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1"),
        QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:40' WHERE ID = 1") });
    h.tick();
    QCOMPARE(h.text(StatusTexts::Period), QStringLiteral("1.Ders"));

    CalendarEntry snow;
    snow.start = snow.end = Wednesday;
    snow.name = QStringLiteral("Kar Tatili");
    QString error;
    QVERIFY2(h.session->calendar().save(h.session->database(), snow, &error), qPrintable(error));
    h.session->calendarChanged();
    QVERIFY(h.session->scheduler()->isRunning());
    h.tick();
    QCOMPARE(h.text(StatusTexts::Period), QStringLiteral("Bugün tatil: Kar Tatili"));
    QCOMPARE(h.text(StatusTexts::NextBellTime), QStringLiteral("08:40:00"));
    QCOMPARE(h.text(StatusTexts::TimeLeft), QStringLiteral("24:40:00"));
    h.clock.set(QDateTime(Wednesday, QTime(8, 30)));
    h.tick();
    QVERIFY(h.player.addresses.isEmpty());

    QVERIFY(h.session->calendar().remove(h.session->database(), snow.id, &error));
    h.session->calendarChanged();
    h.clock.set(QDateTime(Wednesday, QTime(8, 29, 0)));
    h.tick();
    QCOMPARE(h.text(StatusTexts::Period), QStringLiteral("1.Ders"));
    QCOMPARE(h.text(StatusTexts::NextBellTime), QStringLiteral("08:30:00"));
}

void TestSession::refusedShutdownIsTold_data()
{
    QTest::addColumn<QString>("command"); // the ini's shutdown command; "fake" for the recording shell
    QTest::addColumn<bool>("starts"); // the recording shell could start it
    QTest::addColumn<QString>("reason"); // what the box names; empty: no box
    QTest::newRow("started") << "fake" << true << "";
    QTest::newRow("could not be started") << "fake" << false << "komutu başlatılamadı";
    QTest::newRow("not permitted") << "refusing-poweroff" << true << "Access denied";
    QTest::newRow("command missing") << "/nonexistent/poweroff" << true << "başlatılamadı";
    QTest::newRow("no command") << "" << true << "Kapatma komutu tanımlı değil";
}

// The shutdown command is checked: when it cannot run or ends with an error, the window tells why, in
// Turkish, and the program keeps running with its scheduler.
void TestSession::refusedShutdownIsTold()
{
    QFETCH(QString, command);
    QFETCH(bool, starts);
    QFETCH(QString, reason);
    Headless h;
    SystemShell real;
    if (command == QLatin1String("refusing-poweroff")) {
        // What systemctl says and does when this user may not power the machine off.
        command = h.data.path(QStringLiteral("refusing-poweroff"));
        QVERIFY(
            writeFile(command, "#!/bin/sh\necho 'Failed to power off system via logind: Access denied' >&2\nexit 1\n"));
        QVERIFY(QFile::setPermissions(command, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    if (command != QLatin1String("fake")) {
        InstallationSettings ini(h.data.folder().iniFile());
        ini.setValue(QStringLiteral("System/ShutdownCommand"), command);
        h.realShell = &real;
    }
    h.shell.runResult = starts;
    h.clock.set(QDateTime(Wednesday, QTime(17, 30, 0)));
    h.open({ QStringLiteral("UPDATE GENEL SET BILGISAYAR_KAPAT = '17:30'") });
    RecordingUi ui;
    h.session->setUi(&ui);
    QSignalSpy refused(h.session.get(), &Session::shutdownRefused);
    h.session->startAction();
    h.tick();
    if (reason.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(h.shell.commands, QStringList { "systemctl poweroff" });
        QVERIFY(ui.messages.isEmpty());
        return;
    }
    QTRY_COMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.messages[0].startsWith(QStringLiteral("VenrokDorvanta|Bilgisayar kapatılamadı.\n")),
        qPrintable(ui.messages[0]));
    QVERIFY2(ui.messages[0].contains(reason), qPrintable(ui.messages[0]));
    QVERIFY(ui.messages[0].endsWith(QStringLiteral("Proğram çalışmaya devam ediyor.")));
    QCOMPARE(refused.count(), 1);
    QVERIFY(!ui.ended);
    QVERIFY(h.session->scheduler()->isRunning());
    // The next second the program still ticks.
    h.clock.set(QDateTime(Wednesday, QTime(17, 30, 1)));
    h.tick();
    QCOMPARE(h.text(StatusTexts::Clock), QStringLiteral("17:30:01"));
    QCOMPARE(ui.messages.size(), 1);
}

void TestSession::holidayLoggedOnceAndEmptySpecialDayWarned()
{
    // Wednesday is a holiday, Thursday an exam day whose table nobody has filled in yet.
    Headless h;
    h.clock.set(QDateTime(Wednesday, QTime(7, 0)));
    h.open();
    QString error;
    CalendarEntry holiday;
    holiday.start = holiday.end = Wednesday;
    holiday.name = QStringLiteral("Kar Tatili");
    QVERIFY2(h.session->calendar().save(h.session->database(), holiday, &error), qPrintable(error));
    CalendarEntry exam;
    exam.start = exam.end = Wednesday.addDays(1);
    exam.name = QStringLiteral("Sınav Günü");
    exam.kind = CalendarEntry::Kind::SpecialProgram;
    exam.specialDay = 2;
    QVERIFY2(h.session->calendar().save(h.session->database(), exam, &error), qPrintable(error));
    h.session->calendarChanged();

    const QString warning = QStringLiteral("Yarın özel gün (Sınav Günü): çizelgesi boş, zil çalmayacak");
    QCOMPARE(h.session->warnings()->text(WarningList::SpecialDay), warning);
    BellLog log(h.data.folder());
    const QList<QStringList> lines = log.readDay(Wednesday);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().value(2), QStringLiteral("Tatil"));
    QCOMPARE(lines.first().value(6), QStringLiteral("tatil, zil yok"));
    QCOMPARE(lines.first().value(7), QStringLiteral("Kar Tatili"));

    // A second start on the same day writes no second line; the filled-in table ends the warning.
    h.session.reset();
    QVERIFY(h.data.exec(QStringLiteral("UPDATE OZEL2 SET AKTIF = 1, OGRENCI = '10:00' WHERE ID = 1")));
    h.open();
    QCOMPARE(log.readDay(Wednesday).size(), 1);
    QCOMPARE(h.session->warnings()->text(WarningList::SpecialDay), QString());
    // On the exam day itself an emptied table is named too.
    QVERIFY(h.data.exec(QStringLiteral("UPDATE OZEL2 SET AKTIF = 0 WHERE ID = 1")));
    h.clock.set(QDateTime(Wednesday.addDays(1), QTime(7, 0)));
    h.session->calendarChanged();
    QCOMPARE(h.session->warnings()->text(WarningList::SpecialDay),
        QStringLiteral("Bugün özel gün (Sınav Günü): çizelgesi boş, zil çalmayacak"));
    QVERIFY(log.readDay(Wednesday.addDays(1)).isEmpty()); // a special day is no holiday
}

void TestSession::restartKeepsTodaysBells_data()
{
    QTest::addColumn<QTime>("restartAt");
    QTest::addColumn<int>("lines"); // the day's lines after the restart's tick
    QTest::newRow("within the teacher bell's second") << QTime(8, 35, 0, 500) << 2;
    QTest::newRow("after the exit bell") << QTime(9, 16) << 3;
}

// The program is started after the day's first bell, rings the next one, and is started again: the bell
// before the first start is named once as not rung, and what rang is not rung or named again.
void TestSession::restartKeepsTodaysBells()
{
    QFETCH(QTime, restartAt);
    Headless h;
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogretmen/zil.wav"))));
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Cikis/zil.wav"))));
    h.clock.set(QDateTime(Wednesday, QTime(8, 32)));
    h.open(
        { QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRETMEN_ZIL = 'zil.wav', CIKIS_ZIL = 'zil.wav'"),
            QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', CIKIS = '09:15' "
                           "WHERE ID = 1") });
    BellLog log(h.data.folder());
    h.tick();
    QList<QStringList> lines = log.readDay(Wednesday);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().value(0), QStringLiteral("08:30:00"));
    QCOMPARE(lines.first().value(6), QStringLiteral("çalmadı"));
    QCOMPARE(lines.first().value(7), QStringLiteral("program çalışmıyordu / bilgisayar uykudaydı"));
    QCOMPARE(h.session->warnings()->text(WarningList::BellFailed),
        QStringLiteral("08:30 Öğrenci zili çalmadı: program çalışmıyordu / bilgisayar uykudaydı"));
    QVERIFY(h.player.addresses.isEmpty());

    h.clock.set(QDateTime(Wednesday, QTime(8, 34, 59)));
    h.tick();
    h.clock.set(QDateTime(Wednesday, QTime(8, 35)));
    h.tick();
    QCOMPARE(h.player.addresses.size(), 1);
    h.player.finish();
    QCOMPARE(log.readDay(Wednesday).size(), 2);
    // The next bell rang: the warning of the one before goes.
    QVERIFY2(!h.session->warnings()->has(WarningList::BellFailed),
        qPrintable(h.session->warnings()->text(WarningList::BellFailed)));

    h.session.reset();
    h.player.addresses.clear();
    h.clock.set(QDateTime(Wednesday, restartAt));
    h.open();
    h.tick();
    QVERIFY2(h.player.addresses.isEmpty(), qPrintable(h.player.addresses.join(u','))); // rung already
    lines = log.readDay(Wednesday);
    QTEST(int(lines.size()), "lines");
    if (lines.size() == 3) {
        // The exit bell came while the program was not running.
        QCOMPARE(lines.last().value(0), QStringLiteral("09:15:00"));
        QCOMPARE(lines.last().value(6), QStringLiteral("çalmadı"));
    }
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
