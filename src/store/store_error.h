#pragma once

#include "core/write_problem.h"

#include <QSqlError>
#include <QString>

namespace vd {

// A failed write to Settings.mdb told in the operator's words: which file, why ("disk dolu", "klasör salt
// okunur", "dosya kilitli", ...) and SQLite's own text after it.
struct StoreError {
    QString file;
    WriteProblem problem = WriteProblem::None;
    QString driverText;

    static StoreError fromSql(const QSqlError& error, const QString& file);
    bool isError() const { return problem != WriteProblem::None; }
    QString reason() const; // "disk dolu (database or disk is full)"
    // "<what>: <file>\nNeden: <reason>"
    QString message(const QString& what) const;
};

} // namespace vd
