// What the running program does and says about a bell when something around it changes: the amplifier relay
// after a restart and with an adapter that keeps sending, "Durdur" just before a bell, a melody name that
// points out of its folder, a long stored text. The session and control window as main() builds them, the real
// Qt player into the null sink (recorded), a real pseudo-terminal as the relay's port, the time of day moved
// through the program's clock.
#include "core/process_figures.h"
#include "pty_pair.h"
#include "shifted_clock.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "core/clock.h"
#include "core/installation_settings.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "session/session.h"
#include "sound/amplifier_relay.h"
#include "sound/bell_log.h"
#include "store/settings_model.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/warning_band.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace vd;

using test::ShiftedClock;

namespace {

const QDate Thursday(2026, 12, 31);

// A Thursday with one student bell at 10:40 and a teacher bell at 10:41; the ini values are written before the
// program starts, as a caretaker would have left them.
struct School {
    test::TestDataFolder data;
    ShiftedClock clock;
    std::unique_ptr<Session> session;
    std::unique_ptr<FrmDorvanta> window;

    void writeIni(const QMap<QString, QString>& values)
    {
        InstallationSettings ini(data.folder().iniFile());
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(ini.setValue(it.key(), it.value()));
    }
    // "Otomatik Anfi Aç/Kapa" ticked with Com1 chosen, Com1 being `device`.
    void automaticRelayOn(const QString& device)
    {
        writeIni({ { QStringLiteral("Amplifier/Automatic"), QStringLiteral("1") },
            { QStringLiteral("Amplifier/Port"), QStringLiteral("Com1") }, { QStringLiteral("Serial/Com1"), device } });
    }
    void prepare(const QString& studentMelody = QStringLiteral("zil.wav"))
    {
        test::writeTone(data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5);
        test::writeTone(data.path(QStringLiteral("Ogretmen/zil.wav")), 1.0, 660.0, 0.5);
        test::writeTone(data.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")), 1.0, 440.0, 0.5);
        test::writeTone(data.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav")), 1.0, 440.0, 0.5);
        data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = ?, OGRETMEN_ZIL = 'zil.wav', "
                                 "OGRENCI_SES = '100', OGRETMEN_SES = '100'"),
            { studentMelody });
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 0"));
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '10:40', OGRETMEN = '10:41', CIKIS = NULL "
                                 "WHERE ID = 1"));
    }
    void start(const QDateTime& at)
    {
        clock.set(at);
        SessionOptions o;
        o.folder = data.folder();
        o.clock = &clock;
        session = std::make_unique<Session>(o);
        window = std::make_unique<FrmDorvanta>(*session, FrmDorvantaOptions { false });
        window->show();
    }
    // The orderly end: the settings stored, the window and then the session gone.
    void end()
    {
        if (session)
            session->storeOnExit();
        window.reset();
        session.reset();
    }
    ~School() { end(); }
    WarningList* warnings() const { return session->warnings(); }
    QList<QStringList> lines() const { return session->bellLog().readDay(Thursday); }
    QString band() const { return window->warningBand()->label()->text(); }
};

} // namespace

class TestBellOutcomes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relayPortKeptAcrossRestart();
    void relayWithoutUsablePort_data();
    void relayWithoutUsablePort();
    void relayLostAndBack();
    void relaySwitchedOnWhileWindowBusy();
    void babblingAdapter();
    void bellHeardAndToldOnItsSecond_data();
    void bellHeardAndToldOnItsSecond();
    void stopJustBeforeTheBell_data();
    void stopJustBeforeTheBell();
    void melodyNameOutOfItsFolder();
    void longStoredTextUntouched_data();
    void longStoredTextUntouched();
    void longTextBoundWhereTyped();
    void outputChanges_data();
    void outputChanges();
};

