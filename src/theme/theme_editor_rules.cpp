/*
 * Fixed rules of the theme editor, kept apart from its widgets: each function works only from its
 * arguments. The theme name selects which groups are visible and which text the band-1 sample
 * shows; an unknown name gets every group and an empty sample.
 */
#include "theme/theme_editor_rules.h"

#include "core/board_clock_text.h"
#include "theme/theme_row.h"

namespace vd::theme_editor {

QStringList buttonCaptions()
{
    return { QStringLiteral("Menü ve Giriş Teması"), QStringLiteral("Lcd Pano Logo Teması"),
        QStringLiteral("Lcd Pano Saat Teması"), QStringLiteral("Lcd Pano Kayan Yazı"),
        QStringLiteral("Lcd Pano Zil Durumu"), QStringLiteral("Lcd Pano Menu-1 Teması"),
        QStringLiteral("Lcd Pano Menu-2 Teması"), QStringLiteral("Lcd Pano Menu-3 Teması"),
        QStringLiteral("Lcd Pano Menu-4 Teması"), QStringLiteral("Sınava Kalan Süre Teması") };
}

Visibility visibilityFor(const QString& name)
{
    Visibility v;
    // The prefix covers all the board themes at once, so a new name starting with "Pano" loses
    // these groups too.
    if (name.left(4) == QLatin1String("Pano")) {
        v.band2 = false;
        v.buttonColour = false;
    }
    if (name.trimmed() == QStringLiteral("Sınava Kalan Süre"))
        v.buttonColour = false;
    return v;
}

QString band1SampleText(const QString& name, const SampleSources& s)
{
    if (name == theme::GeneralTheme)
        return QStringLiteral("Venrok Dorvanta");
    if (name == QStringLiteral("Pano Logo"))
        return s.institutionName.trimmed();
    if (name == QStringLiteral("Pano Saat"))
        return (boardDateText(s.now.date()) + QStringLiteral("  ") + boardClockText(s.now.time())).trimmed();
    if (name == QStringLiteral("Pano Kayan Yazı"))
        return s.scrollingMessage.trimmed();
    if (name == QStringLiteral("Pano Zil Durumu"))
        return QStringLiteral("Çıkış Ziline Kalan Süre");
    for (int n = 1; n <= 4; ++n)
        if (name == QStringLiteral("Pano Menu-%1").arg(n))
            return s.listCaption ? s.listCaption(n) : QString();
    if (name == QStringLiteral("Sınava Kalan Süre"))
        return QStringLiteral("90 Gün 16:25:04");
    return {};
}

QString sizeText(double pointSize)
{
    // Seven digits hide the float's rounding error: 8.1 becomes 8.1000004 as a float and is
    // written "8.1".
    return QString::number(double(float(pointSize)), 'g', 7);
}

} // namespace vd::theme_editor
