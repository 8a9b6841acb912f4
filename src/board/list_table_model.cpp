/*
 * An editable table model that writes each record by its SQLite rowid. select() reads the rowids
 * beside the rows, and the update and delete overrides use them to find the record behind a grid
 * row. Each edit, addition or deletion that reaches the database is followed by a new select(), so
 * row numbers and rowids stay matched. Refusals pass through fail() into m_error and on to
 * storeFailed.
 */
#include "board/list_table_model.h"

#include "store/schema.h"
#include "store/store_error.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace vd {

// Table names cannot be bound as values and go into the SQL text, so only a name from the schema's
// list is kept. Any other leaves m_table empty, and select() and appendEmptyRecord() then fail.
ListTableModel::ListTableModel(const QString& table, QSqlDatabase db, QObject* parent)
    : QSqlTableModel(parent, db)
    , m_table(schema::listTableNames().contains(table) ? table : QString())
{
    setEditStrategy(QSqlTableModel::OnFieldChange);
    if (!m_table.isEmpty())
        setTable(m_table);
}

QString ListTableModel::selectStatement() const
{
    if (m_table.isEmpty())
        return {};
    // The order the records were written in, the order the board shows them.
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(m_table);
}

bool ListTableModel::select()
{
    // Cleared first, so that after a failed rowid query no row can be written through an old
    // rowid.
    m_rowIds.clear();
    if (m_table.isEmpty())
        return fail(QStringLiteral("Liste tablosu yok"));
    QSqlQuery ids(database());
    // The order must be the same as in selectStatement(), because position i here stands for grid
    // row i.
    if (!ids.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(m_table)))
        return fail(ids.lastError().text());
    while (ids.next())
        m_rowIds << ids.value(0).toLongLong();
    if (!QSqlTableModel::select())
        return fail(lastError().text());
    // The base model loads SQLite rows in batches. Fetching them all makes the grid as long as
    // m_rowIds.
    while (canFetchMore())
        fetchMore();
    return true;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An error left from an earlier call would otherwise be reported as the reason for this one.
    m_error.clear();
    const bool stored = QSqlTableModel::setData(index, value, role);
    // The grid shows the list as the database holds it now: the stored edit, or, when the file refused
    // it, the old value.
    const QString reason = m_error.isEmpty() ? lastError().text() : m_error;
    // Drops the refused value from the model's cache before the list is read again.
    if (!stored)
        revertAll();
    // Rereading resets the model, so the caller's index should not be used afterwards.
    select();
    if (!stored && role == Qt::EditRole)
        Q_EMIT storeFailed(reason);
    return stored;
}

bool ListTableModel::appendEmptyRecord()
{
    if (m_table.isEmpty())
        return fail(QStringLiteral("Liste tablosu yok"));
    QSqlQuery q(database());
    const bool ok = q.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table));
    if (ok)
        m_lastAdded = q.lastInsertId().toLongLong();
    else
        fail(writeFailure(q.lastError()));
    // Copied before select(), which can overwrite m_error with a failure of its own.
    const QString reason = m_error;
    select();
    if (!ok)
        Q_EMIT storeFailed(reason);
    return ok;
}

bool ListTableModel::removeRecord(int row)
{
    if (row < 0 || row >= m_rowIds.size())
        return false;
    // Called directly, so the deletion does not pass through the base model's cache of pending
    // changes.
    const bool ok = deleteRowFromTable(row);
    const QString reason = m_error;
    select();
    if (!ok)
        Q_EMIT storeFailed(reason);
    return ok;
}

bool ListTableModel::updateRowInTable(int row, const QSqlRecord& values)
{
    if (row < 0 || row >= m_rowIds.size())
        return fail(QStringLiteral("Satır yok"));
    QStringList sets;
    QVariantList bound;
    for (int i = 0; i < values.count(); ++i) {
        // Only fields marked as generated, the changed ones, are written.
        if (!values.isGenerated(i))
            continue;
        const QString field = values.fieldName(i);
        const auto& known = schema::listTable(m_table).fields;
        if (std::none_of(known.cbegin(), known.cend(), [&field](const FieldDef& f) { return f.name == field; }))
            continue; // only the table's own fields are named in the statement
        sets << field + QStringLiteral(" = ?");
        bound << values.value(i);
    }
    // With nothing to write, the update counts as done.
    if (sets.isEmpty())
        return true;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_table, sets.join(QStringLiteral(", "))));
    for (const QVariant& v : bound)
        q.addBindValue(v);
    // Bound last, to match the final placeholder in the WHERE clause.
    q.addBindValue(m_rowIds.at(row));
    if (!q.exec())
        return fail(writeFailure(q.lastError()));
    return true;
}

bool ListTableModel::deleteRowFromTable(int row)
{
    if (row < 0 || row >= m_rowIds.size())
        return fail(QStringLiteral("Satır yok"));
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table));
    q.addBindValue(m_rowIds.at(row));
    if (!q.exec())
        return fail(writeFailure(q.lastError()));
    return true;
}

bool ListTableModel::insertRowIntoTable(const QSqlRecord&)
{
    // Rows are added by appendEmptyRecord() only.
    return false;
}

QString ListTableModel::writeFailure(const QSqlError& error) const
{
    // In the operator's words ("disk dolu", "dosya kilitli", ...), SQLite's own text after it.
    return StoreError::fromSql(error, database().databaseName()).reason();
}

// Returns false so that callers can record the error and leave in one statement.
bool ListTableModel::fail(const QString& error)
{
    m_error = error;
    return false;
}

} // namespace vd
