/*
 * Keeps the settings record in memory as text by field name and writes it back to the database
 * after edits. load() fills the values and remembers the database; setText() changes one,
 * announces it with changed() and starts a timer whose timeout calls store(). Two fields also have
 * a second view under its own name, which is kept equal to the field but never stored. Flags are
 * held as "1" or "0", whatever form they arrive in.
 */
#include "store/settings_model.h"

#include "core/numeric_value.h"
#include "store/database.h"
#include "store/fields.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace vd {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
    // Gives each field a value before any database is loaded; the two views are added afterwards
    // because they copy their field's starting value.
    for (const FieldDef& f : schema::genel().fields) {
        const bool isFlag = f.type == FieldType::YesNo;
        m_isFlag.insert(f.name, isFlag);
        m_values.insert(f.name, isFlag ? QStringLiteral("0") : f.initial);
    }
    m_isFlag.insert(MusicVolumeView, false);
    m_values.insert(MusicVolumeView, m_values.value(field::ANONS_SES));
    m_isFlag.insert(MusicRestartView, true);
    m_values.insert(MusicRestartView, m_values.value(field::ANONS_BASLAT));
    m_storeTimer.setSingleShot(true);
    m_storeTimer.setInterval(800);
    connect(&m_storeTimer, &QTimer::timeout, this, [this] { store(); });
}

QStringList SettingsModel::fields() const
{
    QStringList names;
    for (const FieldDef& f : schema::genel().fields)
        names << f.name;
    return names;
}

bool SettingsModel::load(Database& db)
{
    // The pointer is kept for later stores, so the database must outlive this model or at least
    // its last store.
    m_db = &db;
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT * FROM GENEL ORDER BY rowid LIMIT 1")) || !q.next()) {
        m_error = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    for (const FieldDef& f : schema::genel().fields) {
        const int i = rec.indexOf(f.name);
        // A column absent from the table keeps the value it has in memory.
        if (i < 0)
            continue;
        const QVariant v = rec.value(i);
        QString value;
        if (m_isFlag.value(f.name))
            value = schema::yesNoValue(v) ? QStringLiteral("1") : QStringLiteral("0");
        else
            value = v.isNull() ? QString() : v.toString();
        // Values are set directly, not through setText(), so loading neither marks the record
        // unsaved nor starts the timer.
        if (m_values.value(f.name) != value) {
            m_values.insert(f.name, value);
            Q_EMIT changed(f.name);
        }
    }
    // Both views of a field with two controls show the stored value.
    for (const auto& [view, field] :
        { std::pair { MusicVolumeView, field::ANONS_SES }, std::pair { MusicRestartView, field::ANONS_BASLAT } }) {
        if (m_values.value(view) != m_values.value(field)) {
            m_values.insert(view, m_values.value(field));
            Q_EMIT changed(view);
        }
    }
    return true;
}

bool SettingsModel::store()
{
    // The whole record is written now, so a pending timed store would only repeat it.
    m_storeTimer.stop();
    if (!m_db || !m_db->isOpen())
        return false;
    QSqlDatabase& c = m_db->connection();
    QStringList sets;
    const QStringList names = fields();
    for (const QString& f : names)
        sets << u'"' + f + QStringLiteral("\" = ?");
    QSqlQuery q(c);
    // Picks the lowest rowid, the same record load() reads.
    q.prepare(QStringLiteral("UPDATE GENEL SET %1 WHERE rowid = (SELECT MIN(rowid) FROM GENEL)")
                  .arg(sets.join(QStringLiteral(", "))));
    // Runs over the same list as the SET clause, so each value meets its own placeholder. Flags
    // are bound as integers to suit their column type.
    for (const QString& f : names) {
        if (m_isFlag.value(f))
            q.addBindValue(m_values.value(f) == QLatin1String("1") ? 1 : 0);
        else
            q.addBindValue(m_values.value(f));
    }
    // One statement is one transaction in SQLite: the record is stored whole or not at all.
    if (!q.exec()) {
        m_error = q.lastError().text();
        m_storeError = StoreError::fromSql(q.lastError(), m_db->file());
        m_unsaved = true;
        Q_EMIT storeFailed(m_storeError);
        return false;
    }
    // On an empty table MIN(rowid) is NULL and matches nothing, so the UPDATE succeeds with 0 rows
    // changed.
    if (q.numRowsAffected() < 1) {
        // No record to write into: nothing is kept, whatever SQLite says.
        m_error = QStringLiteral("GENEL tablosunda ayar kaydı yok");
        m_storeError = StoreError { m_db->file(), WriteProblem::Other, m_error };
        m_unsaved = true;
        Q_EMIT storeFailed(m_storeError);
        return false;
    }
    m_unsaved = false;
    m_storeError = {};
    Q_EMIT stored();
    return true;
}

void SettingsModel::scheduleStore()
{
    // Starting a running timer restarts it: edits at 0, 300 and 600 ms lead to one store at about
    // 1400 ms.
    if (m_db)
        m_storeTimer.start();
}

QString SettingsModel::text(const QString& field) const
{
    return m_values.value(field);
}

bool SettingsModel::flag(const QString& field) const
{
    return m_values.value(field) == QLatin1String("1");
}

int SettingsModel::number(const QString& field) const
{
    return numericInt(text(field));
}

double SettingsModel::real(const QString& field) const
{
    return numericValue(text(field));
}

void SettingsModel::setText(const QString& field, const QString& value)
{
    if (!m_values.contains(field))
        return;
    QString v = value;
    if (m_isFlag.value(field))
        v = schema::yesNoValue(value) ? QStringLiteral("1") : QStringLiteral("0");
    // Ends the loop of two-way binding: a control that answers changed() by setting the same value
    // stops here.
    if (m_values.value(field) == v)
        return;
    m_values.insert(field, v);
    const QString twin = twinOf(field);
    // Both names are updated before the first signal, so a handler reading either sees the new
    // value.
    if (!twin.isEmpty())
        m_values.insert(twin, v);
    if (m_db)
        m_unsaved = true;
    // A handler may edit another field while it hears of this one: each edit tells its own echo.
    const bool outer = std::exchange(m_echo, false);
    Q_EMIT changed(field);
    if (!twin.isEmpty()) {
        m_echo = true;
        Q_EMIT changed(twin);
    }
    // If a handler edits another field during an echo, that inner call announces its own edit with
    // isEcho() false, then puts back true for the handlers still to be told of the outer one.
    m_echo = outer;
    scheduleStore();
}

// Maps in both directions. A further pair also needs its entry in the constructor and in the list
// at the end of load().
QString SettingsModel::twinOf(const QString& field)
{
    if (field == MusicVolumeView)
        return field::ANONS_SES;
    if (field == field::ANONS_SES)
        return MusicVolumeView;
    if (field == MusicRestartView)
        return field::ANONS_BASLAT;
    if (field == field::ANONS_BASLAT)
        return MusicRestartView;
    return {};
}

// Goes through setText(), so twin, signals and delayed store work as for text.
void SettingsModel::setFlag(const QString& field, bool value)
{
    setText(field, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace vd
