/*
 * Moves a day between the timetable model, the copy file and a spreadsheet. gridOf() turns the
 * model into plain texts, which copy() saves and exportTo() writes as typed cells. paste() goes
 * the other way: it loads the file, compares its shape, checks the cells, and only then writes
 * them through the model on the database's connection. Grid positions are one ahead of the model's
 * in both directions, because of the caption row and the "#" column.
 */
#include "export/day_sheet.h"

#include "export/day_copy.h"
#include "export/xls_writer.h"
#include "schedule/day_table_model.h"
#include "store/database.h"
#include "store/store_error.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace vd::day_sheet {

namespace {
constexpr int GridColumns = DayTableModel::ColumnCount + 1;
}

// Model cell (0, 0) lands at grid (1, 1). The other methods rely on this shift, and paste() and
// exportTo() on the key being in grid column 1.
CellGrid gridOf(const DayTableModel& model)
{
    const int rows = model.rowCount();
    CellGrid grid(rows + 1, GridColumns);
    grid.setText(0, 0, QStringLiteral("#"));
    for (int c = 0; c < DayTableModel::ColumnCount; ++c)
        grid.setText(0, c + 1, DayTableModel::caption(c));
    for (int r = 0; r < rows; ++r) {
        grid.setText(r + 1, 0, QString::number(r + 1));
        for (int c = 0; c < DayTableModel::ColumnCount; ++c)
            grid.setText(r + 1, c + 1, model.cellText(r, c));
    }
    return grid;
}

Result copy(const DayTableModel& model, const QString& copyFile)
{
    QString error;
    if (!DayCopy::save(copyFile, gridOf(model), &error))
        return Result::failure(error);
    return {};
}

Result paste(DayTableModel& model, Database& db, const QString& copyFile, const QString& target,
    std::optional<StoreError>* storeError)
{
    QString error;
    const std::optional<CellGrid> copy = DayCopy::load(copyFile, &error);
    if (!copy)
        return Result::failure(error);
    // The caption row counts too, so a model of 10 rows needs a copy of 11. The checks and writes
    // below start at row 1 and column 2: captions, row numbers and keys in the file are not
    // applied, and the target rows keep their own keys.
    const int rows = model.rowCount() + 1;
    if (copy->rowCount() != rows || copy->columnCount() != GridColumns)
        return Result::failure(
            QStringLiteral("Kopya dosyası bu günün çizelgesine uymuyor:\n%1 satır ve %2 sütun kopyalanmış, "
                           "%3 günü %4 satır ve %5 sütun.\nHiçbir şey yapıştırılmadı.")
                .arg(copy->rowCount())
                .arg(copy->columnCount())
                .arg(target)
                .arg(rows)
                .arg(GridColumns));
    // Every cell is checked before the first is written, so a damaged copy changes nothing.
    for (int r = 1; r < copy->rowCount(); ++r)
        for (int c = 2; c < copy->columnCount(); ++c)
            if (!DayTableModel::acceptsText(c - 1, copy->text(r, c)))
                return Result::failure(
                    QStringLiteral("Kopya dosyası bozuk: %1. satırın \"%2\" hücresi geçersiz (\"%3\").\n"
                                   "Hiçbir şey yapıştırılmadı.")
                        .arg(r)
                        .arg(DayTableModel::caption(c - 1), copy->text(r, c)));

    // The first cell the store refuses says why.
    std::optional<StoreError> refused;
    // The lambda holds a reference to the local `refused`, so the connection must be cut before
    // this method returns. There is no return between here and the disconnect.
    const QMetaObject::Connection watch
        = QObject::connect(&model, &DayTableModel::writeFailed, [&refused](const StoreError& e) {
              if (!refused)
                  refused = e;
          });
    QSqlDatabase& connection = db.connection();
    const bool inTransaction = connection.transaction();
    bool ok = true;
    for (int r = 1; ok && r < copy->rowCount(); ++r)
        for (int c = 2; ok && c < copy->columnCount(); ++c)
            ok = model.setCellText(r - 1, c - 1, copy->text(r, c));
    // A failed commit is a failed paste as well. Its error is read before the rollback below,
    // which could replace lastError().
    if (inTransaction && ok && !connection.commit()) {
        ok = false;
        refused = StoreError::fromSql(connection.lastError(), connection.databaseName());
    }
    if (inTransaction && !ok)
        connection.rollback();
    QObject::disconnect(watch);
    if (ok)
        return {};
    // Comes after the rollback, because cells the model accepted before the refused one are no
    // longer in the database.
    model.select();
    // A cell can be refused without writeFailed being emitted; the reason is then a general write
    // error with no driver text.
    const StoreError e = refused.value_or(StoreError { connection.databaseName(), WriteProblem::Other, QString() });
    // Set only on this path. A missing, damaged or ill-fitting copy returns earlier and leaves
    // *storeError untouched, so a caller can tell a bad file from a failing store.
    if (storeError)
        *storeError = e;
    return Result::failure(e.message(QStringLiteral("Yapıştırılan gün veritabanına yazılamadı"))
        + QStringLiteral("\nHiçbir şey yapıştırılmadı."));
}

Result exportTo(
    const DayTableModel& model, const QString& sheetName, const QList<int>& columnPixels, const QString& file)
{
    const CellGrid texts = gridOf(model);
    XlsWriter book;
    book.setSheetName(sheetName);
    // The sheet leaves out the hidden key column: "#", then the timetable columns.
    for (int r = 0; r < texts.rowCount(); ++r) {
        for (int c = 0; c < texts.columnCount(); ++c) {
            if (c == 1)
                continue;
            // Closes the gap left by the key: grid columns 0, 2, 3 become sheet columns 0, 1, 2.
            const int column = c == 0 ? 0 : c - 1;
            // The type of the value follows the column: row numbers go in as integers and check
            // columns as true only for the text "1", while times and the rest stay text.
            const QString text = texts.text(r, c);
            if (r == 0)
                book.setCell(r, column, text, XlsWriter::Style::Header);
            else if (c == 0)
                book.setCell(r, column, r, XlsWriter::Style::Centred);
            else if (DayTableModel::isCheckColumn(c - 1))
                book.setCell(r, column, text == QLatin1String("1"), XlsWriter::Style::Centred);
            else if (DayTableModel::isTimeColumn(c - 1))
                book.setCell(r, column, text, XlsWriter::Style::Centred);
            else
                book.setCell(r, column, text);
        }
    }
    book.setColumnWidth(0, columnPixels.value(0));
    // Widths are indexed by grid column, so the key's entry at 1 is skipped and entry 2 sets sheet
    // column 1. value() gives 0 where the list is too short.
    for (int c = 2; c < GridColumns; ++c)
        book.setColumnWidth(c - 1, columnPixels.value(c));
    QString error;
    if (!book.save(file, &error))
        return Result::failure(error);
    return {};
}

} // namespace vd::day_sheet
