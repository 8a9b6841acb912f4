#pragma once

#include "store/store_error.h"

#include <QSqlTableModel>

namespace vd {

// The timetable grid's binding to one day table: one row per record in key order, one column per
// field. Every accepted edit is written into its record at once (OnFieldChange) before cellEdited()
// is emitted. Times are kept as "hh:mm" or NULL, check boxes as 0/1; the key is never written.
class DayTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    // The fields of a day table, in their order (the bell kinds' times and messages in BellKind's order).
    enum Column {
        Key,
        Active,
        Student,
        Teacher,
        Exit,
        Music,
        StudentMessage,
        TeacherMessage,
        ExitMessage,
        ColumnCount
    };

    DayTableModel(const QSqlDatabase& db, QObject* parent = nullptr);

    bool showTable(const QString& table); // one of the day tables; false (and nothing shown) otherwise

    static bool isCheckColumn(int column) { return column == Active || column == Music; }
    static bool isTimeColumn(int column) { return column == Student || column == Teacher || column == Exit; }
    static QString caption(int column); // "" for the key

    // A cell as text, the form the day copy keeps: check boxes "1"/"0", times "hh:mm" or "", texts as stored.
    QString cellText(int row, int column) const;
    // Whether `text` may be written into `column` (a time of day or nothing, "0"/"1" for a check box).
    static bool acceptsText(int column, const QString& text);
    // Writes a cell as the program (a paste): stored like an edit, but not reported by cellEdited().
    bool setCellText(int row, int column, const QString& text);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void cellEdited(int row, int column); // an edit by the operator, after it has been stored
    void written(); // a cell is in the file (an edit or a program write)
    void writeFailed(const vd::StoreError& error); // the store refused a write; the cell shows its stored value

private:
    bool writeField(const QModelIndex& index, const QVariant& value);

    bool m_programWrite = false;
};

} // namespace vd
