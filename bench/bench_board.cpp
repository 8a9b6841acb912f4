// The board's cost to the rest of the program. "lists" prints how long the board and the list editor take to open
// with lists of 3 and of 10,000 lines, the editor's CPU while its grid is scrolled with the wheel, and when a bell due
// during an opening with 10,000 lines is heard at the null sink against its second (a student bell at 10:40 on the
// program's clock, the real one moved). For each other phase named in VD_BENCH_PHASES (default
// "lists,pictures,plain,web,video"), after VD_BENCH_SETTLE seconds (20) and over VD_BENCH_SECONDS (60), it prints the
// control window's tick lateness, the CPU share of the program and of the web engine's helper processes, and their
// resident memory (and its sum):
//  pictures: picture mode, RESIM_HIZI 1, SLAYT_HIZI 900, a folder of large pictures;
//  plain: HIZI 300, no web page, no pictures;  web: a local web page;  video: VD_BENCH_VIDEO, the left lists off,
//  followed (under X) by the same clip in gst-launch-1.0's playbin with ximagesink, the figure to compare with.
// VD_BENCH_SOAK_MINUTES adds a long run with the fastest timers (HIZI 1, SLAYT_HIZI 1, RESIM_HIZI 1), slides for
// the first half and the web page for the second, and prints the memory every minute and its growth.
// Run it with the test services; for real window sizes under Xvfb with a window manager (openbox), DISPLAY set
// and QT_QPA_PLATFORM=xcb. VD_BENCH_SHOTS=DIR saves a screenshot of each phase.
#include "control_window.h"
#include "core/clock.h"
#include "core/process_figures.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "shifted_clock.h"
#include "sink_recorder.h"
#include "sound/bell_player.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/board/board_windows.h"
#include "ui/board/frm_dorvanta_menu.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/board/web_engine_setup.h"
#include "ui/common/window_context.h"
#include "ui/control/frm_dorvanta.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unistd.h>

using namespace vd;

namespace {
// Every process below this one (the web engine's helpers).
QList<pid_t> descendants(pid_t root)
{
    QList<pid_t> found { root };
    QList<pid_t> result;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool ok = false;
            const pid_t pid = entry.toInt(&ok);
            if (!ok || found.contains(pid))
                continue;
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = f.readAll();
            const pid_t parent = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toInt();
            if (found.contains(parent)) {
                found << pid;
                result << pid;
                grew = true;
            }
        }
    }
    return result;
}

void makePictures(const QString& dir, int count)
{
    QDir().mkpath(dir);
    QRandomGenerator rng(7);
    for (int i = 0; i < count; ++i) {
        // 4000 x 3000 with noise and shapes, so the decoder has real work to do.
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x + i * 40) & 0xFF, (y + rng.bounded(32)) & 0xFF, (x ^ y) & 0xFF);
        }
        QPainter p(&img);
        p.setBrush(QColor::fromHsv(i * 50 % 360, 200, 220));
        p.drawEllipse(QPoint(2000, 1500), 1200, 900);
        p.end();
        img.save(QStringLiteral("%1/resim_%2.jpg").arg(dir).arg(i, 2, 10, QLatin1Char('0')), "JPG", 92);
    }
}

// Waits in the event loop without waking up in between (QTest::qWait looks at the clock every 10 ms, which
// would be counted as the board's CPU).
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Lateness {
    QList<int> ms;
    void add(int v) { ms << v; }
    void print(const char* what) const
    {
        QList<int> s = ms;
        std::sort(s.begin(), s.end());
        const double mean = s.isEmpty() ? 0 : std::accumulate(s.begin(), s.end(), 0.0) / s.size();
        std::printf("%s: %lld ticks, lateness ms: max %d, p99 %d, median %d, mean %.1f\n", what, (long long)s.size(),
            s.isEmpty() ? 0 : s.last(), s.isEmpty() ? 0 : s.at(int(s.size() * 0.99) - (s.size() > 1 ? 1 : 0)),
            s.isEmpty() ? 0 : s.at(s.size() / 2), mean);
    }
};

