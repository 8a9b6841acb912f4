#include "box_answers.h"
#include "control_window.h"
#include "core/installation_settings.h"
#include "fakes.h"
#include "os/autostart.h"
#include "pty_pair.h"
#include "session/session.h"
#include "store/fields.h"
#include "test_data.h"
#include "ui/common/menu_button.h"
#include "ui/common/page_frame.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/window_tools.h"
#include "ui/theme/frm_dorvanta_tema.h"
#include "ui/theme/theme_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace vd;
using vd::test::processHolds;
using vd::test::readFile;
using vd::test::writeFile;

class TestWindowTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void themeEditorFromMenuButton();
    void boardThemeLeavesControlWindowAlone();
    void relayStripOnBellsPage();
    void autostartAtStart_data();
    void autostartAtStart();
    void autostartClicks();
    void autostartInTheUsersOwnFolder();
    void autostartFailureShowsMessage_data();
    void autostartFailureShowsMessage();
    void webLinksOpenTheirAddress();

private:
    FrmDorvanta* openWindow();
    InstallationSettings ini() const { return InstallationSettings(m_data->folder().iniFile()); }
    template <typename T> T* find(const QString& name) const
    {
        T* w = m_window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QCheckBox* autostartBox() const { return find<QCheckBox>(control_names::Check28); }
    QString autostartEntry() const { return m_autostart->filePath(QStringLiteral("VenrokDorvanta.desktop")); }

    std::unique_ptr<test::ControlWindow> m_control; // fresh for each test
    test::TestDataFolder* m_data = nullptr; // the control window's
    std::unique_ptr<QTemporaryDir> m_autostart;
    FrmDorvanta* m_window = nullptr;
};

void TestWindowTools::init()
{
    m_control = std::make_unique<test::ControlWindow>();
    m_data = &m_control->data;
    QVERIFY(m_data->isValid());
    m_autostart = std::make_unique<QTemporaryDir>();
    QVERIFY(writeFile(m_data->path(QStringLiteral("VenrokDorvanta.desktop")), "[Desktop Entry]\nExec=vd\n"));
    ini().setValue(QStringLiteral("System/AutostartFolder"), m_autostart->path());
}

void TestWindowTools::cleanup()
{
    m_control.reset();
    m_window = nullptr;
    m_data = nullptr;
    m_autostart.reset();
}

FrmDorvanta* TestWindowTools::openWindow()
{
    m_control->open();
    m_window = m_control->window.get();
    return m_window;
}

void TestWindowTools::themeEditorFromMenuButton()
{
    openWindow();
    auto* first = find<MenuButton>(control_names::ButtonOffice1);
    QCOMPARE(first->font().pointSizeF(), 9.75); // no "Genel Tema" row: the design look
    auto* tools = m_window->findChild<WindowTools*>(QStringLiteral("WindowTools"));
    QVERIFY(tools);
    QVERIFY(!tools->themeEditor());

    QTest::mouseClick(find<QPushButton>(control_names::ButtonOffice52), Qt::LeftButton);
    QPointer<FrmDorvanta_Tema> editor = tools->themeEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_data->query(QStringLiteral("SELECT FONT FROM TEMA WHERE TEMA_ADI = 'Genel Tema'")).toString(),
        QStringLiteral("Verdana"));
    // The new row was applied to the control window at once: Verdana 8 pt white captions.
    for (const QString& name : { control_names::ButtonOffice1, control_names::ButtonOffice38,
             control_names::ButtonOffice52, control_names::ButtonOffice43 }) {
        auto* b = find<MenuButton>(name);
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(b->font().pointSizeF(), 8.0);
        QCOMPARE(b->textColour(), QColor(Qt::white));
    }

    // A second click shows the same editor; closing it ends it, and the next click loads a new one.
    QTest::mouseClick(find<QPushButton>(control_names::ButtonOffice52), Qt::LeftButton);
    QCOMPARE(tools->themeEditor(), editor.data());
    editor->close();
    QVERIFY(test::waitFor([&] { return editor.isNull(); }, 2000));
    QTest::mouseClick(find<QPushButton>(control_names::ButtonOffice52), Qt::LeftButton);
    editor = tools->themeEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->selectedName(), QStringLiteral("Genel Tema"));
    // The control window closes it with itself.
    m_window->close();
    QVERIFY(!editor || !editor->isVisible());
}

void TestWindowTools::boardThemeLeavesControlWindowAlone()
{
    openWindow();
    QTest::mouseClick(find<QPushButton>(control_names::ButtonOffice52), Qt::LeftButton);
    FrmDorvanta_Tema* editor = m_window->findChild<WindowTools*>()->themeEditor();
    QVERIFY(editor);
    editor->selectTheme(QStringLiteral("Pano Logo"));
    editor->findChild<QLineEdit*>(field::SIZE)->setText(QStringLiteral("20"));
    editor->findChild<QLineEdit*>(field::YAZI_RENK)->setText(QStringLiteral("255"));
    QTest::mouseClick(editor->findChild<QPushButton*>(theme_names::TestApplyButton), Qt::LeftButton);
    QCOMPARE(m_data->query(QStringLiteral("SELECT SIZE FROM TEMA WHERE TEMA_ADI = 'Pano Logo'")).toString(),
        QStringLiteral("20"));
    auto* b = find<MenuButton>(control_names::ButtonOffice1);
    QCOMPARE(b->font().pointSizeF(), 8.0);
    QCOMPARE(b->textColour(), QColor(Qt::white));
}

