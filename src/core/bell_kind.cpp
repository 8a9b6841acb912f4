/*
 * Holds the one table of what differs between the three bell kinds, such as texts, settings
 * fields, folders and default files. bellKinds() builds it on the first call and hands out the
 * same array from then on; bellKindInfo() picks a row from it by the enum's value.
 * DataFolder::subFolders() walks the whole table for the melody folders.
 */
#include "core/bell_kind.h"

namespace vd {

const std::array<BellKindInfo, BellKindCount>& bellKinds()
{
    // The values are matched to BellKindInfo's members by position alone. Nearly all are QStrings,
    // so two swapped entries would still compile; a new member needs its value at the same place
    // in each row.
    static const std::array<BellKindInfo, BellKindCount> kinds { {
        { BellKind::Student, QStringLiteral("Öğrenci Zili"), QStringLiteral("Öğrenci zili"), QStringLiteral("Öğrenci"),
            QStringLiteral("OGRENCI"), QStringLiteral("OGRENCI_ZIL"), QStringLiteral("OGRENCI_SES"),
            QStringLiteral("OGRENCI_SURE"), QStringLiteral("OGRENCI_ANONS"), QStringLiteral("Ogrenci/"),
            QStringLiteral("Ogrenci_Zili.wav"), QStringLiteral("Ogrenci.mp3"), QStringLiteral("ZİL-1"),
            QStringLiteral("Öğrenci Zili Çalıyor .."), true, QStringLiteral("Derse Giriş Ziline\rKalan Süre:"),
            QStringLiteral("Derse Giriş Ziline Kalan Süre"), QStringLiteral(".Ders") },
        { BellKind::Teacher, QStringLiteral("Öğretmen Zili"), QStringLiteral("Öğretmen zili"),
            QStringLiteral("Öğretmen"), QStringLiteral("OGRETMEN"), QStringLiteral("OGRETMEN_ZIL"),
            QStringLiteral("OGRETMEN_SES"), QStringLiteral("OGRETMEN_SURE"), QStringLiteral("OGRETMEN_ANONS"),
            QStringLiteral("Ogretmen/"), QStringLiteral("Ogretmen_Zili.wav"), QStringLiteral("Ogretmen.mp3"),
            QStringLiteral("ZİL-2"), QStringLiteral("Öğretmen Zili Çalıyor .."), false,
            QStringLiteral("Öğretmen Ziline\rKalan Süre:"), QStringLiteral("Öğretmen Ziline Kalan Süre"),
            QStringLiteral(".Tenefüs") },
        { BellKind::Exit, QStringLiteral("Çıkış Zili"), QStringLiteral("Çıkış zili"), QStringLiteral("Çıkış"),
            QStringLiteral("CIKIS"), QStringLiteral("CIKIS_ZIL"), QStringLiteral("CIKIS_SES"),
            QStringLiteral("CIKIS_SURE"), QStringLiteral("CIKIS_ANONS"), QStringLiteral("Cikis/"),
            QStringLiteral("Cikis_Zili.wav"), QStringLiteral("Cikis.mp3"), QStringLiteral("ZİL-3"),
            QStringLiteral("Çıkış Zili Çalıyor .."), false, QStringLiteral("Dersten Çıkış Ziline\rKalan Süre:"),
            QStringLiteral("Dersten Çıkış Ziline Kalan Süre"), QStringLiteral(".Ders") },
    } };
    return kinds;
}

const BellKindInfo& bellKindInfo(BellKind kind)
{
    // The enum value is the row number (Exit is 2, the third row), so the rows must stay in the
    // enum's order. The index is not range-checked.
    return bellKinds()[std::size_t(kind)];
}

} // namespace vd