namespace {
QString pactl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Sinks a test loads on the test's sound server beside the null sink, as an HDMI screen or a USB speaker
// appears; all are unloaded, and the null sink made the default again, when it ends.
class ExtraSinks {
public:
    // The sound server moves recordings to the monitor of a new default output unless a default source is
    // set: one is, so each recorder keeps listening to its own output.
    ExtraSinks() { pactl({ QStringLiteral("set-default-source"), QStringLiteral("nullsink.monitor") }); }
    bool load(const QString& name)
    {
        const QString index = pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=%1").arg(name), QStringLiteral("rate=44100"), QStringLiteral("norewinds=1") });
        bool ok = false;
        const int n = index.toInt(&ok);
        if (ok)
            m_modules.insert(name, n);
        return ok;
    }
    void unload(const QString& name)
    {
        if (m_modules.contains(name))
            pactl({ QStringLiteral("unload-module"), QString::number(m_modules.take(name)) });
    }
    static void makeDefault(const QString& name) { pactl({ QStringLiteral("set-default-sink"), name }); }
    static QString defaultSink() { return pactl({ QStringLiteral("get-default-sink") }); }
    ~ExtraSinks()
    {
        makeDefault(QStringLiteral("nullsink"));
        for (const QString& name : m_modules.keys())
            unload(name);
    }

private:
    QMap<QString, int> m_modules;
};
} // namespace

namespace {
// The first sound at or after `fromMs` of the recording, as (onset, length) in ms; onset 1e9 when none.
QPair<double, double> firstSpanAfter(const test::SinkRecorder& rec, double fromMs)
{
    for (const auto& s : rec.soundSpans(0.02, 300))
        if (s.second > fromMs)
            return { s.first, s.second - s.first };
    return { 1e9, 0 };
}
} // namespace

void TestBellOutcomes::bellHeardAndToldOnItsSecond_data()
{
    QTest::addColumn<int>("startedBefore"); // seconds between the program's start and the bell
    QTest::newRow("started 4 s before") << 4;
    // The session, the window and the bell channel's warm-up all come within the last two seconds.
    QTest::newRow("started 2 s before") << 2;
}

void TestBellOutcomes::bellHeardAndToldOnItsSecond()
{
    QFETCH(int, startedBefore);
    School school;
    school.prepare();
    // The recorder runs before the program starts, so a start close to the bell is heard from its beginning.
    test::SinkRecorder rec;
    QVERIFY(rec.startEstimated(800, 1));
    school.start(QDateTime(Thursday, QTime(10, 40)).addSecs(-startedBefore));
    const QDateTime bell(Thursday, QTime(10, 40));
    // The status page's now-playing text, watched on the program's clock.
    QDateTime toldAt;
    QVERIFY(test::waitFor(
        [&] {
            if (!school.session->status()->text(StatusTexts::NowPlaying).isEmpty()) {
                toldAt = school.clock.now();
                return true;
            }
            return false;
        },
        8000));
    QVERIFY(test::waitFor([&] { return school.lines().size() >= 1; }, 4000));
    QTest::qWait(600);
    rec.stop();
    const double due = double(school.clock.epochMsOf(bell)) - rec.localStartMs(double(school.clock.epochMsOf(bell)));
    const double onset = firstSpanAfter(rec, due - 1500).first - due;
    const qint64 told = bell.msecsTo(toldAt);
    qInfo("heard %.0f ms after its second; \"Öğrenci Zili Çalıyor ..\" shown %lld ms after it", onset, told);
    QCOMPARE(school.session->status()->text(StatusTexts::NowPlaying), QStringLiteral("Öğrenci Zili Çalıyor .."));
    QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
    QVERIFY2(told >= 0 && told < 100, qPrintable(QString::number(told)));
    const QStringList line = school.lines().first();
    QCOMPARE(line.value(0), QStringLiteral("10:40:00"));
    QCOMPARE(line.value(1), QStringLiteral("10:40:00.000")); // when it was heard, not when it was handed over
    QCOMPARE(line.value(5), QStringLiteral("100"));
    QCOMPARE(line.value(6), QStringLiteral("çaldı"));
}

void TestBellOutcomes::stopJustBeforeTheBell_data()
{
    QTest::addColumn<int>("msBefore");
    QTest::newRow("a second before: not yet handed over") << 1000;
    QTest::newRow("at hh:mm:59.5: handed to the output") << 500;
    QTest::newRow("100 ms before") << 100;
}

