// Faults a school PC really has, survived by the running program: its session and control window, the real Qt
// player, sound recorded from the sound server's null sink, the time of day moved through the program's clock.
#include "every_day_rings.h"
#include "shifted_clock.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "core/clock.h"
#include "core/warning_list.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/bell_log.h"
#include "sound/sound_log.h"
#include "ui/board/board_windows.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/warning_band.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace vd;

using test::ShiftedClock;

namespace {

const QDate Thursday(2026, 12, 31);

// A sound server of this test's own, which it can take away and bring back.
class OwnSoundServer {
public:
    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_proc.setProcessEnvironment(env);
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(QStringLiteral("pulseaudio"),
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--disallow-exit"), QStringLiteral("--enable-memfd=no"), QStringLiteral("--log-level=0"),
                QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket()),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink rate=44100 norewinds=1"),
                QStringLiteral("-L"), QStringLiteral("module-always-sink") });
        if (!m_proc.waitForStarted(3000))
            return false;
        return test::waitFor([] { return test::SinkRecorder::available(); }, 5000);
    }
    void stop()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return;
        m_proc.terminate();
        m_proc.waitForFinished(3000);
    }
    ~OwnSoundServer() { stop(); }
    QString socket() const { return m_dir.path() + QStringLiteral("/pulse/native"); }
    static OwnSoundServer& instance()
    {
        static OwnSoundServer server;
        return server;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
};

// A Thursday with the given student and teacher bells; melodies for both, the default tones as installed.
struct School {
    test::TestDataFolder data;
    ShiftedClock clock;
    std::unique_ptr<Session> session;
    std::unique_ptr<FrmDorvanta> window;

    explicit School(const QDateTime& start, bool defaultTones = true, const char* teacherTime = "10:41",
        const std::function<void(test::TestDataFolder&)>& more = {})
    {
        clock.set(start);
        test::writeTone(data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5);
        test::writeTone(data.path(QStringLiteral("Ogretmen/zil.wav")), 1.0, 660.0, 0.5);
        if (defaultTones) {
            test::writeTone(data.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")), 1.0, 440.0, 0.5);
            test::writeTone(data.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav")), 1.0, 440.0, 0.5);
        }
        data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRETMEN_ZIL = 'zil.wav', "
                                 "OGRENCI_SES = '100', OGRETMEN_SES = '100'"));
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 0"));
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '10:40', OGRETMEN = ?, CIKIS = NULL "
                                 "WHERE ID = 1"),
            { QString::fromLatin1(teacherTime) });
        if (more)
            more(data);
        SessionOptions o;
        o.folder = data.folder();
        o.clock = &clock;
        session = std::make_unique<Session>(o);
        window = std::make_unique<FrmDorvanta>(*session, FrmDorvantaOptions { false });
        window->show();
    }
    ~School()
    {
        window.reset();
        session.reset();
    }
    WarningList* warnings() const { return session->warnings(); }
    QList<QStringList> lines() const { return session->bellLog().readDay(Thursday); }
    QString band() const { return window->warningBand()->label()->text(); }

    // Records from just before `bell` until its line is in the log; returns the onset (ms after the second),
    // or a large number when nothing was heard.
    double ringAndHear(const QDateTime& bell, int expectLines, QStringList* line)
    {
        test::SinkRecorder rec;
        if (!rec.start())
            return 1e9;
        clock.set(bell.addMSecs(-1400));
        const qint64 due = clock.epochMsOf(bell);
        const bool logged = test::waitFor([&] { return lines().size() >= expectLines; }, 6000);
        QTest::qWait(700);
        rec.stop();
        if (!logged)
            return 1e9;
        *line = lines().at(expectLines - 1);
        const double dueInRecording = double(due - rec.startedAtMsSinceEpoch());
        for (const auto& s : rec.soundSpans(0.02, 300))
            if (s.first > dueInRecording - 500)
                return s.first - dueInRecording;
        return 1e9;
    }
};

} // namespace

class TestBellFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First: after the sound server has gone and come back, Qt's sound streams stay refused for this process.
    void busyWindowDoesNotDelayABell_data();
    void busyWindowDoesNotDelayABell();
    void melodyDeletedAMinuteBefore_data();
    void melodyDeletedAMinuteBefore();
    void soundServerGoneAndBack();
    void clockSetForwardOverABell_data();
    void clockSetForwardOverABell();
    void clockSetBackRingsOnce_data();
    void clockSetBackRingsOnce();
    void programPausedAcrossABell();
};

