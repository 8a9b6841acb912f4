#pragma once

#include "store/store_error.h"

#include <QObject>
#include <QString>

namespace vd {

// Whether what the operator changes is being kept. Every store of the settings record and of a timetable cell
// reports here; the first failure of a run of failures raises one alert (not one per keystroke), a success
// ends the run. While anything is not kept, warning() says so for the status band, and exitNote() for the exit
// question.
class StoreHealth : public QObject {
    Q_OBJECT
public:
    enum class Target { Settings, Timetable };

    explicit StoreHealth(QObject* parent = nullptr);

    // `alreadyTold`: the caller has shown the failure in a message of its own (a paste).
    void failed(Target target, const StoreError& error, bool alreadyTold = false);
    void succeeded(Target target);
    // Found at start (the lock file could not be made): changes will most likely not be kept.
    void setStartProblem(const QString& reason);

    bool isFailing(Target target) const;
    bool lastSaveFailed() const { return isFailing(Target::Settings) || isFailing(Target::Timetable); }
    QString warning() const; // empty while everything is kept
    QString exitNote() const; // empty while everything is kept; else a line put before the exit question

    static QString failureTitle(Target target); // "Ayarlar kaydedilemedi", "Zil çizelgesi kaydedilemedi"
    static QString alertText(Target target, const StoreError& error);

Q_SIGNALS:
    void alert(const QString& message);
    // A store of the target went through (also one that changed nothing).
    void kept(vd::StoreHealth::Target target);
    void warningChanged(const QString& warning);

private:
    void update();

    StoreError m_errors[2];
    bool m_failing[2] = { false, false };
    QString m_startProblem;
    QString m_warning;
};

} // namespace vd