void TestBellOutcomes::stopJustBeforeTheBell()
{
    QFETCH(int, msBefore);
    School school;
    school.prepare();
    school.start(QDateTime(Thursday, QTime(10, 39, 56)));
    const QDateTime bell(Thursday, QTime(10, 40));
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    auto* stop = school.window->findChild<QAbstractButton*>(QStringLiteral("ButtonOffice18"));
    QVERIFY(stop);
    QVERIFY(test::waitFor([&] { return school.clock.now() >= bell.addMSecs(-msBefore); }, 6000));
    stop->click();
    const qint64 clickedMs = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(school.window->windowTitle(), QStringLiteral("Venrok Dorvanta - Sistem: Durduruldu"));
    QTest::qWait(3000);
    rec.stop();
    const QPair<double, double> heard = firstSpanAfter(rec, double(clickedMs - rec.startedAtMsSinceEpoch()));
    QVERIFY2(heard.first > 1e8,
        qPrintable(QStringLiteral("heard after Durdur: %1").arg(test::SinkRecorder::describe(rec.soundSpans()))));
    QCOMPARE(school.session->status()->text(StatusTexts::NowPlaying), QString());
    const QList<QStringList> lines = school.lines();
    if (msBefore > 900) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.value(0).join(u',')));
    } else {
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].value(0), QStringLiteral("10:40:00"));
        QCOMPARE(lines[0].value(6), QStringLiteral("çalmadı"));
        QCOMPARE(lines[0].value(7), QStringLiteral("Durdur"));
    }
}

