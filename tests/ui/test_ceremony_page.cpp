// The ceremony and music page on the real control window, with a player that reports like the real one.
#include "box_answers.h"
#include "control_window.h"
#include "fakes.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/sound_state.h"
#include "store/settings_model.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vd;
using namespace vd::test;

namespace {

// The control window on the ceremony page, with these files in the music folder.
struct Window : ControlWindow {
    // `sql` runs on the database before the window reads it.
    explicit Window(const QStringList& music = {}, const QStringList& sql = {})
    {
        for (const QString& name : music) {
            QFile f(data.path(QStringLiteral("Muzik/") + name));
            f.open(QIODevice::WriteOnly);
        }
        open({}, sql);
        window->show();
        window->selectPage(FrmDorvanta::Page::Toren);
    }
    void click(const QString& name)
    {
        auto* b = find<QAbstractButton>(name);
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

// Answers every message box ahead of time (OK, or Yes to a question) and notes what it said; picks
// `file` in an open-file dialog.
struct MessageWatcher {
    BoxAnswers boxes;
    QList<BoxAnswers::Seen>& seen = boxes.seen;
    QStringList dialogs; // "title|folder" of each file dialog
    QString file;
    QTimer timer;
    MessageWatcher()
    {
        boxes.answerAll(QMessageBox::Yes);
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            QFileDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible())
                    dialog = d;
            if (dialog) {
                dialogs << dialog->windowTitle() + u'|' + dialog->directory().absolutePath();
                // Typed into the name box, as an operator would; the dialog's own checks need its
                // directory listing, which a test cannot wait for.
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(file);
                static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            }
        });
        timer.start();
    }
};

} // namespace

class TestCeremonyPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsAreBound_data();
    void controlsAreBound();
    void sharedFieldsShowOneValue();
    void musicOptions_data();
    void musicOptions();
    void ceremonyButtonStopsAndEndRestarts();
    void blankChooserLeavesTheSchedulerRunning();
    void musicList();
    void libraryButtons();
};

// Each control edits its field and shows the field's value.
void TestCeremonyPage::controlsAreBound_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    const QString pairs[][2] = { { control_names::Combo4, "MARS_ZIL" }, { control_names::Combo5, "SAYGI_ZIL" },
        { control_names::Combo6, "ANONS_ZIL" }, { control_names::Text12, "MARS_SES" },
        { control_names::Text11, "SAYGI_SES" }, { control_names::Text10, "ANONS_SES" },
        { control_names::Check1, "MARS_BASLAT" }, { control_names::Check2, "SAYGI_BASLAT" },
        { control_names::Check3, "ANONS_BASLAT" }, { control_names::Check4, "MARS_CAL" },
        { control_names::Check5, "SAYGI_CAL" }, { control_names::Check6, "ANONS_CAL" },
        { control_names::Check11, "MUZIK_TUMCAL" } };
    for (const auto& p : pairs)
        QTest::newRow(qPrintable(p[0])) << p[0] << p[1];
    // The music row's second views of ANONS_SES and ANONS_BASLAT.
    QTest::newRow("Text8") << control_names::Text8 << SettingsModel::MusicVolumeView;
    QTest::newRow("Check10") << control_names::Check10 << SettingsModel::MusicRestartView;
}