Lateness watchTicks(FrmDorvanta& window, int seconds)
{
    Lateness l;
    // Against the program's own clock (the real one moved by the bench), whose seconds the ticks follow.
    const Clock* clock = window.context().clock;
    auto c = QObject::connect(window.context().scheduler, &Scheduler::tick, [&l, clock] {
        int late = clock->now().time().msec() - Scheduler::TickOffsetMs;
        if (late < -500)
            late += 1000; // fired just before the second
        l.add(late);
    });
    waitMs(seconds * 1000);
    QObject::disconnect(c);
    return l;
}

// With VD_BENCH_SHOTS set to a folder, the screen is saved there after each phase has settled (for a
// look at the board under a real X display).
void shot(const QString& name)
{
    const QString dir = qEnvironmentVariable("VD_BENCH_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(1500);
    const QString file = dir + u'/' + name + QStringLiteral(".png");
    // The X server's own picture shows what the web engine draws with OpenGL, which a grab of the
    // window does not.
    if (QGuiApplication::platformName() == QLatin1String("xcb")
        && QProcess::execute(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file })
            == 0)
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(file);
}

FrmDorvanta_Pano* openBoard(FrmDorvanta& window)
{
    auto* windows = window.findChild<BoardWindows*>();
    if (!windows)
        return nullptr;
    windows->openBoard();
    return windows->board();
}
} // namespace

