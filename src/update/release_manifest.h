#pragma once

#include <QByteArray>
#include <QString>

namespace vd {

// A release as the maker describes it: the version text the operator is shown, the release number the program
// compares with its own (higher is newer), and the file with its size and SHA-256; signed with the release key
// (Ed25519), so that neither an older release nor a relabelled one passes for a new one.
//
// The text is UTF-8, one field a line, in this order, each line ended by LF:
//   VenrokDorvanta release manifest 1
//   version: Güncelleme:02/09/2023 08:00
//   release: 2023090200
//   file: VenrokDorvanta.exe
//   size: 1234567
//   sha256: <64 hex digits>
//   signature: <128 hex digits>
// The signature covers every byte before its own line.
struct ReleaseManifest {
    QString versionText;
    qint64 releaseNumber = 0;
    QString fileName;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes

    static constexpr qint64 MaxBytes = 4096;
    static constexpr int MaxVersionChars = 200;
    static inline const QByteArray FirstLine = QByteArrayLiteral("VenrokDorvanta release manifest 1");

    // The signed lines; empty when a field cannot be written in the form above.
    QByteArray body() const;
    // body() followed by its signature line; empty for a secret key that is not 64 bytes or an unwritable body.
    QByteArray signedText(const QByteArray& secretKey) const;

    enum class Check { Good, Malformed, BadSignature, NoKey };
    // Reads and verifies a manifest against a 32-byte public key; `out` is set only when it is Good.
    static Check read(const QByteArray& text, const QByteArray& publicKey, ReleaseManifest& out);

    enum class FileCheck { Matches, Missing, WrongSize, WrongDigest };
    FileCheck checkFile(const QString& path) const;
    // The SHA-256 of a file, empty when it cannot be read.
    static QByteArray fileDigest(const QString& path);
};

} // namespace vd
