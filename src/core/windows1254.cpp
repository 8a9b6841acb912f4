#include "core/windows1254.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vd {

namespace {
constexpr auto CodePage = "windows-1254";

// Bytes the code page leaves undefined; ICU passes some of them through as C1 controls.
bool undefinedByte(unsigned char b)
{
    return b == 0x81 || (b >= 0x8D && b <= 0x90) || b == 0x9D || b == 0x9E;
}
} // namespace

QString Windows1254::decode(const QByteArray& bytes)
{
    QStringDecoder decoder(CodePage);
    QString out = decoder.decode(bytes);
    if (out.size() == bytes.size()) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (undefinedByte(static_cast<unsigned char>(bytes[i])))
                out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QByteArray Windows1254::encode(const QString& text, bool* ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    QStringEncoder encoder(CodePage);
    // One character at a time, so a character the code page cannot hold becomes exactly one '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, len);
        i += len - 1;
        QByteArray bytes = encoder.encode(ch);
        const bool undefined = bytes.size() == 1 && undefinedByte(static_cast<unsigned char>(bytes[0]));
        if (encoder.hasError() || bytes.size() != 1 || undefined || (bytes[0] == '?' && ch != QLatin1String("?"))) {
            encoder = QStringEncoder(CodePage);
            out.append('?');
            all = false;
        } else {
            out.append(bytes);
        }
    }
    if (ok)
        *ok = all;
    return out;
}

} // namespace vd
