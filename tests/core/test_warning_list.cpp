/*
 * Drives a WarningList through set and clear and checks its keys, its lines and its changed
 * signal. Each key holds one text: setting it again replaces the text, and setting an empty text
 * removes the key.
 */
#include "core/warning_list.h"

#include <QSignalSpy>
#include <QTest>

using namespace vd;

// The status band's warnings: one line per cause, the most urgent first, gone when mended.
class TestWarningList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersByRankAndKeepsOneLinePerKey();
    void clearingAndUnchangedTextsSignalOnlyChanges();
};

void TestWarningList::ordersByRankAndKeepsOneLinePerKey()
{
    WarningList w;
    // The warnings are set in a different order from the one expected, so insertion order cannot
    // pass for rank.
    w.set(WarningList::ClockSync, QStringLiteral("saat"));
    w.set(QStringLiteral("holiday-calendar"), QStringLiteral("takvim")); // a key of someone else's: last
    w.set(WarningList::Melody, QStringLiteral("10:40 Öğretmen zili: melodi bulunamadı"));
    w.set(WarningList::TimetableLoad, QStringLiteral("okunamadı"));
    // Second text for the same key: five calls to set leave four keys.
    w.set(WarningList::Melody, QStringLiteral("10:40 Öğretmen zili: melodi bulunamadı (+3)"));
    QCOMPARE(w.keys(),
        (QStringList { WarningList::TimetableLoad, WarningList::Melody, WarningList::ClockSync,
            QStringLiteral("holiday-calendar") }));
    QCOMPARE(w.lines().at(1), QStringLiteral("10:40 Öğretmen zili: melodi bulunamadı (+3)"));
    QVERIFY(w.has(WarningList::Melody));
    QVERIFY(!w.has(WarningList::Volume));
}

void TestWarningList::clearingAndUnchangedTextsSignalOnlyChanges()
{
    WarningList w;
    QSignalSpy spy(&w, &WarningList::changed);
    w.set(WarningList::Volume, QStringLiteral("a"));
    w.set(WarningList::Volume, QStringLiteral("a"));
    w.clear(WarningList::Relay); // never set
    // Three calls but one signal: the repeated text and the clearing of an absent key stay silent.
    QCOMPARE(spy.count(), 1);
    // A null text takes the warning away, which is a change and so gives the second signal.
    w.set(WarningList::Volume, QString());
    QCOMPARE(spy.count(), 2);
    QVERIFY(w.isEmpty());
}

QTEST_GUILESS_MAIN(TestWarningList)
#include "test_warning_list.moc"