void TestWindowTools::relayStripOnBellsPage()
{
    test::PtyPair ptys;
    QVERIFY(ptys.isValid());
    const QString pty = ptys.first();
    ini().setValue(QStringLiteral("Serial/Com2"), pty);

    openWindow();
    auto* choice = find<QComboBox>(control_names::Combo7);
    QVERIFY(m_window->page(FrmDorvanta::Page::Ziller)->isAncestorOf(choice));
    QVERIFY(choice->isEditable());
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    QCOMPARE(items, QStringList({ "Com1", "Com2", "Com3", "Com4", "Usb" }));
    QCOMPARE(choice->currentText(), QStringLiteral("Usb"));
    auto* on = find<QPushButton>(control_names::ButtonOffice56);
    auto* off = find<QPushButton>(control_names::ButtonOffice57);
    QCOMPARE(on->text(), QStringLiteral("Aç"));
    QCOMPARE(off->text(), QStringLiteral("Kapat"));
    QCOMPARE(find<QCheckBox>(control_names::Check27)->text(), QStringLiteral("Otomatik Anfi Aç/Kapa"));

    QTest::mouseClick(on, Qt::LeftButton);
    QVERIFY(!processHolds(pty));
    choice->setCurrentIndex(1);
    QTest::mouseClick(on, Qt::LeftButton);
    QVERIFY(processHolds(pty));
    choice->setEditText(QStringLiteral("Com4"));
    QTest::mouseClick(off, Qt::LeftButton); // closes the port opened as Com2
    QVERIFY(!processHolds(pty));

    // The choice is not stored: a new start shows "Usb" again.
    choice->setCurrentIndex(1);
    QTest::mouseClick(on, Qt::LeftButton);
    QVERIFY(processHolds(pty));
    m_window->close();
    m_control->close();
    QVERIFY(!processHolds(pty)); // the port closes with the program (its window and session)
    openWindow();
    QCOMPARE(find<QComboBox>(control_names::Combo7)->currentText(), QStringLiteral("Usb"));

    // "Otomatik Anfi Aç/Kapa" is kept for the next start; ticked, a sound switches the port the strip names.
    auto* automatic = find<QCheckBox>(control_names::Check27);
    QVERIFY(!automatic->isChecked());
    QTest::mouseClick(automatic, Qt::LeftButton);
    QCOMPARE(ini().value(QStringLiteral("Amplifier/Automatic")), QStringLiteral("1"));
    ini().setValue(QStringLiteral("Amplifier/OffDelaySeconds"), QStringLiteral("0.2"));
    m_control->close();
    openWindow();
    automatic = find<QCheckBox>(control_names::Check27);
    QVERIFY(automatic->isChecked());
    find<QComboBox>(control_names::Combo7)->setCurrentIndex(1);
    m_control->player.setAddress(QStringLiteral("/muzik/parca.mp3"));
    QVERIFY(processHolds(pty));
    m_control->player.finish();
    QVERIFY(test::waitFor([&] { return !processHolds(pty); }, 2000));
    QTest::mouseClick(automatic, Qt::LeftButton);
    QCOMPARE(ini().value(QStringLiteral("Amplifier/Automatic")), QStringLiteral("0"));
    m_control->player.setAddress(QStringLiteral("/muzik/parca.mp3"));
    QVERIFY(!processHolds(pty));
}

void TestWindowTools::autostartAtStart_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("entry present") << "VenrokDorvanta.desktop" << true;
    QTest::newRow("nothing there") << "" << false;
    QTest::newRow("other letter case") << "venrokdorvanta.desktop" << false;
}

void TestWindowTools::autostartAtStart()
{
    QFETCH(QString, present);
    QFETCH(bool, ticked);
    if (!present.isEmpty())
        QVERIFY(writeFile(m_autostart->filePath(present), "the operator's own"));
    test::BoxAnswers messages; // every box is noted and answered, none is shown
    openWindow();
    QCOMPARE(autostartBox()->isChecked(), ticked);
    QCOMPARE(autostartBox()->text(), QStringLiteral("Windows Açılışta Başlangıca Ekle"));
    // Ticking by the detection copies nothing.
    const QStringList expected = present.isEmpty() ? QStringList() : QStringList { present };
    QCOMPARE(QDir(m_autostart->path()).entryList(QDir::Files), expected);
    if (!present.isEmpty())
        QCOMPARE(readFile(m_autostart->filePath(present)), QByteArray("the operator's own"));
    QCOMPARE(messages.seen.size(), 0);
}

