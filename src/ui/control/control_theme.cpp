#include "ui/control/control_theme.h"

#include "core/numeric_value.h"
#include "theme/colour_number.h"
#include "theme/theme_row.h"
#include "ui/common/gradient_band.h"
#include "ui/common/menu_button.h"
#include "ui/common/rule_line.h"

#include <QLabel>
#include <cmath>

namespace vd {

namespace {

void setTextColour(QLabel* label, const QColor& c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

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
    if (text)
        for (MenuButton* b : t.menuButtons)
            b->setTextColour(text->resolve(b->palette()));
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
    if (text && t.institutionName)
        setTextColour(t.institutionName, text->resolve(t.institutionName->palette()));
    if (values) {
        for (QLabel* l : t.values)
            setTextColour(l, values->resolve(l->palette()));
        for (RuleLine* r : t.rules)
            r->setColour(values->resolve(r->palette()));
    }
}

} // namespace vd
