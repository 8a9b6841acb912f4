// The bells while the web view is hammered: the same day of bells (VD_BENCH_BELLS, 9 by default, one every 10 s,
// WAV melodies) run twice by the program as a service, first with the web view on but idle, then while `wrk` on
// 127.0.0.1 keeps about 200 requests a second on its login page (8 connections, 40 ms apart each) and 24 idle TLS
// connections are held open beside them (the server takes 32 at most). Each bell's onset is its first sample at
// the null sink against its second (the recording's start estimated near each moment, as in bench_bell_day).
// Prints the onsets of both runs side by side, the largest shift, and wrk's figures (rate, latency median, p99).
//
//   source scripts/test-services.sh && start_test_services && build-test/bench/bench_web_load; stop_test_services
#include "sink_recorder.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "remote/remote_settings.h"
#include "schedule/today_schedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <signal.h>

using namespace vd;

namespace {

// Reads the wall clock, not a monotonic one, because the bell moments are epoch milliseconds from
// QDateTime and the two are compared directly.
double nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Waits in short turns of the event loop, so sockets and processes keep moving while the recorder
// is polled. A turn lasts at most 10 ms and aims to wake 2 ms early; under 3 ms the loop spins, as
// a sleep could overshoot. With 7 ms left it waits 5, then spins through the last 2. A moment
// already past returns at once.
void waitUntil(test::SinkRecorder& rec, double epochMs)
{
    while (nowMs() < epochMs) {
        rec.poll();
        const double left = epochMs - nowMs();
        QTest::qWait(int(qBound(0.0, left - 2, 10.0)));
        if (left < 3)
            while (nowMs() < epochMs) { }
    }
}

// Idle TLS connections kept open: one closed by the server's idle rule is opened again.
class IdleConnections : public QObject {
public:
    IdleConnections(quint16 port, int count)
        : m_port(port)
    {
        for (int i = 0; i < count; ++i)
            open();
    }
    // The flag must be set before the aborts: abort() emits disconnected, and its handler would
    // otherwise schedule a replacement for each socket. The sockets themselves are children and go
    // with this object.
    ~IdleConnections() override
    {
        m_closing = true;
        for (QSslSocket* s : findChildren<QSslSocket*>())
            s->abort();
    }
    // Counts the sockets whose TLS handshake has finished, so those still connecting are left out.
    int encrypted() const
    {
        int n = 0;
        for (QSslSocket* s : findChildren<QSslSocket*>())
            n += s->isEncrypted() ? 1 : 0;
        return n;
    }

private:
    void open()
    {
        auto* s = new QSslSocket(this);
        // The handshake completes whatever certificate the local server presents.
        s->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The timer has this object as its context, so a reopening still pending when the object
        // is destroyed never fires.
        connect(s, &QAbstractSocket::disconnected, this, [this, s] {
            s->deleteLater();
            if (!m_closing)
                QTimer::singleShot(200, this, [this] { open(); });
        });
        s->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    }
    quint16 m_port;
    bool m_closing = false;
};

// Onsets are in ms relative to the planned moment, positive when late, NaN when no sound was
// found. They stay empty when runDay gives up early; wrk stays empty in the unloaded run.
struct Run {
    QList<double> onsets;
    QString wrk;
    int idleOpen = 0;
};

// Runs one complete day on its own data folder: settings and bell table first, then the recorder,
// then the program, then the load if asked for. Onsets are worked out only after the program and
// the recorder have stopped.
Run runDay(bool loaded, int bells)
{
    Run run;
    test::TestDataFolder data;
    const char* folders[3] = { "Ogrenci/", "Ogretmen/", "Cikis/" };
    const double frequencies[3] = { 660, 550, 440 };
    for (int k = 0; k < 3; ++k)
        test::writeTone(
            data.path(QLatin1String(folders[k]) + QStringLiteral("zil.wav")), 1.2, frequencies[k], 0.5, 0.3);
    data.exec(
        QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRETMEN_ZIL = 'zil.wav', CIKIS_ZIL = 'zil.wav', "
                       "OGRENCI_SES = '100', OGRETMEN_SES = '100', CIKIS_SES = '100', OGRENCI_ANONS = 0, "
                       "OGRETMEN_ANONS = 0, CIKIS_ANONS = 0"));
    // Port 0 lets the system pick a free port. The inner scope closes the probe again, so that the
    // program can bind the same number.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    InstallationSettings installation(data.folder().iniFile());
    RemoteSettings remote(installation);
    remote.setPassword(RemoteSettings::AdminAccount, QStringLiteral("Olcum-Parolasi-1"));
    remote.setPort(port);
    remote.setEnabled(true);

