#pragma once

#include <QImage>
#include <QString>

namespace vd {

// A QR code of the text (libqrencode, error correction M), black on white with a quiet zone of four modules,
// each module `scale` pixels; a null image when the text cannot be encoded.
QImage qrImage(const QString& text, int scale = 4);

} // namespace vd
