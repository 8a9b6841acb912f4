// No caption cut off: every label, button and check box of every window, on a 1366x768 and a 1920x1080
// screen, with the fonts installed here (DejaVu and Liberation standing in for Verdana, Tahoma and Arial).
// A caption wider than its control, a control outside its window, a caption under a button on top of it
// or a grid column cut by the grid's edge fails, named with its window, its control and its text.
//
// The program runs once per screen size: the test starts itself again on an offscreen screen of that size.
#include "control_window.h"
#include "fakes.h"
#include "test_data.h"

#include "session/session.h"
#include "ui/board/frm_dorvanta_menu.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/common/menu_button.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"
#include "ui/theme/frm_dorvanta_tema.h"
#include "ui/timetable/frm_dorvanta_takvim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace vd;
using namespace vd::test;

namespace {

// Gives the text as drawn, so that tags are not measured as letters: "<b>Ad</b>" becomes "Ad".
// With Qt::AutoText Qt's own guess decides, as it does in the label itself; text in the other
// formats comes back unchanged.
QString plain(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

// The caption as it appears on the button, with the mnemonic markers gone. "A&&B &C" turns into
// "A&B C" by way of a placeholder character.
QString buttonText(const QAbstractButton* b)
{
    QString t = b->text();
    // A mnemonic's ampersand is not drawn; "&&" draws one.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Must come after "&&" is parked as \x01, otherwise both of its ampersands would go and the
    // drawn one would be missing from the measured width.
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t;
}

// Measures line by line because horizontalAdvance() takes its text as a single line; over the
// whole caption it would add the lines up. An empty text gives 0.
int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The words of `text` laid out in `width`: false when a word is wider or the lines need more than `height`.
bool wrapsInto(const QFontMetrics& fm, const QString& text, int width, int height)
{
    // The height of 100000 is only a roomy limit: the rectangle that comes back tells how high the
    // wrapped lines really get in `width`.
    const QRect needed = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    // Height alone is not enough: wrapping breaks between words, so a single word wider than the
    // box stays on its line and sticks out at the side without adding any height.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > width)
            return false;
    return needed.height() <= height;
}

struct Finding {
    QString where;
    QString text;
};

// Collects what does not fit as lines of text instead of failing at once, so that one run names
// the faults of all the windows it walked through. The screen size given here starts each of those
// lines.
class Walker {
public:
    explicit Walker(const QString& screen)
        : m_screen(screen)
    {
    }

    // Looks at the window as it stands now: pending events run first so that outstanding resizes
    // and layouts are done, then children at every depth go to the check for their kind. Labels,
    // buttons and tables are measured; other widgets are passed over.
    void check(QWidget* window, const QString& where)
    {
        QApplication::processEvents();
        const QString place = m_screen + u' ' + where;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // isVisibleTo() leaves out controls on a page that is not the current one, so each
            // page has to be opened before check() is called for it. Controls without an area have
            // nothing to measure.
            if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(window, label, place);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                checkButton(window, button, place);
            else if (auto* table = qobject_cast<QTableView*>(w))
                checkColumns(table, place);
        }
    }

    // A window of its own opens whole on the screen, in its middle (give or take its frame).
    void checkCentred(QWidget* window, const QString& where)
    {
        // Both rectangles are in screen coordinates, and frameGeometry() includes the title bar
        // and borders, so the frame too has to be on the screen.
        const QRect room = window->screen()->availableGeometry();
        const QRect placed = window->frameGeometry();
        const QPoint off = placed.center() - room.center();
        // Containment is tested apart from the centre, since a window larger than the screen can
        // still be centred. For a room of 1366 px from x 0 the centre is 682: a window centred at
        // 690 passes, one at 691 is reported.
        if (!room.contains(placed) || qAbs(off.x()) > 8 || qAbs(off.y()) > 8)
            m_findings << QStringLiteral("%1 %2: the window lies at %3,%4 %5x%6, not in the middle of the screen")
                              .arg(m_screen, where)
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height());
    }

