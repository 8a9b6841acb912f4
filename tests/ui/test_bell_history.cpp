// The control window's share of "no bell lost silently": the warnings in the status band, the "Zil Geçmişi"
// window over the bell log, and the relay's state on the bells page.
#include "fakes.h"
#include "pty_pair.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "core/warning_list.h"
#include "session/session.h"
#include "sound/amplifier_relay.h"
#include "sound/bell_log.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/warning_band.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {
// The members are destroyed in reverse order: the window first, then the session it refers to, and
// only then the player and clock the session was given by pointer. Moving the two unique_ptrs up
// would leave those pointers dangling at the end of a test.
struct Window {
    TestDataFolder data;
    FakeClock clock { QDateTime(QDate(2026, 12, 31), QTime(10, 0)) };
    FakePlayer player;
    std::unique_ptr<Session> session;
    std::unique_ptr<FrmDorvanta> window;
    // Kept apart from construction so that a test can first write its settings into the data
    // folder, as the relay tests do with the port's device.
    void open()
    {
        SessionOptions o;
        o.folder = data.folder();
        o.clock = &clock;
        o.player = &player;
        session = std::make_unique<Session>(o);
        window = std::make_unique<FrmDorvanta>(*session, FrmDorvantaOptions { false });
        window->show();
    }
    // Gives null when no child has both this name and this type, so a wrong type fails just like a
    // wrong name.
    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
};

// A log entry for a student bell in slot 1 whose second time lies 180 ms before the first: for
// 08:30:00 it is 08:29:59.820. The melody path need not exist, as the entry is only written and
// shown.
BellLog::Entry line(const QDate& day, const QTime& at, BellLog::Outcome outcome)
{
    return { QDateTime(day, at), QDateTime(day, at.addMSecs(-180)), BellLog::Kind::StudentBell, 1,
        QStringLiteral("/x/Ogrenci/zil.wav"), 70, outcome, {} };
}
} // namespace

class TestBellHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandShowsTheWarnings();
    void historyShowsTheChosenDay();
    void relayOpenFailureNamesTheDevice();
    void relayPortVanishingIsWarned();
};

// The first half puts warnings into the session's list by hand to check how the band lays them
// out. The second half lets the scheduler raise and withdraw one itself.
void TestBellHistory::bandShowsTheWarnings()
{
    Window w;
    w.open();
    QLabel* band = w.window->warningBand()->label();
    QCOMPARE(band->parentWidget(), w.window->statusBand());
    WarningList* list = w.session->warnings();
    for (const QString& key : list->keys()) // whatever this machine warns of (no sound server, a clock)
        list->clear(key);
    QVERIFY(band->isHidden());
    list->set(WarningList::Volume, QStringLiteral("10:40 Öğretmen zili: ses seviyesi 0"));
    list->set(WarningList::Melody, QStringLiteral("10:40 Öğretmen zili: melodi bulunamadı (+3)"));
    QVERIFY(!band->isHidden());
    // Both warnings fit, one on each line. Melody stands above Volume although it was set after
    // it.
    QCOMPARE(band->text(),
        QStringLiteral("10:40 Öğretmen zili: melodi bulunamadı (+3)\n10:40 Öğretmen zili: ses seviyesi 0"));
    // With a third warning the band keeps to two lines: the first shows one warning and the second
    // counts the rest, 3 - 1 = 2.
    list->set(WarningList::SchedulerStopped, QStringLiteral("Ziller durduruldu: 10:40 zili çalmayacak"));
    QCOMPARE(band->text(), QStringLiteral("Ziller durduruldu: 10:40 zili çalmayacak\n(+2 uyarı daha)"));
    QCOMPARE(band->toolTip().count(u'\n'), 2); // every line in the tool tip
    list->clear(WarningList::SchedulerStopped);
    list->clear(WarningList::Melody);
    list->clear(WarningList::Volume);
    QVERIFY(band->isHidden());

    // Stopping the scheduler with bells still due today names the next one.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '10:40' WHERE ID = 1")));
    // The table was changed behind the open session, which has to read the day again to know of
    // the bell.
    w.session->reloadToday();
    // This button stops the scheduler and ButtonOffice17 below starts it again, which must take
    // the warning away.
    w.find<QAbstractButton>("ButtonOffice18")->click();
    QVERIFY(waitFor(
        [&] { return band->text().contains(QStringLiteral("Ziller durduruldu: 10:40 zili çalmayacak")); }, 2000));
    w.find<QAbstractButton>("ButtonOffice17")->click();
    // Asks for this one key and not for a hidden band, so an unrelated warning raised meanwhile
    // does not fail the test.
    QVERIFY(waitFor([&] { return !list->has(WarningList::SchedulerStopped); }, 2000));
}

