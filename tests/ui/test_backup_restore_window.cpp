// "Yedekten Geri Yükle..." on the real control window: the daily copies listed, the older of two restored
// while the program runs, the current file kept beside it, and today's bells ringing by the copy (heard in
// the null sink).
#include "box_answers.h"
#include "control_window.h"
#include "fakes.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "schedule/day_table_model.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/media_player.h"
#include "store/daily_backup.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "ui/control/backup_restore_window.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/week_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {
// The date has to fall on a Wednesday, because the tests write their bells into the CARSAMBA table
// and expect them in today's schedule.
const QDate Wednesday(2026, 12, 30);

// Opens the file through a connection of its own, so the answer is what is stored on disk and not
// what the session has loaded. A file that cannot be opened, a failed query and a missing row all
// give an empty string, which no check here expects.
QString storedSlot1(const QString& file)
{
    Database db;
    if (!db.open(file))
        return {};
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID = 1")) && q.next() ? q.value(0).toString()
                                                                                           : QString();
}
} // namespace

// Each test builds its own ControlWindow with its own data folder, so neither depends on what the
// other left behind.
class TestBackupRestoreWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void olderCopyRestoredAndRung();
    void answeredNoChangesNothing();
};

// Three states of the database are laid down before the window opens, each with its own student
// bell: 08:30, 09:00 and 10:00. Any time read later therefore tells which of the files it came
// from.
void TestBackupRestoreWindow::olderCopyRestoredAndRung()
{
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    ControlWindow w;
    QVERIFY(writeTone(w.data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    // Works on the same folder as the window, so the copies made here are the ones its list finds.
    DailyBackup backups(w.data.folder());
    // The older copy rings at 08:30, the newer at 09:00; the current file at 10:00 with another name.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '60', "
                                       "KURUMADI = 'Eski Okul'")));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                       "CIKIS = '09:15' WHERE ID = 1")));
    // The copy takes what the database holds at this moment, so each UPDATE has to come before the
    // ensure() that is to carry it: 08:30 goes into the copy of the 28th, 09:00 into that of the
    // 29th.
    QVERIFY(backups.ensure(QDate(2026, 12, 28)));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '09:00' WHERE ID = 1")));
    QVERIFY(backups.ensure(QDate(2026, 12, 29)));
    // It carries the oldest date, so it is expected in the last row, below the two whole copies.
    QVERIFY(writeFile(backups.fileFor(QDate(2026, 12, 27)), QByteArray(2048, 'x'))); // not a database
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '10:00' WHERE ID = 1")));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET KURUMADI = 'Yeni Okul'")));

    // Ten seconds before the copy's bell. The same time gives the kept file its suffix: 08:29:50
    // becomes 082950.
    w.clock.set(QDateTime(Wednesday, QTime(8, 29, 50)));
    w.open({ .realPlayer = true, .show = true });
    // The row with ID 1 is read at index 1. Seeing 10:00 here first makes the 08:30 after the
    // restore proof of a change.
    QCOMPARE(w.session->today()->slots()[1].time(BellKind::Student), QTime(10, 0));

    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    auto* open = w.find<QPushButton>(control_names::RestoreBackup);
    QVERIFY(open && open->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Yedekten Geri Yükle..."));
    QTest::mouseClick(open, Qt::LeftButton);
    BackupRestoreWindow* list = w.window->backupRestoreWindow();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->windowTitle(), QStringLiteral("Yedekten Geri Yükle"));
    QTableWidget* table = list->table();
    // Newest first: row 0 is the 29th, row 1 the 28th, row 2 the damaged 27th.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("29 Aralık 2026 Salı"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("28 Aralık 2026 Pazartesi"));
    // Size and time differ from run to run, so the expected texts are made from the file itself.
    QCOMPARE(table->item(1, 2)->text(),
        BackupRestoreWindow::sizeText(QFileInfo(backups.fileFor(QDate(2026, 12, 28))).size()));
    QCOMPARE(
        table->item(1, 1)->text(), QFileInfo(backups.fileFor(QDate(2026, 12, 28))).lastModified().toString("HH:mm"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("sağlam"));
    QVERIFY2(table->item(2, 3)->text().startsWith(QStringLiteral("bozuk")), qPrintable(table->item(2, 3)->text()));
    // A damaged copy cannot be chosen for a restore.
    table->selectRow(2);
    QVERIFY(!list->restoreButton()->isEnabled());

    // The top row would bring back 09:00. Taking the second one shows that the selected copy is
    // restored, not simply the latest.
    table->selectRow(1);
    QVERIFY(list->restoreButton()->isEnabled());
    {
        // The answers are set up before the click, because both boxes come up and are answered
        // while the click is being handled: first Yes to the question, then Ok to the closing
        // message.
        BoxAnswers answers { QMessageBox::Yes, QMessageBox::Ok };
        QTest::mouseClick(list->restoreButton(), Qt::LeftButton);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen[0].name, QStringLiteral("RestoreQuestion"));
        QCOMPARE(answers.seen[0].title, QStringLiteral("Dikkat"));
        QCOMPARE(answers.seen[1].name, QStringLiteral("RestoreDone"));
        QVERIFY2(answers.seen[1].text.contains(QStringLiteral("Settings.mdb.eski-2026-12-30-082950")),
            qPrintable(answers.seen[1].text));
    }
    // The current file is kept beside it, whole; the database now holds the copy.
    const QString kept = w.data.path(QStringLiteral("Settings.mdb.eski-2026-12-30-082950"));
    // The kept file must hold the state from just before the restore, 10:00, and the live one the
    // copy's 08:30. Checking both rules out a mix-up of the two.
    QCOMPARE(storedSlot1(kept), QStringLiteral("10:00"));
    QCOMPARE(storedSlot1(w.data.folder().database()), QStringLiteral("08:30"));
    // Read again without a restart: today's bells, the settings and the grid.
    QCOMPARE(w.session->today()->slots()[1].time(BellKind::Student), QTime(8, 30));
    // The name was changed to "Yeni Okul" after the copies were made, so the old one in the box
    // can only come from the copy.
    QCOMPARE(w.find<QLineEdit>(control_names::Text7)->text(), QStringLiteral("Eski Okul"));
    auto* grid = w.find<QTableView>(control_names::VSFlexGrid1);
    QCOMPARE(grid->model()->index(0, DayTableModel::Student).data().toString(), QStringLiteral("08:30"));
    QVERIFY(waitFor(
        [&] {
            return w.window->weekLine()->nextBellLabel()->text()
                == QStringLiteral("Sonraki zil: bugün 08:30 Öğrenci Zili");
        },
        3000));

    // The bell of the copy rings on its second.
    SinkRecorder rec;
    // Recording starts before the clock reaches the bell's second, so the beginning of the melody
    // cannot be missed.
    QVERIFY(rec.start());
    w.clock.set(QDateTime(Wednesday, QTime(8, 30, 0)));
    QVERIFY(w.waitTick());
    // Asked after the tick that starts the melody, so Stopped means it has played to its end.
    QVERIFY(waitFor([&] { return w.ctx().player->statusText() == MediaPlayer::Stopped; }, 6000));
    QTest::qWait(300);
    rec.stop();
    QVERIFY2(rec.firstSoundMs() >= 0, "the copy's 08:30 bell was not heard");
}

