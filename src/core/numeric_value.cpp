/*
 * Reads numbers leniently from text and rounds them to integers without overflow. numericInt()
 * chains the other two: numericValue() takes the longest numeric start of the text,
 * roundHalfEven() rounds it, and the result is clamped to int. Text without a number gives 0, not
 * an error.
 */
#include "core/numeric_value.h"

#include <cmath>
#include <limits>

namespace vd {

double numericValue(const QString& text)
{
    // Blanks and tabs may stand before and inside the number, as in classic BASIC's Val.
    QString digits;
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        digits += text[i];
        ++i;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // "1 2.5" reads as 12.5. A line break is skipped only before the number; here it ends it.
        if (c == u' ' || c == u'\t')
            continue;
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits += c;
            anyDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            // Any other character ends the number: "12,5" gives 12, and "1.2.3" gives 1.2.
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exp += text[j++];
        bool expDigit = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exp += text[j++];
            expDigit = true;
        }
        // Added only when complete: "3e" stays 3, while "3e2" gives 300.
        if (expDigit)
            digits += exp;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // An exponent too large for a double, as in "1e999", ends here as 0.
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

long long roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Just below the largest long long (about 9.22e18), since casting a double beyond the range is
    // undefined.
    const double limit = 9.0e18;
    if (value > limit)
        return static_cast<long long>(limit);
    if (value < -limit)
        return static_cast<long long>(-limit);
    return static_cast<long long>(std::nearbyint(value)); // default rounding mode is to nearest, ties to even
}

int numericInt(const QString& text)
{
    // "2.5" gives 2 and "3.5" gives 4; "5000000000" is cut to the largest int.
    const long long v = roundHalfEven(numericValue(text));
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace vd
