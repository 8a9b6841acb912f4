#include "theme/colour_number.h"

#include "core/numeric_value.h"

#include <cmath>

namespace vd {

namespace {

// A number stands at the start of the text (after blanks and a sign): numericValue() alone
// cannot tell "0" from "abc".
bool startsWithNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < n && text[i] == u'.')
        ++i;
    return i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9';
}

} // namespace

std::optional<ColourNumber> ColourNumber::parse(const QString& text)
{
    if (!startsWithNumber(text))
        return std::nullopt;
    // The bounds hold for the rounded number: "16777215.3" is white, "16777215.5" rounds past it.
    const double v = numericValue(text);
    if (!std::isfinite(v))
        return std::nullopt;
    const long long n = roundHalfEven(v);
    if (n < -2147483648LL || n > 16777215LL)
        return std::nullopt;
    return ColourNumber(qint32(n));
}

ColourNumber ColourNumber::fromText(const QString& text)
{
    return parse(text).value_or(ColourNumber());
}

ColourNumber ColourNumber::fromColor(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return ColourNumber(qint32(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

QColor ColourNumber::resolve(const QPalette& palette) const
{
    if (!isSystemColour())
        return QColor(m_value & 0xFF, (m_value >> 8) & 0xFF, (m_value >> 16) & 0xFF);

    // The classic system colour indices, each mapped to the palette role that plays its part here.
    using P = QPalette;
    switch (systemIndex()) {
    case 0: // scroll bar
    case 15: // button face
        return palette.color(P::Active, P::Button);
    case 1: // desktop
    case 16: // button shadow
        return palette.color(P::Active, P::Dark);
    case 2: // active caption
    case 13: // highlight
        return palette.color(P::Active, P::Highlight);
    case 3: // inactive caption
    case 12: // application workspace
        return palette.color(P::Active, P::Mid);
    case 4: // menu
    case 10: // active border
    case 11: // inactive border
        return palette.color(P::Active, P::Window);
    case 5: // window background
        return palette.color(P::Active, P::Base);
    case 6: // window frame
    case 21: // 3D dark shadow
        return palette.color(P::Active, P::Shadow);
    case 7: // menu text
        return palette.color(P::Active, P::WindowText);
    case 8: // window text
        return palette.color(P::Active, P::Text);
    case 9: // caption text
    case 14: // highlight text
        return palette.color(P::Active, P::HighlightedText);
    case 17: // grey text
        return palette.color(P::Disabled, P::Text);
    case 18: // button text
        return palette.color(P::Active, P::ButtonText);
    case 19: // inactive caption text
        return palette.color(P::Disabled, P::WindowText);
    case 20: // button highlight
        return palette.color(P::Active, P::Light);
    case 22: // 3D light
        return palette.color(P::Active, P::Midlight);
    case 23: // tooltip text
        return palette.color(P::Active, P::ToolTipText);
    case 24: // tooltip background
        return palette.color(P::Active, P::ToolTipBase);
    default:
        return QColor(Qt::black);
    }
}

} // namespace vd
