/*
 * Gives the database field names as shared constants, so that a misspelt field is a compile error
 * rather than a failing query. Each text equals its constant's name and is the name stored in the
 * file. Changing a text therefore does not rename a field in existing databases: missingParts()
 * would report the new name as missing, and installSchema() would add it as a new field while the
 * old values stay under the old name. The constants are QString objects set up at run time, one of
 * each for the whole program, so they cannot serve as case labels.
 */
#pragma once

#include <QString>

// The field names of the fixed tables, one constant each, named as the field itself. The tables' shapes
// (schema.cpp) and every reader and writer of a field use these.
namespace vd::field {

// GENEL, the settings record
inline const QString OGRENCI_ZIL = QStringLiteral("OGRENCI_ZIL");
inline const QString OGRETMEN_ZIL = QStringLiteral("OGRETMEN_ZIL");
inline const QString CIKIS_ZIL = QStringLiteral("CIKIS_ZIL");
// Must not be empty in the settings record, as it would read as volume 0; installSchema()
// therefore fills it when it adds the field to an older database.
inline const QString OGRENCI_SES = QStringLiteral("OGRENCI_SES");
inline const QString OGRETMEN_SES = QStringLiteral("OGRETMEN_SES");
inline const QString CIKIS_SES = QStringLiteral("CIKIS_SES");
inline const QString OGRENCI_SURE = QStringLiteral("OGRENCI_SURE");
inline const QString OGRETMEN_SURE = QStringLiteral("OGRETMEN_SURE");
inline const QString CIKIS_SURE = QStringLiteral("CIKIS_SURE");
// ANONS is an ending here and in the two fields below, but a beginning in ANONS_ZIL, ANONS_SES,
// ANONS_BASLAT and ANONS_CAL, which are separate fields.
inline const QString OGRENCI_ANONS = QStringLiteral("OGRENCI_ANONS");
inline const QString OGRETMEN_ANONS = QStringLiteral("OGRETMEN_ANONS");
inline const QString CIKIS_ANONS = QStringLiteral("CIKIS_ANONS");
// This second group of three has the endings ZIL, SES, BASLAT and CAL, while the group above has
// ZIL, SES, SURE and ANONS. Code that builds names from a beginning and an ending cannot treat
// both groups alike.
inline const QString MARS_ZIL = QStringLiteral("MARS_ZIL");
inline const QString SAYGI_ZIL = QStringLiteral("SAYGI_ZIL");
inline const QString ANONS_ZIL = QStringLiteral("ANONS_ZIL");
inline const QString MARS_SES = QStringLiteral("MARS_SES");
inline const QString SAYGI_SES = QStringLiteral("SAYGI_SES");
inline const QString ANONS_SES = QStringLiteral("ANONS_SES");
inline const QString MARS_BASLAT = QStringLiteral("MARS_BASLAT");
inline const QString SAYGI_BASLAT = QStringLiteral("SAYGI_BASLAT");
inline const QString ANONS_BASLAT = QStringLiteral("ANONS_BASLAT");
inline const QString MARS_CAL = QStringLiteral("MARS_CAL");
inline const QString SAYGI_CAL = QStringLiteral("SAYGI_CAL");
inline const QString ANONS_CAL = QStringLiteral("ANONS_CAL");
inline const QString MUZIK_TUMCAL = QStringLiteral("MUZIK_TUMCAL");
inline const QString MUZIK_KARISIK = QStringLiteral("MUZIK_KARISIK");
inline const QString KURUMADI = QStringLiteral("KURUMADI");
// Used by GENEL and TEMA alike, so a change here affects two tables.
inline const QString FONT = QStringLiteral("FONT");
inline const QString FONT_SIZE = QStringLiteral("FONT_SIZE");
inline const QString ZEMIN_RENK = QStringLiteral("ZEMIN_RENK");
inline const QString UST_RENK = QStringLiteral("UST_RENK");
inline const QString TAM_EKRAN = QStringLiteral("TAM_EKRAN");
inline const QString BILGISAYAR_KAPAT = QStringLiteral("BILGISAYAR_KAPAT");
inline const QString MESAJ_METNI = QStringLiteral("MESAJ_METNI");
// A field of its own beside SLAYT_HIZI and RESIM_HIZI; a plain text search for it finds all three.
inline const QString HIZI = QStringLiteral("HIZI");
inline const QString MENU1 = QStringLiteral("MENU1");
inline const QString MENU2 = QStringLiteral("MENU2");
inline const QString MENU3 = QStringLiteral("MENU3");
inline const QString MENU4 = QStringLiteral("MENU4");
inline const QString MENU5 = QStringLiteral("MENU5");
// The number stands in the middle here, MENU1_BASLIK, but at the end in the SINAV fields,
// SINAV_BASLIK2.
inline const QString MENU1_BASLIK = QStringLiteral("MENU1_BASLIK");
inline const QString MENU2_BASLIK = QStringLiteral("MENU2_BASLIK");
inline const QString MENU3_BASLIK = QStringLiteral("MENU3_BASLIK");
inline const QString MENU4_BASLIK = QStringLiteral("MENU4_BASLIK");
inline const QString MENU5_BASLIK = QStringLiteral("MENU5_BASLIK");
inline const QString SLAYT = QStringLiteral("SLAYT");
inline const QString RESIM_KLASORU = QStringLiteral("RESIM_KLASORU");
inline const QString SLAYT_HIZI = QStringLiteral("SLAYT_HIZI");
inline const QString RESIM_HIZI = QStringLiteral("RESIM_HIZI");
inline const QString WEB = QStringLiteral("WEB");
inline const QString WEB_URL = QStringLiteral("WEB_URL");
inline const QString VIDEO = QStringLiteral("VIDEO");
inline const QString VIDEO_KLASORU = QStringLiteral("VIDEO_KLASORU");
inline const QString VIDEO_YENIDEN = QStringLiteral("VIDEO_YENIDEN");
inline const QString VIDEO_SESSIZ = QStringLiteral("VIDEO_SESSIZ");
inline const QString SINAV = QStringLiteral("SINAV");
inline const QString SINAV_BASLIK = QStringLiteral("SINAV_BASLIK");
inline const QString SINAV_TARIH = QStringLiteral("SINAV_TARIH");
inline const QString SINAV_SAAT = QStringLiteral("SINAV_SAAT");
// The second set repeats the four names above with a 2 at the end; the first set carries no
// number, so there is no SINAV1.
inline const QString SINAV2 = QStringLiteral("SINAV2");
inline const QString SINAV_BASLIK2 = QStringLiteral("SINAV_BASLIK2");
inline const QString SINAV_TARIH2 = QStringLiteral("SINAV_TARIH2");
inline const QString SINAV_SAAT2 = QStringLiteral("SINAV_SAAT2");

// PAZARTESI .. PAZAR and the special days, one row per slot
inline const QString ID = QStringLiteral("ID");
inline const QString AKTIF = QStringLiteral("AKTIF");
inline const QString OGRENCI = QStringLiteral("OGRENCI");
inline const QString OGRETMEN = QStringLiteral("OGRETMEN");
inline const QString CIKIS = QStringLiteral("CIKIS");
inline const QString MUZIK = QStringLiteral("MUZIK");
// The beginnings OGRENCI, OGRETMEN and CIKIS occur in GENEL too; the MESAJ fields belong to the
// day tables, those ending in ZIL, SES, SURE and ANONS to GENEL.
inline const QString OGRENCI_MESAJ = QStringLiteral("OGRENCI_MESAJ");
inline const QString OGRETMEN_MESAJ = QStringLiteral("OGRETMEN_MESAJ");
inline const QString CIKIS_MESAJ = QStringLiteral("CIKIS_MESAJ");

// TEMA, one row per named look (FONT as in GENEL)
inline const QString TEMA_ADI = QStringLiteral("TEMA_ADI");
// TEMA's counterpart in name to GENEL's FONT_SIZE. Unlike FONT, the two tables do not share this
// name, so copying between them needs a mapping.
inline const QString SIZE = QStringLiteral("SIZE");
inline const QString KALIN = QStringLiteral("KALIN");
inline const QString ITALIK = QStringLiteral("ITALIK");
inline const QString YAZI_RENK = QStringLiteral("YAZI_RENK");
// The number pairs the fields: BAS_RENK_1 goes with BIT_RENK_1, and BAS_RENK_2 with BIT_RENK_2.
inline const QString BAS_RENK_1 = QStringLiteral("BAS_RENK_1");
inline const QString BIT_RENK_1 = QStringLiteral("BIT_RENK_1");
inline const QString BAS_RENK_2 = QStringLiteral("BAS_RENK_2");
inline const QString BIT_RENK_2 = QStringLiteral("BIT_RENK_2");
inline const QString BUTON_RENK = QStringLiteral("BUTON_RENK");

// TBLAMENU .. TBLEMENU, the board's lists
inline const QString ALAN = QStringLiteral("ALAN");

} // namespace vd::field
