/*
 * Exercises MelodyLibrary and the melody_chooser functions on real files in temporary folders,
 * then reads the outcome back from the disk, the widgets and the database. Each test builds its
 * own folder, so the tests share no state and do not depend on their order. The functions ending
 * in _data supply rows, and the test of the same name runs once for each row. Calls that add or
 * delete through melody_chooser get a callback that counts refills, which shows whether the
 * choosers would have been filled again.
 */
#include "box_answers.h"
#include "sound/melody_library.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/common/melody_chooser.h"
#include "ui/common/settings_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace vd;
using vd::test::readFile;
using vd::test::writeFile;

namespace {
// Reads the entries of the drop-down list only. The text in the edit field is not part of it, so a
// typed name that has no file can be told apart from a listed one.
QStringList items(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

// The melody libraries on a real data folder: listing, refilling the choosers, adding and deleting.
class TestLibraries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingOrderAndHiddenFiles();
    void refillKeepsChoice_data();
    void refillKeepsChoice();
    void sharedFolderChoosers();
    void add();
    void addOnAFullDisk_data();
    void addOnAFullDisk();
    void addThroughDialog();
    void deleteAsksAndDeletes();
    void deleteRefusesOtherFolders_data();
    void deleteRefusesOtherFolders();
    void musicListKeepsSelection();
};

void TestLibraries::listingOrderAndHiddenFiles()
{
    QTemporaryDir dir;
    // Mixed case and Turkish letters, in no useful order. Sorting by code point would put "U.wav"
    // before "b.wav" and "ç.wav" after "z.wav".
    const QStringList names { "z.wav", "Ö.mp3", "o.wav", "b.wav", "ç.wav", "A.mp3", "i.wav", "ı.wav", "c.wav",
        "Şarkı.mp3", "su.wav", "U.wav", "ü.wav", "2.wav", "10.wav" };
    for (const QString& n : names)
        QVERIFY(writeFile(dir.filePath(n)));
    // A hidden file and, below it, a sub folder: neither may turn up in the expected list.
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".gizli.wav"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alt klasör")));
    // Turkish alphabetical order, ignoring case: c before ç, ı before i, o before ö, s before ş, u
    // before ü. Digits compare one character at a time, not as numbers, so "10.wav" comes before
    // "2.wav".
    const QStringList expected { "10.wav", "2.wav", "A.mp3", "b.wav", "c.wav", "ç.wav", "ı.wav", "i.wav", "o.wav",
        "Ö.mp3", "su.wav", "Şarkı.mp3", "U.wav", "ü.wav", "z.wav" };
    QCOMPARE(MelodyLibrary(dir.path()).files(), expected);
    // A folder that does not exist lists as empty.
    QVERIFY(MelodyLibrary(dir.path() + QStringLiteral("/yok")).files().isEmpty());
}

void TestLibraries::refillKeepsChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("after");
    QTest::newRow("a file of the folder") << "b.wav"
                                          << "b.wav";
    QTest::newRow("typed, no such file") << "elle yazıldı.mp3"
                                         << "elle yazıldı.mp3";
    // Blanks around a name belong to the choice and survive the refill; only a choice made of
    // nothing but blanks becomes empty, as the next row shows.
    QTest::newRow("blanks around are kept") << " b.wav "
                                            << " b.wav ";
    QTest::newRow("only blanks are dropped") << "   "
                                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLibraries::refillKeepsChoice()
{
    QFETCH(QString, choice);
    test::TestDataFolder data;
    const MelodyLibrary library(data.folder().studentFolder());
    QVERIFY(writeFile(library.folder() + QStringLiteral("b.wav")));
    QVERIFY(writeFile(library.folder() + QStringLiteral("a.wav")));
    Database db(data.folder().database());
    SettingsModel settings;
    QVERIFY(settings.load(db));
    QComboBox combo;
    // The binding comes before setText(), so the choice travels from the settings into the combo
    // and refill() finds it there as the current text.
    binding::bind(&settings, &combo, QStringLiteral("OGRENCI_ZIL"));
    settings.setText(QStringLiteral("OGRENCI_ZIL"), choice);
    melody_chooser::refill(library, { &combo });
    // The list holds the folder's files alone, sorted although b.wav was written first. A typed
    // choice without a file stays in the edit field and is not added as an entry.
    QCOMPARE(items(&combo), (QStringList { "a.wav", "b.wav" }));
    // QTEST compares with the "after" column of the current row. The same value is checked in the
    // widget, in the settings and, after store(), in the database, so a refill that upset the
    // binding would show up in one of them.
    QTEST(combo.currentText(), "after");
    QTEST(settings.text(QStringLiteral("OGRENCI_ZIL")), "after");
    QVERIFY(settings.store());
    QTEST(data.query(QStringLiteral("SELECT OGRENCI_ZIL FROM GENEL")).toString(), "after");
}

void TestLibraries::sharedFolderChoosers()
{
    test::TestDataFolder data;
    const MelodyLibrary toren(data.folder().ceremonyFolder());
    QVERIFY(writeFile(toren.folder() + QStringLiteral("istiklal.mp3")));
    QComboBox anthem, silence;
    anthem.setEditable(true);
    silence.setEditable(true);
    anthem.setEditText(QStringLiteral("istiklal.mp3"));
    silence.setEditText(QStringLiteral("saygi.mp3")); // its file is gone: still shown
    // One call fills both combos from the same folder, and each must keep its own text. Here the
    // list has one entry, while the second combo still shows a name that is not in it.
    melody_chooser::refill(toren, { &anthem, &silence });
    QCOMPARE(items(&anthem), QStringList { "istiklal.mp3" });
    // Once the file is back, the next refill lists it in both combos, and neither text has
    // changed.
    QVERIFY(writeFile(toren.folder() + QStringLiteral("saygi.mp3")));
    melody_chooser::refill(toren, { &anthem, &silence });
    QCOMPARE(items(&anthem), (QStringList { "istiklal.mp3", "saygi.mp3" }));
    QCOMPARE(items(&silence), items(&anthem));
    QCOMPARE(anthem.currentText(), QStringLiteral("istiklal.mp3"));
    QCOMPARE(silence.currentText(), QStringLiteral("saygi.mp3"));
}

void TestLibraries::add()
{
    test::TestDataFolder data;
    QTemporaryDir elsewhere;
    const MelodyLibrary library(data.folder().teacherFolder());
    const QString source = elsewhere.filePath(QStringLiteral("yeni zil.mp3"));
    QVERIFY(writeFile(source, "yeni"));
    // The same name with other content, so that reading the file back tells which of the two
    // survived.
    QVERIFY(writeFile(library.folder() + QStringLiteral("yeni zil.mp3"), "eski"));
    QVERIFY(library.add(source)); // replaces the file of that name
    QCOMPARE(readFile(library.folder() + QStringLiteral("yeni zil.mp3")), QByteArray("yeni"));
    QCOMPARE(library.files(), QStringList { "yeni zil.mp3" }); // no leftovers of the copy
    // Onto itself: nothing changes, and the file is not lost.
    QVERIFY(!library.add(library.folder() + QStringLiteral("yeni zil.mp3")));
    QCOMPARE(readFile(library.folder() + QStringLiteral("yeni zil.mp3")), QByteArray("yeni"));
    // A source that does not exist and an empty path both return false and leave the folder as it
    // was.
    QVERIFY(!library.add(elsewhere.filePath(QStringLiteral("yok.mp3"))));
    QVERIFY(!library.add(QString()));
    QCOMPARE(library.files(), QStringList { "yeni zil.mp3" });
}

void TestLibraries::addOnAFullDisk_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no melody of that name yet
    QTest::newRow("new melody") << QByteArray();
    QTest::newRow("replacing a melody") << QByteArray("eski zil");
}

