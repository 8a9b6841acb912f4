#include "os/autostart.h"

#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vd;
using vd::test::readFile;
using vd::test::writeFile;

class TestAutostart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickRule_data();
    void clickRule();
    void unreadableFolder();
    void missingDeliveredEntry();
};

// What is in the autostart folder before, what the box is set to, and what the folder holds after.
void TestAutostart::clickRule_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<bool>("presentBefore");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("copied"); // the entry in the folder is the delivered one

    const QString e = QStringLiteral("VenrokDorvanta.desktop");
    QTest::newRow("tick, absent: copied") << QStringList {} << true << false << QStringList { e } << true;
    QTest::newRow("tick, present: untouched") << QStringList { e } << true << true << QStringList { e } << false;
    QTest::newRow("untick, present: deleted")
        << QStringList { e, "other.desktop" } << false << true << QStringList { "other.desktop" } << false;
    QTest::newRow("untick, absent: nothing")
        << QStringList { "other.desktop" } << false << false << QStringList { "other.desktop" } << false;
    QTest::newRow("other letter case is another file") << QStringList { "venrokdorvanta.desktop" } << true << false
                                                       << QStringList { e, "venrokdorvanta.desktop" } << true;
}

void TestAutostart::clickRule()
{
    QFETCH(QStringList, before);
    QFETCH(bool, wanted);
    QFETCH(bool, presentBefore);
    QFETCH(QStringList, after);
    QFETCH(bool, copied);

    QTemporaryDir data, autostart;
    const QString delivered = data.filePath(Autostart::entryName());
    QVERIFY(writeFile(delivered, "[Desktop Entry]\nExec=/opt/vd/VenrokDorvanta\n"));
    for (const QString& name : before)
        QVERIFY(writeFile(autostart.filePath(name), "someone else's"));

    const Autostart a(autostart.path(), delivered);
    QCOMPARE(a.isPresent(), std::optional<bool>(presentBefore));
    QVERIFY(a.apply(wanted));
    QStringList names = QDir(autostart.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(names, after);
    QCOMPARE(a.isPresent(), std::optional<bool>(after.contains(Autostart::entryName())));
    if (after.contains(Autostart::entryName()))
        QCOMPARE(readFile(a.installedEntry()) == readFile(delivered), copied);
    // The delivered entry in the data folder is never touched.
    QCOMPARE(readFile(delivered), QByteArray("[Desktop Entry]\nExec=/opt/vd/VenrokDorvanta\n"));
}

void TestAutostart::unreadableFolder()
{
    // A folder below a regular file cannot be read or written, not even by root.
    QTemporaryDir data;
    QVERIFY(writeFile(data.filePath(QStringLiteral("plain")), "x"));
    const QString delivered = data.filePath(Autostart::entryName());
    QVERIFY(writeFile(delivered, "entry"));
    const Autostart a(data.filePath(QStringLiteral("plain/autostart")), delivered);
    QVERIFY(!a.isPresent().has_value());
    QVERIFY(!a.apply(true));
    QVERIFY(!a.apply(false));
}

void TestAutostart::missingDeliveredEntry()
{
    QTemporaryDir data, autostart;
    const Autostart a(autostart.path(), data.filePath(Autostart::entryName()));
    QVERIFY(!a.apply(true));
    QCOMPARE(a.isPresent(), std::optional<bool>(false));
    QVERIFY(a.apply(false)); // nothing to delete: nothing fails
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