// Yesterday gets one entry and today two, so the row count alone tells which day the table shows.
void TestBellHistory::historyShowsTheChosenDay()
{
    Window w;
    w.open();
    BellLog& log = w.session->bellLog();
    const QDate today(2026, 12, 31);
    // The entries are written before the button is clicked, so that the window finds them when it
    // opens.
    QVERIFY(log.write(line(today.addDays(-1), QTime(8, 30), BellLog::Outcome::Rang)));
    QVERIFY(log.write(line(today, QTime(8, 30), BellLog::Outcome::Rang)));
    QVERIFY(log.write(line(today, QTime(10, 40), BellLog::Outcome::FallbackDefault)));

    // Times the way from the click to a visible, filled window, which has to stay under a second.
    QElapsedTimer t;
    t.start();
    w.window->findChild<QAbstractButton*>(control_names::ButtonZilGecmisi)->click();
    BellHistoryWindow* history = w.window->bellHistory();
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(history->windowTitle(), QStringLiteral("Zil Geçmişi"));
    QCOMPARE(history->dayChoice()->count(), 2);
    // The latest day comes first and is chosen on opening, although yesterday's entry was written
    // before it.
    QCOMPARE(history->dayChoice()->currentText(), QStringLiteral("31 Aralık 2026 Perşembe"));
    QTableWidget* table = history->table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(6)->text(), QStringLiteral("Sonuç"));
    // The first column shows the time the bell was due. The entry's other time, 180 ms earlier,
    // would read 10:39:59.
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("10:40:00"));
    QCOMPARE(table->item(1, 6)->text(), QStringLiteral("varsayılan zil çaldı"));
    // Index 1 is yesterday. Changing the choice must refill the table without any further step.
    history->dayChoice()->setCurrentIndex(1);
    QCOMPARE(table->rowCount(), 1);
    // Escape closes it as the program's other windows close, and the button shows it again.
    QTest::keyClick(history, Qt::Key_Escape);
    QVERIFY(!history->isVisible());
    w.window->findChild<QAbstractButton*>(control_names::ButtonZilGecmisi)->click();
    QVERIFY(history->isVisible());
    // It closes with the control window.
    w.window->close();
    QVERIFY(!history->isVisible());
}

// The device path lies in the test's own folder and is not created, so opening it fails on every
// machine, whatever ports it has.
void TestBellHistory::relayOpenFailureNamesTheDevice()
{
    Window w;
    const QString device = w.data.path(QStringLiteral("yok-ttyUSB0"));
    // Binds the name Com1, as offered in Combo7, to a device path. It is written before the
    // session is opened.
    InstallationSettings(w.data.folder().iniFile()).setValue(QStringLiteral("Serial/Com1"), device);
    w.open();
    w.window->selectPage(FrmDorvanta::Page::Ziller);
    auto* state = w.window->findChild<QLabel*>(control_names::RelayState);
    QVERIFY(state);
    QCOMPARE(state->text(), QStringLiteral("Anfi kapalı"));
    w.find<QComboBox>("Combo7")->setCurrentText(QStringLiteral("Com1"));
    w.find<QAbstractButton>("ButtonOffice56")->click();
    // The message names the device path from the settings and not the chosen "Com1", so the
    // operator sees what was looked for.
    QCOMPARE(state->text(), QStringLiteral("Anfi açılamadı: %1 aygıt bulunamadı").arg(device));
    QVERIFY(!w.session->relay().isOn());
}

// A pseudo-terminal pair takes the place of the serial port, so the relay really opens a device
// that can then be taken away.
void TestBellHistory::relayPortVanishingIsWarned()
{
    PtyPair pty;
    if (!pty.isValid())
        QSKIP("socat could not make a pseudo-terminal pair");
    Window w;
    // Reached by a name of its own, as a USB adapter's /dev/ttyUSB0 that disappears when unplugged.
    const QString device = w.data.path(QStringLiteral("ttyVD0"));
    QVERIFY(QFile::link(pty.first(), device));
    InstallationSettings(w.data.folder().iniFile()).setValue(QStringLiteral("Serial/Com1"), device);
    w.open();
    auto* state = w.window->findChild<QLabel*>(control_names::RelayState);
    w.find<QComboBox>("Combo7")->setCurrentText(QStringLiteral("Com1"));
    w.find<QAbstractButton>("ButtonOffice56")->click();
    QCOMPARE(state->text(), QStringLiteral("Anfi açık: %1").arg(device));
    // No warning while the port is there, so the one seen later can only come from its loss.
    QVERIFY(!w.session->warnings()->has(WarningList::Relay));

    pty.stop(); // unplugged while the amplifier is on
    // Nothing is clicked after the port goes: the program has to notice the loss by itself, within
    // three seconds.
    QVERIFY(waitFor([&] { return w.session->warnings()->has(WarningList::Relay); }, 3000));
    QCOMPARE(w.session->warnings()->text(WarningList::Relay), QStringLiteral("Anfi bağlantısı koptu: %1").arg(device));
    // The amplifier must also count as off once the link is lost, not merely carry a warning.
    QCOMPARE(state->text(), QStringLiteral("Anfi kapalı"));
    // "Kapat" by hand: the operator knows; the warning goes.
    w.find<QAbstractButton>("ButtonOffice57")->click();
    QVERIFY(!w.session->warnings()->has(WarningList::Relay));
}

QTEST_MAIN(TestBellHistory)
#include "test_bell_history.moc"
