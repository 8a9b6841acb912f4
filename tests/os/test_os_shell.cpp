// The shell's checked run on real commands: how a command went is reported back, never waited for.
#include "os/os_shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace vd;

class TestOsShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runReporting_data();
    void runReporting();
};

void TestOsShell::runReporting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("failure"); // a part of the report; empty: it ended well
    QTest::newRow("ended well") << "true" << QStringList() << "";
    QTest::newRow("ended with an error") << "false" << QStringList() << "hata ile bitti (çıkış kodu 1)";
    QTest::newRow("refused, with its own words")
        << "sh" << QStringList { "-c", "echo 'Failed to power off system: Access denied' >&2; exit 1" }
        << "Access denied";
    QTest::newRow("no such command") << "/nonexistent/poweroff" << QStringList() << "başlatılamadı";
}

void TestOsShell::runReporting()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, failure);
    SystemShell shell;
    bool done = false;
    QString report;
    QElapsedTimer returned;
    returned.start();
    shell.runReporting(program, arguments, [&](const QString& r) {
        done = true;
        report = r;
    });
    QVERIFY(returned.elapsed() < 500); // the caller goes on at once
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    if (failure.isEmpty())
        QVERIFY2(report.isEmpty(), qPrintable(report));
    else
        QVERIFY2(report.contains(failure), qPrintable(report));
}

QTEST_GUILESS_MAIN(TestOsShell)
#include "test_os_shell.moc"