    // A window of lines drawn at a size of their own (the display screen): each line of each label shows
    // whole in its label's height, and no line's text lies under the button in the window's corner.
    void checkLinesClear(QWidget* window, QAbstractButton* button, const QString& where)
    {
        QApplication::processEvents();
        const QString place = m_screen + u' ' + where;
        // Button and labels may have different parents, so both are mapped into the window's
        // coordinates before they are compared. The button must be a descendant of `window` for
        // mapTo() to work.
        const QRect buttonRect(button->mapTo(window, QPoint(0, 0)), button->size());
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty())
                continue;
            const QFontMetrics fm(label->font());
            const QStringList lines = label->text().split(u'\n');
            const QRect room = label->contentsRect();
            // The last line needs only its own height, not the gap to a next one. With a line
            // spacing of 30 and a height of 28, three lines take 2 * 30 + 28 = 88 px.
            const int tall = fm.lineSpacing() * int(lines.size() - 1) + fm.height();
            if (tall > room.height())
                report(place, label, label->text(),
                    QStringLiteral("needs %1 px for its %2 lines, has %3")
                        .arg(tall)
                        .arg(lines.size())
                        .arg(room.height()));
            // Tests where the text ends rather than where the label ends: a label may reach past
            // the window's bottom as long as its lines, counted from the top of its contents, do
            // not.
            if (label->mapTo(window, QPoint(0, room.top() + tall)).y() > window->height())
                report(place, label, label->text(), QStringLiteral("ends below the window"));
            int top = room.top();
            for (const QString& line : lines) {
                // Drawn text can reach a pixel or two past its advance: the line is given that much either side.
                const int wide = fm.horizontalAdvance(line) + 4;
                // Takes the lines as centred across and starting at the top of the label. A line
                // with an advance of 196 px gets 200 px and begins 100 px into a 400 px room; a
                // line wider than the room gets a negative offset and sticks out equally on both
                // sides.
                const QRect text(label->mapTo(window, QPoint(room.left() + (room.width() - wide) / 2, top)),
                    QSize(wide, fm.height()));
                if (text.intersects(buttonRect))
                    report(place, label, line, QStringLiteral("lies under %1").arg(name(button)));
                // The same step as in `tall`, so the rectangles of the lines cover the height that
                // was checked above.
                top += fm.lineSpacing();
            }
        }
    }

    QStringList findings() const { return m_findings; }

