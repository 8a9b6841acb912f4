// A second start on the same data folder, on a real X display with a window manager: the running program's
// window comes up again (restored when minimised, read back from the window manager's state), and the second
// start says "Zaten Çalışıyor" and ends.
#include "os/single_instance.h"
#include "test_data.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace vd;

namespace {

// Runs a helper program to its end and gives its standard output.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(15000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct XDisplay {
    QProcess xvfb;
    QProcess wm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString why; // what went wrong in start()

    bool start()
    {
        // A display of its own, on a number the server picks itself.
        xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        // A loaded machine (tests run side by side) may take a while to bring a server up.
        if (!xvfb.waitForStarted(5000) || !test::waitFor([this] { return xvfb.canReadLine(); }, 30000)) {
            why = QStringLiteral("Xvfb: ") + QString::fromLocal8Bit(xvfb.readAllStandardError());
            return false;
        }
        const QString number = QString::fromLatin1(xvfb.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        env.insert(QStringLiteral("DISPLAY"), u':' + number);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        wm.setProcessEnvironment(env);
        wm.start(QStringLiteral("openbox"), {});
        if (!wm.waitForStarted(5000))
            return false;
        // The window manager is up once it has announced itself on the root window.
        const bool up = test::waitFor(
            [this] {
                return run(QStringLiteral("xprop"),
                    { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") }, env)
                    .contains(QStringLiteral("window id"));
            },
            30000);
        if (!up)
            why = QStringLiteral("openbox on :%1 (%2): %3")
                      .arg(number,
                          wm.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"),
                          QString::fromLocal8Bit(wm.readAllStandardError()));
        return up;
    }
    ~XDisplay()
    {
        for (QProcess* p : { &wm, &xvfb }) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }
    QString windowState(const QString& id) const
    {
        return run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE"), QStringLiteral("WM_STATE") }, env);
    }
};

std::unique_ptr<QProcess> startApp(const QProcessEnvironment& display, const QString& dataDir)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = display;
    env.insert(QStringLiteral("VD_MESSAGE_TIMEOUT_MS"), QStringLiteral("1500"));
    p->setProcessEnvironment(env);
    p->start(qEnvironmentVariable("VD_APP_BINARY"), { QStringLiteral("--data-dir"), dataDir });
    return p;
}

} // namespace

class TestSecondStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartBringsTheMinimisedWindowBack();
};

void TestSecondStart::secondStartBringsTheMinimisedWindowBack()
{
    for (const char* tool : { "Xvfb", "openbox", "xdotool", "xprop" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
    XDisplay display;
    QVERIFY2(display.start(), qPrintable(display.why));
    test::TestDataFolder data;
    QVERIFY(data.isValid());

    std::unique_ptr<QProcess> first = startApp(display.env, data.root());
    QVERIFY(first->waitForStarted(10000));
    const QString id = run(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Venrok Dorvanta - Sistem") },
        display.env)
                           .split(u'\n', Qt::SkipEmptyParts)
                           .value(0);
    QVERIFY2(!id.isEmpty(), "the first start's window did not come up");
    // Its door for a second start lies in the data folder beside the lock.
    QVERIFY(test::waitFor([&] { return QFile::exists(data.path(QStringLiteral("VenrokDorvanta.socket"))); }, 10000));

    run(QStringLiteral("xdotool"), { QStringLiteral("windowminimize"), id }, display.env);
    QVERIFY2(
        test::waitFor([&] { return display.windowState(id).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")); }, 5000),
        qPrintable(display.windowState(id)));
    QVERIFY(display.windowState(id).contains(QStringLiteral("Iconic")));

    std::unique_ptr<QProcess> second = startApp(display.env, data.root());
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 4);
    QVERIFY(QString::fromUtf8(second->readAllStandardError()).contains(SingleInstance::AlreadyRunningMessage));

    // The first window is shown again, in front: neither hidden nor iconic.
    QVERIFY2(test::waitFor(
                 [&] {
                     const QString state = display.windowState(id);
                     return !state.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"))
                         && state.contains(QStringLiteral("Normal"));
                 },
                 5000),
        qPrintable(display.windowState(id)));
    const QString active = run(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") }, display.env).trimmed();
    QCOMPARE(active, id);
    QCOMPARE(first->state(), QProcess::Running);

    first->terminate(); // SIGTERM: the orderly end
    QVERIFY(first->waitForFinished(15000));
}

QTEST_GUILESS_MAIN(TestSecondStart)
#include "test_second_start.moc"
