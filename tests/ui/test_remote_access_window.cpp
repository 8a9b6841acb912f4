// "Uzaktan Erişim" as the caretaker uses it: the button on the general settings page, the window it opens,
// the password asked twice at the first ticking, the server running and stopping with the box.
#include "control_window.h"

#include "remote/remote_access.h"
#include "remote/remote_log.h"
#include "remote/remote_settings.h"
#include "sound/bell_log.h"
#include "ui/common/page_frame.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/control_names.h"
#include "ui/remote/remote_access_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

using namespace vd;

namespace {

// Port 0 lets the system choose an unused port. The probe is closed when it goes out of scope on
// return, which frees the number for the server under test.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Fills the password dialog once it is up: each entry of `tries` is typed twice (first, again) and OK pressed;
// the error line seen after each try is noted.
void answerPasswordDialog(const QList<QPair<QString, QString>>& tries, QStringList* errors)
{
    // Call this before the click that opens the dialog, since that click returns only when the
    // dialog is closed. The tries are copied into the timer's lambda, but `errors` is a plain
    // pointer and must outlive the dialog.
    QTimer::singleShot(50, [tries, errors] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("RemotePasswordDialog")) {
            // The dialog is not up yet, or another one is: look again in 50 ms.
            answerPasswordDialog(tries, errors);
            return;
        }
        for (const auto& t : tries) {
            dialog->findChild<QLineEdit*>(QStringLiteral("RemoteNewPassword"))->setText(t.first);
            dialog->findChild<QLineEdit*>(QStringLiteral("RemoteNewPasswordAgain"))->setText(t.second);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // click() is handled before it returns. A hidden dialog means the password was
            // accepted, and any remaining tries are dropped; one still visible has refused it and
            // shows the reason.
            if (!dialog->isVisible())
                return;
            *errors << dialog->findChild<QLabel*>(QStringLiteral("RemotePasswordError"))->text();
        }
        // No try was accepted, so the dialog is cancelled. An empty list gets here at once, which
        // is how a test plays the operator who changes their mind.
        dialog->reject();
    });
}

// True if something accepts a connection on this computer's loopback address within a second.
bool portOpen(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(1000);
}

} // namespace

// Each test opens its own control window on its own data. Server and log are then checked from
// outside as well as through the widgets: by connecting to the port, reading the ini file and
// reading the history table.
class TestRemoteAccessWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonHasItsOwnPlaceOnThePage();
    void firstTickAsksThePasswordTwiceThenServes();
    void webActionsShowAmongTheBellsInTheHistory();
};

void TestRemoteAccessWindow::buttonHasItsOwnPlaceOnThePage()
{
    test::ControlWindow w(test::ControlWindowOptions { .show = true });
    RemoteAccess remote(*w.session);
    QPushButton* button = RemoteAccessWindow::installButton(*w.window, remote);
    QVERIFY(button);
    // The page has to be the current one, or its controls would not count as visible and the
    // overlap check below would skip them all.
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    QVERIFY(button->isVisible());
    const QRect mine = button->geometry();
    QVERIFY(button->parentWidget()->rect().contains(mine));
    // No other control of the page lies under it.
    for (QWidget* other : button->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == button || !other->isVisible())
            continue;
        // Only controls that are read, typed in or pressed count. Other widgets, such as frames,
        // may lie around or behind the button without covering anything.
        if (!qobject_cast<QLineEdit*>(other) && !qobject_cast<QAbstractButton*>(other) && !qobject_cast<QLabel*>(other)
            && !qobject_cast<QComboBox*>(other) && !qobject_cast<QPlainTextEdit*>(other))
            continue;
        QVERIFY2(!other->geometry().intersects(mine), qPrintable(other->objectName()));
    }
    // The picture is for looking at; nothing in the test depends on it.
    const QString shots = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/web-shots");
    QDir().mkpath(shots);
    w.window->grab().save(shots + QStringLiteral("/genel-ayarlar.png"));
}

