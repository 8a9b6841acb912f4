/*
 * Reads the board's lists and theme rows over a connection that open() makes and the store owns.
 * Each read builds a fresh record source, so calls share nothing but that connection.
 */
#include "board/board_store.h"

#include "store/database.h"
#include "store/fields.h"
#include "store/record_source.h"
#include "store/schema.h"

namespace vd {

// Defined here, where Database is a complete type, as the unique_ptr member needs.
BoardStore::BoardStore() = default;
BoardStore::~BoardStore() = default;

bool BoardStore::open(const QString& databaseFile)
{
    m_db = std::make_unique<Database>();
    if (m_db->open(databaseFile))
        return true;
    // With the pointer empty, list() and theme() report failure.
    m_db.reset();
    return false;
}

std::optional<QStringList> BoardStore::list(int n)
{
    const QStringList tables = schema::listTableNames();
    if (!m_db || n < 1 || n > ListCount || n > tables.size())
        return std::nullopt;
    RecordSource source(*m_db);
    if (!source.setTable(tables[n - 1]) || !source.refresh())
        return std::nullopt;
    QStringList lines;
    for (; !source.eof(); source.moveNext())
        lines << source.text(field::ALAN);
    return lines;
}

bool BoardStore::theme(const QString& name, std::optional<ThemeRow>* row)
{
    if (!m_db)
        return false;
    RecordSource source(*m_db);
    if (!source.setThemeQuery(name) || !source.refresh())
        return false;
    // No matching row is still a successful read.
    if (row)
        *row = source.recordCount() < 1 ? std::nullopt : std::optional(themeRowFrom(source));
    return true;
}

} // namespace vd