void TestBellFaults::melodyDeletedAMinuteBefore_data()
{
    QTest::addColumn<bool>("defaultTone");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("nowPlaying");
    QTest::newRow("the default tone of its kind") << true << "Ogrenci/Ogrenci_Zili.wav"
                                                  << "varsayılan zil çaldı"
                                                  << "Öğrenci Zili Çalıyor .. (varsayılan zil)";
    QTest::newRow("no default tone: the tone made in memory") << false << ""
                                                              << "üretilen ton çaldı"
                                                              << "Öğrenci Zili Çalıyor .. (yedek ton)";
}

void TestBellFaults::melodyDeletedAMinuteBefore()
{
    QFETCH(bool, defaultTone);
    QFETCH(QString, file);
    School school(QDateTime(Thursday, QTime(10, 38, 58)), defaultTone);
    QVERIFY(school.data.isValid());
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= QTime(10, 39); }, 4000));
    QVERIFY(school.warnings()->text(WarningList::Melody).isEmpty());

    // A minute before its bell, someone deletes the melody (outside the program).
    QVERIFY(QFile::remove(school.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    QVERIFY(test::waitFor([&] { return !school.warnings()->text(WarningList::Melody).isEmpty(); }, 3000));
    QCOMPARE(school.warnings()->text(WarningList::Melody), QStringLiteral("10:40 Öğrenci zili: melodi bulunamadı"));
    QVERIFY2(
        school.band().contains(QStringLiteral("10:40 Öğrenci zili: melodi bulunamadı")), qPrintable(school.band()));

    QStringList line;
    const double onset = school.ringAndHear(QDateTime(Thursday, QTime(10, 40)), 1, &line);
    qInfo("fallback heard %.0f ms after the bell second", onset);
    QVERIFY2(onset > -150 && onset <= 200, qPrintable(QString::number(onset)));
    QCOMPARE(line.value(0), QStringLiteral("10:40:00"));
    QCOMPARE(line.value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(line.value(4), file.isEmpty() ? BellLog::GeneratedToneName : school.data.path(file));
    QTEST(line.value(6), "outcome");
    QVERIFY2(line.value(7).contains(QStringLiteral("melodi bulunamadı")), qPrintable(line.value(7)));
}

void TestBellFaults::soundServerGoneAndBack()
{
    OwnSoundServer& server = OwnSoundServer::instance();
    School school(QDateTime(Thursday, QTime(10, 39, 55)));
    QVERIFY(
        test::waitFor([&] { return school.lines().isEmpty() && school.clock.now().time() > QTime(10, 39, 56); }, 3000));
    // The sound server goes away just before the 10:40 bell.
    server.stop();
    QVERIFY(test::waitFor([&] { return school.lines().size() >= 1; }, 8000));
    const QStringList failed = school.lines().first();
    QCOMPARE(failed.value(0), QStringLiteral("10:40:00"));
    QCOMPARE(failed.value(6), QStringLiteral("çalmadı"));
    QVERIFY2(!failed.value(7).isEmpty(), "the player's reason");
    QVERIFY(test::waitFor([&] { return school.warnings()->has(WarningList::SoundOutput); }, 7000));
    QVERIFY2(school.warnings()->text(WarningList::BellFailed).startsWith(QStringLiteral("10:40 Öğrenci zili çalmadı")),
        qPrintable(school.warnings()->text(WarningList::BellFailed)));

    // It comes back: the warning goes, and the next bell rings.
    QVERIFY(server.start());
    QVERIFY(test::waitFor([&] { return !school.warnings()->has(WarningList::SoundOutput); }, 7000));
    QStringList line;
    const double onset = school.ringAndHear(QDateTime(Thursday, QTime(10, 41)), 2, &line);
    qInfo("first bell after the sound server came back heard %.0f ms after its second", onset);
    QVERIFY2(onset < 1500, qPrintable(QString::number(onset)));
    QCOMPARE(line.value(2), QStringLiteral("Öğretmen zili"));
    QCOMPARE(line.value(6), QStringLiteral("çaldı"));
    QVERIFY(!school.warnings()->has(WarningList::BellFailed));
}

// Sound heard in a recording: the stretches louder than a bell's tone's floor, in ms of the recording.
QVector<QPair<double, double>> heard(const test::SinkRecorder& rec)
{
    return rec.soundSpans(0.02, 300);
}

void TestBellFaults::clockSetForwardOverABell_data()
{
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<bool>("rings"); // false: passed over, named as not rung
    // Stepped at 10:39:58.5: +10 min and +6 s pass the 10:40 bell beyond the catch-up; +3 s is caught up.
    QTest::newRow("+10 min") << 600000 << false;
    QTest::newRow("+6 s") << 6000 << false;
    QTest::newRow("+3 s: rung late, logged late") << 3000 << true;
}

// The clock is set forward just before a bell (an NTP step, a hand correction): a bell passed over leaves a
// line "çalmadı" with the reason and a warning in the band; a short step rings it late and says by how much.
void TestBellFaults::clockSetForwardOverABell()
{
    QFETCH(int, stepMs);
    QFETCH(bool, rings);
    School school(QDateTime(Thursday, QTime(10, 39, 55)), true, "10:55");
    QVERIFY(school.data.isValid());
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= QTime(10, 39, 58, 500); }, 6000));
    const qint64 steppedAt = QDateTime::currentMSecsSinceEpoch();
    school.clock.offsetMs += stepMs;
    QVERIFY(test::waitFor([&] { return school.lines().size() >= 1; }, 6000));
    QTest::qWait(rings ? 1500 : 1000);
    rec.stop();
    QCOMPARE(school.lines().size(), 1);
    const QStringList line = school.lines().first();
    QCOMPARE(line.value(0), QStringLiteral("10:40:00"));
    QCOMPARE(line.value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(line.value(3), QStringLiteral("1"));
    const auto spans = heard(rec);
    const double stepInRecording = double(steppedAt - rec.startedAtMsSinceEpoch());
    if (!rings) {
        QCOMPARE(line.value(6), QStringLiteral("çalmadı"));
        QCOMPARE(line.value(7), QStringLiteral("saat ileri alındı"));
        QVERIFY2(line.value(1).isEmpty(), qPrintable(line.value(1))); // it never started
        QVERIFY2(spans.isEmpty(), qPrintable(test::SinkRecorder::describe(spans)));
        QCOMPARE(school.warnings()->text(WarningList::BellFailed),
            QStringLiteral("10:40 Öğrenci zili çalmadı: saat ileri alındı"));
        QVERIFY2(school.band().contains(QStringLiteral("10:40 Öğrenci zili çalmadı: saat ileri alındı")),
            qPrintable(school.band()));
        return;
    }
    // Caught up at the first tick after the step (10:40:02 on the moved clock), about 2 s after its second.
    QCOMPARE(line.value(6), QStringLiteral("çaldı"));
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    const double onsetAfterStep = spans.first().first - stepInRecording;
    qInfo("+3 s: heard %.0f ms after the step", onsetAfterStep);
    QVERIFY2(onsetAfterStep > 0 && onsetAfterStep < 1500, qPrintable(QString::number(onsetAfterStep)));
    const QTime started = QTime::fromString(line.value(1), QStringLiteral("HH:mm:ss.zzz"));
    QVERIFY2(started >= QTime(10, 40, 1, 500) && started < QTime(10, 40, 3), qPrintable(line.value(1)));
    const QString late = SoundLog::lateText(QTime(10, 40).msecsTo(started));
    QVERIFY2(line.value(7).contains(late), qPrintable(line.value(7) + QStringLiteral(" / ") + late));
    QVERIFY(!school.warnings()->has(WarningList::BellFailed));
}

