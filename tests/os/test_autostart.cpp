/*
 * Runs Autostart on temporary folders: apply() puts the entry into the autostart folder or deletes
 * it, and isPresent() tells yes, no or unknown. The text made by entryText() is handed to real
 * desktop tools, which validate it, launch it and decide whether to skip it. Most tests give the
 * constructor a folder of their own; those that depend on default folders change HOME or
 * XDG_CONFIG_HOME for this process and then put the saved values back.
 */
#include "os/autostart.h"

#include "core/data_folder.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
    void entryStartsTheRealProgram_data();
    void entryStartsTheRealProgram();
    void entryLooksLikeTheMenuEntry();
    void usersOwnFolderIsMadeWhenMissing();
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
    // A file that is there beforehand holds "someone else's", and ticking the box must not
    // overwrite it. It therefore differs from the delivered entry afterwards, and copied is false.
    QTest::newRow("tick, present: untouched") << QStringList { e } << true << true << QStringList { e } << false;
    QTest::newRow("untick, present: deleted")
        << QStringList { e, "other.desktop" } << false << true << QStringList { "other.desktop" } << false;
    QTest::newRow("untick, absent: nothing")
        << QStringList { "other.desktop" } << false << false << QStringList { "other.desktop" } << false;
    // The expected names are in the order QDir::Name gives, where the capital V sorts before the
    // small v.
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
    // The comparison is with an optional that holds a value, so an answer of unknown fails here
    // even where false is expected.
    QCOMPARE(a.isPresent(), std::optional<bool>(presentBefore));
    QVERIFY(a.apply(wanted));
    QStringList names = QDir(autostart.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(names, after);
    QCOMPARE(a.isPresent(), std::optional<bool>(after.contains(Autostart::entryName())));
    // Tests for equality and for difference alike: with copied false, contents equal to the
    // delivered entry are the failure.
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
    // Unknown is an answer of its own, apart from absent. Unticking must fail here too, unlike in
    // a readable folder without an entry, where it succeeds because there is nothing to delete.
    QVERIFY(!a.isPresent().has_value());
    QVERIFY(!a.apply(true));
    QVERIFY(!a.apply(false));
}

void TestAutostart::missingDeliveredEntry()
{
    QTemporaryDir data, autostart;
    const Autostart a(autostart.path(), data.filePath(Autostart::entryName()));
    // The folder itself is readable, so the answer after the failed copy is a definite no: not
    // even an empty entry may remain.
    QVERIFY(!a.apply(true));
    QCOMPARE(a.isPresent(), std::optional<bool>(false));
    QVERIFY(a.apply(false)); // nothing to delete: nothing fails
}

// A desktop's own launcher (GLib's, through `gio launch`) runs the entry's Exec line: it must start the
// program at its real path, on the right data folder, whatever characters the paths hold.
void TestAutostart::entryStartsTheRealProgram_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("dataFolder"); // empty: the default folder, which needs no --data-dir
    QTest::newRow("blank and dollar") << "Okul $HOME Zili"
                                      << "veri klasörü $PATH";
    // GLib looks for the program before it expands "%%", so the percent sign is tried in the data folder only.
    QTest::newRow("quotes, backslash, percent") << "a \"b\" 'c' \\d `e` ;&|<>*?#~"
                                                << "x%%y\\z %f";
    QTest::newRow("default data folder") << "Zil Proğramı ($1)"
                                         << "";
}