    // The bells: every 10 s from a second at least 25 s ahead, student, teacher, exit in each row.
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped because the table stores HH:mm:ss: from 10:00:07.640 the first bell
    // is set to 10:00:32 exactly.
    QDateTime first(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    first = first.addSecs(25);
    // The table follows the date of the first bell, which is already the next day when the bench
    // starts just before midnight.
    const QString table = TodaySchedule::dayTableFor(first.date());
    data.exec(QStringLiteral("UPDATE %1 SET AKTIF = 0").arg(table));
    QList<double> moments;
    // A row holds three bells, so 9 bells fill slots 1 to 3, and 10 bells add slot 4 with only
    // OGRENCI set; the null QVariant leaves its other two times empty. Twenty slots give the 60
    // bells main allows.
    for (int slot = 1; 3 * (slot - 1) < bells && slot <= 20; ++slot) {
        const QDateTime s = first.addSecs(30 * (slot - 1));
        auto at = [&](int k) {
            return 3 * (slot - 1) + k < bells ? QVariant(s.addSecs(10 * k).toString(QStringLiteral("HH:mm:ss")))
                                              : QVariant();
        };
        data.exec(
            QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = ?, OGRETMEN = ?, CIKIS = ?, MUZIK = 0 WHERE ID = ?")
                .arg(table),
            { at(0), at(1), at(2), slot });
    }
    // Must match the times in the rows: index 4 is slot 2, k = 1, and both ways give 30 + 10 = 40
    // s after the first.
    for (int i = 0; i < bells; ++i)
        moments << double(first.addSecs(10 * i).toMSecsSinceEpoch());

    test::SinkRecorder rec;
    if (!rec.startEstimated(1000, 1))
        return run;
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&rec] { rec.poll(); });
    poller.start();

    // Starting 15 s ahead leaves 5 s before the first bell even if the start uses up its whole 10
    // s limit.
    waitUntil(rec, moments.first() - 15000);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(
        QStringLiteral(VD_APP_BINARY), { QStringLiteral("--data-dir"), data.root(), QStringLiteral("--service") });
    // Output is gathered across reads because a message can arrive in pieces. A program that exits
    // ends the wait early, and the web view's own message is checked afterwards.
    QByteArray err;
    const bool up = test::waitFor(
        [&] {
            rec.poll();
            err += program.readAllStandardError();
            return err.contains("hizmet olarak") || program.state() == QProcess::NotRunning;
        },
        10000);
    if (!up || !err.contains("Uzaktan erişim açık")) {
        std::printf("  the program did not start its web view: %s\n", err.constData());
        return run;
    }

    QProcess wrk;
    std::unique_ptr<IdleConnections> idle;
    QTemporaryDir scriptDir;
    if (loaded) {
        // Each connection waits 40 ms between requests: 8 connections make about 200 a second.
        const QString script = scriptDir.filePath(QStringLiteral("pace.lua"));
        test::writeFile(script, "function delay()\n  return 40\nend\n");
        // The load outlasts the last bell by about 6 s: with that bell 90 s away, wrk runs for 96
        // s.
        const int seconds = int((moments.last() - nowMs()) / 1000) + 6;
        wrk.setProcessChannelMode(QProcess::MergedChannels);
        wrk.start(QStringLiteral("wrk"),
            { QStringLiteral("-t1"), QStringLiteral("-c8"), QStringLiteral("-d%1s").arg(seconds),
                QStringLiteral("--latency"), QStringLiteral("-s"), script,
                QStringLiteral("https://127.0.0.1:%1/giris").arg(port) });
        idle = std::make_unique<IdleConnections>(port, 24);
    }
    for (double m : moments) {
        waitUntil(rec, m + 3000);
        // Sampled 3 s after each bell, keeping the highest count seen.
        if (idle)
            run.idleOpen = std::max(run.idleOpen, idle->encrypted());
    }
    waitUntil(rec, moments.last() + 4000);
    idle.reset();
    if (loaded) {
        wrk.waitForFinished(20000);
        run.wrk = QString::fromLocal8Bit(wrk.readAll());
    }
    ::kill(pid_t(program.processId()), SIGTERM);
    // SIGTERM gets 10 s to work before the process is killed.
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(3000);
    }
    poller.stop();
    rec.stop();
    for (double m : moments) {
        const double start = rec.localStartMs(m - 200);
        // The search begins 500 ms before the moment, so an early bell gives a negative onset.
        // With start = 1000 and m = 61000 it begins at 59500; a sample found at 60030 gives 1000 +
        // 60030 - 61000 = 30 ms late.
        const double at = rec.firstSampleAbove(m - start - 500, 0.05);
        run.onsets << (at < 0 ? qQNaN() : start + at - m);
    }
    return run;
}

