// Each bell kind's descriptor names fields, columns and folders the fixed schema and the data folder have:
// a misspelt field would read as empty and store nowhere without any other test noticing.
#include "core/bell_kind.h"
#include "store/schema.h"

#include <QSet>
#include <QTest>

using namespace vd;

namespace {
const FieldDef* fieldOf(const TableDef& table, const QString& name)
{
    for (const FieldDef& f : table.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}
} // namespace

class TestBellKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void descriptorMatchesTheSchema_data();
    void descriptorMatchesTheSchema();
    void kindsAreToldApart();
};

void TestBellKinds::descriptorMatchesTheSchema_data()
{
    QTest::addColumn<int>("kind");
    for (const BellKindInfo& b : bellKinds())
        QTest::newRow(qPrintable(b.timeField)) << int(b.kind);
}

void TestBellKinds::descriptorMatchesTheSchema()
{
    QFETCH(int, kind);
    const BellKindInfo& b = bellKindInfo(BellKind(kind));
    QCOMPARE(int(b.kind), kind); // the list is in the kinds' order
    const struct {
        const TableDef& table;
        QString field;
        FieldType type;
    } expected[] = {
        { schema::genel(), b.melodyField, FieldType::Text },
        { schema::genel(), b.volumeField, FieldType::Percent },
        { schema::genel(), b.durationField, FieldType::Number },
        { schema::genel(), b.announceField, FieldType::YesNo },
        { schema::dayTable(QStringLiteral("PAZARTESI")), b.timeField, FieldType::TimeOfDay },
    };
    for (const auto& e : expected) {
        const FieldDef* f = fieldOf(e.table, e.field);
        QVERIFY2(f, qPrintable(e.table.name + u'.' + e.field));
        QCOMPARE(f->type, e.type);
    }
    QVERIFY(b.folder.endsWith(u'/')); // a path below the data folder
}

void TestBellKinds::kindsAreToldApart()
{
    // Whatever tells one kind from another (the player's tag, the names, the files) is the kind's own.
    QSet<QString> seen;
    for (const BellKindInfo& b : bellKinds())
        for (const QString& own : { b.tag, b.name, b.logName, b.timeField, b.melodyField, b.folder, b.announcement,
                 b.boardCaption, b.displayHeading }) {
            QVERIFY2(!seen.contains(own), qPrintable(own));
            seen.insert(own);
        }
}

QTEST_GUILESS_MAIN(TestBellKinds)
#include "test_bell_kinds.moc"
