#pragma once

#include "core/data_folder.h"
#include "os/single_instance.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace vd {

// What runs before the control window is made, in this order: the data folder is there; one instance per
// data folder (a folder that refuses the lock file is told apart from a running instance and does not stop the
// start); a damaged Settings.mdb is offered its newest good daily copy; the database has every table and
// field; today's daily copy is made.
class StartChecks {
public:
    struct Ui {
        std::function<void(const QString&)> inform;
        std::function<void(const QString&)> warn;
        std::function<void(const QString&)> fail;
        std::function<bool(const QString&)> ask; // Yes/No; true for Yes
    };

    StartChecks(const DataFolder& folder, Ui ui);
    ~StartChecks();

    // False when the program must end; exitCode() then says why (2 no folder, 3 no usable database,
    // 4 already running).
    bool run(const QDate& today);
    int exitCode() const { return m_exitCode; }

    // Why changes will not be kept, found at start (the lock file could not be made); empty when none.
    QString startProblem() const { return m_startProblem; }
    // The Turkish message for that, to be shown once the bells run.
    QString startWarning() const { return m_startWarning; }
    QString backupError() const { return m_backupError; }

    static QString installHint(const DataFolder& folder);
    static QString restoreQuestion(const QString& damagedText, const QString& backup, const QString& keptAs);

private:
    bool checkDamage(const QDate& today);

    DataFolder m_folder;
    Ui m_ui;
    std::unique_ptr<SingleInstance> m_instance; // held until the program ends
    int m_exitCode = 0;
    QString m_startProblem;
    QString m_startWarning;
    QString m_backupError;
};

} // namespace vd