void TestWindowTools::autostartClicks()
{
    test::BoxAnswers messages; // every box is noted and answered, none is shown
    openWindow();
    QVERIFY(!autostartBox()->isChecked());
    autostartBox()->click();
    QVERIFY(autostartBox()->isChecked());
    // The entry starts the program that runs (here this test) on its data folder.
    QCOMPARE(readFile(autostartEntry()), Autostart::entryText(QCoreApplication::applicationFilePath(), m_data->root()));
    openWindow(); // the next start finds it
    QVERIFY(autostartBox()->isChecked());
    autostartBox()->click();
    QVERIFY(!autostartBox()->isChecked());
    QVERIFY(!QFile::exists(autostartEntry()));
    QVERIFY(QFile::exists(m_data->path(QStringLiteral("VenrokDorvanta.desktop"))));
    openWindow();
    QVERIFY(!autostartBox()->isChecked());
    QCOMPARE(messages.seen.size(), 0);
}

// With no folder named by the installation the entry goes to the user's own autostart folder, made when missing.
void TestWindowTools::autostartInTheUsersOwnFolder()
{
    ini().setValue(QStringLiteral("System/AutostartFolder"), QString());
    const QString config = m_autostart->filePath(QStringLiteral("yeni kullanıcı/.config"));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString entry = config + QStringLiteral("/autostart/VenrokDorvanta.desktop");
    test::BoxAnswers messages; // every box is noted and answered, none is shown
    openWindow();
    QVERIFY(!autostartBox()->isChecked());
    QVERIFY(!QFileInfo::exists(config));
    autostartBox()->click();
    QVERIFY(QFileInfo(config + QStringLiteral("/autostart")).isDir());
    QCOMPARE(readFile(entry), Autostart::entryText(QCoreApplication::applicationFilePath(), m_data->root()));
    openWindow();
    QVERIFY(autostartBox()->isChecked());
    autostartBox()->click();
    QVERIFY(!QFileInfo::exists(entry));
    openWindow();
    QVERIFY(!autostartBox()->isChecked());
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(messages.seen.size(), 0);
}

void TestWindowTools::autostartFailureShowsMessage_data()
{
    QTest::addColumn<bool>("folderUnusable");
    QTest::newRow("folder below a regular file") << true;
    QTest::newRow("a folder in the entry's place") << false;
}

void TestWindowTools::autostartFailureShowsMessage()
{
    QFETCH(bool, folderUnusable);
    if (folderUnusable) {
        // No one, not even root, can list or write a folder below a regular file.
        QVERIFY(writeFile(m_autostart->filePath(QStringLiteral("plain")), "x"));
        ini().setValue(
            QStringLiteral("System/AutostartFolder"), m_autostart->filePath(QStringLiteral("plain/autostart")));
    } else {
        // Not an entry (only files count), and nothing can be written in its place.
        QVERIFY(QDir().mkpath(autostartEntry() + QStringLiteral("/x")));
    }
    test::BoxAnswers messages; // every box is noted and answered, none is shown
    openWindow();
    QVERIFY(!autostartBox()->isChecked());
    QCOMPARE(messages.seen.size(), 0); // the detection fails silently

    autostartBox()->click();
    QVERIFY(test::waitFor([&] { return !messages.seen.isEmpty(); }, 3000));
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].title, QStringLiteral("VenrokDorvanta"));
    QCOMPARE(messages.seen[0].text, QStringLiteral("VenrokDorvanta.Exe yi Yönetici Olarak Çalıştırmalısınız.."));
    QCOMPARE(messages.seen[0].icon, QMessageBox::Critical);
    QVERIFY(autostartBox()->isChecked()); // as the operator set it
    QVERIFY(!QFileInfo(autostartEntry()).isFile());
}

void TestWindowTools::webLinksOpenTheirAddress()
{
    ini().setValue(QStringLiteral("WebLinks/Caption1"), QStringLiteral("www.example.org"));
    ini().setValue(QStringLiteral("WebLinks/Address1"), QStringLiteral("https://www.example.org/okul"));
    ini().setValue(QStringLiteral("WebLinks/Address2"), QStringLiteral("example.net/iletisim"));
    m_control->shell.openResult = false; // no browser: nothing is said about it
    test::BoxAnswers messages; // every box is noted and answered, none is shown
    openWindow();
    m_window->show();
    auto* first = find<QPushButton>(control_names::Label29);
    auto* second = find<QPushButton>(control_names::Label30);
    QVERIFY(find<QWidget>(control_names::Picture1)->isAncestorOf(first));
    QCOMPARE(first->text(), QStringLiteral("www.example.org"));
    QCOMPARE(second->text(), QStringLiteral("example.net/iletisim"));
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(first->font().italic() && first->font().underline());
    QCOMPARE(first->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!first->geometry().intersects(second->geometry()));

    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(m_control->shell.urls, QStringList({ "https://www.example.org/okul", "http://example.net/iletisim" }));
    QTest::qWait(100);
    QCOMPARE(messages.seen.size(), 0);
}

QTEST_MAIN(TestWindowTools)
#include "test_window_tools.moc"
