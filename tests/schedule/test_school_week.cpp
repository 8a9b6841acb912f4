#include "core/status_texts.h"
#include "fakes.h"
#include "schedule/scheduler.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "sound/bell_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"

#include <QTest>

#include <ctime>

using namespace vd;

namespace {
struct Bell {
    QDateTime at;
    BellKind kind;
};

const char* const DayTables[] = { "PAZARTESI", "SALI", "CARSAMBA", "PERSEMBE", "CUMA", "CUMARTESI", "PAZAR" };
const QDate Monday(2026, 12, 28);

QString hhmm(int minutes)
{
    return QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
}
} // namespace

// A week of full timetables run through the tick second by second, with late ticks and midnight crossings:
// every bell of every active slot rings exactly once, on its own day, and no other bell rings.
class TestSchoolWeek : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The school's zone, named: the C library then need not look up the local zone at every step.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Istanbul");
        tzset();
    }
    void everyBellRingsOnce();
};

void TestSchoolWeek::everyBellRingsOnce()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'ogrenci.wav', OGRETMEN_ZIL = 'ogretmen.mp3', "
                                     "CIKIS_ZIL = 'cikis.wav'")));
    for (const QString& melody : { QStringLiteral("Ogrenci/ogrenci.wav"), QStringLiteral("Ogretmen/ogretmen.mp3"),
             QStringLiteral("Cikis/cikis.wav") })
        QVERIFY(test::writeMelody(data.path(melody)));

    // Day d, slot i: a 40-minute grid from 07:00, shifted by d minutes; some slots off, some without a
    // teacher bell; Tuesday and Thursday begin at midnight, Wednesday ends a minute before it.
    QList<Bell> expected;
    for (int d = 0; d < 7; ++d) {
        const QDate day = Monday.addDays(d);
        for (int i = 1; i <= 20; ++i) {
            const bool active = (i + d) % 6 != 0;
            int student = 7 * 60 + (i - 1) * 40 + d;
            QString s = hhmm(student), t = hhmm(student + 5), e = hhmm(student + 35);
            if (i % 7 == 3)
                t.clear();
            if ((d == 1 || d == 3) && i == 1) {
                s = QStringLiteral("00:00"), t = QStringLiteral("00:01"), e = QStringLiteral("00:02");
            }
            if (d == 2 && i == 20) {
                s = QStringLiteral("23:58"), t = QStringLiteral("23:59"), e.clear();
            }
            QVERIFY(data.exec(QStringLiteral("UPDATE %1 SET AKTIF = ?, OGRENCI = ?, OGRETMEN = ?, CIKIS = ?, "
                                             "MUZIK = 0 WHERE ID = ?")
                                  .arg(QLatin1String(DayTables[d])),
                { active ? 1 : 0, s, t.isEmpty() ? QVariant() : QVariant(t), e.isEmpty() ? QVariant() : QVariant(e),
                    i }));
            if (!active)
                continue;
            const QPair<QString, BellKind> times[]
                = { { s, BellKind::Student }, { t, BellKind::Teacher }, { e, BellKind::Exit } };
            for (const auto& [text, kind] : times)
                if (!text.isEmpty())
                    expected << Bell { QDateTime(day, QTime::fromString(text, QStringLiteral("HH:mm"))), kind };
        }
    }

    Database db(data.folder().database());
    SettingsModel settings;
    QVERIFY(settings.load(db));
    StatusTexts status;
    SoundState sound;
    test::FakePlayer player;
    BellPlayer bells(data.folder(), &settings, &player, &sound, &status);
    TodaySchedule today;

    QDateTime now;
    QList<Bell> rung;
    int loads = 0;
    TickRunner::Hooks hooks;
    hooks.loadDay = [&](const QDate& date) {
        ++loads;
        QVERIFY(today.load(db, date));
    };
    hooks.ring = [&](BellKind kind) {
        bells.ring(kind);
        rung << Bell { now, kind };
    };
    hooks.startLead = [&](BellKind kind) { return bells.startLeadMs(kind); };
    // Each tick names the next bell a few seconds ahead (for its file to be made ready), also across midnight.
    QList<QPair<QDateTime, UpcomingBell>> announced; // at which tick, which bell
    hooks.preroll = [&](const std::optional<UpcomingBell>& next) {
        if (next)
            announced << qMakePair(now, *next);
    };
    hooks.readDay = [&](const QDate& date, SlotArray& slots) {
        TodaySchedule other;
        if (!other.load(db, date))
            return false;
        slots = other.slots();
        return true;
    };
    TickRunner runner(&today, hooks);

    // Sunday evening before the week, to the Monday after it. A small fixed generator makes some ticks
    // come 1 to 3 seconds late (the early ring of that second lost with them), more often on bell seconds.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const QDateTime end(Monday.addDays(7), QTime(0, 10));
    int lateTicks = 0;
    for (QDateTime second(Monday.addDays(-1), QTime(23, 50)); second < end; second = second.addSecs(1)) {
        const int lead = runner.leadFor(second);
        const bool late = next() % 100 < (lead >= 0 ? 30u : 2u);
        if (late) {
            ++lateTicks;
            second = second.addSecs(1 + int(next() % 3));
            now = second.addMSecs(300);
            runner.tick(now, {});
            continue;
        }
        if (lead >= 0) {
            now = second.addMSecs(-lead);
            runner.ringAhead(second);
        }
        now = second.addMSecs(Scheduler::TickOffsetMs);
        runner.tick(now, {});
    }
    QVERIFY(lateTicks > 100);
    QCOMPARE(loads, 9); // the first tick, then each of the 8 midnights

    // Match each ring to the bell of its kind whose second it served (rung early by the lead, or late).
    QList<bool> matched(expected.size(), false);
    for (const Bell& r : rung) {
        int found = -1;
        for (int k = 0; k < expected.size(); ++k) {
            const qint64 offset = expected[k].at.msecsTo(r.at);
            if (!matched[k] && expected[k].kind == r.kind && offset >= -1000 && offset <= 4000) {
                found = k;
                break;
            }
        }
        QVERIFY2(
            found >= 0, qPrintable(QStringLiteral("unexpected bell %1 at %2").arg(int(r.kind)).arg(r.at.toString())));
        matched[found] = true;
    }
    for (int k = 0; k < expected.size(); ++k)
        QVERIFY2(matched[k],
            qPrintable(QStringLiteral("bell %1 of %2 did not ring")
                           .arg(int(expected[k].kind))
                           .arg(expected[k].at.toString())));
    QCOMPARE(rung.size(), expected.size());
    QVERIFY(expected.size() > 300);
    // Every bell was named ahead, by a tick before its second and at most PrerollSeconds before it, the first
    // bell of each day and those at midnight included; nothing was named that does not ring.
    for (const Bell& b : expected) {
        const bool seen = std::any_of(announced.begin(), announced.end(), [&](const auto& a) {
            const qint64 ahead = a.first.msecsTo(b.at);
            return a.second.at == b.at && a.second.kind == b.kind && ahead > 0
                && ahead <= TickRunner::PrerollSeconds * 1000;
        });
        QVERIFY2(seen,
            qPrintable(QStringLiteral("bell %1 of %2 was not named ahead").arg(int(b.kind)).arg(b.at.toString())));
    }
    for (const auto& a : announced)
        QVERIFY(std::any_of(expected.begin(), expected.end(),
            [&](const Bell& b) { return b.at == a.second.at && b.kind == a.second.kind; }));
    // The player got each bell's own folder.
    QCOMPARE(player.addresses.count(data.folder().teacherFolder() + QStringLiteral("ogretmen.mp3")),
        int(std::count_if(
            expected.begin(), expected.end(), [](const Bell& b) { return b.kind == BellKind::Teacher; })));
}

QTEST_GUILESS_MAIN(TestSchoolWeek)
#include "test_school_week.moc"
