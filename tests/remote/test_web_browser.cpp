// The web view in a real browser against the real program run as a service: headless Chromium logs in, sees
// the next bell, presses "Öğrenci Zili Çal" and confirms; the bell is heard in the null sink within a second;
// after "Çıkış" the cookie no longer works. Screenshots of Durum and Bugün are left in build-test/web-shots/.
#include "every_day_rings.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "remote/remote_settings.h"
#include "schedule/today_schedule.h"
#include "sound/bell_log.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <csignal>

using namespace vd;

class TestWebBrowser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringFromThePhone();
};

// Prepares a data folder with one bell still to come, switches the web view on in its settings,
// starts the program on it as a service and lets a Python script drive the browser. The moment of
// the click, reported by the script, is then compared with a recording of the sink.
void TestWebBrowser::ringFromThePhone()
{
    // Fails instead of skipping, so a machine without the driver cannot pass unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("chromedriver")).isEmpty())
        QFAIL("chromium-driver is not installed (scripts/test-packages.txt)");
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    QVERIFY(test::writeTone(data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    QVERIFY(test::everyDayRings(data));
    const QDateTime now = QDateTime::currentDateTime();
    // A bell later today that does not ring while the test runs: two hours on, or the day's last minute in the
    // evening.
    if (now.time() >= QTime(23, 58))
        QSKIP("too close to midnight for a bell later today");
    const QTime twoHoursOn = now.time().addSecs(2 * 3600);
    // QTime wraps at midnight: 21:00 gives 23:00, but 22:30 gives 00:30, which is earlier than
    // now, so 23:59 is taken.
    const QTime next = twoHoursOn > now.time() ? twoHoursOn : QTime(23, 59);
    const QString table = TodaySchedule::dayTableFor(now.date());
    QVERIFY(
        data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '100', OGRENCI_ANONS = 0")));
    // All lessons off first, so the bell set next is the only one of the day and no other can
    // sound in the recording.
    QVERIFY(data.exec(QStringLiteral("UPDATE %1 SET AKTIF = 0").arg(table)));
    QVERIFY(data.exec(
        QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = ?, OGRETMEN = NULL, CIKIS = NULL WHERE ID = 1").arg(table),
        { next.toString(QStringLiteral("HH:mm")) }));

    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port; the block closes the probe again so that the
        // service can bind the number.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // Everything is stored before the service starts, since it is a separate process that learns
    // of the account and port through the settings file alone.
    InstallationSettings installation(data.folder().iniFile());
    RemoteSettings remote(installation);
    QVERIFY(remote.setPassword(RemoteSettings::AdminAccount, QStringLiteral("Tarayici-Parola-3")));
    QVERIFY(remote.setPort(port));
    QVERIFY(remote.setEnabled(true));

    QProcess service;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The service has to come up without a screen, so neither a display nor a platform chosen for
    // the tests may be inherited.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    service.setProcessEnvironment(env);
    service.start(qEnvironmentVariable("VD_APP_BINARY"),
        { QStringLiteral("--data-dir"), data.root(), QStringLiteral("--service") });
    // A failed QVERIFY returns from the function at once; the guard then ends the service. After a
    // normal end it finds nothing to kill.
    const auto stopService = qScopeGuard([&] {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(5000);
        }
    });
    QByteArray err;
    QVERIFY(test::waitFor(
        [&] {
            err += service.readAllStandardError();
            // Also stops waiting when the process has ended, so a failed start shows its messages
            // at once and not after 20 seconds.
            return err.contains("hizmet olarak") || service.state() == QProcess::NotRunning;
        },
        20000));
    QVERIFY2(err.contains(QStringLiteral("Uzaktan erişim açık: port %1").arg(port).toUtf8()), err.constData());

    const QString shots = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/web-shots");
    QDir().mkpath(shots);
    test::SinkRecorder rec;
    // Started before the browser, so the click surely falls inside the recording.
    QVERIFY(rec.start());
    QProcess browser;
    browser.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(VD_TEST_SOURCE_DIR "/browser_check.py"), QString::number(port),
            data.path(QStringLiteral("Uzaktan/sertifika.pem")), shots, next.toString(QStringLiteral("HH:mm")) });
    QVERIFY(browser.waitForStarted(5000));
    QVERIFY(test::waitFor([&] { return browser.state() == QProcess::NotRunning; }, 150000));
    // The browser may finish right after the click; the extra time keeps a bell that begins up to
    // a second later in the recording.
    QTest::qWait(1200);
    rec.stop();
    const QByteArray out = browser.readAllStandardOutput();
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    // Output that is not JSON gives an empty object, so a crashed script fails here too, with its
    // output as the message.
    QVERIFY2(result.value(QStringLiteral("ok")).toBool(), (out + browser.readAllStandardError()).constData());

    // Heard within a second of "Evet".
    const double clicked = result.value(QStringLiteral("clickedMs")).toDouble() - double(rec.startedAtMsSinceEpoch());
    double onset = -1;
    // Both times are milliseconds from the start of the recording. With a click at 5000, a sound
    // at 5400 gives an onset of 400; one at 4900 is still taken, gives -100 and fails; one at 4700
    // is passed over. With no sound the onset stays -1.
    for (const auto& span : rec.soundSpans(0.02, 300))
        if (span.first > clicked - 200) {
            onset = span.first - clicked;
            break;
        }
    qInfo("bell heard %.0f ms after Evet was pressed", onset);
    QVERIFY2(onset >= 0 && onset <= 1000, qPrintable(test::SinkRecorder::describe(rec.soundSpans(0.02, 300))));

    // The bell log has the bell; the web's own log says who rang it from where.
    const QList<QStringList> lines = BellLog(data.folder()).readDay(now.date());
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last().value(0), QStringLiteral("elle"));
    QCOMPARE(lines.last().value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(lines.last().value(6), QStringLiteral("çaldı"));
    const QByteArray log = test::readFile(
        data.path(QStringLiteral("Kayit/uzaktan-%1.csv").arg(now.date().toString(QStringLiteral("yyyy-MM")))));
    QVERIFY2(log.contains("yonetici,127.0.0.1,Öğrenci Zili Çal,tamam"), log.constData());
    QVERIFY(log.contains("yonetici,127.0.0.1,çıkış,tamam"));

    ::kill(pid_t(service.processId()), SIGTERM);
    // SIGTERM has to lead to an orderly end with code 0, not just to a dead process.
    QVERIFY(service.waitForFinished(10000));
    QCOMPARE(service.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWebBrowser)
#include "test_web_browser.moc"
