// The subsystems' logging categories: quiet but for warnings until a rule turns one on, and then the lines
// come under the subsystem's name.
#include "core/logging.h"
#include "core/status_texts.h"
#include "schedule/scheduler.h"

#include <QTest>

using namespace vd;

namespace {
struct Line {
    QString category;
    QtMsgType type;
    QString text;
};
// The message handler is a plain function and can carry no state, so the list it fills is reached
// through this pointer. It points at a local of the running test and must be null again before
// that local goes.
QList<Line>* g_lines = nullptr;
void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // With no list set, a message is dropped.
    if (g_lines)
        g_lines->append({ QString::fromLatin1(context.category), type, text });
}
} // namespace

class TestLogging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and data row, so a rule set by one test can't change what the
    // next one sees.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }
    void categories_data();
    void categories();
    void aRuleTurnsOneSubsystemOn();
};

void TestLogging::categories_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("info");
    // The flags are read here, while the rows are built and before any rule is set. The row's tag
    // doubles as the expected name.
    QTest::newRow("vd.store") << QString::fromLatin1(lcStore().categoryName()) << lcStore().isWarningEnabled()
                              << lcStore().isInfoEnabled();
    QTest::newRow("vd.schedule") << QString::fromLatin1(lcSchedule().categoryName()) << lcSchedule().isWarningEnabled()
                                 << lcSchedule().isInfoEnabled();
    QTest::newRow("vd.sound") << QString::fromLatin1(lcSound().categoryName()) << lcSound().isWarningEnabled()
                              << lcSound().isInfoEnabled();
    QTest::newRow("vd.board") << QString::fromLatin1(lcBoard().categoryName()) << lcBoard().isWarningEnabled()
                              << lcBoard().isInfoEnabled();
    QTest::newRow("vd.update") << QString::fromLatin1(lcUpdate().categoryName()) << lcUpdate().isWarningEnabled()
                               << lcUpdate().isInfoEnabled();
    QTest::newRow("vd.os") << QString::fromLatin1(lcOs().categoryName()) << lcOs().isWarningEnabled()
                           << lcOs().isInfoEnabled();
    QTest::newRow("vd.session") << QString::fromLatin1(lcSession().categoryName()) << lcSession().isWarningEnabled()
                                << lcSession().isInfoEnabled();
}

void TestLogging::categories()
{
    // Each subsystem is named as the technician types it; warnings are shown, information waits for a rule.
    QFETCH(QString, name);
    QCOMPARE(name, QString::fromLatin1(QTest::currentDataTag()));
    QFETCH(bool, warning);
    QFETCH(bool, info);
    QVERIFY(warning);
    QVERIFY(!info);
}

void TestLogging::aRuleTurnsOneSubsystemOn()
{
    QList<Line> lines;
    g_lines = &lines;
    // From here on the handler takes messages of every category, so the count of 2 below also
    // proves that nothing else spoke.
    const QtMessageHandler previous = qInstallMessageHandler(record);
    StatusTexts status;
    Scheduler scheduler(&status);
    scheduler.stop(); // not yet asked for: says nothing
    QLoggingCategory::setFilterRules(QStringLiteral("vd.schedule.info=true"));
    scheduler.start();
    scheduler.stop();
    // Schedule goes quiet again while another subsystem is turned on, so the start that follows
    // must add no third line.
    QLoggingCategory::setFilterRules(QStringLiteral("vd.schedule.info=false\nvd.sound.info=true"));
    scheduler.start();
    // Handler and pointer are reset before the first check, because a failing QCOMPARE returns at
    // once and would leave g_lines pointing at a dead list.
    qInstallMessageHandler(previous);
    g_lines = nullptr;

    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].category, QStringLiteral("vd.schedule"));
    QCOMPARE(lines[0].type, QtInfoMsg);
    QCOMPARE(lines[0].text, QStringLiteral("bells started"));
    QCOMPARE(lines[1].text, QStringLiteral("bells stopped"));
}

QTEST_GUILESS_MAIN(TestLogging)
#include "test_logging.moc"