void TestAutostart::entryStartsTheRealProgram()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, dataFolder);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points into the temporary folder both while the default data folder is asked for and
    // while the entry text is made, since the last row expects entryText() to recognise that
    // folder as the default. It is put back before the desktop tools run.
    qputenv("HOME", QFile::encodeName(home));
    const QString data = dataFolder.isEmpty() ? DataFolder::platformDefault() : dir.filePath(dataFolder);
    const QString bin = dir.filePath(programFolder);
    QVERIFY(QDir().mkpath(bin));
    const QString program = bin + QStringLiteral("/VenrokDorvanta");
    const QString args = dir.filePath(QStringLiteral("args"));
    // Stands in for the program: writes its own path and its arguments, one per line.
    QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + QFile::encodeName(args) + "'\n"));
    // A launcher passes over a program that is not executable, so the script needs this bit on top
    // of the permissions it was written with.
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
    const QString entry = dir.filePath(QStringLiteral("VenrokDorvanta.desktop"));
    QVERIFY(writeFile(entry, Autostart::entryText(program, data)));
    qputenv("HOME", oldHome);

    // Where the tool is not installed the process never starts, waitForFinished() returns false
    // and the test fails; only the generator further down is optional.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), { entry });
    QVERIFY(validate.waitForFinished(10000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput() + readFile(entry));

    QProcess launch;
    launch.start(QStringLiteral("gio"), { QStringLiteral("launch"), entry });
    QVERIFY(launch.waitForFinished(10000));
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // The launcher can return before the program has run, so the arguments file is awaited until
    // it has content. The short wait after it gives the script time to write its remaining lines.
    QVERIFY(test::waitFor([&] { return QFileInfo(args).size() > 0; }, 5000));
    QTest::qWait(100);
    // One line per argument shows wrong splitting or expansion. In the first row the path must
    // arrive with "$HOME" as plain text, then "--data-dir", then the data path with its blank and
    // "$PATH" intact. In the second, both percent signs of "%%" must survive and "%f" must not be
    // taken for a field code.
    QStringList expected { program };
    if (!dataFolder.isEmpty())
        expected << QStringLiteral("--data-dir") << data;
    QCOMPARE(QString::fromUtf8(readFile(args)).split(u'\n', Qt::SkipEmptyParts), expected);

    // The program removed (its package uninstalled): the desktop skips the entry rather than failing to start
    // it. systemd's generator of autostart units (a desktop's own reader of the folder) tells why it skips.
    const QString generator = QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");
    if (!QFileInfo(generator).isExecutable())
        QSKIP("no systemd-xdg-autostart-generator");
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/autostart")));
    QVERIFY(QFile::copy(entry, config + QStringLiteral("/autostart/VenrokDorvanta.desktop")));
    // Each run starts with an empty output folder, so units of the run before cannot be counted.
    // The configuration folder holds just this entry, and the system-wide list points to a folder
    // that is not there, which keeps the machine's own autostart entries out. The reasons for
    // skipping are logged at debug level. The generator wants three output folders and gets the
    // same one three times.
    auto generate = [&] {
        const QString out = dir.filePath(QStringLiteral("units"));
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QProcess g;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("none")));
        env.insert(QStringLiteral("SYSTEMD_LOG_LEVEL"), QStringLiteral("debug"));
        g.setProcessEnvironment(env);
        g.start(generator, { out, out, out });
        g.waitForFinished(10000);
        return std::make_pair(QDir(out).entryList({ QStringLiteral("*.service") }, QDir::Files),
            QString::fromUtf8(g.readAllStandardError()));
    };
    // The control run, with the program still in place: as TryExec is not mentioned now, the
    // complaint after the removal must come from the removal.
    const QString before = generate().second;
    QVERIFY2(!before.contains(QStringLiteral("TryExec")), qPrintable(before));
    QVERIFY(QFile::remove(program));
    const auto [units, log] = generate();
    QCOMPARE(units, QStringList());
    QVERIFY2(log.contains(QStringLiteral("could not find TryExec= binary")), qPrintable(log));
}

void TestAutostart::entryLooksLikeTheMenuEntry()
{
    // Splits at the first "=", so a value may hold further ones: "Exec=a --b=c" gives "a --b=c".
    // Group headers and blank lines have none and are passed over.
    auto keys = [](const QByteArray& text) {
        QMap<QString, QString> m;
        for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                m.insert(line.left(eq), line.mid(eq + 1));
        }
        return m;
    };
    const auto menu = keys(readFile(QStringLiteral(VD_SOURCE_DIR "/packaging/venrokdorvanta.desktop")));
    const auto autostart = keys(Autostart::entryText(QStringLiteral("/usr/bin/VenrokDorvanta"), QStringLiteral("/x")));
    // An unreadable menu file would give an empty map, whose values all read as empty strings.
    QVERIFY(!menu.isEmpty());
    // Exec is left out, as the autostart entry carries its own program path and data folder.
    for (const char* key : { "Type", "Name", "Comment", "Icon", "Terminal" })
        QCOMPARE(autostart.value(QLatin1String(key)), menu.value(QLatin1String(key)));
}

void TestAutostart::usersOwnFolderIsMadeWhenMissing()
{
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("ev"))));
    qunsetenv("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the folder falls back to .config below HOME; a relative value counts
    // as not set, as the XDG rules demand.
    QCOMPARE(Autostart::userFolder(), dir.filePath(QStringLiteral("ev/.config/autostart")));
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    QCOMPARE(Autostart::userFolder(), dir.filePath(QStringLiteral("ev/.config/autostart")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("ayarlar"))));
    // Kept in a variable so that the environment is back in place before the comparison and before
    // Autostart works on the folder.
    const QString folder = Autostart::userFolder();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("HOME", oldHome);
    QCOMPARE(folder, dir.filePath(QStringLiteral("ayarlar/autostart")));

    // The delivered entry does not exist here. The text given to setEntryText() takes its place,
    // and ticking writes exactly that text.
    Autostart a(folder, dir.filePath(QStringLiteral("yok.desktop")));
    a.setEntryText("[Desktop Entry]\nExec=x\n");
    // No folder yet means unknown. apply(true) creates it, so after the deletion below the answer
    // is a plain false.
    QVERIFY(!a.isPresent().has_value());
    QVERIFY(a.apply(true));
    QCOMPARE(readFile(a.installedEntry()), QByteArray("[Desktop Entry]\nExec=x\n"));
    QCOMPARE(a.isPresent(), std::optional<bool>(true));
    QVERIFY(a.apply(false));
    QCOMPARE(a.isPresent(), std::optional<bool>(false));
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
