// Faults a school PC really has, survived by the running program: its session and control window, the real Qt
// player, sound recorded from the sound server's null sink, the time of day moved through the program's clock.
#include "sink_recorder.h"
#include "test_data.h"

#include "core/clock.h"
#include "core/warning_list.h"
#include "session/session.h"
#include "sound/bell_log.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/warning_band.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace vd;

namespace {

// The real clock moved by an offset: the timers run in real time while the time of day is chosen.
class ShiftedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    void set(const QDateTime& t) { offsetMs = QDateTime::currentDateTime().msecsTo(t); }
    qint64 epochMsOf(const QDateTime& t) const { return t.toMSecsSinceEpoch() - offsetMs; }
    qint64 offsetMs = 0;
};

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

    explicit School(const QDateTime& start, bool defaultTones = true)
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
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '10:40', OGRETMEN = '10:41', CIKIS = NULL "
                                 "WHERE ID = 1"));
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
    void melodyDeletedAMinuteBefore_data();
    void melodyDeletedAMinuteBefore();
    void soundServerGoneAndBack();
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
