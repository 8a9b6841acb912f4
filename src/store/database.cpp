/*
 * Manages a named SQLite connection, tells whether a file is damaged or incomplete, and builds or
 * completes the schema. open() and close() handle the connection's life, and the other members
 * work on whatever it left in m_db, m_file and m_error. missingParts() and installSchema() walk
 * the same table list from schema, so what the first reports as a missing table is what the second
 * creates. isDamaged() is static and uses a short-lived Database of its own, so it can be asked
 * about a file before anyone opens it. m_error is not cleared on success and means something only
 * after a failure.
 */
#include "store/database.h"

#include "store/fields.h"
#include "store/schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vd {

static QString quoteIdent(const QString& name)
{
    // Only names from the program's own schema ever reach this; quoting is for SQL keywords such as SIZE.
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The result of open() is dropped here; the caller learns it from isOpen().
Database::Database(const QString& file)
{
    open(file);
}

Database::~Database()
{
    close();
}

// Any earlier connection is closed first, so one object can be used for several files in turn.
// m_file is set even when opening fails, which lets missingParts() name the file.
bool Database::open(const QString& file, bool create)
{
    close();
    m_file = file;
    // SQLite would create a missing file on opening, and an empty database would then pass for the
    // real one.
    if (!create && !QFileInfo::exists(file)) {
        m_error = QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(file);
        return false;
    }
    // Qt replaces a connection when another is added under the same name, so each opening takes a
    // new number: vd_db_0, vd_db_1 and so on. The counter is atomic, so openings in different
    // threads get different names.
    static QAtomicInt counter;
    m_connection = QStringLiteral("vd_db_%1").arg(counter.fetchAndAddRelaxed(1));
    m_file = file;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(file);
    // A statement that meets another connection's lock waits up to 3000 ms before it fails as
    // busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    // On failure the connection name stays registered, and the next close() or the destructor
    // removes it.
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    QSqlQuery q(m_db);
    // A power loss must never leave a half-written file: full synchronous commits in the rollback journal.
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return true;
}

// An empty m_connection means there is nothing to close, so repeated calls do no harm. Queries
// made on connection() have to be gone by now.
void Database::close()
{
    if (m_connection.isEmpty())
        return;
    if (m_db.isOpen())
        m_db.close();
    // The member is itself a handle to the connection; it has to let go before removeDatabase(),
    // or Qt warns that the connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

bool Database::isOpen() const
{
    return m_db.isOpen();
}

// Goes from cheap to costly: the header bytes first, then SQLite's own check of the whole file.
// False means only that no damage was shown, not that the file is usable, and *detail is then left
// untouched.
bool Database::isDamaged(const QString& file, QString* detail)
{
    auto damaged = [&](const QString& what) {
        if (detail)
            *detail = what;
        return true;
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false; // missing or unreadable: told elsewhere, in its own words
    const QByteArray header = f.read(100);
    if (header.isEmpty())
        return damaged(QStringLiteral("dosya boş"));
    // The 16 bytes are the 15 visible characters and the zero byte that ends them. The database
    // header is 100 bytes long, so a shorter file is cut off even if its start is right.
    if (!header.startsWith(QByteArray("SQLite format 3", 16)) || header.size() < 100)
        return damaged(QStringLiteral("dosya bir SQLite veritabanı değil"));
    f.close();

    Database db;
    if (!db.open(file))
        return false;
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        // SQLITE_CORRUPT and SQLITE_NOTADB are damage; a lock or missing rights are not.
        const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
        if (code == 11 || code == 26)
            return damaged(q.lastError().databaseText());
        return false;
    }
    QStringList problems;
    // Five lines are enough for a message; a badly damaged file can yield many more. A sound one
    // yields the single row "ok".
    while (q.next() && problems.size() < 5)
        problems << q.value(0).toString();
    if (problems == QStringList { QStringLiteral("ok") })
        return false;
    return damaged(problems.isEmpty() ? QStringLiteral("bütünlük denetimi sonuç vermedi") : problems.join(u'\n'));
}

QString Database::damagedMessage(const QString& file)
{
    return QStringLiteral("%1 bozuk, bir veritabanı değil").arg(file);
}

// Without a file or an open connection it returns that one line, since the tables cannot be looked
// at.
QStringList Database::missingParts()
{
    QStringList missing;
    if (!QFileInfo::exists(m_file)) {
        missing << QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(m_file);
        return missing;
    }
    if (!m_db.isOpen()) {
        missing << QStringLiteral("Veritabanı açılamadı: %1 (%2)").arg(m_file, m_error);
        return missing;
    }
    const QStringList present = m_db.tables();
    for (const QString& table : schema::allTableNames()) {
        if (!present.contains(table)) {
            missing << QStringLiteral("Tablo eksik: %1").arg(table);
            continue;
        }
        const QSqlRecord rec = m_db.record(table);
        // The result of find() is used unchecked, so it must know every name that allTableNames()
        // returns.
        for (const FieldDef& f : schema::find(table)->fields) {
            if (rec.indexOf(f.name) < 0)
                missing << QStringLiteral("Alan eksik: %1.%2").arg(table, f.name);
        }
    }
    // Asked only once the tables and fields are complete, so a missing GENEL is not reported a
    // second time as a missing record.
    if (missing.isEmpty()) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM GENEL")) || !q.next() || q.value(0).toInt() < 1)
            missing << QStringLiteral("GENEL tablosunda ayar kaydı yok");
    }
    return missing;
}

// Everything runs in one transaction, and SQLite includes table creation in it, so a failure
// leaves the file as it was. Running it again on a complete database adds nothing. genelOverrides
// maps field names to values and counts only where a GENEL value is first written.
bool Database::installSchema(const QHash<QString, QString>& genelOverrides)
{
    if (!m_db.isOpen()) {
        m_error = QStringLiteral("Veritabanı açık değil");
        return false;
    }
    if (!m_db.transaction()) {
        m_error = m_db.lastError().text();
        return false;
    }
    QSqlQuery q(m_db);
    // Takes the error text before rolling back, and returns false so that callers can return its
    // result directly.
    auto fail = [&](const QSqlQuery& query) {
        m_error = query.lastError().text();
        m_db.rollback();
        return false;
    };
    const QStringList present = m_db.tables();
    for (const QString& table : schema::allTableNames()) {
        const TableDef& def = *schema::find(table);
        if (!present.contains(table)) {
            QStringList cols;
            for (const FieldDef& f : def.fields) {
                QString col = quoteIdent(f.name) + u' ' + schema::sqlType(f.type);
                // Given only when the table is created, because ALTER TABLE cannot add a UNIQUE
                // column in SQLite.
                if (table == QLatin1String("TEMA") && f.name == field::TEMA_ADI)
                    col += QStringLiteral(" UNIQUE");
                cols << col;
            }
            if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), cols.join(QStringLiteral(", ")))))
                return fail(q);
        } else {
            const QSqlRecord rec = m_db.record(table);
            for (const FieldDef& f : def.fields) {
                // A field of type Key is made only together with its table.
                if (rec.indexOf(f.name) >= 0 || f.type == FieldType::Key)
                    continue;
                if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(quoteIdent(table), quoteIdent(f.name), schema::sqlType(f.type))))
                    return fail(q);
                // The settings record gets the field's initial value, as a new database has it: an empty
                // OGRENCI_SES would read as volume 0 and every student bell would ring silently.
                if (table == QLatin1String("GENEL") && f.type != FieldType::YesNo) {
                    QSqlQuery set(m_db);
                    // Has no WHERE because GENEL holds one record. If it holds none yet, nothing
                    // is updated here and the insert below supplies the value.
                    set.prepare(QStringLiteral("UPDATE GENEL SET %1 = ?").arg(quoteIdent(f.name)));
                    set.addBindValue(genelOverrides.value(f.name, f.initial));
                    if (!set.exec())
                        return fail(set);
                }
            }
        }
    }
    // GENEL's one record with the initial texts.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM GENEL")) || !q.next())
        return fail(q);
    if (q.value(0).toInt() == 0) {
        const TableDef& def = schema::genel();
        QStringList names, marks;
        for (const FieldDef& f : def.fields) {
            names << quoteIdent(f.name);
            marks << QStringLiteral("?");
        }
        // Names, marks and bound values come from the same field list in the same order; that
        // order alone pairs each value with its field.
        QSqlQuery ins(m_db);
        ins.prepare(QStringLiteral("INSERT INTO GENEL (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (const FieldDef& f : def.fields) {
            const QString v = genelOverrides.value(f.name, f.initial);
            // Only the text "1" counts as yes; anything else, an empty text included, is stored as
            // 0.
            if (f.type == FieldType::YesNo)
                ins.addBindValue(v == QLatin1String("1") ? 1 : 0);
            else
                ins.addBindValue(v);
        }
        if (!ins.exec())
            return fail(ins);
    }
    // 20 inactive rows per day table; existing rows are kept.
    for (const QString& day : schema::dayTableNames()) {
        for (int id = 1; id <= schema::SlotCount; ++id) {
            QSqlQuery ins(m_db);
            // IGNORE skips a row only when it breaks a constraint, so this relies on ID being
            // unique in the day tables. A table that has rows 1 to 12 gets only those from 13 on.
            ins.prepare(
                QStringLiteral("INSERT OR IGNORE INTO %1 (ID, AKTIF, MUZIK) VALUES (?, 0, 0)").arg(quoteIdent(day)));
            ins.addBindValue(id);
            if (!ins.exec())
                return fail(ins);
        }
    }
    // A commit can fail and leave the transaction open; the rollback frees the connection for
    // further use.
    if (!m_db.commit()) {
        m_error = m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}

} // namespace vd
