// The melody library's own rules, on a real folder: the order of its names and adding a file.

#include "sound/melody_library.h"
#include "test_data.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;
using vd::test::readFile;
using vd::test::writeFile;

class TestMelodyLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void addOverALeftoverPartialCopy();
};

void TestMelodyLibrary::namesIgnoreCase_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("capitals among small letters") << QStringList { "b.wav", "A2.wav", "a1.wav", "B1.wav", "c.wav" }
                                                  << QStringList { "a1.wav", "A2.wav", "b.wav", "B1.wav", "c.wav" };
    QTest::newRow("Turkish capitals beside their letters")
        << QStringList { "şarkı.mp3", "Çan.mp3", "Sabah.mp3", "cıvıl.mp3", "Ünlü.mp3", "uzun.mp3" }
        << QStringList { "cıvıl.mp3", "Çan.mp3", "Sabah.mp3", "şarkı.mp3", "uzun.mp3", "Ünlü.mp3" };
    // I and ı are one letter, İ and i another, as the choosers of a Turkish school show them.
    QTest::newRow("dotted and dotless i") << QStringList { "İzmir.mp3", "ılık.mp3", "Irmak.mp3", "iki.mp3" }
                                          << QStringList { "ılık.mp3", "Irmak.mp3", "iki.mp3", "İzmir.mp3" };
    // Names equal but for case have one fixed order: capitals first, letter by letter.
    QTest::newRow("equal but for case") << QStringList { "zil.MP3", "a.wav", "Zil.mp3", "ab.wav", "A.wav", "AB.wav" }
                                        << QStringList { "A.wav", "a.wav", "AB.wav", "ab.wav", "Zil.mp3", "zil.MP3" };
}

void TestMelodyLibrary::namesIgnoreCase()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QStringList n = names;
    MelodyLibrary::sortNames(n);
    QCOMPARE(n, sorted);
    // The same reversed: the order does not depend on the order the folder lists its files in.
    n = QStringList(names.crbegin(), names.crend());
    MelodyLibrary::sortNames(n);
    QCOMPARE(n, sorted);
    // And as the folder offers them.
    QTemporaryDir dir;
    for (const QString& name : names)
        QVERIFY(writeFile(dir.filePath(name)));
    QCOMPARE(MelodyLibrary(dir.path()).files(), sorted);
}

void TestMelodyLibrary::addOverALeftoverPartialCopy()
{
    // An earlier add was cut off (power loss, a full disk) and left its partial copy, longer than the new
    // melody; adding the melody again succeeds, whole, and nothing of the old copy remains.
    QTemporaryDir folder, elsewhere;
    const MelodyLibrary library(folder.path());
    const QString source = elsewhere.filePath(QStringLiteral("teneffüs zili.mp3"));
    QVERIFY(writeFile(source, "yeni melodi"));
    QVERIFY(writeFile(library.folder() + QStringLiteral(".teneffüs zili.mp3.part"), QByteArray(64 * 1024, 'x')));
    QVERIFY(writeFile(library.folder() + QStringLiteral("teneffüs zili.mp3"), "eski"));

    QVERIFY(library.add(source));

    QCOMPARE(readFile(library.folder() + QStringLiteral("teneffüs zili.mp3")), QByteArray("yeni melodi"));
    QCOMPARE(library.files(), QStringList { QStringLiteral("teneffüs zili.mp3") });
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("teneffüs zili.mp3") });
}

QTEST_GUILESS_MAIN(TestMelodyLibrary)
#include "test_melody_library.moc"
