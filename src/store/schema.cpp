#include "store/schema.h"

#include <QHash>

namespace vd::schema {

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

const TableDef& genel()
{
    static const TableDef def { QStringLiteral("GENEL"),
        {
            // Bells page
            { "OGRENCI_ZIL", FieldType::Text, "" },
            { "OGRETMEN_ZIL", FieldType::Text, "" },
            { "CIKIS_ZIL", FieldType::Text, "" },
            { "OGRENCI_SES", FieldType::Percent, "80" },
            { "OGRETMEN_SES", FieldType::Percent, "80" },
            { "CIKIS_SES", FieldType::Percent, "80" },
            { "OGRENCI_SURE", FieldType::Number, "30" },
            { "OGRETMEN_SURE", FieldType::Number, "30" },
            { "CIKIS_SURE", FieldType::Number, "30" },
            { "OGRENCI_ANONS", FieldType::YesNo, "" },
            { "OGRETMEN_ANONS", FieldType::YesNo, "" },
            { "CIKIS_ANONS", FieldType::YesNo, "" },
            // Ceremony and music page
            { "MARS_ZIL", FieldType::Text, "" },
            { "SAYGI_ZIL", FieldType::Text, "" },
            { "ANONS_ZIL", FieldType::Text, "" },
            { "MARS_SES", FieldType::Percent, "70" },
            { "SAYGI_SES", FieldType::Percent, "70" },
            { "ANONS_SES", FieldType::Percent, "70" },
            { "MARS_BASLAT", FieldType::YesNo, "" },
            { "SAYGI_BASLAT", FieldType::YesNo, "" },
            { "ANONS_BASLAT", FieldType::YesNo, "" },
            { "MARS_CAL", FieldType::YesNo, "" },
            { "SAYGI_CAL", FieldType::YesNo, "" },
            { "ANONS_CAL", FieldType::YesNo, "" },
            { "MUZIK_TUMCAL", FieldType::YesNo, "" },
            { "MUZIK_KARISIK", FieldType::YesNo, "" },
            // General settings page
            { "KURUMADI", FieldType::Text, "" },
            { "FONT", FieldType::Text, "" },
            { "FONT_SIZE", FieldType::Number, "" },
            { "ZEMIN_RENK", FieldType::Colour, "" },
            { "UST_RENK", FieldType::Colour, "" },
            { "TAM_EKRAN", FieldType::YesNo, "" },
            { "BILGISAYAR_KAPAT", FieldType::Text, "" },
            { "MESAJ_METNI", FieldType::Text, "" },
            { "HIZI", FieldType::Number, "" },
            { "MENU1", FieldType::YesNo, "" },
            { "MENU2", FieldType::YesNo, "" },
            { "MENU3", FieldType::YesNo, "" },
            { "MENU4", FieldType::YesNo, "" },
            { "MENU5", FieldType::YesNo, "" },
            { "MENU1_BASLIK", FieldType::Text, "" },
            { "MENU2_BASLIK", FieldType::Text, "" },
            { "MENU3_BASLIK", FieldType::Text, "" },
            { "MENU4_BASLIK", FieldType::Text, "" },
            { "MENU5_BASLIK", FieldType::Text, "" },
            { "SLAYT", FieldType::YesNo, "" },
            { "RESIM_KLASORU", FieldType::Text, "" },
            { "SLAYT_HIZI", FieldType::Number, "" },
            { "RESIM_HIZI", FieldType::Number, "" },
            { "WEB", FieldType::YesNo, "" },
            { "WEB_URL", FieldType::Text, "" },
            { "VIDEO", FieldType::YesNo, "" },
            { "VIDEO_KLASORU", FieldType::Text, "" },
            { "VIDEO_YENIDEN", FieldType::YesNo, "" },
            { "VIDEO_SESSIZ", FieldType::YesNo, "" },
            { "SINAV", FieldType::YesNo, "" },
            { "SINAV_BASLIK", FieldType::Text, "" },
            { "SINAV_TARIH", FieldType::Date, "" },
            { "SINAV_SAAT", FieldType::TimeOfDay, "" },
            { "SINAV2", FieldType::YesNo, "" },
            { "SINAV_BASLIK2", FieldType::Text, "" },
            { "SINAV_TARIH2", FieldType::Date, "" },
            { "SINAV_SAAT2", FieldType::TimeOfDay, "" },
        } };
    return def;
}

static TableDef makeDayTable(const QString& name)
{
    return TableDef { name,
        {
            { "ID", FieldType::Key, "" },
            { "AKTIF", FieldType::YesNo, "" },
            { "OGRENCI", FieldType::TimeOfDay, "" },
            { "OGRETMEN", FieldType::TimeOfDay, "" },
            { "CIKIS", FieldType::TimeOfDay, "" },
            { "MUZIK", FieldType::YesNo, "" },
            { "OGRENCI_MESAJ", FieldType::Text, "" },
            { "OGRETMEN_MESAJ", FieldType::Text, "" },
            { "CIKIS_MESAJ", FieldType::Text, "" },
        } };
}

QStringList dayTableNames()
{
    return { QStringLiteral("PAZARTESI"), QStringLiteral("SALI"), QStringLiteral("CARSAMBA"),
        QStringLiteral("PERSEMBE"), QStringLiteral("CUMA"), QStringLiteral("CUMARTESI"), QStringLiteral("PAZAR") };
}

QStringList specialDayTableNames()
{
    return { QStringLiteral("OZEL1"), QStringLiteral("OZEL2"), QStringLiteral("OZEL3"), QStringLiteral("OZEL4") };
}

QStringList listTableNames()
{
    return { QStringLiteral("TBLAMENU"), QStringLiteral("TBLBMENU"), QStringLiteral("TBLCMENU"),
        QStringLiteral("TBLDMENU"), QStringLiteral("TBLEMENU") };
}

const TableDef& tema()
{
    static const TableDef def { QStringLiteral("TEMA"),
        {
            { "TEMA_ADI", FieldType::Text, "" },
            { "FONT", FieldType::Text, "" },
            { "SIZE", FieldType::Number, "" },
            { "KALIN", FieldType::YesNo, "" },
            { "ITALIK", FieldType::YesNo, "" },
            { "YAZI_RENK", FieldType::Colour, "" },
            { "BAS_RENK_1", FieldType::Colour, "" },
            { "BIT_RENK_1", FieldType::Colour, "" },
            { "BAS_RENK_2", FieldType::Colour, "" },
            { "BIT_RENK_2", FieldType::Colour, "" },
            { "BUTON_RENK", FieldType::Colour, "" },
        } };
    return def;
}

static const QHash<QString, TableDef>& tables()
{
    static const QHash<QString, TableDef> all = [] {
        QHash<QString, TableDef> h;
        h.insert(genel().name, genel());
        for (const QString& d : dayTableNames())
            h.insert(d, makeDayTable(d));
        for (const QString& d : specialDayTableNames())
            h.insert(d, makeDayTable(d));
        h.insert(tema().name, tema());
        for (const QString& l : listTableNames())
            h.insert(l, TableDef { l, { { "ALAN", FieldType::Text, "" } } });
        return h;
    }();
    return all;
}

static const TableDef& lookup(const QString& name)
{
    static const TableDef none;
    auto it = tables().constFind(name);
    return it == tables().constEnd() ? none : it.value();
}

const TableDef& dayTable(const QString& name)
{
    return lookup(name);
}
const TableDef& listTable(const QString& name)
{
    return lookup(name);
}

QStringList allTableNames()
{
    QStringList names { genel().name };
    names += dayTableNames();
    names += tema().name;
    names += listTableNames();
    return names;
}

const TableDef* find(const QString& tableName)
{
    auto it = tables().constFind(tableName);
    return it == tables().constEnd() ? nullptr : &it.value();
}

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
    const QString s = stored.toString().trimmed();
    bool ok = false;
    const double n = s.toDouble(&ok);
    if (ok)
        return n != 0;
    for (const char* yes : { "true", "yes", "evet" })
        if (s.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace vd::schema
