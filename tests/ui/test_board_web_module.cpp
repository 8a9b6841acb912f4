// The board's web module is loaded only when it was built against the program's own interface: one from
// another release (left beside a program an update replaced) is refused before any of it runs.
#include "ui/board/board_web_view.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QtTest>

using namespace vd;

class TestBoardWebModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void foreignModuleRefusedUnrun();
};

void TestBoardWebModule::foreignModuleRefusedUnrun()
{
    const QString foreign = QStringLiteral(VD_FOREIGN_WEB_MODULE);
    QVERIFY(QFileInfo::exists(foreign));
    qputenv("VD_BOARD_WEB_MODULE", QFile::encodeName(foreign));
    QWidget parent;
    QString why;
    QVERIFY(!board_web::create(&parent, 1 << 20, &why));
    QVERIFY2(why.startsWith(foreign + QStringLiteral(": programın başka bir sürümüne ait")), qPrintable(why));
    // Asked again (the board opened once more), the same answer without a second look.
    QString again;
    QVERIFY(!board_web::create(&parent, 1 << 20, &again));
    QCOMPARE(again, why);
    // The module's code was never mapped into the program.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains(QFileInfo(foreign).fileName().toUtf8()));
}

QTEST_MAIN(TestBoardWebModule)
#include "test_board_web_module.moc"
