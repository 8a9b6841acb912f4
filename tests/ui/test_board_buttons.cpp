// The control window opens the digital board and the list editor from its general settings page, and
// closes them with itself.
#include "control_window.h"
#include "fakes.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/board/board_names.h"
#include "ui/board/frm_dorvanta_menu.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace vd;

namespace {
template <typename T> T* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    return nullptr;
}
} // namespace

class TestBoardButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndCloseWithTheControlWindow();
};

void TestBoardButtons::openAndCloseWithTheControlWindow()
{
    test::ControlWindow control;
    QVERIFY(control.data.isValid());
    control.open();
    FrmDorvanta* window = control.window.get();
    window->show();
    window->context().settings->setText("HIZI", "0");
    window->context().settings->setText("KURUMADI", "Cumhuriyet İlkokulu");

    auto* show = window->findChild<QAbstractButton*>(control_names::ButtonOffice43);
    QVERIFY(show);
    QTest::mouseClick(show, Qt::LeftButton);
    QPointer<FrmDorvanta_Pano> board = topLevel<FrmDorvanta_Pano>();
    QVERIFY(board);
    QVERIFY(board->isVisible());
    QVERIFY(!window->isHidden()); // the control window stays usable
    QCOMPARE(board->findChild<QLabel*>(board_names::Label1)->text(), QStringLiteral("Cumhuriyet İlkokulu"));
    // The default speed went into the settings page's box.
    auto* text17 = window->findChild<QLineEdit*>(control_names::Text17);
    QVERIFY(text17);
    QCOMPARE(text17->text(), QStringLiteral("300"));
    QCOMPARE(window->context().settings->text("HIZI"), QStringLiteral("300"));
    // A second click keeps the same window.
    QTest::mouseClick(show, Qt::LeftButton);
    QCOMPARE(topLevel<FrmDorvanta_Pano>(), board.data());

    auto* list2 = window->findChild<QAbstractButton*>(control_names::ButtonOffice46);
    QVERIFY(list2);
    QTest::mouseClick(list2, Qt::LeftButton);
    QPointer<FrmDorvanta_Menu> editor = topLevel<FrmDorvanta_Menu>();
    QVERIFY(editor);
    QCOMPARE(editor->tableName(), QStringLiteral("TBLBMENU"));

    // Closing the control window closes both.
    window->close();
    QTRY_VERIFY(!board);
    QTRY_VERIFY(!editor);
    control.close();
}

QTEST_MAIN(TestBoardButtons)
#include "test_board_buttons.moc"
