#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace vd {

// A one-sheet workbook in the Excel 97-2003 format: BIFF8 records in the "Workbook" stream of an
// OLE2 compound file (the container is written by libgsf). Texts are stored as UTF-16 in the shared
// string table, numbers as NUMBER, booleans as BOOLERR cells.
class XlsWriter {
public:
    enum class Style {
        General, // text left, numbers right
        Centred,
        Header, // bold, centred
    };

    void setSheetName(const QString& name); // up to 31 characters; []:*?/\ become '_'
    QString sheetName() const { return m_sheetName; }
    // A QString is text (an empty one leaves the cell blank), an int or double a number, a bool a boolean.
    void setCell(int row, int column, const QVariant& value, Style style = Style::General);
    void setColumnWidth(int column, int pixels);

    QByteArray workbookStream() const; // the BIFF8 records
    QByteArray compoundFile() const; // the whole .xls file; empty if libgsf failed

    // Replaces `file` as a whole (written beside it and renamed). On failure *error holds a Turkish
    // message for the operator and the old file is left as it was.
    bool save(const QString& file, QString* error) const;

private:
    struct Cell {
        QVariant value;
        Style style;
    };
    QMap<int, QMap<int, Cell>> m_rows; // row -> column -> cell
    QMap<int, int> m_widths; // column -> pixels
    QString m_sheetName = QStringLiteral("Sayfa1");
};

} // namespace vd
