#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vd {

// A colour as the settings and theme rows store it: a signed 32-bit number in decimal text.
// 0..16777215 is an RGB colour laid out 0x00BBGGRR (red in the lowest byte); a negative number
// (top bit set) names a system colour by the index in its low byte, e.g. 0x8000000D (-2147483635)
// the selection highlight. A system colour is looked up in a palette only when it is drawn, so it
// follows a change of the desktop's colours.
class ColourNumber {
public:
    constexpr ColourNumber() = default; // black
    constexpr explicit ColourNumber(qint32 value)
        : m_value(value)
    {
    }

    // The number in a text as a colour: its numeric value rounded half to even; a text without a
    // number, or a number that is no colour (above 16777215 or outside 32 bits), gives nullopt.
    static std::optional<ColourNumber> parse(const QString& text);
    // As parse(), but what is not a colour number reads as 0, black.
    static ColourNumber fromText(const QString& text);
    // The number of an RGB colour (its alpha is dropped).
    static ColourNumber fromColor(const QColor& colour);

    constexpr qint32 value() const { return m_value; }
    constexpr bool isSystemColour() const { return m_value < 0; }
    constexpr int systemIndex() const { return m_value & 0xFF; }
    // The colour to draw: RGB as it is, a system colour taken from `palette` (unknown index: black).
    QColor resolve(const QPalette& palette) const;
    // The decimal text the settings store.
    QString toText() const { return QString::number(m_value); }

    constexpr bool operator==(const ColourNumber&) const = default;

    static constexpr qint32 SystemHighlight = qint32(0x8000000D - 0x100000000LL); // -2147483635

private:
    qint32 m_value = 0;
};

} // namespace vd
