#include "ui/control/control_theme.h"

#include "core/numeric_value.h"
#include "theme/colour_number.h"
#include "theme/theme_row.h"
#include "ui/common/gradient_band.h"
#include "ui/common/menu_button.h"
#include "ui/common/rule_line.h"
#include "ui/common/system_colour.h"
#include "ui/common/window_colours.h"

#include <QLabel>
#include <cmath>

namespace vd {

namespace {

// A size the font accepts: a positive number of points (a text without a number reads 0).
std::optional<double> pointSize(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double v = numericValue(text);
    if (!std::isfinite(v) || v <= 0 || v > 1638)
        return std::nullopt;
    return v;
}

} // namespace

void applyControlTheme(const ThemeRow& row, const ControlThemeTargets& t)
{
    const auto text = ColourNumber::parse(row.textColour);
    const auto start1 = ColourNumber::parse(row.bandStart1);
    const auto end1 = ColourNumber::parse(row.bandEnd1);
    const auto start2 = ColourNumber::parse(row.bandStart2);
    const auto end2 = ColourNumber::parse(row.bandEnd2);
    const auto values = ColourNumber::parse(row.buttonColour);
    const QString family = row.font.trimmed();
    const auto size = pointSize(row.size);

    // Menu buttons: caption colour, then the font. Their face colour is the column's in every theme.
    // Colours that name a system colour follow the desktop's colours from here on.
    if (text)
        for (MenuButton* b : t.menuButtons)
            applyColourNumber(b, "text", *text, [b](const QColor& c) { b->setTextColour(c); });
    for (MenuButton* b : t.menuButtons) {
        QFont f = b->font();
        if (!family.isEmpty())
            f.setFamily(family);
        if (size)
            f.setPointSizeF(*size);
        f.setBold(row.bold);
        f.setItalic(row.italic);
        b->setFont(f);
    }
    if (t.band1) {
        if (start1)
            t.band1->setStartColour(*start1);
        if (end1)
            t.band1->setEndColour(*end1);
    }
    for (GradientBand* band : t.band2) {
        if (start2)
            band->setStartColour(*start2);
        if (end2)
            band->setEndColour(*end2);
    }
    if (text && t.institutionName) {
        QLabel* l = t.institutionName;
        applyColourNumber(l, "text", *text, [l](const QColor& c) { window_colours::setTextColour(l, c); });
    }
    if (values) {
        for (QLabel* l : t.values)
            applyColourNumber(l, "text", *values, [l](const QColor& c) { window_colours::setTextColour(l, c); });
        for (RuleLine* r : t.rules)
            applyColourNumber(r, "line", *values, [r](const QColor& c) { r->setColour(c); });
    }
}

} // namespace vd