private:
    static QString name(const QWidget* w)
    {
        // Controls without an object name are reported by their class, so a finding still says
        // what kind of control it is about.
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    void report(const QString& place, const QWidget* w, const QString& text, const QString& what)
    {
        // All four texts go into one arg() call, which fills the places in a single pass. Chained
        // calls would take a "%2" inside a caption for a place to fill.
        m_findings << QStringLiteral("%1: %2 \"%3\" %4").arg(place, name(w), text, what);
    }

    // A control with a caption lies inside its window: nothing of it hangs over an edge.
    void checkInside(QWidget* window, QWidget* w, const QString& text, const QString& place)
    {
        // Starts with the whole control and climbs parent by parent up to the window. At each step
        // the rectangle is moved into the parent's coordinates and must lie within the parent: a
        // button at x 90 and 20 px wide fails in a 100 px wide panel, even if the window itself is
        // wider.
        QRect visible = w->rect();
        // Only what its parents show counts (a control may be scrolled inside a bigger area on purpose).
        for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
            const QRect inParent = QRect(p->mapTo(p->parentWidget(), visible.topLeft()), visible.size());
            if (!p->parentWidget()->rect().contains(inParent)) {
                report(place, w, text,
                    QStringLiteral("lies outside %1 (%2,%3 %4x%5 in %6x%7)")
                        .arg(name(p->parentWidget()))
                        .arg(inParent.x())
                        .arg(inParent.y())
                        .arg(inParent.width())
                        .arg(inParent.height())
                        .arg(p->parentWidget()->width())
                        .arg(p->parentWidget()->height()));
                // One finding per control is enough: further up the same overhang would often be
                // reported again for each outer parent.
                return;
            }
            visible = inParent;
        }
    }

    void checkLabel(QWidget* window, QLabel* label, const QString& place)
    {
        // A label showing a picture or only blanks has no caption to cut off, and is not checked
        // for its place either.
        if (!label->pixmap().isNull() || label->text().trimmed().isEmpty())
            return;
        const QString text = plain(label->text(), label->textFormat());
        const QFontMetrics fm(label->font());
        const QRect room
            = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // A negative indent means that none was set. QLabel then indents by half an "x" if it has
        // a frame and not at all otherwise; the same rule is used here so that `width` matches the
        // room it really draws in.
        const int indent
            = label->indent() >= 0 ? label->indent() : (label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0);
        const int width = room.width() - indent;
        if (label->wordWrap()) {
            if (!wrapsInto(fm, text, width, room.height()))
                report(place, label, text,
                    QStringLiteral("does not fit %1x%2 when wrapped").arg(width).arg(room.height()));
        } else {
            const int needed = widestLine(fm, text);
            // Whether a button covers the caption is asked only when the caption fits, because its
            // place in the label is worked out from a width no larger than the room.
            if (needed > width)
                report(place, label, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(width));
            else
                checkCovered(label, text, needed, place);
        }
        checkInside(window, label, text, place);
    }

    // A caption drawn under a button that lies on top of its label.
    void checkCovered(QLabel* label, const QString& text, int needed, const QString& place)
    {
        QWidget* parent = label->parentWidget();
        if (!parent)
            return;
        // Resolves the alignment for the label's layout direction first: in a right-to-left layout
        // a plain AlignLeft is drawn at the right.
        const Qt::Alignment h
            = QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignHorizontal_Mask;
        const QRect c = label->contentsRect();
        // The left edge of the drawn text, not of the label: a caption of 80 px centred in 200 px
        // starts 60 px in. A button over the blank part of a label is therefore no finding. Left
        // alignment keeps the starting value.
        int left = c.left();
        if (h & Qt::AlignRight)
            left = c.right() - needed;
        else if (h & Qt::AlignHCenter)
            left = c.left() + (c.width() - needed) / 2;
        // In the parent's coordinates, like the geometry() of the siblings below. The full height
        // of the contents is taken, whatever the vertical alignment.
        const QRect textRect(label->mapToParent(QPoint(left, c.top())), QSize(needed, c.height()));
        const QObjectList siblings = parent->children();
        // Qt stacks siblings in the order of the child list, later ones on top, so only those
        // after the label can cover it. The list also holds objects that are not widgets; the cast
        // gives null for them.
        for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QAbstractButton*>(siblings[i]);
            if (above && above->isVisible() && above->geometry().intersects(textRect))
                report(place, label, text, QStringLiteral("is drawn under %1").arg(name(above)));
        }
    }

    void checkButton(QWidget* window, QAbstractButton* button, const QString& place)
    {
        const QString text = buttonText(button);
        if (text.trimmed().isEmpty())
            return;
        const QFontMetrics fm(button->font());
        // A MenuButton wraps its caption inside a rectangle of its own, so it is measured against
        // captionRect() and not against the style's contents.
        if (auto* menu = qobject_cast<MenuButton*>(button)) {
            const QRect room = menu->captionRect();
            if (!wrapsInto(fm, text, room.width(), room.height()))
                report(place, button, text,
                    QStringLiteral("does not fit %1x%2 when wrapped").arg(room.width()).arg(room.height()));
        } else {
            int width = 0;
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
                QStyleOptionButton o;
                o.initFrom(button);
                const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
                // What is left beside the indicator and its gap. With an indicator of 16 px and a
                // spacing of 6 px, a check box 150 px wide has 128 px for its caption. Radio
                // buttons have metrics of their own in the style.
                width = button->width()
                    - button->style()->pixelMetric(
                        check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &o, button)
                    - button->style()->pixelMetric(
                        check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &o, button);
            } else {
                // The style's own room for the caption (a style sheet's border and padding included).
                QStyleOptionButton o;
                o.initFrom(button);
                o.text = button->text();
                o.icon = button->icon();
                o.iconSize = button->iconSize();
                width = button->style()->subElementRect(QStyle::SE_PushButtonContents, &o, button).width();
                // Icon and caption share the contents, so the icon and a gap of 4 px are taken
                // off: 120 px with a 16 px icon leave 100 px.
                if (!button->icon().isNull())
                    width -= button->iconSize().width() + 4;
            }
            const int needed = widestLine(fm, text);
            if (needed > width)
                report(place, button, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(width));
        }
        checkInside(window, button, text, place);
    }

    // Every column of a grid shows whole, its header caption with it.
    void checkColumns(QTableView* table, const QString& place)
    {
        const QHeaderView* header = table->horizontalHeader();
        if (!header->isVisible())
            return;
        // The viewport is the part where cells are drawn, without the vertical header, the frame
        // or a visible scroll bar, so a column hidden behind one of these counts as cut.
        const int room = table->viewport()->width();
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            // Column numbers here are logical ones, as the model uses them, so the caption below
            // belongs to the measured column even if columns were moved. A column at 180 with a
            // width of 60 ends at 240 and is reported in a grid of 230; one that ends exactly at
            // the edge passes.
            const int right = header->sectionViewportPosition(i) + header->sectionSize(i);
            if (right > room) {
                const QString caption = table->model()->headerData(i, Qt::Horizontal).toString();
                report(place, table, caption,
                    QStringLiteral("column %1 ends at %2, the grid shows %3").arg(i).arg(right).arg(room));
            }
        }
    }

    QString m_screen;
    QStringList m_findings;
};

