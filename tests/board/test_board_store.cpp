// What the board reads of a real database through its store: the lists in stored order, a theme row or
// none, and a table or file that cannot be read told apart from an empty one.
#include "board/board_store.h"
#include "test_data.h"

#include <QFile>
#include <QTest>

using namespace vd;

class TestBoardStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAndThemes();
    void unreadableIsNotEmpty();
};

void TestBoardStore::listsAndThemes()
{
    test::TestDataFolder data;
    for (const char* line : { "ikinci yazılan", "ilk yazılan" })
        QVERIFY(data.exec(QStringLiteral("INSERT INTO TBLBMENU (ALAN) VALUES (?)"), { QString::fromUtf8(line) }));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO TBLDMENU (ALAN) VALUES ('dördüncü')")));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, YAZI_RENK) "
                                     "VALUES ('Pano Saat', 'Tahoma', '14', 1, '255')")));
    BoardStore store;
    QVERIFY(store.open(data.folder().database()));
    QCOMPARE(store.list(1), std::optional(QStringList()));
    QCOMPARE(store.list(2), std::optional(QStringList({ "ikinci yazılan", "ilk yazılan" })));
    QCOMPARE(store.list(4), std::optional(QStringList({ "dördüncü" })));
    QVERIFY(!store.list(0));
    QVERIFY(!store.list(5)); // the list editor's fifth list is not the board's

    std::optional<ThemeRow> row;
    QVERIFY(store.theme(QStringLiteral("Pano Saat"), &row));
    QVERIFY(row);
    QCOMPARE(row->font, QStringLiteral("Tahoma"));
    QCOMPARE(row->size, QStringLiteral("14"));
    QVERIFY(row->bold);
    QCOMPARE(row->textColour, QStringLiteral("255"));
    // A name with a quote is a parameter, not part of the query.
    QVERIFY(store.theme(QStringLiteral("Pano' OR '1'='1"), &row));
    QVERIFY(!row);
}

void TestBoardStore::unreadableIsNotEmpty()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("DROP TABLE TBLCMENU")));
    QVERIFY(data.exec(QStringLiteral("DROP TABLE TEMA")));
    BoardStore store;
    QVERIFY(store.open(data.folder().database()));
    QVERIFY(store.list(2));
    QVERIFY(!store.list(3));
    std::optional<ThemeRow> row;
    QVERIFY(!store.theme(QStringLiteral("Pano Saat"), &row));

    BoardStore nowhere;
    QVERIFY(!nowhere.list(1)); // never opened
    QVERIFY(!nowhere.open(data.path(QStringLiteral("yok/Settings.mdb"))));
    QVERIFY(!nowhere.list(1));
}

QTEST_GUILESS_MAIN(TestBoardStore)
#include "test_board_store.moc"