void TestBellOutcomes::melodyNameOutOfItsFolder()
{
    School school;
    // A stored name leads out of the bells' folder to a long sound there; the default tone is 1 s.
    QVERIFY(test::writeTone(school.data.path(QStringLiteral("disari.wav")), 3.0, 550.0, 0.5));
    school.prepare(QStringLiteral("../disari.wav"));
    school.start(QDateTime(Thursday, QTime(10, 39, 56)));
    const QString warning = QStringLiteral("10:40 Öğrenci zili: melodi adı klasörünün dışını gösteriyor");
    QVERIFY(test::waitFor([&] { return school.warnings()->text(WarningList::Melody) == warning; }, 3000));
    QVERIFY2(school.band().contains(warning), qPrintable(school.band()));
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    QVERIFY(test::waitFor([&] { return school.lines().size() >= 1; }, 8000));
    QTest::qWait(1500);
    rec.stop();
    const QPair<double, double> heard = firstSpanAfter(rec, 0);
    qInfo("heard %.0f ms of sound", heard.second);
    QVERIFY2(heard.first < 1e8, "nothing heard");
    QVERIFY2(heard.second > 700 && heard.second < 1500, qPrintable(test::SinkRecorder::describe(rec.soundSpans())));
    const QStringList line = school.lines().first();
    QCOMPARE(line.value(4), school.data.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")));
    QCOMPARE(line.value(6), QStringLiteral("varsayılan zil çaldı"));
    QVERIFY2(line.value(7).contains(QStringLiteral("klasörünün dışını")), qPrintable(line.value(7)));
}

void TestBellOutcomes::relayPortKeptAcrossRestart()
{
    test::PtyPair pty;
    QVERIFY(pty.isValid());
    School school;
    QVERIFY(school.data.isValid());
    school.prepare();
    // Yesterday the caretaker ticked the box with Com1 chosen; the program is started this morning and left alone.
    school.automaticRelayOn(pty.first());
    school.start(QDateTime(Thursday, QTime(10, 39, 52)));
    QVERIFY2(!school.warnings()->has(Session::AmplifierWarningKey),
        qPrintable(school.warnings()->text(Session::AmplifierWarningKey)));
    const qint64 bellEpoch = school.clock.epochMsOf(QDateTime(Thursday, QTime(10, 40)));
    QVERIFY(!test::processHolds(pty.first()));
    QVERIFY(test::waitFor([&] { return test::processHolds(pty.first()); }, 12000));
    const double lead = double(bellEpoch - QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    qInfo("relay port opened %.2f s before the bell", lead);
    QVERIFY2(lead > 2.5 && lead <= 3.2, qPrintable(QString::number(lead)));
    QVERIFY(school.session->relay().isOn());

    // The choice the strip shows is the kept one; a new choice is kept for the next start.
    auto* choice = school.window->findChild<QComboBox*>(QStringLiteral("Combo7"));
    QVERIFY(choice);
    QCOMPARE(choice->currentText(), QStringLiteral("Com1"));
    choice->setCurrentText(QStringLiteral("Com2"));
    QCOMPARE(InstallationSettings(school.data.folder().iniFile()).amplifierPort(), QStringLiteral("Com2"));
}

void TestBellOutcomes::relayWithoutUsablePort_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no port kept") << ""
                                  << ""
                                  << "Otomatik anfi: port seçilmemiş";
    QTest::newRow("Usb") << "Usb"
                         << ""
                         << "Otomatik anfi: port seçilmemiş";
    QTest::newRow("device missing") << "Com1"
                                    << "/dev/vd-no-such-relay"
                                    << "Otomatik anfi: Anfi açılamadı: /dev/vd-no-such-relay aygıt bulunamadı";
}

void TestBellOutcomes::relayWithoutUsablePort()
{
    QFETCH(QString, port);
    QFETCH(QString, device);
    QFETCH(QString, warning);
    School school;
    school.prepare();
    QMap<QString, QString> ini { { QStringLiteral("Amplifier/Automatic"), QStringLiteral("1") } };
    if (!port.isEmpty())
        ini.insert(QStringLiteral("Amplifier/Port"), port);
    if (!device.isEmpty())
        ini.insert(QStringLiteral("Serial/Com1"), device);
    school.writeIni(ini);
    school.start(QDateTime(Thursday, QTime(10, 30)));
    QCOMPARE(school.warnings()->text(Session::AmplifierWarningKey), warning);
    QVERIFY2(school.band().contains(warning), qPrintable(school.band()));
    // Unticked, the automation wants no port and the band says nothing of it.
    school.window->findChild<QCheckBox*>(QStringLiteral("Check27"))->setChecked(false);
    QVERIFY(!school.warnings()->has(Session::AmplifierWarningKey));
}

void TestBellOutcomes::relayLostAndBack()
{
    auto pty = std::make_unique<test::PtyPair>();
    QVERIFY(pty->isValid());
    School school;
    school.prepare();
    school.automaticRelayOn(pty->first());
    school.start(QDateTime(Thursday, QTime(10, 39, 55)));
    QVERIFY(test::waitFor([&] { return school.session->relay().isOn(); }, 6000));
    // The adapter is pulled out while the amplifier is on.
    pty.reset();
    QVERIFY(test::waitFor([&] { return school.warnings()->has(WarningList::Relay); }, 3000));
    QVERIFY2(school.band().contains(QStringLiteral("Anfi bağlantısı koptu")), qPrintable(school.band()));
    // It is plugged in again (a new device name); before the 10:41 bell the automation opens it and the band
    // no longer says it is gone.
    test::PtyPair again;
    QVERIFY(again.isValid());
    QVERIFY(
        InstallationSettings(school.data.folder().iniFile()).setValue(QStringLiteral("Serial/Com1"), again.first()));
    school.clock.set(QDateTime(Thursday, QTime(10, 40, 54)));
    QVERIFY(test::waitFor([&] { return test::processHolds(again.first()); }, 6000));
    QVERIFY(test::waitFor([&] { return !school.warnings()->has(WarningList::Relay); }, 1000));
    QVERIFY2(!school.band().contains(QStringLiteral("Anfi bağlantısı koptu")), qPrintable(school.band()));
}

// The window is busy (a long layout, a box) across the moment the relay must go on before a bell: the
// automation switches it on its lead all the same, so the amplifier is warm for the bell.
void TestBellOutcomes::relaySwitchedOnWhileWindowBusy()
{
    test::PtyPair pty;
    QVERIFY(pty.isValid());
    School school;
    QVERIFY(school.data.isValid());
    school.prepare();
    school.automaticRelayOn(pty.first());
    school.start(QDateTime(Thursday, QTime(10, 39, 52)));
    const qint64 bellEpoch = school.clock.epochMsOf(QDateTime(Thursday, QTime(10, 40)));
    // The ticks have named the bell by then; the relay is still off.
    QVERIFY(test::waitFor([&] { return school.clock.now().time() >= QTime(10, 39, 55, 500); }, 8000));
    QVERIFY(!test::processHolds(pty.first()));
    // From here until after the bell only this loop runs on the main thread: no event is handled.
    qint64 openedAt = 0;
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 6000) {
        if (!openedAt && test::processHolds(pty.first()))
            openedAt = QDateTime::currentMSecsSinceEpoch();
    }
    QVERIFY2(openedAt, "the relay was not switched on while the window was busy");
    const double lead = double(bellEpoch - openedAt) / 1000.0;
    qInfo("relay port opened %.2f s before the bell, the window busy", lead);
    QVERIFY2(lead > 2.5 && lead <= 3.2, qPrintable(QString::number(lead)));
    // Once the window is free again, it shows the relay on.
    QVERIFY(test::waitFor([&] { return school.session->relay().isOn(); }, 2000));
    QVERIFY(!school.warnings()->has(Session::AmplifierWarningKey));
}