void TestBellFaults::clockSetBackRingsOnce_data()
{
    QTest::addColumn<QTime>("stepAt"); // when the clock is set back, on the moved clock
    QTest::addColumn<int>("backMs");
    QTest::addColumn<QTime>("forwardTo"); // set forward again to before the bell, or invalid
    QTest::newRow("back 2 s at the bell second") << QTime(10, 40, 0, 300) << 2000 << QTime();
    // Ten minutes back, then (not to wait them out) forward again to just before the bell.
    QTest::newRow("back 10 min after the bell") << QTime(10, 40, 2) << 600000 << QTime(10, 39, 58, 500);
}

// A bell rung today does not ring again when the clock is set back across it: heard once, one line.
void TestBellFaults::clockSetBackRingsOnce()
{
    QFETCH(QTime, stepAt);
    QFETCH(int, backMs);
    QFETCH(QTime, forwardTo);
    School school(QDateTime(Thursday, QTime(10, 39, 56)), true, "10:55");
    QVERIFY(school.data.isValid());
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= stepAt; }, 8000));
    school.clock.offsetMs -= backMs;
    if (forwardTo.isValid()) {
        QTest::qWait(2500); // ticks on the clock set back
        QVERIFY(school.clock.now().time() < QTime(10, 31));
        school.clock.set(QDateTime(Thursday, forwardTo));
    }
    // The bell's second comes once more, and its melody (1 s) would be over well within 4 s of it.
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= QTime(10, 40, 4); }, 8000));
    rec.stop();
    const auto spans = heard(rec);
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    QVERIFY2(spans.first().second - spans.first().first < 1300, qPrintable(test::SinkRecorder::describe(spans)));
    const auto lines = school.lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().value(0), QStringLiteral("10:40:00"));
    QCOMPARE(lines.first().value(6), QStringLiteral("çaldı"));
}

