#pragma once

#include "theme/theme_row.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vd {

class Database;

// What the board reads of the database: its four lists and its theme rows, on a connection of its own (the
// board reads while the control window writes). The board asks; it never names a table.
class BoardStore {
public:
    BoardStore();
    ~BoardStore();

    // False when the database file cannot be opened.
    bool open(const QString& databaseFile);

    static constexpr int ListCount = 4; // the board's lists 1..4 (the list editor's fifth is not shown)
    // The lines of list `n` (1..4) in the order the database returns them; nullopt when it cannot be read.
    std::optional<QStringList> list(int n);

    // The theme row `name`: false when the theme table cannot be read; otherwise *row holds the row, or
    // nothing when there is no such row (the element keeps its design).
    bool theme(const QString& name, std::optional<ThemeRow>* row);

private:
    std::unique_ptr<Database> m_db;
};

} // namespace vd