int main(int argc, char* argv[])
{
    vd::prepareWebEngine(); // as the program does
    // The board's web view comes from this build's module (the bench does not sit beside the program).
    if (!qEnvironmentVariableIsSet("VD_BOARD_WEB_MODULE"))
        qputenv("VD_BOARD_WEB_MODULE", VD_BOARD_WEB_MODULE);
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int seconds
        = qEnvironmentVariableIsSet("VD_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VD_BENCH_SECONDS") : 60;
    const pid_t self = getpid();
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    test::TestDataFolder td;
    const QString pictures = td.path("Resimler/");
    QElapsedTimer made;
    made.start();
    makePictures(pictures, 6);
    std::printf(
        "6 pictures of 4000x3000 (JPEG, %.1f MB in all) made in %lld ms\n",
        [&] {
            qint64 total = 0;
            for (const QFileInfo& fi : QDir(pictures).entryInfoList(QDir::Files))
                total += fi.size();
            return total / 1e6;
        }(),
        made.elapsed());

    // Lists and exams, so the board carries what a school would show.
    const char* lists[4][4]
        = { { "Nöbetçi Öğretmenler", "Ayşe Yılmaz - Bahçe", "Mehmet Öz - Kantin", "Şükrü Çelik - Koridor" },
              { "Bugünkü Etkinlikler", "Satranç Turnuvası 13:00", "Şiir Dinletisi 15:30", "" },
              { "Yemek Listesi", "Mercimek Çorbası", "İzmir Köfte", "Sütlaç" },
              { "Duyurular", "Veli toplantısı Cuma", "Kütüphane açık", "Gezi formları" } };
    static const char* tables[4] = { "TBLAMENU", "TBLBMENU", "TBLCMENU", "TBLDMENU" };
    for (int t = 0; t < 4; ++t)
        for (int r = 1; r < 4; ++r)
            td.exec(QStringLiteral("INSERT INTO %1 (ALAN) VALUES (?)").arg(QLatin1String(tables[t])),
                { QString::fromUtf8(lists[t][r]) });

    // One student bell today at 10:40 (a 1 s tone), rung during an opening of the board in the lists phase. The
    // program's clock is the real one moved: it shows 07:00 at the start, so nothing rings before.
    const QDate today = QDate::currentDate();
    const QDateTime bellAt(today, QTime(10, 40));
    const QString dayTable = TodaySchedule::dayTableFor(today);
    test::writeTone(td.path("Ogrenci/zil.wav"), 1.0, 660.0, 0.5);
    td.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '100'"));
    td.exec(QStringLiteral("UPDATE %1 SET AKTIF = 0").arg(dayTable));
    td.exec(QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = '10:40', OGRETMEN = NULL, CIKIS = NULL WHERE ID = 1")
                .arg(dayTable));
    test::ShiftedClock clock;
    clock.set(QDateTime(today, QTime(7, 0)));

    {
        test::ControlWindow control;
        control.open({ .realPlayer = true, .otherClock = &clock, .folder = td.folder() });
        FrmDorvanta& window = *control.window;
        window.show();
        SettingsModel& s = *window.context().settings;
        for (const char* f : { "MENU1", "MENU2", "MENU3", "MENU4", "SINAV", "SINAV2", "SLAYT" })
            s.setFlag(QLatin1String(f), true);
        s.setText(QStringLiteral("RESIM_KLASORU"), pictures);
        s.setText(QStringLiteral("RESIM_HIZI"), QStringLiteral("1"));
        s.setText(QStringLiteral("SLAYT_HIZI"), QStringLiteral("900"));
        s.setText(QStringLiteral("HIZI"), QStringLiteral("300"));
        s.setText(QStringLiteral("KURUMADI"), QStringLiteral("Atatürk Anadolu Lisesi"));
        for (int t = 0; t < 4; ++t)
            s.setText(QStringLiteral("MENU%1_BASLIK").arg(t + 1), QString::fromUtf8(lists[t][0]));
        s.setText(QStringLiteral("SINAV_BASLIK"), QStringLiteral("YKS Sınavına Kalan"));
        s.setText(QStringLiteral("SINAV_TARIH"), QStringLiteral("20.06.2027"));
        s.setText(QStringLiteral("SINAV_SAAT"), QStringLiteral("10:15"));
        s.setText(QStringLiteral("SINAV_BASLIK2"), QStringLiteral("LGS Sınavına Kalan"));
        s.setText(QStringLiteral("SINAV_TARIH2"), QStringLiteral("13.06.2027"));
        s.setText(QStringLiteral("SINAV_SAAT2"), QStringLiteral("09:30"));
        s.setText(QStringLiteral("MESAJ_METNI"), QStringLiteral("Okulumuza hoş geldiniz. Yarın veli toplantısı var. "));
        watchTicks(window, 3).print("control window alone (3 s)");
        const QStringList phases
            = qEnvironmentVariable("VD_BENCH_PHASES", QStringLiteral("lists,pictures,plain,web,video"))
                  .split(u',', Qt::SkipEmptyParts);
        const int settle
            = qEnvironmentVariableIsSet("VD_BENCH_SETTLE") ? qEnvironmentVariableIntValue("VD_BENCH_SETTLE") : 20;
        std::printf("each phase: %d s to settle, then %d s measured\n", settle, seconds);

        // CPU of the program and of its helper processes (the web engine's), and the sum of their resident memory.
        auto measure = [&](const char* label) {
            waitMs(settle * 1000);
            const double self0 = process_figures::cpuSeconds(self);
            double helpers0 = 0;
            for (pid_t k : descendants(self))
                helpers0 += process_figures::cpuSeconds(k);
            QElapsedTimer wall;
            wall.start();
            watchTicks(window, seconds).print(label);
            const double secs = wall.elapsed() / 1000.0;
            double helpers1 = 0;
            long helperRss = 0;
            const QList<pid_t> kids = descendants(self);
            for (pid_t k : kids) {
                helpers1 += process_figures::cpuSeconds(k);
                helperRss += process_figures::residentKb(k);
            }
            std::printf("  CPU %.2f %% of a core (helpers %.2f %%); RSS %ld MB + %ld MB in %lld helpers = %ld MB\n",
                100.0 * (process_figures::cpuSeconds(self) - self0) / secs, 100.0 * (helpers1 - helpers0) / secs,
                process_figures::residentKb(self) / 1024, helperRss / 1024, (long long)kids.size(),
                (process_figures::residentKb(self) + helperRss) / 1024);
        };
        auto open = [&](const char* shotName) {
            QElapsedTimer opening;
            opening.start();
            FrmDorvanta_Pano* board = openBoard(window);
            if (board) {
                std::printf("opening the board took %lld ms\n", opening.elapsed());
                board->setGeometry(0, 0, 1920, 1080);
                shot(QLatin1String(shotName));
            }
            return board;
        };
        auto close = [](FrmDorvanta_Pano* board) {
            board->close();
            QTest::qWait(500);
        };
        const QString page = td.path("duyuru.html");
        QFile html(page);
        html.open(QIODevice::WriteOnly);
        html.write("<html><body style='background:#102040;color:white;font:48px sans-serif'><h1>Duyurular</h1>"
                   "<p>Veli toplantısı Cuma 14:00</p></body></html>");
        html.close();

        // Opening with the lists as a school has them (3 lines each) and with 10,000 lines in each of the four.
        if (phases.contains(QStringLiteral("lists"))) {
            s.setFlag(QStringLiteral("SLAYT"), false);
            auto timeOpening = [&](const char* what) {
                QElapsedTimer opening;
                opening.start();
                FrmDorvanta_Pano* board = openBoard(window);
                const qint64 ms = opening.elapsed();
                std::printf("opening the board with %s took %lld ms\n", what, ms);
                if (board) {
                    board->close();
                    QTest::qWait(300);
                }
            };
            // The list editor of list 1: its opening, then 10 s of wheel turns (20 a second) over its grid.
            auto editorScroll = [&](const char* what) {
                auto* windows = window.findChild<BoardWindows*>();
                QElapsedTimer opening;
                opening.start();
                windows->openListEditor(1);
                FrmDorvanta_Menu* editor = windows->listEditor();
                const qint64 ms = opening.elapsed();
                auto* grid = editor ? editor->findChild<QTableView*>() : nullptr;
                if (!grid) {
                    std::printf("no list editor\n");
                    return;
                }
                QTest::qWait(500);
                const double cpu0 = process_figures::cpuSeconds(self);
                QElapsedTimer wall;
                wall.start();
                for (int turn = 0; turn < 200; ++turn) {
                    const QPoint at = grid->viewport()->rect().center();
                    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(grid->viewport(), &wheel);
                    waitMs(50);
                }
                std::printf("list editor with %s: opened in %lld ms; scrolling 20 wheel turns a second: CPU %.2f %% of "
                            "a core (row %d at the top)\n",
                    what, ms, 100.0 * (process_figures::cpuSeconds(self) - cpu0) / (wall.elapsed() / 1000.0),
                    grid->rowAt(0));
                shot(QStringLiteral("editor-") + QString::fromUtf8(what).section(u' ', 0, 0));
                editor->close();
                QTest::qWait(300);
            };
            timeOpening("lists of 3 lines");
            editorScroll("3 lines");
            for (int t = 0; t < 4; ++t)
                td.exec(QStringLiteral("INSERT INTO %1 (ALAN) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < 9997) SELECT 'Satır ' || i FROM n")
                            .arg(QLatin1String(tables[t])));
            timeOpening("lists of 10,000 lines");
            // The bell rings while the board opens with these lists: the clock is set a few seconds before it
            // (the melody is made ready on the bell channel), and the opening starts so that it spans the moment
            // the bell is started, its lead before its second.
            if (test::SinkRecorder::available()) {
                test::SinkRecorder rec;
                clock.set(bellAt.addSecs(-8));
                if (!rec.startEstimated(800, 1)) {
                    std::printf("the recorder did not start\n");
                } else {
                    QElapsedTimer opening;
                    const int lead = control.session->bellPlayer()->startLeadMs(BellKind::Student);
                    const QDateTime openAt = bellAt.addMSecs(-lead - 40);
                    while (clock.now() < openAt.addMSecs(-30)) {
                        rec.poll();
                        waitMs(10);
                    }
                    while (clock.now() < openAt) { }
                    const double openedFrom = double(clock.now().msecsTo(bellAt));
                    opening.start();
                    FrmDorvanta_Pano* board = openBoard(window);
                    const qint64 ms = opening.elapsed();
                    for (int i = 0; i < 200; ++i) {
                        rec.poll();
                        waitMs(10);
                    }
                    rec.stop();
                    const double due
                        = double(clock.epochMsOf(bellAt)) - rec.localStartMs(double(clock.epochMsOf(bellAt)));
                    const double heard = rec.firstSampleAbove(due - 1000, 0.05);
                    std::printf(
                        "a bell due while the board opens with lists of 10,000 lines (the opening took %lld ms, "
                        "from %.0f ms before its second; the bell's start lead %d ms): ",
                        ms, openedFrom, lead);
                    if (heard < 0)
                        std::printf("not heard\n");
                    else
                        std::printf("heard %+.1f ms after its second\n", heard - due);
                    if (board) {
                        board->close();
                        QTest::qWait(300);
                    }
                }
            } else {
                std::printf("no sound server with the null sink: the bell during the opening is left out\n");
            }
            editorScroll("10,000 lines");
            for (int t = 0; t < 4; ++t)
                td.exec(QStringLiteral("DELETE FROM %1 WHERE ALAN LIKE 'Satır %'").arg(QLatin1String(tables[t])));
            s.setFlag(QStringLiteral("SLAYT"), true);
        }
        if (phases.contains(QStringLiteral("pictures"))) {
            FrmDorvanta_Pano* board = open("board-pictures");
            if (!board) {
                std::printf("no board windows object under the control window\n");
                return 1;
            }
            int slides = 0;
            QObject::connect(board, &FrmDorvanta_Pano::slideShown, [&slides] { ++slides; });
            measure("board in picture mode, RESIM_HIZI 1, SLAYT_HIZI 900");
            std::printf("  %d slides shown\n", slides);
            close(board);
        }
        if (phases.contains(QStringLiteral("plain"))) {
            // No pictures, no web page: the main tick alone.
            s.setFlag(QStringLiteral("SLAYT"), false);
            FrmDorvanta_Pano* board = open("board-plain");
            measure("board open, HIZI 300, no web page");
            close(board);
        }
        if (phases.contains(QStringLiteral("web"))) {
            s.setFlag(QStringLiteral("SLAYT"), false);
            s.setFlag(QStringLiteral("WEB"), true);
            s.setText(QStringLiteral("WEB_URL"), QUrl::fromLocalFile(page).toString());
            FrmDorvanta_Pano* board = open("board-web");
            measure("board open, HIZI 300, local web page");
            close(board);
            s.setFlag(QStringLiteral("WEB"), false);
        }
        // A video (VD_BENCH_VIDEO) without the left lists: exam panel 2 lies over the centre area.
        const QString video = qEnvironmentVariable("VD_BENCH_VIDEO");
        if (phases.contains(QStringLiteral("video")) && !video.isEmpty()) {
            s.setFlag(QStringLiteral("MENU1"), false);
            s.setFlag(QStringLiteral("MENU2"), false);
            s.setFlag(QStringLiteral("VIDEO"), true);
            s.setFlag(QStringLiteral("VIDEO_YENIDEN"), true);
            s.setFlag(QStringLiteral("VIDEO_SESSIZ"), true);
            s.setText(QStringLiteral("VIDEO_KLASORU"), video);
            FrmDorvanta_Pano* board = open("board-video");
            measure("board open, HIZI 300, video");
            close(board);
            // The same clip in GStreamer's own player on the same display, as the figure to compare with (the
            // clip must last longer than the settling and the measured time).
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                QProcess gst;
                gst.start(QStringLiteral("gst-launch-1.0"),
                    { QStringLiteral("-q"), QStringLiteral("playbin"),
                        QStringLiteral("uri=") + QUrl::fromLocalFile(QFileInfo(video).absoluteFilePath()).toString(),
                        QStringLiteral("video-sink=ximagesink"), QStringLiteral("mute=true") });
                if (gst.waitForStarted(5000)) {
                    waitMs(settle * 1000);
                    const pid_t pid = pid_t(gst.processId());
                    const double cpu0 = process_figures::cpuSeconds(pid);
                    QElapsedTimer wall;
                    wall.start();
                    waitMs(seconds * 1000);
                    const bool running = gst.state() == QProcess::Running;
                    std::printf("reference: gst-launch-1.0 playbin (same clip) video-sink=ximagesink%s\n"
                                "  CPU %.2f %% of a core; RSS %ld MB\n",
                        running ? "" : " (ended before the measured time was over)",
                        100.0 * (process_figures::cpuSeconds(pid) - cpu0) / (wall.elapsed() / 1000.0),
                        process_figures::residentKb(pid) / 1024);
                    gst.terminate();
                    if (!gst.waitForFinished(3000))
                        gst.kill();
                    gst.waitForFinished(3000);
                } else {
                    std::printf("reference: gst-launch-1.0 could not be started\n");
                }
            }
            s.setFlag(QStringLiteral("VIDEO"), false);
            s.setFlag(QStringLiteral("MENU1"), true);
            s.setFlag(QStringLiteral("MENU2"), true);
        }
        // The long run (VD_BENCH_SOAK_MINUTES): the fastest timers, slides for the first half, then the web page.
        const int soak = qEnvironmentVariableIntValue("VD_BENCH_SOAK_MINUTES");
        if (soak > 0) {
            s.setText(QStringLiteral("HIZI"), QStringLiteral("1"));
            s.setText(QStringLiteral("SLAYT_HIZI"), QStringLiteral("1"));
            s.setText(QStringLiteral("RESIM_HIZI"), QStringLiteral("1"));
            std::printf("long run: HIZI 1, SLAYT_HIZI 1, RESIM_HIZI 1, %d min of slides, then %d min of the web page\n",
                (soak + 1) / 2, soak / 2);
            long first = 0;
            auto note = [&](int minute, const char* what) {
                long sum = process_figures::residentKb(self);
                for (pid_t k : descendants(self))
                    sum += process_figures::residentKb(k);
                if (minute == 1 && !first)
                    first = sum;
                std::printf("  minute %3d (%s): RSS %ld MB (program %ld MB)\n", minute, what, sum / 1024,
                    process_figures::residentKb(self) / 1024);
                std::fflush(stdout);
                return sum;
            };
            s.setFlag(QStringLiteral("SLAYT"), true);
            FrmDorvanta_Pano* board = open("soak-pictures");
            int minute = 0;
            for (; minute < (soak + 1) / 2; ++minute) {
                waitMs(60000);
                note(minute + 1, "slides");
            }
            const long slidesEnd = note(minute, "slides");
            close(board);
            const long slidesGrowth = slidesEnd - first;
            s.setFlag(QStringLiteral("SLAYT"), false);
            s.setFlag(QStringLiteral("WEB"), true);
            s.setText(QStringLiteral("WEB_URL"), QUrl::fromLocalFile(page).toString());
            board = open("soak-web");
            waitMs(60000);
            const long webStart = note(++minute, "web page, settled");
            for (int m = 1; m < soak / 2; ++m) {
                waitMs(60000);
                note(++minute, "web page");
            }
            const long webEnd = note(minute, "web page");
            close(board);
            std::printf("  growth: slides %+ld MB over %d min (from minute 1), web page %+ld MB over %d min\n",
                slidesGrowth / 1024, (soak + 1) / 2 - 1, (webEnd - webStart) / 1024, qMax(0, soak / 2 - 1));
        }
    }
    return 0;
}
