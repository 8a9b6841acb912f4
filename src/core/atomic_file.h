#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace vd {

// Replaces `file` as a whole: the bytes are written under a temporary name in the same folder and renamed into
// place once every byte has reached the file. A failed write leaves the old file as it was (never a shorter
// one) and no temporary file behind; *reason then holds Turkish words for it ("disk dolu (No space left on
// device)"). `permissions`, when given, are set before the file appears under its name.
bool writeFileAtomically(const QString& file, const QByteArray& bytes, QString* reason = nullptr,
    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace vd
