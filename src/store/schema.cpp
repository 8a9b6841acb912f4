/*
 * Describes the program's tables as data: each TableDef is a name and an ordered field list, from
 * which other code takes column names, types and starting texts. The definitions are built on
 * first use and gathered in one constant hash, which find() and the lookups search by table name.
 * Field order carries meaning, since RecordSource sorts by the first field when it is a Key. The
 * yes/no helpers at the end give one reading of stored flags, shared by RecordSource and
 * SettingsModel.
 */
#include "store/schema.h"

#include "core/bell_kind.h"
#include "store/fields.h"

#include <QHash>

namespace vd::schema {

// Key becomes SQLite's alias for the rowid, so the ID of a day table and its rowid are the same
// number. YesNo can never be NULL and starts as no. The remaining types, numbers and percentages
// included, are TEXT, so what was typed is kept as it was: "080" does not turn into 80.
QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Key:
        return QStringLiteral("INTEGER PRIMARY KEY");
    case FieldType::YesNo:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    default:
        return QStringLiteral("TEXT");
    }
}

namespace {
// The bells page's fields of every bell kind lead the settings record: the kinds' melodies, then their
// volumes, their durations and their announcement ticks.
TableDef withBellFields(TableDef genel)
{
    // One pass for each property keeps the columns grouped. With two kinds A and B the order is A
    // melody, B melody, A volume, B volume, then durations and announcement ticks in the same way.
    // A kind added to bellKinds() thus adds four fields to GENEL without an edit here.
    QVector<FieldDef> bells;
    for (const BellKindInfo& b : bellKinds())
        bells.append({ b.melodyField, FieldType::Text, "" });
    for (const BellKindInfo& b : bellKinds())
        bells.append({ b.volumeField, FieldType::Percent, "80" });
    for (const BellKindInfo& b : bellKinds())
        bells.append({ b.durationField, FieldType::Number, "30" });
    for (const BellKindInfo& b : bellKinds())
        bells.append({ b.announceField, FieldType::YesNo, "" });
    genel.fields = bells + genel.fields;
    return genel;
}
} // namespace

// Built once, on the first call, and constant from then on, so callers may hold the reference. The
// third value of each entry is the text SettingsModel shows before a record is loaded, such as 70
// for a volume; for yes/no fields it is left empty because the model starts those at "0" itself.
const TableDef& genel()
{
    static const TableDef def = withBellFields({ QStringLiteral("GENEL"),
        {
            // Ceremony and music page
            { field::MARS_ZIL, FieldType::Text, "" },
            { field::SAYGI_ZIL, FieldType::Text, "" },
            { field::ANONS_ZIL, FieldType::Text, "" },
            { field::MARS_SES, FieldType::Percent, "70" },
            { field::SAYGI_SES, FieldType::Percent, "70" },
            { field::ANONS_SES, FieldType::Percent, "70" },
            { field::MARS_BASLAT, FieldType::YesNo, "" },
            { field::SAYGI_BASLAT, FieldType::YesNo, "" },
            { field::ANONS_BASLAT, FieldType::YesNo, "" },
            { field::MARS_CAL, FieldType::YesNo, "" },
            { field::SAYGI_CAL, FieldType::YesNo, "" },
            { field::ANONS_CAL, FieldType::YesNo, "" },
            { field::MUZIK_TUMCAL, FieldType::YesNo, "" },
            { field::MUZIK_KARISIK, FieldType::YesNo, "" },
            // General settings page
            { field::KURUMADI, FieldType::Text, "" },
            { field::FONT, FieldType::Text, "" },
            { field::FONT_SIZE, FieldType::Number, "" },
            { field::ZEMIN_RENK, FieldType::Colour, "" },
            { field::UST_RENK, FieldType::Colour, "" },
            { field::TAM_EKRAN, FieldType::YesNo, "" },
            { field::BILGISAYAR_KAPAT, FieldType::Text, "" },
            { field::MESAJ_METNI, FieldType::Text, "" },
            { field::HIZI, FieldType::Number, "" },
            { field::MENU1, FieldType::YesNo, "" },
            { field::MENU2, FieldType::YesNo, "" },
            { field::MENU3, FieldType::YesNo, "" },
            { field::MENU4, FieldType::YesNo, "" },
            { field::MENU5, FieldType::YesNo, "" },
            { field::MENU1_BASLIK, FieldType::Text, "" },
            { field::MENU2_BASLIK, FieldType::Text, "" },
            { field::MENU3_BASLIK, FieldType::Text, "" },
            { field::MENU4_BASLIK, FieldType::Text, "" },
            { field::MENU5_BASLIK, FieldType::Text, "" },
            { field::SLAYT, FieldType::YesNo, "" },
            { field::RESIM_KLASORU, FieldType::Text, "" },
            { field::SLAYT_HIZI, FieldType::Number, "" },
            { field::RESIM_HIZI, FieldType::Number, "" },
            { field::WEB, FieldType::YesNo, "" },
            { field::WEB_URL, FieldType::Text, "" },
            { field::VIDEO, FieldType::YesNo, "" },
            { field::VIDEO_KLASORU, FieldType::Text, "" },
            { field::VIDEO_YENIDEN, FieldType::YesNo, "" },
            { field::VIDEO_SESSIZ, FieldType::YesNo, "" },
            { field::SINAV, FieldType::YesNo, "" },
            { field::SINAV_BASLIK, FieldType::Text, "" },
            { field::SINAV_TARIH, FieldType::Date, "" },
            { field::SINAV_SAAT, FieldType::TimeOfDay, "" },
            { field::SINAV2, FieldType::YesNo, "" },
            { field::SINAV_BASLIK2, FieldType::Text, "" },
            { field::SINAV_TARIH2, FieldType::Date, "" },
            { field::SINAV_SAAT2, FieldType::TimeOfDay, "" },
        } });
    return def;
}

