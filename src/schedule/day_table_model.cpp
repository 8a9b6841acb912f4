/*
 * Adapts one day table to a grid: the base model holds the records, and the overrides here decide
 * what each column shows and accepts. Edits from the view and pasted texts both go through
 * setData(), which converts the value by column type and passes it to writeField(), the one place
 * that stores and emits the signals. cellText() and setCellText() form the text route used for
 * copying, and acceptsText() is its check before anything is written. showTable() has to succeed
 * before there are rows to work on.
 */
#include "schedule/day_table_model.h"

#include "core/bell_kind.h"
#include "schedule/time_entry.h"
#include "store/schema.h"

#include <QSqlError>

namespace vd {

DayTableModel::DayTableModel(const QSqlDatabase& db, QObject* parent)
    : QSqlTableModel(parent, db)
{
    // With this strategy a base setData() submits the field at once, so its return value tells
    // writeField() whether the database took it.
    setEditStrategy(QSqlTableModel::OnFieldChange);
}

bool DayTableModel::showTable(const QString& table)
{
    // Only names from the two schema lists reach setTable(); for any other name the model stays on
    // the table it had.
    if (!schema::dayTableNames().contains(table) && !schema::specialDayTableNames().contains(table))
        return false;
    setTable(table);
    // The sort order takes effect with the select() that follows, so it is set first.
    setSort(Key, Qt::AscendingOrder);
    if (!select())
        return false;
    // With a driver that does not report the result size, such as SQLite, the base model fetches
    // rows in batches. Fetching to the end makes every row reachable by index.
    while (canFetchMore())
        fetchMore();
    return true;
}

QString DayTableModel::caption(int column)
{
    switch (column) {
    case Active:
        return QStringLiteral("Aktif");
    case Student:
    case Teacher:
    case Exit:
        // The bell kinds' columns, in the kinds' order.
        return bellKindInfo(BellKind(column - Student)).columnName;
    case Music:
        return QStringLiteral("Tenefüste Müzik");
    case StudentMessage:
    case TeacherMessage:
    case ExitMessage:
        // Same offset as for the times: TeacherMessage is 7 - 6 = 1, the kind Teacher gets from 3
        // - 2. Reordering either group of columns alone would mix up the captions.
        return bellKindInfo(BellKind(column - StudentMessage)).columnName + QStringLiteral(" Mesajı");
    default:
        return {};
    }
}

QString DayTableModel::cellText(int row, int column) const
{
    // The edit role gives the stored value; the display role is blank for check columns.
    const QVariant v = QSqlTableModel::data(index(row, column), Qt::EditRole);
    if (isCheckColumn(column))
        return schema::yesNoValue(v) ? QStringLiteral("1") : QStringLiteral("0");
    return v.isNull() ? QString() : v.toString();
}

bool DayTableModel::acceptsText(int column, const QString& text)
{
    if (column == Key || column < 0 || column >= ColumnCount)
        return false;
    if (isCheckColumn(column))
        return text == QLatin1String("0") || text == QLatin1String("1");
    if (isTimeColumn(column))
        return TimeEntry::parse(text).kind != TimeEntry::Invalid;
    return true;
}

bool DayTableModel::setCellText(int row, int column, const QString& text)
{
    if (!acceptsText(column, text))
        return false;
    // Raised only around this call: setData() stores and emits before it returns, so writeField()
    // sees the flag for this cell alone. written() is still emitted.
    m_programWrite = true;
    const bool ok = setData(index(row, column), isCheckColumn(column) ? QVariant(text.toInt()) : QVariant(text));
    m_programWrite = false;
    return ok;
}

QVariant DayTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        if (column >= Active && column <= Music)
            return int(Qt::AlignCenter);
        // General: text to the left, numbers to the right.
        return column == Key ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (isCheckColumn(column)) {
        if (role == Qt::CheckStateRole)
            return schema::yesNoValue(QSqlTableModel::data(index, Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
        // Blank, so that the grid shows the box without a 0 or 1 beside it.
        if (role == Qt::DisplayRole)
            return {};
    }
    return QSqlTableModel::data(index, role);
}

// Returns true only when the value was stored. A refused value returns false without any signal;
// writeFailed() is emitted only when the database turns a write down.
bool DayTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int column = index.column();
    if (column == Key)
        return false;
    if (isCheckColumn(column)) {
        // A view sends Qt::Checked, which is 2, and it is stored as 1; the other states are stored
        // as 0. Through the edit role below, 2 is refused.
        if (role == Qt::CheckStateRole)
            return writeField(index, value.toInt() == Qt::Checked ? 1 : 0);
        if (role != Qt::EditRole)
            return false;
        // toInt() also yields 0 for text that is no number, so ok is needed to keep such text from
        // clearing the box.
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok && (n == 0 || n == 1) && writeField(index, n);
    }
    if (role != Qt::EditRole)
        return false;
    if (isTimeColumn(column)) {
        const TimeEntry entry = TimeEntry::parse(value.toString());
        if (entry.kind == TimeEntry::Invalid)
            return false;
        // The parsed form is stored, not the text as typed; an entry that is valid but holds no
        // time becomes NULL.
        return writeField(index, entry.kind == TimeEntry::Time ? QVariant(entry.stored) : QVariant());
    }
    // An emptied message is stored as nothing, as an emptied time is, so a copy (which keeps texts only)
    // pastes back exactly what was there.
    const QString text = value.toString();
    return writeField(index, text.isEmpty() ? QVariant() : QVariant(text));
}

bool DayTableModel::writeField(const QModelIndex& index, const QVariant& value)
{
    // The qualified call goes past this class's own setData(), which would otherwise lead back
    // here.
    if (!QSqlTableModel::setData(index, value, Qt::EditRole)) {
        const StoreError error = StoreError::fromSql(lastError(), database().databaseName());
        // Show the stored value again rather than an edit that is not in the file.
        revertRow(index.row());
        Q_EMIT writeFailed(error);
        return false;
    }
    // Both signals follow the store, so a listener that reads the table finds the new value;
    // written() comes first.
    Q_EMIT written();
    if (!m_programWrite)
        Q_EMIT cellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags DayTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    if (index.column() == Key)
        f &= ~Qt::ItemIsEditable;
    else if (isCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The number is the row's position, so row 0 shows 1 whatever its key is.
        if (role == Qt::DisplayRole)
            return QString::number(section + 1); // the "#" column
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QSqlTableModel::headerData(section, orientation, role);
}

} // namespace vd