// The disk fills part-way through the copy (a file-size limit stands in for it): the melody's name never
// holds a truncated file, a melody it would replace stays whole, and nothing is left to offer.
void TestLibraries::addOnAFullDisk()
{
    QFETCH(QByteArray, before);
    test::TestDataFolder data;
    QTemporaryDir elsewhere;
    const MelodyLibrary library(data.folder().studentFolder());
    const QString source = elsewhere.filePath(QStringLiteral("zil.mp3"));
    // 256 KiB against the limit of 64 KiB set below: the copy gets through a quarter of the data
    // before a write fails.
    QVERIFY(writeFile(source, QByteArray(256 * 1024, 'x')));
    const QString target = library.folder() + QStringLiteral("zil.mp3");
    if (!before.isEmpty())
        QVERIFY(writeFile(target, before));

    // The limit holds for the whole process, so the old one is kept to be put back right after the
    // add.
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Left at its default, SIGXFSZ would end the test program instead of letting the write return
    // an error.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only noted here. A failing QVERIFY returns from the test at once, which would
    // leave the small limit and the ignored signal in force for the tests after it.
    const bool added = library.add(source);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldSignal);

    QVERIFY(!added);
    // The target exists afterwards exactly if it existed before: a failed add neither creates nor
    // removes it.
    QCOMPARE(QFileInfo::exists(target), !before.isEmpty());
    if (!before.isEmpty())
        QCOMPARE(readFile(target), before);
    // Hidden files are included because files() leaves them out; a leftover part of the copy under
    // a dotted name would otherwise go unnoticed.
    QCOMPARE(QDir(library.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
        before.isEmpty() ? QStringList() : QStringList { "zil.mp3" });

    // With room again the same add succeeds and leaves the whole file only.
    QVERIFY(library.add(source));
    QCOMPARE(readFile(target).size(), 256 * 1024);
    QCOMPARE(
        QDir(library.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { "zil.mp3" });
}

void TestLibraries::addThroughDialog()
{
    test::TestDataFolder data;
    QTemporaryDir elsewhere;
    const MelodyLibrary library(data.folder().exitFolder());
    const QString source = elsewhere.filePath(QStringLiteral("çıkış.wav"));
    QVERIFY(writeFile(source));
    QString title, folder;
    bool accepted = false;
    // Looks every 50 ms for the open file dialog and schedules itself again until there is one. It
    // is a std::function rather than a plain auto lambda because it has to refer to itself.
    std::function<void()> choose = [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d)
            return QTimer::singleShot(50, choose);
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        // Typed into the dialog's file name box, as an operator would.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The full path is typed because the source lies outside the folder the dialog opens in.
        name->setText(source);
        // accept() is protected in QFileDialog, but it is a slot, so it can be called by name.
        QMetaObject::invokeMethod(d, "accept");
        accepted = true;
    };
    // Has to be scheduled before add(), which does not return until the dialog is closed; the
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(50, choose);
    int refills = 0;
    QVERIFY(melody_chooser::add(nullptr, library, QStringLiteral("Çıkış Zili için Melodi Seç"), [&] { ++refills; }));
    QVERIFY(accepted);
    QCOMPARE(title, QStringLiteral("Çıkış Zili için Melodi Seç"));
    // Compared as QDir, so a trailing slash on one side makes no difference.
    QCOMPARE(QDir(folder), QDir(data.folder().exitFolder()));
    QCOMPARE(refills, 1);
    QCOMPARE(library.files(), QStringList { "çıkış.wav" });

    // A cancelled dialog ends the action.
    auto cancel = [](QWidget*, const QString&, const QString&) { return QString(); };
    // The last argument stands in for the file dialog. Its empty answer counts as cancelled: add()
    // returns false and the refill count stays at 1.
    QVERIFY(!melody_chooser::add(
        nullptr, library, QString(), [&] { ++refills; }, cancel));
    QCOMPARE(refills, 1);
}