// Returns the first capture, with ^ matching at each line start, or "?" when nothing matches, as
// with the empty output of a wrk that could not start.
QString wrkLine(const QString& out, const QString& pattern)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(out);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!test::SinkRecorder::available()) {
        std::printf("no sound server with the null sink: start the test services first\n");
        return 1;
    }
    // A value that isn't a number reads as 0 and so becomes 3.
    const int bells = qEnvironmentVariableIsSet("VD_BENCH_BELLS")
        ? qBound(3, qEnvironmentVariableIntValue("VD_BENCH_BELLS"), 60)
        : 9;
    std::printf("%d bells, one every 10 s, the program as a service with its web view on\n", bells);
    const Run quiet = runDay(false, bells);
    const Run busy = runDay(true, bells);
    std::printf("bell  unloaded ms  loaded ms  shift ms\n");
    double worst = 0;
    for (int i = 0; i < bells; ++i) {
        // A run that gave up early has no entry here; NaN stands in for it, is printed as such and
        // stays out of the largest shift.
        const double a = quiet.onsets.value(i, qQNaN());
        const double b = busy.onsets.value(i, qQNaN());
        std::printf("%4d  %+11.1f  %+9.1f  %+8.1f\n", i + 1, a, b, b - a);
        if (!qIsNaN(a) && !qIsNaN(b))
            worst = std::max(worst, std::abs(b - a));
    }
    QList<double> sq = quiet.onsets, sb = busy.onsets;
    std::sort(sq.begin(), sq.end());
    std::sort(sb.begin(), sb.end());
    std::printf("median onset: unloaded %+.1f ms, loaded %+.1f ms; largest shift of one bell %.1f ms\n",
        sq.value(sq.size() / 2), sb.value(sb.size() / 2), worst);
    std::printf("load: %s requests/s over %s; latency median %s, p99 %s; idle TLS connections held %d\n",
        qPrintable(wrkLine(busy.wrk, QStringLiteral("^Requests/sec:\\s*(\\S+)"))),
        qPrintable(wrkLine(busy.wrk, QStringLiteral("(\\d+ requests in [^,]+)"))),
        qPrintable(wrkLine(busy.wrk, QStringLiteral("^\\s*50%\\s+(\\S+)"))),
        qPrintable(wrkLine(busy.wrk, QStringLiteral("^\\s*99%\\s+(\\S+)"))), busy.idleOpen);
    if (qEnvironmentVariableIsSet("VD_BENCH_VERBOSE"))
        std::printf("%s\n", qPrintable(busy.wrk));
    return 0;
}
