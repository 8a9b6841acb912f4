#include "store/store_error.h"

namespace vd {

namespace {
// SQLite's primary result codes (the low byte of an extended one).
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteFull = 13;
} // namespace

StoreError StoreError::fromSql(const QSqlError& error, const QString& file)
{
    StoreError e;
    e.file = file;
    e.driverText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const WriteProblem seen = probeWriteProblem(file);
    if (numeric && code == SqliteFull)
        e.problem = WriteProblem::DiskFull;
    else if (numeric && (code == SqliteBusy || code == SqliteLocked))
        e.problem = WriteProblem::Locked;
    else if (seen != WriteProblem::None)
        e.problem = seen; // a journal that cannot be made (CANTOPEN, IOERR) says no more than this
    else if (numeric && code == SqliteReadOnly)
        e.problem = WriteProblem::ReadOnlyFile;
    else
        e.problem = WriteProblem::Other;
    return e;
}

QString StoreError::reason() const
{
    return writeFailureReason(problem, file, driverText);
}

QString StoreError::message(const QString& what) const
{
    return QStringLiteral("%1: %2\nNeden: %3").arg(what, file, reason());
}

} // namespace vd