void TestCeremonyPage::controlsAreBound()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    Window w;
    QWidget* c = w.window->findChild<QWidget*>(control);
    QVERIFY(c);
    QVERIFY(c->isVisible());
    if (auto* box = qobject_cast<QCheckBox*>(c)) {
        QVERIFY(!box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(w.settings().flag(field));
        w.settings().setFlag(field, false);
        QVERIFY(!box->isChecked());
        return;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(c);
    if (auto* combo = qobject_cast<QComboBox*>(c))
        edit = combo->lineEdit();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Aksam 45"));
    // A volume box takes the digits only; the letters and the blank are refused at the box.
    QCOMPARE(w.settings().text(field), edit->validator() ? QStringLiteral("45") : QStringLiteral("Aksam 45"));
    w.settings().setText(field, QStringLiteral("61"));
    QCOMPARE(edit->text(), QStringLiteral("61"));
}

// The music row's volume and "Bitince Başlat" are second views of the announcement's settings: one setting
// each, so an edit in either row shows in the other at once and is stored, and both rows' sounds follow it.
// Only the music row's box has rules.
void TestCeremonyPage::sharedFieldsShowOneValue()
{
    Window w({ QStringLiteral("a.mp3") },
        { QStringLiteral("UPDATE GENEL SET ANONS_SES = '65', ANONS_BASLAT = 1, "
                         "ANONS_ZIL = 'duyuru.mp3'") });
    auto* text10 = w.find<QLineEdit>("Text10");
    auto* text8 = w.find<QLineEdit>("Text8");
    auto* check3 = w.find<QCheckBox>("Check3");
    auto* check10 = w.find<QCheckBox>("Check10");
    QCOMPARE(text10->text(), QStringLiteral("65"));
    QCOMPARE(text8->text(), QStringLiteral("65"));
    QVERIFY(check3->isChecked());
    QVERIFY(check10->isChecked());

    text8->selectAll();
    QTest::keyClicks(text8, QStringLiteral("35"));
    QCOMPARE(text10->text(), QStringLiteral("35")); // at once, keystroke by keystroke
    QTest::keyClick(text8, Qt::Key_Return); // a finished edit is stored
    QCOMPARE(w.data.query(QStringLiteral("SELECT ANONS_SES FROM GENEL")).toString(), QStringLiteral("35"));
    w.click("ButtonOffice27");
    QCOMPARE(w.player.volume(), 35);
    w.click("ButtonOffice34");
    QCOMPARE(w.player.volume(), 35);
    text10->selectAll();
    QTest::keyClicks(text10, QStringLiteral("48"));
    QTest::keyClick(text10, Qt::Key_Return);
    QCOMPARE(text8->text(), QStringLiteral("48"));
    QCOMPARE(w.data.query(QStringLiteral("SELECT ANONS_SES FROM GENEL")).toString(), QStringLiteral("48"));
    w.click("ButtonOffice27");
    QCOMPARE(w.player.volume(), 48);

    // "Bitince Başlat": one setting in two boxes; the rules follow Check10 only.
    w.settings().setFlag(QStringLiteral("MUZIK_TUMCAL"), false);
    w.click("Check3");
    QVERIFY(!check3->isChecked());
    QVERIFY(!check10->isChecked());
    w.click("Check11"); // "Tümünü Çal" ticked
    w.click("Check3"); // both boxes ticked again, and no music rule unticks "Tümünü Çal"
    QVERIFY(check3->isChecked());
    QVERIFY(check10->isChecked());
    QVERIFY(w.find<QCheckBox>("Check11")->isChecked());
    QVERIFY(w.settings().store());
    QCOMPARE(w.data.query(QStringLiteral("SELECT ANONS_BASLAT FROM GENEL")).toInt(), 1);
    w.click("Check10"); // unticked from the music row: stored, and the announcement row's box follows
    QVERIFY(!check3->isChecked());
    QVERIFY(w.settings().store());
    QCOMPARE(w.data.query(QStringLiteral("SELECT ANONS_BASLAT FROM GENEL")).toInt(), 0);
    w.click("Check10"); // ticked from the music row: its rule unticks "Tümünü Çal"
    QVERIFY(!w.find<QCheckBox>("Check11")->isChecked());
    QVERIFY(check3->isChecked());
}

// Boxes ticked before (Check10, Check11, Check12), the box clicked, the boxes ticked after, messages.
void TestCeremonyPage::musicOptions_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("messages");
    QTest::newRow("replay ticked clears play all and shuffle") << "011" << control_names::Check10 << "100" << 0;
    QTest::newRow("play all unticked clears shuffle") << "011" << control_names::Check11 << "000" << 0;
    QTest::newRow("play all ticked clears replay") << "100" << control_names::Check11 << "010" << 0;
    QTest::newRow("shuffle with play all") << "010" << control_names::Check12 << "011" << 0;
    QTest::newRow("shuffle alone is refused once") << "000" << control_names::Check12 << "000" << 1;
    QTest::newRow("shuffle alone, replay ticked") << "100" << control_names::Check12 << "100" << 1;
    QTest::newRow("shuffle unticked") << "011" << control_names::Check12 << "010" << 0;
    // Check3 is the same setting as Check10, so both show it ticked; but no music rule runs for it.
    QTest::newRow("announcement's replay box has no rules") << "011" << control_names::Check3 << "111" << 0;
}