void TestLibraries::deleteAsksAndDeletes()
{
    test::TestDataFolder data;
    const MelodyLibrary library(data.folder().studentFolder());
    QVERIFY(writeFile(library.folder() + QStringLiteral("zil.wav")));
    int refills = 0;

    test::BoxAnswers no { QMessageBox::No };
    // The name comes with blanks around it, as a combo may hold it. After No, the file must still
    // be there and nothing is refilled; the count of 1 checked further down covers both this call
    // and the one answered Yes.
    QVERIFY(!melody_chooser::remove(nullptr, library, QStringLiteral(" zil.wav "), [&] { ++refills; }));
    QVERIFY(no.wasAsked());
    // The question shows the name as it was given, blanks included, although the file is looked up
    // by the trimmed name.
    QCOMPARE(no.last().text, QStringLiteral(" zil.wav  - Dosyasını Silmek İstediğinizden Eminmisiniz ?"));
    QCOMPARE(no.last().title, QStringLiteral("Dikkat"));
    QCOMPARE(no.last().icon, QMessageBox::Warning);
    QVERIFY(QFile::exists(library.folder() + QStringLiteral("zil.wav")));

    test::BoxAnswers yes { QMessageBox::Yes };
    QVERIFY(melody_chooser::remove(nullptr, library, QStringLiteral(" zil.wav "), [&] { ++refills; }));
    QVERIFY(!QFile::exists(library.folder() + QStringLiteral("zil.wav"))); // the trimmed name
    QCOMPARE(refills, 1);

    // A file that is not there: nothing refilled, so the choice is not cleared either.
    test::BoxAnswers again { QMessageBox::Yes };
    // The question is still asked; only the deletion after it fails, because the call before has
    // already removed the file.
    QVERIFY(!melody_chooser::remove(nullptr, library, QStringLiteral("zil.wav"), [&] { ++refills; }));
    QCOMPARE(refills, 1);

    // A blank name asks nothing.
    QCOMPARE(again.seen.size(), 1);
    QVERIFY(!melody_chooser::remove(nullptr, library, QStringLiteral("  "), [&] { ++refills; }));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Still the one question from the missing file, so the blank name was turned down before any
    // box came up.
    QCOMPARE(again.seen.size(), 1);
}