// A secondary window the control window opened and shows.
template <typename T> T* shown()
{
    // Stays null if no visible window of type T turns up within 5000 ms. Callers test for that, so
    // the result of waitFor() itself is not needed.
    T* found = nullptr;
    waitFor(
        [&found] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
                    found = t;
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowShowsItsTextsWhole();
};

void TestTextFit::everyWindowShowsItsTextsWhole()
{
    // Proves that the screen set up by main() is in force. Without this check a run on another
    // screen size would measure everything and report it under the wrong name.
    const QString screen = qEnvironmentVariable("VD_FIT_SCREEN");
    const QSize size = QGuiApplication::primaryScreen()->size();
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), screen);

    // The records are changed before the control window opens on this folder, so the long texts
    // are there from its first load.
    TestDataFolder data;
    // A Wednesday lesson whose exit bell is next: the longest status texts show ("Dersten Çıkış Ziline ...").
    QVERIFY(data.exec(QStringLiteral(
        "UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:00', OGRETMEN = '08:05', CIKIS = '08:45' WHERE ID = 1")));
    QVERIFY(data.exec(
        QStringLiteral("UPDATE GENEL SET KURUMADI = 'Şehit Öğretmen Gülşen İğdeli Çok Programlı Anadolu Lisesi'")));
    // A list title that makes its check box caption long ("... Görünsün").
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET MENU1_BASLIK = 'Nöbetçi Öğretmenler'")));
    // A teacher bell whose melody is gone: the status band shows its warning line on every page.
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRETMEN_ZIL = 'Eski_Ogretmen_Zili.mp3'")));
    ControlWindow control;
    // 30 December 2026 is a Wednesday, the day of the lesson row set above. At 08:10 the bells of
    // 08:00 and 08:05 are past and the one of 08:45 is next, 35 minutes away.
    control.clock.set(QDateTime(QDate(2026, 12, 30), QTime(8, 10, 0)));
    control.open({ .folder = data.folder() });
    FrmDorvanta& window = *control.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(1300); // a tick writes the status texts

    Walker walker(screen);
    // A name that is not found only prints a warning and the walk goes on. Where the button should
    // have opened a window, shown() then returns null and the test fails there.
    auto click = [&window](const char* name) {
        auto* b = window.findChild<QAbstractButton*>(QLatin1String(name));
        if (!b)
            qWarning("no button %s", name);
        else
            b->click();
        QApplication::processEvents();
    };
    const std::pair<const char*, const char*> pages[]
        = { { "ButtonOffice1", "Giriş" }, { "ButtonOffice7", "Tören / Müzik" }, { "ButtonOffice8", "Saat Ayarları" },
              { "ButtonOffice37", "Zil Ayarları" }, { "ButtonOffice38", "Genel Ayarlar" } };
    for (const auto& [button, page] : pages) {
        click(button);
        // The page titles contain Turkish letters and are plain char literals, so they have to be
        // decoded as UTF-8 to read correctly in a finding.
        walker.check(&window, QStringLiteral("control window, page \"%1\"").arg(QString::fromUtf8(page)));
    }
    click("ButtonOffice1");
    click("ButtonOffice18"); // Durdur: "Durduruldu .."
    walker.check(&window, QStringLiteral("control window, stopped"));
    click("ButtonOffice17");
    QTest::qWait(1200);

    click("ButtonOffice39");
    if (auto* display = shown<FrmDorvanta_TamEkran>()) {
        QTest::qWait(1200);
        auto* toggle = display->findChild<QAbstractButton*>(QStringLiteral("ButtonOffice1"));
        // Has to hold before checkLinesClear(), which uses the button without testing it for null.
        QVERIFY(toggle);
        walker.check(display, QStringLiteral("display screen"));
        walker.checkLinesClear(display, toggle, QStringLiteral("display screen"));
        // Goes to full screen and, with the second call below, back again. The lines are checked
        // after each change because their room changes with the window; the pauses let the resize
        // take effect first.
        display->toggleFullScreen();
        QTest::qWait(300);
        walker.check(display, QStringLiteral("display screen, full screen"));
        walker.checkLinesClear(display, toggle, QStringLiteral("display screen, full screen"));
        display->toggleFullScreen();
        QTest::qWait(300);
        walker.checkLinesClear(display, toggle, QStringLiteral("display screen, back from full screen"));
        // The display is still open at this point, since the control window's button has a
        // different caption while it is.
        walker.check(&window, QStringLiteral("control window, display screen open")); // "Gösterim Ekranı Kapat"
    } else {
        // QFAIL leaves the test function at once, so the findings gathered up to here are not
        // printed. The same holds for the other windows below.
        QFAIL("the display screen did not open");
    }

    click("ButtonOffice43");
    if (auto* board = shown<FrmDorvanta_Pano>()) {
        QTest::qWait(1500);
        walker.check(board, QStringLiteral("board"));
        board->close();
    } else {
        QFAIL("the board did not open");
    }

    click("ButtonOffice38");
    click("ButtonOffice45");
    if (auto* list = shown<FrmDorvanta_Menu>()) {
        walker.check(list, QStringLiteral("list editor"));
        walker.checkCentred(list, QStringLiteral("list editor"));
        list->close();
    } else {
        QFAIL("the list editor did not open");
    }

    click("ButtonOffice52");
    if (auto* editor = shown<FrmDorvanta_Tema>()) {
        walker.check(editor, QStringLiteral("theme editor"));
        walker.checkCentred(editor, QStringLiteral("theme editor"));
        editor->close();
    } else {
        QFAIL("the theme editor did not open");
    }

    click("ButtonOffice8");
    click("ButtonTakvim");
    if (auto* calendar = shown<FrmDorvanta_Takvim>()) {
        walker.check(calendar, QStringLiteral("calendar"));
        walker.checkCentred(calendar, QStringLiteral("calendar"));
        calendar->close();
    } else {
        QFAIL("the calendar did not open");
    }

    click("ButtonZilGecmisi");
    if (auto* history = shown<BellHistoryWindow>()) {
        walker.check(history, QStringLiteral("bell log"));
        walker.checkCentred(history, QStringLiteral("bell log"));
        history->close();
    } else {
        QFAIL("the bell log did not open");
    }

    const QStringList findings = walker.findings();
    // The only place where findings fail the test. They are joined one per line, after a first
    // line break that sets them apart from QtTest's own message.
    QVERIFY2(findings.isEmpty(), qPrintable(u'\n' + findings.join(u'\n')));
}

