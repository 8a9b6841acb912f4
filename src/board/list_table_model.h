#pragma once

#include <QSqlError>
#include <QSqlTableModel>
#include <QVector>

namespace vd {

// One board list table (TBLAMENU..TBLEMENU) for an editable grid. The list tables have no key of their
// own and many rows share a text (every new row is empty), so a row is written and deleted by its SQLite
// rowid: an edit or a deletion touches that one record only.
class ListTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    ListTableModel(const QString& table, QSqlDatabase db, QObject* parent = nullptr);

    bool select() override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // A new record with every field at its default, stored at once; then the list is read again.
    bool appendEmptyRecord();
    // Deletes the record shown in `row` and reads the list again.
    bool removeRecord(int row);
    QString lastErrorText() const { return m_error; }

Q_SIGNALS:
    // An edit, a new row or a deletion the database refused (the list shows what the file holds).
    void storeFailed(const QString& reason);

public:
    // The record shown in `row` (its rowid), -1 for no row; and the row that shows a record, -1 when gone.
    qint64 recordId(int row) const { return row >= 0 && row < m_rowIds.size() ? m_rowIds.at(row) : -1; }
    int rowOfRecord(qint64 id) const { return id < 0 ? -1 : int(m_rowIds.indexOf(id)); }
    qint64 lastAddedRecord() const { return m_lastAdded; } // -1 until a record was added

protected:
    QString selectStatement() const override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;
    bool insertRowIntoTable(const QSqlRecord& values) override;

private:
    bool fail(const QString& error);
    QString writeFailure(const QSqlError& error) const;
    QString m_table; // checked against the program's list tables
    QVector<qint64> m_rowIds;
    QString m_error;
    qint64 m_lastAdded = -1;
};

} // namespace vd