void TestBellOutcomes::babblingAdapter()
{
    test::PtyPair pty;
    QVERIFY(pty.isValid());
    School school;
    school.prepare();
    school.automaticRelayOn(pty.first());
    school.start(QDateTime(Thursday, QTime(10, 39, 54)));
    // The relay is switched on before the bell, and stays on for a while after it.
    QVERIFY(test::waitFor([&] { return test::processHolds(pty.first()); }, 6000));
    // The adapter starts sending without end.
    QProcess babble;
    babble.start(
        QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("exec cat /dev/zero > %1").arg(pty.second()) });
    QVERIFY(babble.waitForStarted(3000));
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    const qint64 bellEpoch = school.clock.epochMsOf(QDateTime(Thursday, QTime(10, 40)));
    QTest::qWait(int(qMax<qint64>(0, bellEpoch + 2000 - QDateTime::currentMSecsSinceEpoch())));
    rec.stop();
    // What this process costs over a few seconds after the bell, the relay on, the window drawn and the clock
    // ticking: with the adapter sending, and then without.
    const auto share = [](int ms) {
        const double cpu0 = process_figures::cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(ms);
        return (process_figures::cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0) * 100.0;
    };
    const double sending = share(3500);
    const bool stillSending = babble.state() == QProcess::Running;
    const bool stillOn = school.session->relay().isOn();
    babble.kill();
    babble.waitForFinished(3000);
    const double quiet = share(3500);
    qInfo("with the adapter sending: %.2f %% of a core; after it stopped: %.2f %%", sending, quiet);
    QVERIFY(stillSending);
    QVERIFY2(stillOn, qPrintable(school.band()));
    QVERIFY2(school.session->relay().isOn(), "the relay went off before the quiet span ended");
    // What the sending adds stays under the bound.
    QVERIFY2(sending - quiet < 2.0, qPrintable(QStringLiteral("%1 %2").arg(sending).arg(quiet)));
    const double due = double(bellEpoch - rec.startedAtMsSinceEpoch());
    double onset = 1e9;
    for (const auto& s : rec.soundSpans(0.02, 300))
        if (s.first > due - 500) {
            onset = s.first - due;
            break;
        }
    qInfo("bell heard %.0f ms after its second", onset);
    QVERIFY2(onset > -100 && onset < 150, qPrintable(QString::number(onset)));
    QCOMPARE(school.lines().value(0).value(6), QStringLiteral("çaldı"));
}

void TestBellOutcomes::longStoredTextUntouched_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QString line(1024 * 1024, u'ş');
    for (int i = 0; i < line.size(); i += 97)
        line[i] = QChar(u'a' + i % 26);
    QString lines;
    while (lines.size() < 1024 * 1024)
        lines += QStringLiteral("Yarın 1. ders yerine tören var, öğrenciler bahçeye.\r\n");
    QTest::newRow("school name, 1 MB on one line") << "KURUMADI" << line;
    QTest::newRow("scrolling message, 1 MB of lines with CR LF") << "MESAJ_METNI" << lines;
    QTest::newRow("list title, 40000 characters") << "MENU1_BASLIK" << line.left(40000);
}

