/*
 * Converts between Windows-1254 bytes and UTF-16 text, one byte per code unit. Both directions
 * share one byte-to-character mapping: decoding applies it directly and encoding looks up its
 * inverse, so they agree. Unmappable input gets a substitute instead of stopping the conversion,
 * and only encoding reports it.
 */
#include "windows1254.h"

#include <QHash>

namespace vd {

namespace {
// 0x80..0x9F; 0 marks a byte the code page leaves undefined.
constexpr char16_t HighControls[32] = { 0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x0000, 0x0000, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178 };

// 0xA0..0xFF is Latin-1 except for the six Turkish letters.
char16_t upperHalf(unsigned char b)
{
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
    }
}

char16_t toUnicode(unsigned char b)
{
    if (b < 0x80)
        return b;
    // 0x80 reads entry 0, the euro sign; 0x81 reads entry 1, which is 0, and becomes U+FFFD.
    if (b < 0xA0)
        return HighControls[b - 0x80] ? HighControls[b - 0x80] : char16_t(0xFFFD);
    return upperHalf(b);
}
} // namespace

QString Windows1254::decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(QChar(toUnicode(static_cast<unsigned char>(c))));
    return out;
}

QByteArray Windows1254::encode(const QString& text, bool* ok)
{
    // The reverse table, built once.
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> r;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t u = toUnicode(static_cast<unsigned char>(b));
            // Several undefined bytes share U+FFFD, so it has no single byte to go back to and
            // encodes as '?'.
            if (u != 0xFFFD)
                r.insert(u, static_cast<char>(b));
        }
        return r;
    }();
    bool allMapped = true;
    QByteArray out;
    out.reserve(text.size());
    // A character outside the BMP is two surrogates here, so it yields two '?'.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        const auto it = reverse.constFind(u);
        if (it == reverse.constEnd()) {
            allMapped = false;
            out.append('?');
        } else {
            out.append(it.value());
        }
    }
    // With a null ok the caller cannot tell a substituted '?' from a real one.
    if (ok)
        *ok = allMapped;
    return out;
}

} // namespace vd
