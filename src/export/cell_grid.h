#pragma once

#include <QString>
#include <QVector>

namespace vd {

// The texts of a grid's cells by row and column (row 0 the captions), as the day copy stores them
// and the spreadsheet export writes them.
class CellGrid {
public:
    CellGrid() = default;
    CellGrid(int rows, int columns)
        : m_rows(qMax(0, rows))
        , m_columns(qMax(0, columns))
        , m_cells(m_rows * m_columns)
    {
    }

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool contains(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }

    QString text(int row, int column) const
    {
        return contains(row, column) ? m_cells[row * m_columns + column] : QString();
    }
    void setText(int row, int column, const QString& text)
    {
        if (contains(row, column))
            m_cells[row * m_columns + column] = text;
    }

    bool operator==(const CellGrid& other) const = default;

private:
    int m_rows = 0;
    int m_columns = 0;
    QVector<QString> m_cells;
};

} // namespace vd