// Without VD_FIT_SCREEN the program runs itself once per screen size and passes when both runs pass.
int main(int argc, char* argv[])
{
    // The variable tells the two roles apart: unset, this process only starts the runs and needs
    // no screen; set, it is one of those runs and goes on to the QApplication below. A child
    // inherits it, so it does not start children of its own.
    if (qEnvironmentVariableIsEmpty("VD_FIT_SCREEN")) {
        QCoreApplication app(argc, argv);
        // Holds the screen descriptions and removes them when main() returns, which is after both
        // runs have ended.
        QTemporaryDir dir;
        int failed = 0;
        // One run after the other, and the second also takes place when the first has failed, so a
        // single start reports on both sizes.
        for (const QSize s : { QSize(1366, 768), QSize(1920, 1080) }) {
            const QString config = dir.filePath(QStringLiteral("screen-%1.json").arg(s.width()));
            const QByteArray json = QStringLiteral("{\"screens\":[{\"name\":\"S\",\"x\":0,\"y\":0,\"width\":%1,"
                                                   "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                                        .arg(s.width())
                                        .arg(s.height())
                                        .toUtf8();
            // 2 means that a run could not be prepared, as against 1 for a run that failed.
            if (!writeFile(config, json))
                return 2;
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VD_FIT_SCREEN"), QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
            run.setProcessEnvironment(env);
            // The child writes straight to this process's output, so its findings show up without
            // being read and passed on here.
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
            // The tests stop at the first that applies: not finished within 200 seconds (or not
            // started at all), crashed, or ended with a code other than 0, which is how QtTest
            // reports failed tests. A run still going is killed when `run` goes out of scope.
            if (!run.waitForFinished(200000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
                failed = 1;
        }
        return failed;
    }
    QApplication app(argc, argv);
    TestTextFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_text_fit.moc"
