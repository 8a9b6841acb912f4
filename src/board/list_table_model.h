#pragma once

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

protected:
    QString selectStatement() const override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;
    bool insertRowIntoTable(const QSqlRecord& values) override;

private:
    bool fail(const QString& error);
    QString m_table; // checked against the program's list tables
    QVector<qint64> m_rowIds;
    QString m_error;
};

} // namespace vd