// ID has to stay the first field: RecordSource::setTable() looks only there for a Key to sort by.
// The weekdays and the special days share this shape.
static TableDef makeDayTable(const QString& name)
{
    return TableDef { name,
        {
            { field::ID, FieldType::Key, "" },
            { field::AKTIF, FieldType::YesNo, "" },
            { field::OGRENCI, FieldType::TimeOfDay, "" },
            { field::OGRETMEN, FieldType::TimeOfDay, "" },
            { field::CIKIS, FieldType::TimeOfDay, "" },
            { field::MUZIK, FieldType::YesNo, "" },
            { field::OGRENCI_MESAJ, FieldType::Text, "" },
            { field::OGRETMEN_MESAJ, FieldType::Text, "" },
            { field::CIKIS_MESAJ, FieldType::Text, "" },
        } };
}

QStringList dayTableNames()
{
    return { QStringLiteral("PAZARTESI"), QStringLiteral("SALI"), QStringLiteral("CARSAMBA"),
        QStringLiteral("PERSEMBE"), QStringLiteral("CUMA"), QStringLiteral("CUMARTESI"), QStringLiteral("PAZAR") };
}

// Kept out of allTableNames(), though find() knows these tables like the others.
QStringList specialDayTableNames()
{
    return { QStringLiteral("OZEL1"), QStringLiteral("OZEL2"), QStringLiteral("OZEL3"), QStringLiteral("OZEL4") };
}

QStringList listTableNames()
{
    return { QStringLiteral("TBLAMENU"), QStringLiteral("TBLBMENU"), QStringLiteral("TBLCMENU"),
        QStringLiteral("TBLDMENU"), QStringLiteral("TBLEMENU") };
}

// Has no Key field, so theme rows are told apart by rowid and TEMA_ADI is an ordinary text column.
// Nothing in this definition makes a theme name unique, so a query by name may give several rows.
const TableDef& tema()
{
    static const TableDef def { QStringLiteral("TEMA"),
        {
            { field::TEMA_ADI, FieldType::Text, "" },
            { field::FONT, FieldType::Text, "" },
            { field::SIZE, FieldType::Number, "" },
            { field::KALIN, FieldType::YesNo, "" },
            { field::ITALIK, FieldType::YesNo, "" },
            { field::YAZI_RENK, FieldType::Colour, "" },
            { field::BAS_RENK_1, FieldType::Colour, "" },
            { field::BIT_RENK_1, FieldType::Colour, "" },
            { field::BAS_RENK_2, FieldType::Colour, "" },
            { field::BIT_RENK_2, FieldType::Colour, "" },
            { field::BUTON_RENK, FieldType::Colour, "" },
        } };
    return def;
}

// Holds 18 tables: GENEL, seven weekdays, four special days, TEMA and five lists. A new table must
// be inserted here before find() or RecordSource can use it.
static const QHash<QString, TableDef>& tables()
{
    static const QHash<QString, TableDef> all = [] {
        QHash<QString, TableDef> h;
        // The hash stores a copy, so find() on this name gives the same content as genel() but
        // another address; compare names, not pointers.
        h.insert(genel().name, genel());
        for (const QString& d : dayTableNames())
            h.insert(d, makeDayTable(d));
        for (const QString& d : specialDayTableNames())
            h.insert(d, makeDayTable(d));
        h.insert(tema().name, tema());
        for (const QString& l : listTableNames())
            h.insert(l, TableDef { l, { { field::ALAN, FieldType::Text, "" } } });
        return h;
    }();
    return all;
}

// An unknown name gives a shared empty definition, with no name and no fields, instead of a null
// pointer. Loops over its fields then simply do nothing.
static const TableDef& lookup(const QString& name)
{
    static const TableDef none;
    auto it = tables().constFind(name);
    return it == tables().constEnd() ? none : it.value();
}

// Does not check that the name belongs to a day table: any known table is returned, as by
// listTable().
const TableDef& dayTable(const QString& name)
{
    return lookup(name);
}
const TableDef& listTable(const QString& name)
{
    return lookup(name);
}

// Gives 14 names, one fewer group than the hash: the special days are left out because a database
// need not have them.
QStringList allTableNames()
{
    QStringList names { genel().name };
    names += dayTableNames();
    names += tema().name;
    names += listTableNames();
    return names;
}

// The hash is never changed after it is built, so the pointer stays valid while the program runs.
const TableDef* find(const QString& tableName)
{
    auto it = tables().constFind(tableName);
    return it == tables().constEnd() ? nullptr : &it.value();
}

// An unknown table or field counts as not yes/no, the same answer as for a field of another type.
bool isYesNo(const QString& table, const QString& field)
{
    const TableDef* def = find(table);
    if (!def)
        return false;
    for (const FieldDef& f : def->fields)
        if (f.name == field)
            return f.type == FieldType::YesNo;
    return false;
}

bool yesNoValue(const QVariant& stored)
{
    if (stored.isNull())
        return false;
    // Going through text lets one path serve integers, strings and booleans: a true QVariant
    // arrives as "true", and " Evet " loses its blanks.
    const QString s = stored.toString().trimmed();
    bool ok = false;
    const double n = s.toDouble(&ok);
    // A readable number decides alone: "-1" and "0.5" are yes, "0" and "0.0" are no. Only text
    // that is no number reaches the words below.
    if (ok)
        return n != 0;
    for (const char* yes : { "true", "yes", "evet" })
        if (s.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace vd::schema