// The copy holds 08:30 and the current file 10:00, so a restore carried out in spite of the No
// would show in the file or in today's schedule.
void TestBackupRestoreWindow::answeredNoChangesNothing()
{
    ControlWindow w;
    DailyBackup backups(w.data.folder());
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    QVERIFY(backups.ensure(QDate(2026, 12, 29)));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '10:00' WHERE ID = 1")));
    w.clock.set(QDateTime(Wednesday, QTime(8, 0)));
    w.open({ .show = true });
    w.window->openBackupRestore();
    BackupRestoreWindow* list = w.window->backupRestoreWindow();
    QVERIFY(list);
    QCOMPARE(list->table()->rowCount(), 1);
    {
        BoxAnswers answers { QMessageBox::No };
        // The test selects no row itself, so the one box seen also shows that a restore can be
        // asked for as soon as the list opens.
        QTest::mouseClick(list->restoreButton(), Qt::LeftButton);
        QCOMPARE(answers.seen.size(), 1);
    }
    QCOMPARE(storedSlot1(w.data.folder().database()), QStringLiteral("10:00"));
    QCOMPARE(w.session->today()->slots()[1].time(BellKind::Student), QTime(10, 0));
    // The wildcard covers whatever time the suffix would carry: after a No, no kept file may
    // appear either.
    QVERIFY(QDir(w.data.root()).entryList({ QStringLiteral("Settings.mdb.eski-*") }).isEmpty());
}

VD_SOUND_TEST_MAIN(TestBackupRestoreWindow, QApplication)
#include "test_backup_restore_window.moc"
