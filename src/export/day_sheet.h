#pragma once

#include "core/result.h"
#include "export/cell_grid.h"

#include <QList>
#include <QString>

#include <optional>

namespace vd {

class Database;
class DayTableModel;
struct StoreError;

// The timetable page's work on the day it shows, without its windows: the grid as text, the copy and the
// paste through the copy file, and the spreadsheet. Each checks before it writes and says in its Result
// why it did nothing.
namespace day_sheet {

// The day as the grid shows it: row 0 the captions, column 0 "#" and the row numbers, then the model's
// columns (the key column included).
CellGrid gridOf(const DayTableModel& model);

// "Kopyala": the day into the copy file (a failed write leaves the old copy).
Result copy(const DayTableModel& model, const QString& copyFile);

// "Yapıştır": the copied day onto the day in `model` (the day table `target`). The file's shape and every
// cell are checked before the first is written; the cells are written in one transaction, so a paste is
// whole or nothing. When the store refused it, *storeError says how (for the store's health).
Result paste(DayTableModel& model, Database& db, const QString& copyFile, const QString& target,
    std::optional<StoreError>* storeError = nullptr);

// "Excell'e Gönder": the day as a sheet named `sheetName`, without the key column; `columnPixels` are the
// widths of the grid's columns ("#", the key, then the fields).
Result exportTo(
    const DayTableModel& model, const QString& sheetName, const QList<int>& columnPixels, const QString& file);

} // namespace day_sheet
} // namespace vd
