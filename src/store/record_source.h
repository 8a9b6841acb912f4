#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

namespace vd {

class Database;

// A record source: the records of one table (or of one of the program's fixed queries), a current
// record and its fields by name. Table names are checked against the program's schema and every value
// travels as a bound parameter, so no text from a control or a file can change what the SQL does.
class RecordSource {
public:
    explicit RecordSource(Database& db);

    // Whole table in key order (day tables by ID, list tables in the order they were written).
    bool setTable(const QString& table);
    // The theme row(s) named `themeName` (TEMA_ADI = ?, bound).
    bool setThemeQuery(const QString& themeName);
    QString source() const { return m_table; } // the table name, as callers compare it

    bool refresh(); // opens the source anew; the first record is current
    bool eof() const { return m_current < 0 || m_current >= m_rows.size(); }
    void moveFirst() { m_current = m_rows.isEmpty() ? -1 : 0; }
    void moveNext()
    {
        if (!eof())
            ++m_current;
    }
    int recordCount() const { return m_rows.size(); }
    int currentIndex() const { return m_current; }

    QVariant value(const QString& field) const;
    QString text(const QString& field) const; // NULL as empty
    bool flag(const QString& field) const; // yes/no: only a stored "yes" counts
    void setValue(const QString& field, const QVariant& value); // on the current record; stored by update()

    bool addNew(); // a new stored record becomes current
    bool update(); // stores the current record's edited fields
    bool remove(); // deletes the current record; the next one (or the previous) becomes current

    QString lastError() const { return m_error; }

private:
    bool knownField(const QString& field) const;

    Database& m_db;
    QString m_table;
    QString m_filterField;
    QVariant m_filterValue;
    QString m_orderBy;
    QVector<QSqlRecord> m_rows;
    QVector<qint64> m_rowIds;
    QVector<QStringList> m_dirty;
    int m_current = -1;
    QString m_error;
};

} // namespace vd
