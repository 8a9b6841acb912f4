// `VenrokDorvanta --service` as a school PC in a cabinet runs it: the real program without a display, its bell
// heard in the sound server's null sink, ended by SIGTERM; and the one lock shared with the window.
#include "every_day_rings.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "schedule/today_schedule.h"
#include "sound/bell_log.h"
#include "store/daily_backup.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>

using namespace vd;

namespace {

// The program started as the window or as the service, with no X display at all for the service.
std::unique_ptr<QProcess> startProgram(const QString& dataDir, bool service)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (service) {
        // A desktop running the tests would pass these variables on. Without them the service
        // finds no display to lean on, as in the cabinet.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        // The window needs no X server here: Qt's offscreen platform draws into memory.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("VD_MESSAGE_TIMEOUT_MS"), QStringLiteral("500"));
    p->setProcessEnvironment(env);
    QStringList args { QStringLiteral("--data-dir"), dataDir };
    if (service)
        args << QStringLiteral("--service");
    p->start(qEnvironmentVariable("VD_APP_BINARY"), args);
    return p;
}

// Reads on until the text appears, the program ends or the time is up. What is read is added to
// the caller's buffer, so a text split over two reads is still found and the whole output can be
// shown when a check fails.
bool waitForOutput(QProcess& p, QByteArray& seen, const QByteArray& text, int timeoutMs)
{
    return test::waitFor(
               [&] {
                   seen += p.readAllStandardError();
                   // A program that has ended stops the wait at once. The search after the wait
                   // then tells a found text from an early end.
                   return seen.contains(text) || p.state() == QProcess::NotRunning;
               },
               timeoutMs)
        && seen.contains(text);
}

const QByteArray Running = "hizmet olarak çalışıyor";

} // namespace

class TestService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringsWithoutDisplayAndEndsOnSigterm();
    void secondStartOfEitherKindIsRefused_data();
    void secondStartOfEitherKindIsRefused();
    void questionTakesItsSafeAnswerAndIsLogged();
};