void TestCeremonyPage::musicOptions()
{
    QFETCH(QString, before);
    QFETCH(QString, click);
    QFETCH(QString, after);
    QFETCH(int, messages);
    Window w;
    const QString names[] = { control_names::Check10, control_names::Check11, control_names::Check12 };
    const QString fields[]
        = { SettingsModel::MusicRestartView, QStringLiteral("MUZIK_TUMCAL"), QStringLiteral("MUZIK_KARISIK") };
    // Set in this order the rules allow every starting state of the table.
    for (int i = 0; i < 3; ++i)
        w.settings().setFlag(fields[i], before[i] == u'1');
    MessageWatcher watcher;
    w.click(click.toLatin1().constData());
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), messages, 2000);
    QTest::qWait(100); // no second message follows
    QCOMPARE(watcher.seen.size(), messages);
    QString state;
    for (int i = 0; i < 3; ++i) {
        const bool box = w.find<QCheckBox>(names[i])->isChecked();
        QCOMPARE(box, w.settings().flag(fields[i]));
        state += box ? u'1' : u'0';
    }
    QCOMPARE(state, after);
    for (const auto& m : watcher.seen) {
        QCOMPARE(m.text, QStringLiteral("Tümünü Çal Seçeneği Seçili Olmalıdır..!"));
        QCOMPARE(m.title, QStringLiteral("VenrokDorvanta"));
        QCOMPARE(m.icon, QMessageBox::Critical);
    }
}

// The anthem stops the scheduler; at its end "Bitince Başlat" starts it again and "Bitince Zil Çal"
// rings the student bell, through the window's own status handler.
void TestCeremonyPage::ceremonyButtonStopsAndEndRestarts()
{
    Window w;
    w.settings().setText(QStringLiteral("MARS_ZIL"), QStringLiteral("Marş.mp3"));
    w.settings().setText(QStringLiteral("MARS_SES"), QStringLiteral("75"));
    QVERIFY(writeMelody(w.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    w.settings().setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("zil.wav"));
    w.click(control_names::Check1);
    w.click(control_names::Check4);
    Scheduler* scheduler = w.window->context().scheduler;
    QVERIFY(scheduler->isRunning());
    w.click(control_names::ButtonOffice32);
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Toren/Marş.mp3")));
    QCOMPARE(w.player.volume(), 75);
    QVERIFY(!scheduler->isRunning());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Venrok Dorvanta - Sistem: Durduruldu"));
    QCOMPARE(w.window->context().sound->nowPlaying, QStringLiteral("TÖREN-1"));

    auto* statusLine = w.find<QLabel>(control_names::Label27);
    QCOMPARE(statusLine->text(), QStringLiteral("Çalıyor"));
    w.player.finish();
    QVERIFY(scheduler->isRunning());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Venrok Dorvanta - Sistem : Aktif"));
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Ogrenci/zil.wav")));
    QCOMPARE(w.window->context().sound->nowPlaying, QStringLiteral("ZİL-1"));
    QCOMPARE(statusLine->text(), w.player.statusText());

    // Stopped by hand, the bell is followed by nothing.
    const qsizetype given = w.player.addresses.size();
    w.player.stop();
    QCOMPARE(w.player.addresses.size(), given);
    QCOMPARE(statusLine->text(), QStringLiteral("Durduruldu"));
}

void TestCeremonyPage::blankChooserLeavesTheSchedulerRunning()
{
    Window w;
    w.settings().setText(QStringLiteral("SAYGI_ZIL"), QStringLiteral("  "));
    w.click(control_names::ButtonOffice33);
    w.click(control_names::ButtonOffice34); // ANONS_ZIL is empty after installation
    QCOMPARE(w.player.addresses, QStringList());
    QVERIFY(w.window->context().scheduler->isRunning());
}

// The list offers the music folder; "Müzik Çal" plays the first when none is selected, a double click
// plays the clicked entry, and music leaves the scheduler running.
void TestCeremonyPage::musicList()
{
    Window w({ QStringLiteral("zeybek.mp3"), QStringLiteral("Çanakkale.mp3"), QStringLiteral("ana.wav"),
        QStringLiteral(".gizli.mp3") });
    auto* list = w.find<QListWidget>(control_names::File2);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, (QStringList { "ana.wav", "Çanakkale.mp3", "zeybek.mp3" }));
    w.settings().setText(SettingsModel::MusicVolumeView, QStringLiteral("44"));

    w.click(control_names::ButtonOffice27);
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Muzik/ana.wav")));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->currentItem()->isSelected());
    QCOMPARE(w.player.volume(), 44);
    QCOMPARE(w.window->context().sound->nowPlaying, QStringLiteral("MÜZİK"));
    QVERIFY(w.window->context().scheduler->isRunning());

    const QRect second = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Muzik/zeybek.mp3")));

    // "Tümünü Çal": the last entry is followed by the first, without end.
    w.click(control_names::Check11);
    w.player.finish();
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Muzik/ana.wav")));
    QCOMPARE(list->currentRow(), 0);
    w.player.finish();
    QCOMPARE(w.player.address(), w.data.path(QStringLiteral("Muzik/Çanakkale.mp3")));
}

