#pragma once

#include "export/cell_grid.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vd {

// The copy file of the timetable page ("Kopyala" / "Yapıştır"): one copied day, every cell text of
// the timetable grid with the grid's row and column counts.
//
// Layout (UTF-8 text, lines end with '\n'):
//   VenrokDorvanta CPY.VS 1
//   rows <R>
//   columns <C>
//   <R x C lines: the cell texts row by row, row 0 first; in each '\' is written "\\",
//    a line feed "\n", a carriage return "\r">
//   end
//
// Anything else (another first line, counts that do not match the cell lines, a missing "end",
// an unknown escape, bytes that are not UTF-8) is a broken file and loads nothing.
class DayCopy {
public:
    static QByteArray encode(const CellGrid& grid);
    static std::optional<CellGrid> decode(const QByteArray& bytes);

    // Replaces the file as a whole (a failed write leaves the old copy). On failure *error holds
    // a Turkish message for the operator.
    static bool save(const QString& file, const CellGrid& grid, QString* error);
    static std::optional<CellGrid> load(const QString& file, QString* error);

    // "Pazartesi Günü Kopyalandı .." for the day button captioned "Pazartesi".
    static QString copyMessage(const QString& dayCaption);
    // The copied day's name as the paste question shows it: the message up to its first blank,
    // blanks removed; empty when the message holds no blank.
    static QString sourceName(const QString& copyMessage);
    // The question before a paste onto the day table `targetTable`.
    static QString pasteQuestion(const QString& copyMessage, const QString& targetTable);

    static inline const QByteArray Signature = QByteArrayLiteral("VenrokDorvanta CPY.VS 1");
};

} // namespace vd