// Runs in real time: today's table gets one bell seven seconds ahead, the recorder starts, then
// the service. The bell log and the recording must both show that bell, and SIGTERM must end the
// service in its orderly way.
void TestService::ringsWithoutDisplayAndEndsOnSigterm()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    QVERIFY(test::writeTone(data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    QVERIFY(test::everyDayRings(data));
    // Today's table rings one student bell a few seconds after the start.
    const QDateTime bell = QDateTime::currentDateTime().addSecs(7);
    // Started at 23:59:55, the bell would fall at 00:00:02 of the next day, which has another date
    // and so another log day than the start.
    if (bell.date() != QDate::currentDate())
        QSKIP("too close to midnight for a bell today");
    const QString table = TodaySchedule::dayTableFor(bell.date());
    QVERIFY(
        data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '100', OGRENCI_ANONS = 0")));
    // All rows go off before row 1 is switched on; the other way round would silence the bell
    // under test too. With no other active row, the first line in the log and the first sound must
    // be this bell.
    QVERIFY(data.exec(QStringLiteral("UPDATE %1 SET AKTIF = 0").arg(table)));
    QVERIFY(data.exec(
        QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = ?, OGRETMEN = NULL, CIKIS = NULL WHERE ID = 1").arg(table),
        { bell.time().toString(QStringLiteral("HH:mm:ss")) }));

    // Recording begins before the service, so the bell is inside it however long the start takes.
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    std::unique_ptr<QProcess> service = startProgram(data.root(), true);
    QByteArray err;
    QVERIFY2(waitForOutput(*service, err, Running, 15000), err.constData());

    const BellLog log(data.folder());
    const bool logged = test::waitFor([&] { return !log.readDay(bell.date()).isEmpty(); }, 15000);
    // The log line may be written before the sound reaches the sink, so the recorder runs on a
    // little before it is stopped.
    QTest::qWait(800);
    rec.stop();
    QVERIFY2(logged, "the bell's line in the bell log");
    // The first field is the bell's time and the seventh its outcome. value() gives an empty
    // string for a field that is not there, so a short line fails the comparison instead of
    // crashing the test.
    const QStringList line = log.readDay(bell.date()).first();
    QCOMPARE(line.value(0), bell.time().toString(QStringLiteral("HH:mm:ss")));
    QCOMPARE(line.value(6), QStringLiteral("çaldı"));
    // The table holds whole seconds, while the bell variable still carries milliseconds. Set at
    // 10:00:00.640, the bell is stored as 10:00:07 and is due at 10:00:07.000, not at .640. With a
    // recording begun at 10:00:00.700, due is 6300 ms.
    const double due
        = double(QDateTime(bell.date(), QTime(bell.time().hour(), bell.time().minute(), bell.time().second()))
                     .toMSecsSinceEpoch()
            - rec.startedAtMsSinceEpoch());
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(!spans.isEmpty(), "the bell is heard");
    // A sound starting 6350 ms into the recording, with due at 6300, gives an onset of 50 ms,
    // which lies within the limits below.
    const double onset = spans.first().first - due;
    qInfo("service bell heard %.0f ms after its second", onset);
    QVERIFY2(onset > -150 && onset < 300, qPrintable(test::SinkRecorder::describe(spans)));

    ::kill(pid_t(service->processId()), SIGTERM);
    QVERIFY(service->waitForFinished(10000));
    err += service->readAllStandardError();
    // A SIGTERM left to its default action would show as CrashExit; a normal exit with code 0
    // means the program handled it.
    QCOMPARE(service->exitStatus(), QProcess::NormalExit);
    QCOMPARE(service->exitCode(), 0);
    QVERIFY2(err.contains("kapandı"), err.constData());
    // The lock is released: another start could take it at once.
    QLockFile lock(data.folder().lockFile());
    QVERIFY(lock.tryLock(0));
}

// Each row has a service in it. Two windows on one folder are the case of test_second_start.cpp.
void TestService::secondStartOfEitherKindIsRefused_data()
{
    QTest::addColumn<bool>("firstIsService");
    QTest::addColumn<bool>("secondIsService");
    QTest::newRow("service, then the window") << true << false;
    QTest::newRow("window, then the service") << false << true;
    QTest::newRow("service, then the service") << true << true;
}

void TestService::secondStartOfEitherKindIsRefused()
{
    QFETCH(bool, firstIsService);
    QFETCH(bool, secondIsService);
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    std::unique_ptr<QProcess> first = startProgram(data.root(), firstIsService);
    QVERIFY(first->waitForStarted(10000));
    // The lock file shows that the first start has come far enough to refuse another. Starting
    // both at once would leave open which of them gets the lock.
    QVERIFY(test::waitFor([&] { return QFile::exists(data.folder().lockFile()); }, 15000));
    QTest::qWait(500);
    std::unique_ptr<QProcess> second = startProgram(data.root(), secondIsService);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 4);
    QVERIFY(QString::fromUtf8(second->readAllStandardError()).contains(QStringLiteral("Zaten Çalışıyor")));
    // The refusal must not disturb the program that was there first.
    QCOMPARE(first->state(), QProcess::Running);
    ::kill(pid_t(first->processId()), SIGTERM);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitCode(), 0);
}

void TestService::questionTakesItsSafeAnswerAndIsLogged()
{
    // A damaged database with a good copy: the window would ask whether to restore it. The service has nobody
    // to ask: it answers No (nothing is replaced), says so in its log and ends.
    test::TestDataFolder data;
    // The copy is made while the database is still good, so this has to come before the file is
    // overwritten.
    QVERIFY(DailyBackup(data.folder()).ensure(QDate::currentDate().addDays(-1)));
    const QString file = data.folder().database();
    QVERIFY(test::writeFile(file, QByteArray(20000, '\x17')));
    std::unique_ptr<QProcess> service = startProgram(data.root(), true);
    QVERIFY(service->waitForFinished(20000));
    QCOMPARE(service->exitCode(), 3);
    const QString err = QString::fromUtf8(service->readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("En yeni sağlam yedek")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("-> Hayır (pencere yok, güvenli yanıt)")), qPrintable(err));
    // The same bytes as written above: the damaged file was neither repaired nor replaced.
    QCOMPARE(test::readFile(file), QByteArray(20000, '\x17'));
    // A restore puts the damaged file aside under such a name, so an empty list shows that none
    // was begun.
    QCOMPARE(QDir(data.root()).entryList({ QStringLiteral("*.bozuk-*") }, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestService)
#include "test_service.moc"