void TestRemoteAccessWindow::firstTickAsksThePasswordTwiceThenServes()
{
    test::ControlWindow w(test::ControlWindowOptions { .show = true });
    RemoteAccess remote(*w.session);
    // Set before the server first starts, so that it listens on loopback, where portOpen() tries
    // to reach it.
    remote.setListenAddress(QHostAddress::LocalHost);
    const quint16 port = freePort();
    // Stored before the window is opened, because the port box is expected to show it from the
    // start.
    QVERIFY(remote.settings().setPort(port));
    QPushButton* button = RemoteAccessWindow::installButton(*w.window, remote);
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    button->click();
    auto* window = w.window->findChild<RemoteAccessWindow*>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->portBox()->value(), int(port));
    QVERIFY(!window->enableBox()->isChecked());

    // Cancelled: nothing is switched on.
    QStringList errors;
    // With no tries the dialog is cancelled: the box goes back to unticked, no server runs and no
    // password hash is stored.
    answerPasswordDialog({}, &errors);
    window->enableBox()->click();
    QVERIFY(!window->enableBox()->isChecked());
    QVERIFY(!remote.isRunning());
    QVERIFY(remote.settings().adminHash().isEmpty());

    // Too short, then two different entries, then a good one.
    answerPasswordDialog({ { QStringLiteral("kisa"), QStringLiteral("kisa") },
                             { QStringLiteral("Uzun-Parola-1"), QStringLiteral("Uzun-Parola-2") },
                             { QStringLiteral("Uzun-Parola-1"), QStringLiteral("Uzun-Parola-1") } },
        &errors);
    window->enableBox()->click();
    // One message for each refused try, in order: "kisa" has 4 characters where 8 are needed, then
    // the two entries differ. The third try closes the dialog and adds no message.
    QCOMPARE(errors,
        QStringList({ QStringLiteral("Parola en az 8 karakter olmalı."), QStringLiteral("İki parola aynı değil.") }));
    QVERIFY(window->enableBox()->isChecked());
    QVERIFY(remote.isRunning());
    QVERIFY(remote.settings().enabled());
    QVERIFY(portOpen(port));
    const QByteArray ini = test::readFile(w.data.folder().iniFile());
    // The ini file holds an Argon2id hash, and the password itself appears nowhere in it.
    QVERIFY(ini.contains("$argon2id$"));
    QVERIFY(!ini.contains("Uzun-Parola-1"));
    const QString print = window->fingerprintLabel()->text();
    // The label must contain the fingerprint just as remote gives it: 16 groups with a space
    // between them.
    QVERIFY2(print.contains(remote.fingerprint()) && remote.fingerprint().split(u' ').size() == 16, qPrintable(print));
    // A computer without a network has no address to show, so the link and the QR code are checked
    // only where there is one.
    if (!RemoteAccess::localIPv4Addresses().isEmpty()) {
        QVERIFY(window->addressLabel()->text().startsWith(QStringLiteral("https://")));
        QVERIFY(window->addressLabel()->text().contains(QStringLiteral(":%1").arg(port)));
        QVERIFY(!window->qrLabel()->pixmap().isNull());
    }
    const QString shots = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/web-shots");
    QDir().mkpath(shots);
    QTest::qWait(100); // the layout takes the new texts and the code
    window->grab().save(shots + QStringLiteral("/uzaktan-erisim.png"));

    // Another port while it runs: served there at once, no longer on the old one, and kept.
    const quint16 other = freePort();
    window->portBox()->setValue(other);
    // setValue() alone does not emit editingFinished, which a spin box sends when the operator
    // presses Enter or leaves it; the test therefore emits it itself.
    Q_EMIT window->portBox()->editingFinished();
    QVERIFY(remote.isRunning());
    QCOMPARE(remote.port(), other);
    QVERIFY(portOpen(other));
    QVERIFY(!portOpen(port));
    QCOMPARE(remote.settings().port(), int(other));
    // The label may be empty on a computer without a network address; otherwise it must already
    // name the new port.
    QVERIFY(window->addressLabel()->text().isEmpty()
        || window->addressLabel()->text().contains(QStringLiteral(":%1").arg(other)));

    // Unticked: the server stops at once and stays off at the next start.
    window->enableBox()->click();
    QVERIFY(!remote.isRunning());
    QVERIFY(!portOpen(other));
    QVERIFY(!remote.settings().enabled());
}

void TestRemoteAccessWindow::webActionsShowAmongTheBellsInTheHistory()
{
    test::ControlWindow w(test::ControlWindowOptions { .show = true });
    const QDate day(2026, 12, 30);
    BellLog::Entry bell;
    // Half a second after the web action written below for 10:40:00, so the order of the two rows
    // is fixed by time alone.
    bell.started = QDateTime(day, QTime(10, 40, 0, 500));
    bell.kind = BellLog::Kind::StudentBell;
    QVERIFY(w.session->bellLog().write(bell));
    // Writes to the bell log's own folder, where the history finds both kinds of entry.
    RemoteLog remote(w.session->bellLog().folder());
    QVERIFY(remote.write(QDateTime(day, QTime(10, 40)), QStringLiteral("yonetici"), QStringLiteral("192.168.1.20"),
        QStringLiteral("Öğrenci Zili Çal"), QStringLiteral("tamam: Öğrenci zili çalındı.")));
    // Earlier than the action before it but written later, so the table can be right only if it
    // sorts by time and not by the order of writing.
    QVERIFY(remote.write(QDateTime(day, QTime(9, 0)), QStringLiteral("izleyici"), QStringLiteral("192.168.1.21"),
        QStringLiteral("durdur"), QStringLiteral("reddedildi: yetki yok")));
    // Another day's action stays on its own day.
    QVERIFY(remote.write(QDateTime(day.addDays(1), QTime(9, 0)), QStringLiteral("yonetici"), QStringLiteral("x"),
        QStringLiteral("durdur"), QStringLiteral("tamam")));
    w.window->findChild<QAbstractButton*>(control_names::ButtonZilGecmisi)->click();
    QTableWidget* table = w.window->bellHistory()->table();
    // The bell and the two web actions of that day; the next day's action must not be counted.
    QCOMPARE(table->rowCount(), 3);
    QStringList rows;
    // Joins five of the columns into one line per row, so that a mismatch shows the whole row.
    // Columns 3 and 5 are left out of the comparison.
    for (int r = 0; r < table->rowCount(); ++r)
        rows << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                    .arg(table->item(r, 0)->text(), table->item(r, 1)->text(), table->item(r, 2)->text(),
                        table->item(r, 4)->text(), table->item(r, 6)->text());
    // Web actions carry "uzaktan", the user with the address in brackets, and the result. The bell
    // has "elle", an empty user column and milliseconds in its time.
    QCOMPARE(rows,
        QStringList({ QStringLiteral("uzaktan | 09:00:00 | durdur | izleyici (192.168.1.21) | reddedildi: yetki yok"),
            QStringLiteral(
                "uzaktan | 10:40:00 | Öğrenci Zili Çal | yonetici (192.168.1.20) | tamam: Öğrenci zili çalındı."),
            QStringLiteral("elle | 10:40:00.500 | Öğrenci zili |  | çaldı") }));
}

QTEST_MAIN(TestRemoteAccessWindow)
#include "test_remote_access_window.moc"
