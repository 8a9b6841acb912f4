/*
 * Moves theme rows between the TEMA table and ThemeRow, with every value except the two flags kept
 * as text. Reading points a RecordSource at a name, refreshes it and copies the current record;
 * adding fills a new record with the defaults and stores it with update().
 */
#include "theme/theme_row.h"

#include "store/fields.h"
#include "store/record_source.h"

namespace vd {

ThemeRow ThemeRow::defaults(const QString& name)
{
    ThemeRow r;
    r.name = name;
    r.font = QStringLiteral("Verdana");
    r.size = QStringLiteral("8");
    r.textColour = QStringLiteral("16777215");
    // Colours are decimal texts with red in the lowest byte: 16711680 is 0xFF0000, which is pure
    // blue here, not red.
    r.bandStart1 = QStringLiteral("16711680");
    r.bandEnd1 = QStringLiteral("0");
    r.bandStart2 = QStringLiteral("15784279");
    // Negative, so a system colour: the low byte is 13, the selection highlight, and it follows
    // the desktop's palette.
    r.bandEnd2 = QStringLiteral("-2147483635");
    r.buttonColour = QStringLiteral("16777215");
    return r;
}

QStringList theme::names()
{
    return { GeneralTheme, QStringLiteral("Pano Logo"), QStringLiteral("Pano Saat"), QStringLiteral("Pano Kayan Yazı"),
        QStringLiteral("Pano Zil Durumu"), QStringLiteral("Pano Menu-1"), QStringLiteral("Pano Menu-2"),
        QStringLiteral("Pano Menu-3"), QStringLiteral("Pano Menu-4"), QStringLiteral("Sınava Kalan Süre") };
}

ThemeRow themeRowFrom(const RecordSource& s)
{
    ThemeRow r;
    r.name = s.text(field::TEMA_ADI);
    r.font = s.text(field::FONT);
    r.size = s.text(field::SIZE);
    r.bold = s.flag(field::KALIN);
    r.italic = s.flag(field::ITALIK);
    r.textColour = s.text(field::YAZI_RENK);
    r.bandStart1 = s.text(field::BAS_RENK_1);
    r.bandEnd1 = s.text(field::BIT_RENK_1);
    r.bandStart2 = s.text(field::BAS_RENK_2);
    r.bandEnd2 = s.text(field::BIT_RENK_2);
    r.buttonColour = s.text(field::BUTON_RENK);
    return r;
}

std::optional<ThemeRow> readThemeRow(Database& db, const QString& name)
{
    RecordSource source(db);
    source.setThemeQuery(name);
    // A failed query and an empty result give the same nullopt. The count is checked before
    // themeRowFrom(), which reads the current record without testing that there is one.
    if (!source.refresh() || source.recordCount() < 1)
        return std::nullopt;
    return themeRowFrom(source);
}

bool addDefaultThemeRow(RecordSource& source)
{
    if (!source.addNew())
        return false;
    // The name is read back from the new record and not written here, which is why the source must
    // already be pointed at the theme.
    const ThemeRow d = ThemeRow::defaults(source.text(field::TEMA_ADI));
    source.setValue(field::FONT, d.font);
    source.setValue(field::SIZE, d.size);
    source.setValue(field::YAZI_RENK, d.textColour);
    source.setValue(field::BAS_RENK_1, d.bandStart1);
    source.setValue(field::BIT_RENK_1, d.bandEnd1);
    source.setValue(field::BAS_RENK_2, d.bandStart2);
    source.setValue(field::BIT_RENK_2, d.bandEnd2);
    source.setValue(field::BUTON_RENK, d.buttonColour);
    return source.update();
}

} // namespace vd