// The real program, stopped with SIGSTOP across a bell (as a PC that hangs or sleeps) beyond the catch-up:
// after SIGCONT the bell is not rung late, and its line says it did not ring and why.
void TestBellFaults::programPausedAcrossABell()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    QVERIFY(test::writeTone(data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '100'")));
    QVERIFY(test::everyDayRings(data));
    // The bell on the first whole minute far enough ahead to start the program and see it settle.
    const int pauseS = qEnvironmentVariableIsSet("VD_TEST_PAUSE_SECONDS")
        ? qBound(7, qEnvironmentVariableIntValue("VD_TEST_PAUSE_SECONDS"), 120)
        : 10;
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime bell(now.date(), QTime(now.time().hour(), now.time().minute()));
    bell = bell.addSecs(60);
    if (now.secsTo(bell) < 12)
        bell = bell.addSecs(60);
    if (bell.addSecs(pauseS + 5).date() != bell.date())
        QSKIP("the day ends during the run");
    const QString table = TodaySchedule::dayTableFor(bell.date());
    QVERIFY(data.exec(QStringLiteral("UPDATE %1 SET AKTIF = 0").arg(table)));
    QVERIFY(data.exec(
        QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = ?, OGRETMEN = NULL, CIKIS = NULL WHERE ID = 1").arg(table),
        { bell.toString(QStringLiteral("HH:mm")) }));

    QTest::qWait(int(qMax<qint64>(0, QDateTime::currentDateTime().msecsTo(bell) - 10000)));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VD_MESSAGE_TIMEOUT_MS"), QStringLiteral("500"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(qEnvironmentVariable("VD_APP_BINARY"), { QStringLiteral("--data-dir"), data.root() });
    QVERIFY(program.waitForStarted(5000));
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    const auto pid = pid_t(program.processId());

    QTest::qWait(int(qMax<qint64>(0, QDateTime::currentDateTime().msecsTo(bell) - 3000)));
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    QTest::qWait(pauseS * 1000);
    QCOMPARE(::kill(pid, SIGCONT), 0);
    const QString logFile = data.path(QStringLiteral("Kayit/%1.csv").arg(bell.date().toString(Qt::ISODate)));
    QList<QStringList> lines;
    QVERIFY(test::waitFor(
        [&] {
            lines = BellLog::parseCsv(test::readFile(logFile));
            return lines.size() >= 2; // the header and the bell's line
        },
        5000));
    QTest::qWait(2000); // a late bell would be heard by now
    rec.stop();
    ::kill(pid, SIGTERM);
    QVERIFY(program.waitForFinished(10000));

    QCOMPARE(lines.size(), 2);
    const QStringList line = lines.at(1);
    QCOMPARE(line.value(0), bell.toString(QStringLiteral("HH:mm:ss")));
    QCOMPARE(line.value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(line.value(6), QStringLiteral("çalmadı"));
    QCOMPARE(line.value(7), QStringLiteral("program çalışmıyordu / bilgisayar uykudaydı"));
    const auto spans = heard(rec);
    QVERIFY2(spans.isEmpty(), qPrintable(test::SinkRecorder::describe(spans)));
}

void TestBellFaults::busyWindowDoesNotDelayABell_data()
{
    QTest::addColumn<QString>("hold"); // how the main thread is held from 10:39:57
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("bells"); // rung while it is held: 10:40, and 10:41 too
    QTest::newRow("busy 10 s") << QStringLiteral("busy") << 10000 << 1;
    QTest::newRow("busy 65 s across two bells") << QStringLiteral("busy") << 65000 << 2;
    QTest::newRow("modal box open 10 s") << QStringLiteral("box") << 10000 << 1;
    QTest::newRow("board opened with 10,000-line lists") << QStringLiteral("board") << 0 << 1;
}

// A window that holds the main thread across a bell's second (busy beyond the catch-up, a modal box, the board
// opening with long lists): the bell thread rings the bell on its second all the same, and once the window lets
// go the line says it rang, from its second.
void TestBellFaults::busyWindowDoesNotDelayABell()
{
    QFETCH(QString, hold);
    QFETCH(int, holdMs);
    QFETCH(int, bells);
    School school(
        QDateTime(Thursday, QTime(10, 39, 55)), true, bells == 2 ? "10:41" : "10:55", [&](test::TestDataFolder& data) {
            if (hold != QStringLiteral("board"))
                return;
            for (const char* table : { "TBLAMENU", "TBLBMENU", "TBLCMENU", "TBLDMENU" })
                data.exec(
                    QStringLiteral("INSERT INTO %1 (ALAN) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM n WHERE i < 10000) SELECT 'Satır ' || i FROM n")
                        .arg(QLatin1String(table)));
        });
    QVERIFY(school.data.isValid());
    // Recorded into a file, so the recording goes on while this thread is busy.
    QTemporaryDir dir;
    test::SinkRecorder rec;
    rec.recordToFile(dir.filePath(QStringLiteral("busy.raw")));
    QVERIFY(rec.start());
    // The board opens in a fraction of a second: it is opened just before the bell, so its opening spans it.
    const QTime from = hold == QStringLiteral("board") ? QTime(10, 39, 59, 950) : QTime(10, 39, 57);
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= from; }, 6000));
    QElapsedTimer held;
    held.start();
    if (hold == QStringLiteral("busy")) {
        // Work on the main thread (as a window laying out a huge text).
        while (held.elapsed() < holdMs) { }
    } else if (hold == QStringLiteral("box")) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("VenrokDorvanta"), QStringLiteral("Bekleyin"),
            QMessageBox::Ok, school.window.get());
        QTimer::singleShot(holdMs, &box, &QMessageBox::accept);
        box.exec();
    } else {
        auto* boards = school.window->findChild<BoardWindows*>();
        QVERIFY(boards);
        boards->openBoard();
    }
    qInfo("main thread held %lld ms from %s", static_cast<long long>(held.elapsed()), qPrintable(from.toString()));
    const QTime last(10, 39 + bells, 2);
    QVERIFY(test::waitFor([&] { return school.lines().size() >= bells && school.clock.now().time() >= last; }, 8000));
    rec.stop();
    const auto spans = heard(rec);
    QVERIFY2(spans.size() == bells, qPrintable(test::SinkRecorder::describe(spans)));
    QCOMPARE(school.lines().size(), bells);
    for (int b = 0; b < bells; ++b) {
        const QDateTime bell(Thursday, QTime(10, 40 + b));
        const double onset = spans[b].first - double(school.clock.epochMsOf(bell) - rec.startedAtMsSinceEpoch());
        qInfo("%s %d ms, bell %d: heard %+.0f ms from its second, %.0f ms long", qPrintable(hold), holdMs, b + 1, onset,
            spans[b].second - spans[b].first);
        QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
        QVERIFY2(spans[b].second - spans[b].first > 900, qPrintable(test::SinkRecorder::describe(spans)));
        // Once the window lets go the line says it rang, from the moment it was heard.
        const QStringList line = school.lines().at(b);
        QCOMPARE(line.value(0), bell.time().toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(line.value(6), QStringLiteral("çaldı"));
        const QTime started = QTime::fromString(line.value(1), QStringLiteral("HH:mm:ss.zzz"));
        QVERIFY2(qAbs(bell.time().msecsTo(started)) <= 50, qPrintable(line.value(1)));
        QVERIFY2(!line.value(7).contains(QStringLiteral("geç")), qPrintable(line.value(7)));
    }
    QVERIFY(!school.warnings()->has(WarningList::BellFailed));
}

int main(int argc, char* argv[])
{
    // This program's sound goes to a server of its own, so taking it away disturbs no other test.
    OwnSoundServer& server = OwnSoundServer::instance();
    qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(server.socket()));
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    int rc = 0;
    {
        QApplication app(argc, argv);
        if (!server.start()) {
            std::fprintf(stderr, "no sound server could be started\n");
            return 1;
        }
        TestBellFaults tc;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = QTest::qExec(&tc, argc, argv);
        server.stop();
        std::fflush(stdout);
        std::fflush(stderr);
    }
    std::_Exit(rc); // libpulse's teardown in static destructors may abort after all tests passed
}

#include "test_bell_faults.moc"
