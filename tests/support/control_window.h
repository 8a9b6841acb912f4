#pragma once

#include "fakes.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "session/session.h"
#include "ui/common/window_context.h"
#include "ui/control/frm_dorvanta.h"

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

namespace vd::test {

struct ControlWindowOptions {
    bool realPlayer = false; // the session's own Qt player instead of `player`
    bool realClock = false; // the system clock instead of `clock`
    Clock* otherClock = nullptr; // a clock of the test's own instead of `clock`
    bool askBeforeExit = false; // the exit question on close
    bool show = false; // shown and exposed
    std::optional<DataFolder> folder; // another folder than `data` (one made by --install-data)
};

// The control window as main() builds it, a session and the window on it, on a data folder of its own, a clock
// the test moves, a shell that only notes its commands and a player that only notes what it is told (or the
// real Qt player, heard in the null sink). Header only: the tests that use it link the window library.
class ControlWindow {
public:
    using Options = ControlWindowOptions;

    TestDataFolder data;
    FakeClock clock;
    FakeShell shell;
    FakePlayer player;
    FakePlayer alarmPlayer; // the alarms' own player, unless the real ones play
    std::unique_ptr<Session> session;
    std::unique_ptr<FrmDorvanta> window;

    ControlWindow() = default;
    explicit ControlWindow(const Options& options) { open(options); }
    ~ControlWindow() { close(); }
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // Runs `sql` on the database first (as another program would), then builds the session and the window;
    // an open pair is closed first.
    void open(const Options& options = {}, const QStringList& sql = {})
    {
        close();
        for (const QString& s : sql)
            data.exec(s);
        SessionOptions o;
        o.folder = options.folder ? *options.folder : data.folder();
        o.clock = options.otherClock ? options.otherClock : options.realClock ? nullptr : &clock;
        o.shell = &shell;
        o.player = options.realPlayer ? nullptr : &player;
        o.alarmPlayer = options.realPlayer ? nullptr : &alarmPlayer;
        session = std::make_unique<Session>(o);
        window = std::make_unique<FrmDorvanta>(*session, FrmDorvantaOptions { options.askBeforeExit });
        if (options.show) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    // The window goes first, then the session it shows, as at the end of the program.
    void close()
    {
        window.reset();
        session.reset();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* w = window ? window->findChild<T*>(name) : nullptr;
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    const WindowContext& ctx() const { return window->context(); }
    SettingsModel& settings() const { return *session->settings(); }
    QString text(StatusTexts::Field field) const { return session->status()->text(field); }
    // Waits for the next tick the session applies.
    bool waitTick(int ms = 2500) const
    {
        bool ticked = false;
        auto c = QObject::connect(session.get(), &Session::tickApplied, [&ticked] { ticked = true; });
        const bool ok = waitFor([&ticked] { return ticked; }, ms);
        QObject::disconnect(c);
        return ok;
    }
};

} // namespace vd::test
