// Keyboard and screen-reader use of every window, on the real windows (offscreen) over a fresh data folder:
// Tab and Shift+Tab reach every control, grids are one Tab stop, Enter and Space press buttons, Escape
// closes the secondary windows, the accessibility actions do what a click does, the focus mark, and the
// first-contact hints (empty choosers, colour samples, cut texts as tool tips).
#include "control_window.h"
#include "fakes.h"
#include "store/fields.h"
#include "test_data.h"
#include "ui/board/board_names.h"
#include "ui/theme/theme_names.h"

#include "board/list_table_model.h"
#include "schedule/day_table_model.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "ui/board/frm_dorvanta_menu.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/common/colour_sample.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/focus_mark.h"
#include "ui/common/keyboard_access.h"
#include "ui/common/melody_chooser.h"
#include "ui/common/page_frame.h"
#include "ui/common/window_context.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/window_tools.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"
#include "ui/theme/frm_dorvanta_tema.h"
#include "ui/timetable/frm_dorvanta_takvim.h"
#include "ui/timetable/timetable_page.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace vd;
using namespace vd::test;

namespace {

// The control window, shown and active.
struct Window : ControlWindow {
    Window()
    {
        ControlWindow::open();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void click(const QString& name)
    {
        if (auto* b = find<QAbstractButton>(name))
            b->click();
    }
    // A secondary window opened by its button, shown and active.
    template <typename T> T* open(const QString& button)
    {
        click(button);
        T* w = nullptr;
        waitFor(
            [&w] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
                        w = t;
                return w != nullptr;
            },
            5000);
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("window %s not active", qPrintable(w->objectName()));
        }
        return w;
    }
};

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    const QString name
        = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->accessibleName().isEmpty() ? name : name + QStringLiteral(" \"") + w->accessibleName() + u'"';
}

QStringList namesOf(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << nameOf(w);
    return out;
}

// Presses Tab (or Shift+Tab) from the first control of `window` until the focus comes back to it; the
// controls reached, in the order reached.
QList<QWidget*> walk(QWidget* window, bool backwards = false)
{
    const QList<QWidget*> stops = keyboard::tabStops(window);
    QList<QWidget*> reached;
    if (stops.isEmpty())
        return reached;
    window->activateWindow();
    // The offscreen platform may leave a window with a parent (the theme editor) inactive.
    if (!waitFor([window] { return QApplication::activeWindow() == window; }, 1000))
        QApplication::setActiveWindow(window);
    stops.first()->setFocus(Qt::TabFocusReason);
    QWidget* first = keyboard::controlOf(QApplication::focusWidget());
    for (int i = 0; i < 3 * stops.size() + 10; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != window)
            break;
        QWidget* control = keyboard::controlOf(focused);
        if (i > 0 && control == first)
            break;
        if (!reached.contains(control))
            reached << control;
        QTest::keyClick(focused, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return reached;
}

QList<QWidget*> unreached(const QList<QWidget*>& stops, const QList<QWidget*>& reached)
{
    QList<QWidget*> out;
    for (QWidget* w : stops)
        if (!reached.contains(w))
            out << w;
    return out;
}

QAccessibleActionInterface* actionsOf(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->actionInterface() : nullptr;
}

// The first action a screen reader offers for the control (press, or toggle for a toggle-style button).
void doDefaultAction(QWidget* w)
{
    QAccessibleActionInterface* actions = actionsOf(w);
    QVERIFY2(actions && !actions->actionNames().isEmpty(), qPrintable(nameOf(w)));
    actions->doAction(actions->actionNames().first());
}

const QStringList pageButtons { "ButtonOffice1", "ButtonOffice7", "ButtonOffice8", "ButtonOffice37", "ButtonOffice38" };

} // namespace

class TestKeyboardAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        keyboard::install(qApp);
        QVERIFY(keyboard::installed());
    }

    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        const QStringList pages { "Giriş", "Tören / Müzik", "Saat Ayarları", "Zil Ayarları", "Genel Ayarlar" };
        for (int i = 0; i < pages.size(); ++i)
            QTest::addRow("control window, %s", qPrintable(pages[i])) << "control" << i;
        QTest::newRow("theme editor") << "theme" << 0;
        QTest::newRow("list editor") << "list" << 0;
        QTest::newRow("display screen") << "display" << 0;
        QTest::newRow("board") << "board" << 0;
        QTest::newRow("calendar") << "calendar" << 0;
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        Window w;
        QWidget* target = w.window.get();
        if (window == QLatin1String("control"))
            w.window->selectPage(FrmDorvanta::Page(page));
        else if (window == QLatin1String("theme"))
            target = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        else if (window == QLatin1String("list"))
            target = w.open<FrmDorvanta_Menu>("ButtonOffice45");
        else if (window == QLatin1String("board"))
            target = w.open<FrmDorvanta_Pano>("ButtonOffice43");
        else if (window == QLatin1String("calendar")) {
            w.window->selectPage(FrmDorvanta::Page::Saatler);
            target = w.open<FrmDorvanta_Takvim>("ButtonTakvim");
        } else if (window == QLatin1String("display")) {
            w.click("ButtonOffice39");
            target = w.window->displayScreen();
            target->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(target));
        }
        QVERIFY(target);
        if (window != QLatin1String("board"))
            QVERIFY2(!keyboard::tabStops(target).isEmpty(), "a window without any control to reach");

        // Taken before the walk: a control that drops out of the Tab order on the way counts as unreached.
        const QList<QWidget*> stops = keyboard::tabStops(target);
        const QList<QWidget*> forward = walk(target);
        QCOMPARE(namesOf(unreached(stops, forward)).join(u','), QString());
        const QList<QWidget*> backward = walk(target, true);
        QCOMPARE(namesOf(unreached(stops, backward)).join(u','), QString());
        // Shift+Tab walks the same ring the other way round.
        QList<QWidget*> reversed(backward.rbegin(), backward.rend());
        if (!reversed.isEmpty())
            reversed.prepend(reversed.takeLast());
        QCOMPARE(namesOf(reversed).join(u','), namesOf(forward).join(u','));
    }

    // The Tab order reads as the page does: the day buttons from Monday to Sunday, then the buttons
    // below them, then the grid; the theme editor's row buttons from the top down.
    void tabFollowsReadingOrder()
    {
        Window w;
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        QStringList expected;
        for (const char* n : { "ButtonOffice2", "ButtonOffice3", "ButtonOffice4", "ButtonOffice5", "ButtonOffice6",
                 "ButtonOffice9", "ButtonOffice10", "ButtonOffice28", "ButtonOffice35", "VSFlexGrid1" })
            expected << QString::fromLatin1(n);
        QStringList reached;
        for (QWidget* c : walk(w.window.get()))
            if (expected.contains(c->objectName()))
                reached << c->objectName();
        QCOMPARE(reached.join(u','), expected.join(u','));

        // The control window: header, left column, the page, the player strip, the status band.
        const QStringList all = namesOf(walk(w.window.get()));
        auto at = [&all](const char* name) {
            for (int i = 0; i < all.size(); ++i)
                if (all[i].startsWith(QString::fromLatin1(name) + u' ') || all[i] == QLatin1String(name))
                    return i;
            return -1;
        };
        const char* regions[] = { "ButtonOffice55", "ButtonOffice53", "ButtonOffice1", "ButtonOffice51",
            "ButtonOffice2", "VSFlexGrid1", "PlayerPlay", "ButtonOffice17", "ButtonOffice18" };
        for (int i = 1; i < int(std::size(regions)); ++i)
            QVERIFY2(at(regions[i - 1]) >= 0 && at(regions[i - 1]) < at(regions[i]),
                qPrintable(QStringLiteral("%1 before %2 in %3")
                               .arg(QLatin1String(regions[i - 1]), QLatin1String(regions[i]), all.join(u','))));

        auto* editor = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        QVERIFY(editor);
        QStringList rows;
        for (QWidget* c : walk(editor))
            if (c->objectName().startsWith(QLatin1String("ThemeButton")))
                rows << c->objectName();
        QStringList tenRows;
        for (int i = 1; i <= 10; ++i)
            tenRows << theme_names::ThemeButtonStem + QString::number(i);
        QCOMPARE(rows, tenRows);
    }

    // The keyboard starts on the pressed page button, not beside the close button: Tab, Tab, Space
    // from the start opens the display screen and leaves the window open.
    void startsOnThePressedPageButton()
    {
        Window w;
        QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(w.find("ButtonOffice1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ButtonOffice39"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w.window->isVisible());
        QVERIFY(w.window->displayScreen()->isVisible());
        // Shift+Tab from the start reaches the header's buttons, closing last.
        w.find("ButtonOffice1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ButtonOffice53"));
    }

    // The general theme gives the focus mark its accent colour (the start colour of band 2).
    void themeColoursTheFocusMark()
    {
        const QColor before = FocusMark::colour();
        {
            Window w;
            QVERIFY(w.data.exec("UPDATE TEMA SET BAS_RENK_2='255' WHERE TEMA_ADI='Genel Tema'"));
            QVERIFY(w.data.exec("INSERT INTO TEMA (TEMA_ADI, BAS_RENK_2) SELECT 'Genel Tema', '255' WHERE NOT EXISTS "
                                "(SELECT 1 FROM TEMA WHERE TEMA_ADI='Genel Tema')"));
            w.window->applyGeneralTheme();
            QCOMPARE(FocusMark::colour().name(), QStringLiteral("#ff0000"));
        }
        FocusMark::setColour(before);
    }

    // The timetable grid is one Tab stop: arrows move between the cells, Enter edits a cell (or ticks a
    // box cell, stored in the day table), Tab leaves the grid.
    void timetableGridIsOneTabStop()
    {
        Window w;
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        auto* grid = w.find<QTableView>("VSFlexGrid1");
        QVERIFY(grid);
        w.find<QAbstractButton>("ButtonOffice2")->click(); // Monday
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, DayTableModel::Student));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), int(DayTableModel::Teacher));

        // Enter on a box cell ticks it, in the file at once.
        grid->setCurrentIndex(grid->model()->index(2, DayTableModel::Active));
        const int before = w.data.query("SELECT AKTIF FROM PAZARTESI WHERE ID=3").toInt();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.data.query("SELECT AKTIF FROM PAZARTESI WHERE ID=3").toInt(), before ? 0 : 1);

        // Enter on a time cell opens its editor; typing and Enter stores the time.
        grid->setCurrentIndex(grid->model()->index(3, DayTableModel::Exit));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(grid->indexWidget(grid->currentIndex()) || grid->isPersistentEditorOpen(grid->currentIndex())
            || grid->isAncestorOf(QApplication::focusWidget()));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, "1145");
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(waitFor([grid] { return QApplication::focusWidget() == grid; }, 2000));
        QCOMPARE(w.data.query("SELECT CIKIS FROM PAZARTESI WHERE ID=4").toString().left(5), QStringLiteral("11:45"));

        // Tab leaves the grid at once, wherever its current cell is; Shift+Tab comes back to it.
        grid->setCurrentIndex(grid->model()->index(0, DayTableModel::Active));
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != grid, qPrintable(nameOf(QApplication::focusWidget())));
        QVERIFY(!grid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // Space and Enter press the focused button: a day button shows its day, a page button its page.
    void spaceAndEnterPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void spaceAndEnterPressTheFocusedButton()
    {
        QFETCH(int, key);
        Window w;
        auto* timetable = w.find<QAbstractButton>("ButtonOffice8");
        timetable->setFocus(Qt::TabFocusReason);
        QTest::keyClick(timetable, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(int(w.window->currentPage()), 2);
        QVERIFY(w.window->page(FrmDorvanta::Page::Saatler)->isVisible());

        auto* wednesday = w.find<QAbstractButton>("ButtonOffice4");
        wednesday->setFocus(Qt::TabFocusReason);
        QTest::keyClick(wednesday, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(wednesday->isChecked());
        int pressed = 0;
        for (const char* n : { "ButtonOffice2", "ButtonOffice3", "ButtonOffice4", "ButtonOffice5", "ButtonOffice6",
                 "ButtonOffice9", "ButtonOffice10" })
            pressed += w.find<QAbstractButton>(QString::fromLatin1(n))->isChecked() ? 1 : 0;
        QCOMPARE(pressed, 1);
        auto* grid = w.find<QTableView>("VSFlexGrid1");
        QCOMPARE(qobject_cast<DayTableModel*>(grid->model())->tableName(), QStringLiteral("CARSAMBA"));
    }

    // Each page button pressed through the accessibility interface shows its page, alone, and is the one
    // pressed page button; pressing the pressed one keeps it.
    void pageButtonsThroughAccessibility()
    {
        Window w;
        const QList<int> order { 3, 0, 4, 1, 2, 2 };
        for (int i : order) {
            auto* button = w.find<QAbstractButton>(pageButtons[i]);
            QVERIFY(button);
            doDefaultAction(button);
            QCOMPARE(int(w.window->currentPage()), i);
            for (int p = 0; p < pageButtons.size(); ++p) {
                QCOMPARE(w.window->page(FrmDorvanta::Page(p))->isVisible(), p == i);
                QCOMPARE(w.find<QAbstractButton>(pageButtons[p])->isChecked(), p == i);
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.find(pageButtons[p]));
                QCOMPARE(bool(iface->state().checked), p == i);
            }
        }
        // A day button and a theme row button do the same as their click.
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        doDefaultAction(w.find("ButtonOffice6"));
        QCOMPARE(qobject_cast<DayTableModel*>(w.find<QTableView>("VSFlexGrid1")->model())->tableName(),
            QStringLiteral("CUMA"));
        auto* editor = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        QVERIFY(editor);
        doDefaultAction(editor->findChild<QWidget*>(theme_names::ThemeButtonStem + QString::number(3)));
        QCOMPARE(editor->selectedName(), QStringLiteral("Pano Saat"));
        int pressed = 0;
        for (int i = 1; i <= 10; ++i)
            pressed
                += editor->findChild<QAbstractButton*>(theme_names::ThemeButtonStem + QString::number(i))->isChecked();
        QCOMPARE(pressed, 1);
        // A check box ticked through accessibility is stored as a click stores it.
        w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
        auto* fullScreen = w.find<QAbstractButton>("Check13");
        const bool was = fullScreen->isChecked();
        doDefaultAction(fullScreen);
        QCOMPARE(fullScreen->isChecked(), !was);
        QCOMPARE(w.data.query("SELECT TAM_EKRAN FROM GENEL").toBool(), !was);
    }

    // A button that shows a picture only (or "...") has a name saying what it does, in every window.
    void pictureButtonsHaveNames()
    {
        Window w;
        QList<QWidget*> windows { w.window.get(), w.window->displayScreen() };
        windows << w.open<FrmDorvanta_Tema>("ButtonOffice52") << w.open<FrmDorvanta_Menu>("ButtonOffice45")
                << w.open<FrmDorvanta_Pano>("ButtonOffice43");
        QStringList nameless;
        for (QWidget* window : windows) {
            QVERIFY(window);
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                if (b->focusPolicy() == Qt::NoFocus || !b->isVisibleTo(window))
                    continue; // parts of other controls (a line edit's sample, a grid's corner), unused links
                const QString caption = b->text().remove(u'&').trimmed();
                if (!caption.isEmpty() && caption != QLatin1String("...") && caption != QLatin1String("x"))
                    continue;
                const QString name = QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name).trimmed();
                if (name.isEmpty() || name == QLatin1String("...") || name == caption)
                    nameless << nameOf(b);
            }
        }
        QCOMPARE(nameless.join(u','), QString());
    }

    // Every control a screen reader lands on says what it is: its own caption, its label or a name.
    void everyControlHasAName()
    {
        Window w;
        QList<QWidget*> windows { w.window.get(), w.window->displayScreen() };
        windows << w.open<FrmDorvanta_Tema>("ButtonOffice52") << w.open<FrmDorvanta_Menu>("ButtonOffice45");
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        windows << w.open<FrmDorvanta_Takvim>("ButtonTakvim");
        QStringList nameless;
        for (QWidget* window : windows) {
            QVERIFY(window);
            for (QWidget* c : keyboard::readingOrder(window)) {
                if (c->isHidden())
                    continue; // not offered (the fifth list, links without a caption)
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
                QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
                if (name.isEmpty() && iface)
                    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                        name = other->text(QAccessible::Name).trimmed();
                if (name.isEmpty())
                    nameless << window->objectName() + u'/' + nameOf(c);
            }
        }
        QCOMPARE(nameless.join(u','), QString());
    }

    // Each control says what it is for, in its own words: no two controls of a window share a name, a
    // drop-down box is named by its purpose and not by its value, and the text field inside an editable box
    // carries the box's name. A window that has closed no longer reports the focus.
    void namesSayWhatEachControlIsFor()
    {
        Window w;
        auto nameOfControl = [](QWidget* c) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
            return iface ? iface->text(QAccessible::Name).trimmed() : QString();
        };
        QList<QWidget*> windows { w.window.get() };
        windows << w.open<FrmDorvanta_Tema>("ButtonOffice52") << w.open<FrmDorvanta_Menu>("ButtonOffice45");
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        windows << w.open<FrmDorvanta_Takvim>("ButtonTakvim") << w.open<BellHistoryWindow>("ButtonZilGecmisi");
        QStringList shared;
        for (QWidget* window : windows) {
            QVERIFY(window);
            QMap<QString, QStringList> byName;
            for (QWidget* c : keyboard::readingOrder(window))
                if (!c->isHidden() && c->focusPolicy() != Qt::NoFocus)
                    byName[nameOfControl(c)] << nameOf(c);
            for (auto it = byName.cbegin(); it != byName.cend(); ++it)
                if (it.value().size() > 1)
                    shared << window->objectName() + QStringLiteral(": ") + it.value().join(QStringLiteral(" / "));
        }
        QVERIFY2(shared.isEmpty(), qPrintable(u'\n' + shared.join(u'\n')));

        const std::pair<const char*, const char*> named[] = { { "Combo1", "Öğrenci zili melodisi" },
            { "Combo2", "Öğretmen zili melodisi" }, { "Combo3", "Çıkış zili melodisi" }, { "Combo7", "Bağlantı Portu" },
            { "PlayerStop", "Oynatıcı: Durdur" }, { "BellHistoryTable", "Zil geçmişi" }, { "TakvimTur", "Ne olur" },
            { "TakvimOzelGun", "Özel gün" } };
        for (const auto& [object, name] : named) {
            QWidget* c = nullptr;
            for (QWidget* window : windows)
                if (!c)
                    c = window->findChild<QWidget*>(QLatin1String(object));
            QVERIFY2(c, object);
            QCOMPARE(nameOfControl(c), QString::fromUtf8(name));
            if (auto* combo = qobject_cast<QComboBox*>(c)) {
                QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Value), combo->currentText());
                if (combo->lineEdit())
                    QCOMPARE(nameOfControl(combo->lineEdit()), QString::fromUtf8(name));
            }
        }

        // Focus in the calendar, then the calendar closed: none of its controls says it has the focus.
        auto* calendar = qobject_cast<FrmDorvanta_Takvim*>(windows[3]);
        calendar->activateWindow();
        calendar->nameEdit()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(calendar->nameEdit())->state().focused);
        calendar->close();
        QTRY_VERIFY(!calendar->isVisible());
        QStringList stillFocused;
        for (QWidget* c : calendar->findChildren<QWidget*>())
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c); iface && iface->state().focused)
                stillFocused << nameOf(c);
        QCOMPARE(stillFocused.join(u','), QString());
    }

    // Escape leaves the full-screen display screen for the small one in the corner.
    void escapeLeavesFullScreenDisplay()
    {
        Window w;
        w.click("ButtonOffice39");
        FrmDorvanta_TamEkran* screen = w.window->displayScreen();
        QVERIFY(screen->isVisible());
        const QSize small = screen->size();
        screen->toggleButton()->click();
        QVERIFY(waitFor([screen] { return screen->isMaximized(); }, 3000));
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QVERIFY(waitFor([screen, small] { return screen->width() > small.width(); }, 3000));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Escape);
        QVERIFY(waitFor([screen] { return !screen->isMaximized(); }, 3000));
        QVERIFY(screen->isVisible());
        QVERIFY(waitFor([screen, small] { return screen->size() == small; }, 3000));
        // Back in its corner: right and bottom edges near the screen's.
        const QRect area = screen->screen()->geometry();
        QVERIFY2(area.right() - screen->frameGeometry().right() < 40, qPrintable(QString::number(screen->x())));
        // In the small window Escape does nothing.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen->isVisible());
        QVERIFY(!screen->isMaximized());
    }

    // Escape closes the board, the list editor and the theme editor as their close boxes do: the theme
    // editor saves the edit of its box.
    void escapeClosesSecondaryWindows()
    {
        Window w;
        QPointer<FrmDorvanta_Pano> board = w.open<FrmDorvanta_Pano>("ButtonOffice43");
        QVERIFY(board);
        QTest::keyClick(board, Qt::Key_Escape);
        QVERIFY(waitFor([&board] { return !board || !board->isVisible(); }, 3000));
        QVERIFY(!board || !board->mainTick().isActive());

        QPointer<FrmDorvanta_Menu> list = w.open<FrmDorvanta_Menu>("ButtonOffice45");
        QVERIFY(list);
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Escape);
        QVERIFY(waitFor([&list] { return !list || !list->isVisible(); }, 3000));

        QPointer<FrmDorvanta_Tema> editor = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        QVERIFY(editor);
        auto* size = editor->findChild<QLineEdit*>(field::SIZE);
        QVERIFY(size);
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, "11");
        QTest::keyClick(size, Qt::Key_Escape);
        QVERIFY(waitFor([&editor] { return !editor || !editor->isVisible(); }, 3000));
        QCOMPARE(w.data.query("SELECT SIZE FROM TEMA WHERE TEMA_ADI='Genel Tema'").toDouble(), 11.0);
    }

    // The focus mark frames the focused control above everything of its window, in the mark's colour,
    // also on the dark left column; it follows the focus and leaves a hidden control.
    void focusMarkFramesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("menu button on the left column") << "ButtonOffice7";
        QTest::newRow("header button") << "ButtonOffice53";
        QTest::newRow("status band button") << "ButtonOffice17";
        QTest::newRow("grid") << "VSFlexGrid1";
    }
    void focusMarkFramesTheFocusedControl()
    {
        QFETCH(QString, control);
        Window w;
        if (control == QLatin1String("VSFlexGrid1"))
            w.window->selectPage(FrmDorvanta::Page::Saatler);
        QWidget* target = w.find(control);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        FocusMark* mark = FocusMark::of(w.window.get());
        QVERIFY(mark);
        QCOMPARE(mark->target(), target);
        QVERIFY(mark->isVisible());
        const QRect around(target->mapTo(w.window.get(), QPoint(0, 0)), target->size());
        QVERIFY(mark->geometry().contains(around.intersected(w.window->rect())));

        // Drawn: the pixels just outside the control are the mark's colour.
        const QImage shot = w.window->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QColor colour = FocusMark::colour();
        const QPoint probe = mark->geometry().topLeft() + QPoint(2, mark->height() / 2);
        QCOMPARE(shot.pixelColor((probe * ratio)).name(), colour.name());

        // A new colour from the theme shows at once.
        FocusMark::setColour(QColor(0xFF, 0xA0, 0x00));
        QCOMPARE(w.window->grab().toImage().pixelColor(probe * ratio).name(), QStringLiteral("#ffa000"));
        FocusMark::setColour(colour);

        // Another page hides the page's control: the mark leaves it for the control the focus moves to.
        if (control == QLatin1String("VSFlexGrid1")) {
            w.window->selectPage(FrmDorvanta::Page::Giris);
            QVERIFY(mark->target() != target);
            QVERIFY(!mark->geometry().contains(around));
            QVERIFY(!mark->isVisible() || mark->target()->isVisible());
        }
    }

    // On a fresh data folder the melody choosers are empty and say how to add a sound; once the folder
    // holds one the hint goes.
    void emptyChooserNamesTheAddButton()
    {
        Window w;
        for (const char* name : { "Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6" }) {
            auto* chooser = w.find<QComboBox>(QString::fromLatin1(name));
            QVERIFY(chooser);
            QCOMPARE(chooser->count(), 0);
            QCOMPARE(chooser->lineEdit()->placeholderText(), melody_chooser::EmptyLibraryHint);
            QVERIFY(chooser->lineEdit()->placeholderText().contains(QStringLiteral("Yükle")));
            // Whole in the box, not cut before it names the button.
            const QLineEdit* edit = chooser->lineEdit();
            QVERIFY2(
                edit->fontMetrics().horizontalAdvance(edit->placeholderText()) <= edit->contentsRect().width(), name);
        }
        // The add button the hint names is the picture button beside the chooser ("Marş Melodisi Yükle").
        const QString addButton
            = QAccessible::queryAccessibleInterface(w.find("ButtonOffice20"))->text(QAccessible::Name);
        QVERIFY2(addButton.endsWith(QStringLiteral(" Yükle")), qPrintable(addButton));
        QVERIFY(writeTone(w.data.path(QStringLiteral("Toren/Marş.wav")), 0.2));
        w.window->refillCeremonyMelodies();
        for (const char* name : { "Combo4", "Combo5" }) {
            auto* chooser = w.find<QComboBox>(QString::fromLatin1(name));
            QCOMPARE(chooser->count(), 1);
            QCOMPARE(chooser->lineEdit()->placeholderText(), QString());
        }
        QCOMPARE(w.find<QComboBox>("Combo6")->lineEdit()->placeholderText(), melody_chooser::EmptyLibraryHint);
    }

    // A colour-number box shows a sample of the colour it holds, as it is typed.
    void colourBoxShowsItsColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("white") << "16777215"
                               << "#ffffff";
        QTest::newRow("red, 0x000000FF") << "255"
                                         << "#ff0000";
        QTest::newRow("blue, 0x00FF0000") << "16711680"
                                          << "#0000ff";
        QTest::newRow("not a number") << "mavi"
                                      << "#000000";
        QTest::newRow("empty") << ""
                               << "#000000";
    }
    void colourBoxShowsItsColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Window w;
        for (const char* name : { "Text14", "Text15" }) {
            auto* box = w.find<QLineEdit>(QString::fromLatin1(name));
            box->setText(text);
            QCOMPARE(colour_sample::shownColour(box).name(), shown);
        }
        auto* editor = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        QVERIFY(editor);
        for (const char* field :
            { "YAZI_RENK", "BAS_RENK_1", "BIT_RENK_1", "BUTON_RENK", "BAS_RENK_2", "BIT_RENK_2" }) {
            auto* box = editor->findChild<QLineEdit*>(QString::fromLatin1(field));
            QVERIFY(box);
            box->setText(text);
            QCOMPARE(colour_sample::shownColour(box).name(), shown);
        }
    }

    // A system colour number (negative) shows the desktop's colour of that index.
    void systemColourSample()
    {
        Window w;
        auto* editor = w.open<FrmDorvanta_Tema>("ButtonOffice52");
        QVERIFY(editor);
        auto* box = editor->findChild<QLineEdit*>(field::BIT_RENK_2);
        box->setText(QStringLiteral("-2147483635"));
        QCOMPARE(colour_sample::shownColour(box), box->palette().color(QPalette::Highlight));
        // The number is wider than the box beside its sample: the tool tip gives it whole.
        QVERIFY(cut_text_tip::isCut(box));
        QCOMPARE(box->toolTip(), QStringLiteral("-2147483635"));
        box->setText(QStringLiteral("255"));
        QCOMPARE(box->toolTip(), QString());
    }

    // Texts cut by their cell or box show whole as the tool tip; texts that fit add none.
    void cutTextsShowAsToolTips()
    {
        Window w;
        w.window->selectPage(FrmDorvanta::Page::Saatler);
        const QString longMessage = QStringLiteral("1. ders öğrencileri bahçede toplansın, tören başlıyor");
        QVERIFY(w.data.exec("UPDATE PAZARTESI SET OGRENCI_MESAJ=? WHERE ID=1", { longMessage }));
        QVERIFY(w.data.exec("UPDATE PAZARTESI SET OGRENCI_MESAJ='Ok' WHERE ID=2"));
        w.find<QAbstractButton>("ButtonOffice3")->click();
        w.find<QAbstractButton>("ButtonOffice2")->click(); // reads Monday anew
        auto* grid = w.find<QTableView>("VSFlexGrid1");
        const QModelIndex cut = grid->model()->index(0, DayTableModel::StudentMessage);
        const QModelIndex fits = grid->model()->index(1, DayTableModel::StudentMessage);
        QCOMPARE(cut_text_tip::cellTip(grid, grid->visualRect(cut).center()), longMessage);
        QCOMPARE(cut_text_tip::cellTip(grid, grid->visualRect(fits).center()), QString());
        // Hovered, the tool tip shows it.
        QHelpEvent hover(QEvent::ToolTip, grid->visualRect(cut).center(),
            grid->viewport()->mapToGlobal(grid->visualRect(cut).center()));
        QApplication::sendEvent(grid->viewport(), &hover);
        QVERIFY(waitFor([&] { return QToolTip::isVisible(); }, 2000));
        QCOMPARE(QToolTip::text(), longMessage);
        QToolTip::hideText();

        // The exam title boxes of the general settings page.
        w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
        auto* title = w.find<QLineEdit>("Text27");
        title->setText(QStringLiteral("Yükseköğretim Kurumları Sınavına Kalan Süre"));
        QVERIFY(cut_text_tip::isCut(title));
        QCOMPARE(title->toolTip(), title->text());
        title->setText(QStringLiteral("YKS"));
        QVERIFY(!cut_text_tip::isCut(title));
        QCOMPARE(title->toolTip(), QString());

        // The board's exam titles.
        w.window->findChild<QAbstractButton*>("Check24")->setChecked(true);
        title->setText(QStringLiteral("Yükseköğretim Kurumları Sınavına Kalan Süre"));
        auto* board = w.open<FrmDorvanta_Pano>("ButtonOffice43");
        QVERIFY(board);
        auto* examTitle = board->findChild<QLabel*>(board_names::Label9);
        QVERIFY(examTitle);
        QCOMPARE(examTitle->text(), title->text());
        QVERIFY(waitFor([&] { return cut_text_tip::isCut(examTitle) == !examTitle->toolTip().isEmpty(); }, 2000));
        if (cut_text_tip::isCut(examTitle))
            QCOMPARE(examTitle->toolTip(), title->text());
        board->close();

        // The list editor's rows.
        QVERIFY(w.data.exec("INSERT INTO TBLAMENU (ALAN) VALUES (?)",
            { QStringLiteral("Pazartesi öğle yemeği: mercimek çorbası, tavuk sote, pilav, ayran, meyve") }));
        QVERIFY(w.data.exec("INSERT INTO TBLAMENU (ALAN) VALUES ('Çorba')"));
        auto* list = w.open<FrmDorvanta_Menu>("ButtonOffice45");
        QVERIFY(list);
        QTableView* rows = list->grid();
        const int alan = list->model()->fieldIndex(QStringLiteral("ALAN"));
        QVERIFY(alan >= 0);
        // Columns fit their contents, up to the window: a very long row is still cut by the window's width.
        rows->setColumnWidth(alan, 120);
        QModelIndex longRow, shortRow;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex i = list->model()->index(r, alan);
            (i.data().toString().startsWith(QLatin1String("Pazartesi")) ? longRow : shortRow) = i;
        }
        QVERIFY(longRow.isValid() && shortRow.isValid());
        QCOMPARE(cut_text_tip::cellTip(rows, rows->visualRect(longRow).center()), longRow.data().toString());
        QCOMPARE(cut_text_tip::cellTip(rows, rows->visualRect(shortRow).center()), QString());
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "test_keyboard_access.moc"