void TestBellOutcomes::longStoredTextUntouched()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    School school;
    school.prepare();
    QVERIFY(school.data.exec(QStringLiteral("UPDATE GENEL SET %1 = ?").arg(field), { text }));
    school.start(QDateTime(Thursday, QTime(9, 0)));
    QTest::qWait(1500); // ticks, the settings' store after start
    // The caretaker ticks a box on another page: that is stored, the long text is not touched.
    auto* announce = school.window->findChild<QAbstractButton*>(QStringLiteral("Check7"));
    QVERIFY(announce);
    const bool wasTicked = announce->isChecked();
    announce->click();
    school.end();
    QCOMPARE(school.data.query(QStringLiteral("SELECT OGRENCI_ANONS FROM GENEL")).toBool(), !wasTicked);
    QCOMPARE(school.data.query(QStringLiteral("SELECT length(%1) FROM GENEL").arg(field)).toInt(), int(text.size()));
    QVERIFY(school.data.query(QStringLiteral("SELECT %1 FROM GENEL").arg(field)).toString() == text);
}

void TestBellOutcomes::longTextBoundWhereTyped()
{
    School school;
    school.prepare();
    school.start(QDateTime(Thursday, QTime(9, 0)));
    auto* message = school.window->findChild<QPlainTextEdit*>(QStringLiteral("Text16"));
    QVERIFY(message);
    message->setFocus();
    // A pasted text past the bound: the bound is taken, the rest refused with a tip.
    message->insertPlainText(QString(45000, u'ğ'));
    QCOMPARE(message->toPlainText().size(), 30000);
    QCOMPARE(school.session->settings()->text(QStringLiteral("MESAJ_METNI")).size(), 30000);
    QVERIFY(test::waitFor([] { return QToolTip::isVisible(); }, 2000));
    QCOMPARE(QToolTip::text(), QStringLiteral("Bu kutuya en çok 30000 karakter yazılabilir; fazlası alınmadı."));
    // Typing at the end adds nothing more.
    QTest::keyClicks(message, QStringLiteral("abc"));
    QCOMPARE(message->toPlainText().size(), 30000);
    QVERIFY(!message->toPlainText().contains(u'a'));
    // A one-line box is bound where typed too, and says so when it refuses a key.
    QToolTip::hideText();
    auto* name = school.window->findChild<QLineEdit*>(QStringLiteral("Text7"));
    QVERIFY(name);
    name->setFocus();
    name->insert(QString(name->maxLength() - 1, u'ı'));
    QTest::keyClicks(name, QStringLiteral("xy"));
    QCOMPARE(name->text().size(), name->maxLength());
    QVERIFY(test::waitFor([] { return QToolTip::isVisible(); }, 2000));
    QCOMPARE(QToolTip::text(),
        QStringLiteral("Bu kutuya en çok %1 karakter yazılabilir; fazlası alınmadı.").arg(name->maxLength()));
    school.end();
    QCOMPARE(school.data.query(QStringLiteral("SELECT length(MESAJ_METNI) FROM GENEL")).toInt(), 30000);
}

void TestBellOutcomes::outputChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("byHand");
    for (const char* change :
        { "new sink made default, old kept", "default made new and old removed", "default removed" }) {
        QTest::addRow("%s, next bell", change) << QString::fromLatin1(change) << false;
        QTest::addRow("%s, bell by hand", change) << QString::fromLatin1(change) << true;
    }
    // The bell's stream is open, waiting for its second, when the default moves.
    QTest::newRow("new sink made default 0.4 s before the bell, old kept") << "late" << false;
}

