#pragma once

#include <QByteArray>
#include <QString>

namespace vd {

// The Turkish 8-bit Windows code page (through Qt's ICU codecs). The update
// server's version file and the updater's C.INI are written in it.
class Windows1254 {
public:
    // Bytes the code page leaves undefined become U+FFFD.
    static QString decode(const QByteArray& bytes);
    // False in *ok (and '?' in their place) for characters the code page cannot hold.
    static QByteArray encode(const QString& text, bool* ok = nullptr);
};

} // namespace vd
