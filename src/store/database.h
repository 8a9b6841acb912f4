#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vd {

// One SQLite connection on Settings.mdb. Each owner (the control window, the board, an editor)
// opens its own, as the design has one record source per window.
class Database {
public:
    Database() = default;
    explicit Database(const QString& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; only an installation passes `create` (the program never makes its database).
    bool open(const QString& file, bool create = false);
    void close();
    bool isOpen() const;
    QSqlDatabase& connection() { return m_db; }
    QString file() const { return m_file; }
    QString lastError() const { return m_error; }

    // Whether `file` is not a sound SQLite database: empty, another kind of file, cut short or with damaged
    // pages (the integrity check). *detail then says what was found. A file that cannot be read for another
    // reason (no rights, locked) is not called damaged.
    static bool isDamaged(const QString& file, QString* detail = nullptr);
    // "<file> bozuk, bir veritabanı değil"
    static QString damagedMessage(const QString& file);

    // What the program needs of the file that is not there, in Turkish, one line each; empty when all is well.
    QStringList missingParts();

    // Creates every table and field that is missing (a field added to GENEL gets its initial value, as a new
    // database has it) and the initial records (GENEL's one record,
    // 20 inactive rows per day table). Never changes a value that exists. Returns false with lastError() set.
    bool installSchema(const QHash<QString, QString>& genelOverrides = {});

private:
    QSqlDatabase m_db;
    QString m_connection;
    QString m_file;
    QString m_error;
};

} // namespace vd
