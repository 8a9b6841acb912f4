#pragma once

#include <QObject>

class QSocketNotifier;

namespace vd {

// SIGTERM and SIGHUP (logout, shutdown, `kill`) reach the event loop as a signal of this object, so the
// program can end in its orderly way instead of at once. The handler only writes the signal number into a
// pipe; everything else happens on the GUI thread. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vd
