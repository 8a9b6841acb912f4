/*
 * Loads the rows of one schema table into memory, steps through them and writes edits back one row
 * at a time. setTable() or setThemeQuery() picks the source, refresh() then reads it, and the
 * field accessors work on the row at m_current. m_rows, m_rowIds and m_dirty run in parallel, one
 * entry per row, so code that adds or drops a row must do so in all three. setValue() changes only
 * the copy in memory; update() sends the fields named in m_dirty and finds the stored row by its
 * rowid.
 */
#include "store/record_source.h"

#include "store/database.h"
#include "store/fields.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vd {

// SQL cannot bind a table or column name as a parameter, so names go into the statement text,
// quoted as identifiers. Callers pass names matched against the schema or fixed in the code.
static QString ident(const QString& name)
{
    return u'"' + name + u'"';
}

RecordSource::RecordSource(Database& db)
    : m_db(db)
{
}

// An unknown name leaves the previous source and filter in place. A known one drops the filter,
// but rows already loaded stay until refresh() is called.
bool RecordSource::setTable(const QString& table)
{
    const TableDef* def = schema::find(table);
    if (!def) {
        m_error = QStringLiteral("Bilinmeyen tablo: %1").arg(table);
        return false;
    }
    m_table = table;
    m_filterField.clear();
    m_filterValue = {};
    // A table led by a Key field sorts by it, so PAZARTESI comes by ID; TEMA starts with a Text
    // field and sorts by rowid.
    m_orderBy = (!def->fields.isEmpty() && def->fields.first().type == FieldType::Key) ? def->fields.first().name
                                                                                       : QStringLiteral("rowid");
    return true;
}

bool RecordSource::setThemeQuery(const QString& themeName)
{
    setTable(QStringLiteral("TEMA"));
    // Must follow setTable(), which clears the filter.
    m_filterField = field::TEMA_ADI;
    m_filterValue = themeName;
    return true;
}

bool RecordSource::knownField(const QString& field) const
{
    const TableDef* def = schema::find(m_table);
    if (!def)
        return false;
    for (const FieldDef& f : def->fields)
        if (f.name == field)
            return true;
    return false;
}

bool RecordSource::refresh()
{
    // Emptied before the checks, so a refresh that fails leaves eof() true instead of showing rows
    // of an earlier read.
    m_rows.clear();
    m_rowIds.clear();
    m_dirty.clear();
    m_current = -1;
    if (m_table.isEmpty() || !m_db.isOpen()) {
        m_error = QStringLiteral("Kayıt kaynağı açılamadı");
        return false;
    }
    QSqlQuery q(m_db.connection());
    QString sql = QStringLiteral("SELECT rowid AS vd_rowid, * FROM %1").arg(ident(m_table));
    if (!m_filterField.isEmpty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(ident(m_filterField));
    sql += QStringLiteral(" ORDER BY %1").arg(ident(m_orderBy));
    q.prepare(sql);
    if (!m_filterField.isEmpty())
        q.addBindValue(m_filterValue);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        QSqlRecord rec = q.record();
        m_rowIds << rec.value(0).toLongLong();
        // The rowid was selected first only to fill m_rowIds; without it the record holds just the
        // table's own columns.
        rec.remove(0);
        m_rows << rec;
        m_dirty << QStringList();
    }
    if (q.lastError().isValid()) {
        // A read broken off half way (the file busy or damaged) is no table: nothing of it is kept.
        m_error = q.lastError().text();
        m_rows.clear();
        m_rowIds.clear();
        m_dirty.clear();
        return false;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    return true;
}

QVariant RecordSource::value(const QString& field) const
{
    if (eof())
        return {};
    return m_rows[m_current].value(field);
}

QString RecordSource::text(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

bool RecordSource::flag(const QString& field) const
{
    return schema::yesNoValue(value(field));
}

// At eof, or for a field the schema does not list, the edit is dropped without an error.
void RecordSource::setValue(const QString& field, const QVariant& value)
{
    if (eof() || !knownField(field))
        return;
    m_rows[m_current].setValue(field, value);
    if (!m_dirty[m_current].contains(field))
        m_dirty[m_current] << field;
}

bool RecordSource::addNew()
{
    if (m_table.isEmpty())
        return false;
    QSqlQuery q(m_db.connection());
    // Under a filter the new row gets the filter value, so the next refresh() finds it again.
    if (!m_filterField.isEmpty()) {
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(ident(m_table), ident(m_filterField)));
        q.addBindValue(m_filterValue);
    } else {
        q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(ident(m_table)));
    }
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    const qint64 id = q.lastInsertId().toLongLong();
    // Read back so that defaults filled in by SQLite, such as 0 for a yes/no field, are in the
    // copy too.
    QSqlQuery r(m_db.connection());
    r.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(ident(m_table)));
    r.addBindValue(id);
    if (!r.exec() || !r.next()) {
        m_error = r.lastError().text();
        return false;
    }
    m_rows << r.record();
    m_rowIds << id;
    m_dirty << QStringList();
    m_current = m_rows.size() - 1;
    return true;
}

bool RecordSource::update()
{
    if (eof())
        return false;
    const QStringList fields = m_dirty[m_current];
    if (fields.isEmpty())
        return true;
    QStringList sets;
    for (const QString& f : fields)
        sets << ident(f) + QStringLiteral(" = ?");
    QSqlQuery q(m_db.connection());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(ident(m_table), sets.join(QStringLiteral(", "))));
    // Values are bound in the order of the SET list, with the rowid last for the WHERE clause.
    for (const QString& f : fields)
        q.addBindValue(m_rows[m_current].value(f));
    q.addBindValue(m_rowIds[m_current]);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    // Cleared only after success, so a failed update can be repeated with the same fields.
    m_dirty[m_current].clear();
    return true;
}

bool RecordSource::remove()
{
    if (eof())
        return false;
    QSqlQuery q(m_db.connection());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(ident(m_table)));
    q.addBindValue(m_rowIds[m_current]);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    m_rows.removeAt(m_current);
    m_rowIds.removeAt(m_current);
    m_dirty.removeAt(m_current);
    // With three rows and the last one (index 2) deleted, index 1 becomes current; deleting a sole
    // row gives -1, which is eof.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    return true;
}

} // namespace vd