void TestLibraries::deleteRefusesOtherFolders_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../x";
    QTest::newRow("the database") << "../Settings.mdb";
    // On Linux a back slash is an ordinary character in a file name, yet it is refused like a path
    // separator.
    QTest::newRow("back slashes") << "..\\x";
    QTest::newRow("sub folder") << "alt/x";
    QTest::newRow("absolute") << "/x";
    QTest::newRow("dot dot") << "..";
}

void TestLibraries::deleteRefusesOtherFolders()
{
    QFETCH(QString, name);
    test::TestDataFolder data;
    const MelodyLibrary library(data.folder().studentFolder());
    // This file and alt/x below really exist, so a refusal cannot be explained by there being
    // nothing to delete.
    QVERIFY(writeFile(data.path(QStringLiteral("x"))));
    QVERIFY(QDir().mkpath(library.folder() + QStringLiteral("alt")));
    QVERIFY(writeFile(library.folder() + QStringLiteral("alt/x")));
    // An empty path is how the library says that a name may not be deleted.
    QVERIFY(library.deletablePath(name).isEmpty());
    test::BoxAnswers yes { QMessageBox::Yes };
    int refills = 0;
    QVERIFY(!melody_chooser::remove(nullptr, library, name, [&] { ++refills; }));
    // The box is asked and answered Yes, and the deletion is refused all the same: confirming does
    // not get round the folder check.
    QVERIFY(yes.wasAsked());
    QCOMPARE(refills, 0);
    QVERIFY(QFile::exists(data.path(QStringLiteral("x"))));
    QVERIFY(QFile::exists(data.folder().database()));
    QVERIFY(QFile::exists(library.folder() + QStringLiteral("alt/x")));
    QVERIFY(QDir(library.folder()).exists());
}

void TestLibraries::musicListKeepsSelection()
{
    test::TestDataFolder data;
    const MelodyLibrary music(data.folder().musicFolder());
    for (const char* n : { "b.mp3", "a.mp3", "c.mp3" })
        QVERIFY(writeFile(music.folder() + QString::fromUtf8(n)));
    QListWidget list;
    melody_chooser::refill(music, &list);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.item(0)->text(), QStringLiteral("a.mp3"));
    // Row 1 of a, b, c is b.mp3. Once a.mp3 is gone, b.mp3 moves to row 0 and row 1 is c.mp3, so a
    // selection kept by row number would land on the wrong song.
    list.setCurrentRow(1);
    QVERIFY(QFile::remove(music.folder() + QStringLiteral("a.mp3")));
    melody_chooser::refill(music, &list);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.currentItem()->text(), QStringLiteral("b.mp3"));
}

// These tests create widgets and therefore need a QApplication. The include below brings in the
// moc code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestLibraries)
#include "test_libraries.moc"