void TestBellOutcomes::outputChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, byHand);
    ExtraSinks sinks;
    // The program starts on an output of its own ("vd_first"), the default at that time.
    QVERIFY(sinks.load(QStringLiteral("vd_first")));
    ExtraSinks::makeDefault(QStringLiteral("vd_first"));
    School school;
    school.prepare();
    const QDateTime bell(Thursday, QTime(10, 40));
    school.start(byHand ? QDateTime(Thursday, QTime(10, 30)) : bell.addSecs(-9));
    QTest::qWait(2500); // started, the bell channel warmed up and the next bell made ready

    if (change == QLatin1String("late"))
        QVERIFY(sinks.load(QStringLiteral("vd_second")));
    if (change.startsWith(QLatin1String("new sink")) || change.startsWith(QLatin1String("default made new"))) {
        QVERIFY(sinks.load(QStringLiteral("vd_second")));
        ExtraSinks::makeDefault(QStringLiteral("vd_second"));
    }
    if (change.contains(QLatin1String("removed")))
        sinks.unload(QStringLiteral("vd_first"));
    QString now = ExtraSinks::defaultSink();
    QStringList names
        = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks") }).split(u'\n');
    for (QString& n : names)
        n = n.section(u'\t', 1, 1);
    names.removeAll(QString());
    QVERIFY2(names.contains(now), qPrintable(now));
    // Every output is listened to.
    std::vector<std::unique_ptr<test::SinkRecorder>> recorders;
    for (const QString& n : names) {
        recorders.push_back(std::make_unique<test::SinkRecorder>(n));
        // A recorder on a sink loaded a moment ago may take longer than its wait on a busy machine: once more.
        if (!recorders.back()->startEstimated(600, 1)) {
            recorders.back() = std::make_unique<test::SinkRecorder>(n);
            QVERIFY2(recorders.back()->startEstimated(600, 1), qPrintable(n));
        }
    }
    qint64 dueEpoch = 0;
    if (change == QLatin1String("late")) {
        QVERIFY(test::waitFor([&] { return school.clock.now() >= bell.addMSecs(-400); }, 8000));
        ExtraSinks::makeDefault(QStringLiteral("vd_second"));
        now = ExtraSinks::defaultSink();
        QCOMPARE(now, QStringLiteral("vd_second"));
    }
    if (byHand) {
        QTest::qWait(1000);
        auto* button = school.window->findChild<QAbstractButton*>(QStringLiteral("ButtonOffice29"));
        QVERIFY(button);
        button->click();
        dueEpoch = QDateTime::currentMSecsSinceEpoch();
    } else {
        dueEpoch = school.clock.epochMsOf(bell);
    }
    QVERIFY(test::waitFor([&] { return school.lines().size() >= 1; }, 12000));
    QTest::qWait(1200);
    QString heardOn;
    double onset = 1e9;
    QStringList report;
    for (size_t i = 0; i < recorders.size(); ++i) {
        recorders[i]->stop();
        const double due = double(dueEpoch) - recorders[i]->localStartMs(double(dueEpoch));
        const QPair<double, double> span = firstSpanAfter(*recorders[i], due - 1000);
        report << QStringLiteral("%1: %2").arg(names[int(i)], test::SinkRecorder::describe(recorders[i]->soundSpans()));
        if (span.first < 1e8) {
            QVERIFY2(heardOn.isEmpty(), qPrintable(report.join(QStringLiteral("; "))));
            heardOn = names[int(i)];
            onset = span.first - due;
        }
    }
    const QStringList line = school.lines().first();
    qInfo("default now %s; heard on %s %.0f ms after %s; logged %s (%s)", qPrintable(now),
        qPrintable(heardOn.isEmpty() ? QStringLiteral("no output") : heardOn), onset,
        byHand ? "the click" : "its second", qPrintable(line.value(6)), qPrintable(line.value(7)));
    if (heardOn.isEmpty()) {
        // Not heard: the log and the band say so.
        QCOMPARE(line.value(6), QStringLiteral("çalmadı"));
        QVERIFY(school.warnings()->has(WarningList::BellFailed));
        QFAIL(qPrintable(QStringLiteral("not heard on any output: ") + report.join(QStringLiteral("; "))));
    }
    QCOMPARE(heardOn, now);
    QCOMPARE(line.value(6), QStringLiteral("çaldı"));
    if (byHand)
        QVERIFY2(onset > 0 && onset < 400, qPrintable(QString::number(onset)));
    else
        QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
}

int main(int argc, char* argv[])
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    int rc = 0;
    {
        QApplication app(argc, argv);
        TestBellOutcomes tc;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = QTest::qExec(&tc, argc, argv);
        std::fflush(stdout);
        std::fflush(stderr);
    }
    std::_Exit(rc); // libpulse's teardown in static destructors may abort after all tests passed
}

#include "test_bell_outcomes.moc"