namespace {
QStringList entries(const QComboBox* c)
{
    QStringList e;
    for (int i = 0; i < c->count(); ++i)
        e << c->itemText(i);
    return e;
}
} // namespace

// The load and delete buttons of the page work on their own library: the anthem and the moment of
// silence share one folder and are refilled together; a delete empties only its own chooser.
void TestCeremonyPage::libraryButtons()
{
    Window w({ QStringLiteral("a.mp3"), QStringLiteral("b.mp3") });
    for (const char* name : { "Toren/mars.mp3", "Toren/saygi.mp3" }) {
        QFile f(w.data.path(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    w.window->refillCeremonyMelodies();
    auto* anthem = w.find<QComboBox>(control_names::Combo4);
    auto* silence = w.find<QComboBox>(control_names::Combo5);
    anthem->setEditText(QStringLiteral("mars.mp3"));
    silence->setEditText(QStringLiteral("saygi.mp3"));

    MessageWatcher watcher;
    w.click(control_names::ButtonOffice23);
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen[0].text, QStringLiteral("mars.mp3 - Dosyasını Silmek İstediğinizden Eminmisiniz ?"));
    QCOMPARE(watcher.seen[0].title, QStringLiteral("Dikkat"));
    QVERIFY(!QFile::exists(w.data.path(QStringLiteral("Toren/mars.mp3"))));
    QCOMPARE(anthem->currentText(), QString());
    QCOMPARE(w.settings().text(QStringLiteral("MARS_ZIL")), QString());
    QCOMPARE(silence->currentText(), QStringLiteral("saygi.mp3"));
    QCOMPARE(entries(anthem), QStringList { "saygi.mp3" });
    QCOMPARE(entries(silence), QStringList { "saygi.mp3" });

    // Load an announcement from outside the data folder: copied in, offered, not chosen.
    QTemporaryDir outside;
    const QString source = outside.filePath(QStringLiteral("Tören Duyurusu.mp3"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    watcher.file = source;
    w.click(control_names::ButtonOffice22);
    QCOMPARE(watcher.dialogs,
        QStringList { QStringLiteral("Anonslar İçin Melodi Seç|")
            + QDir(w.data.path(QStringLiteral("Anonslar"))).absolutePath() });
    QVERIFY(QFile::exists(w.data.path(QStringLiteral("Anonslar/Tören Duyurusu.mp3"))));
    QCOMPARE(entries(w.find<QComboBox>(control_names::Combo6)), QStringList { "Tören Duyurusu.mp3" });
    QCOMPARE(w.find<QComboBox>(control_names::Combo6)->currentText(), QString());

    // Delete the selected music file; the list re-reads its folder. Nothing selected: nothing asked.
    auto* list = w.find<QListWidget>(control_names::File2);
    w.click(control_names::ButtonOffice26);
    QCOMPARE(watcher.seen.size(), 1);
    list->setCurrentRow(1);
    w.click(control_names::ButtonOffice26);
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[1].text, QStringLiteral("b.mp3 - Dosyasını Silmek İstediğinizden Eminmisiniz ?"));
    QVERIFY(!QFile::exists(w.data.path(QStringLiteral("Muzik/b.mp3"))));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("a.mp3"));
}

QTEST_MAIN(TestCeremonyPage)
#include "test_ceremony_page.moc"
