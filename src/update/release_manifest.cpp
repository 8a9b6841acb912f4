/*
 * Writes and checks the signed text that ties a version text and release number to one file's
 * name, size and SHA-256. signedText() signs the lines that body() builds; read() goes the other
 * way, cutting off the signature line, verifying the bytes before it with libsodium and only then
 * splitting them into fields. A manifest that read() found Good is then used by checkFile() to
 * judge a file on disk.
 */
#include "update/release_manifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <sodium.h>

namespace vd {

namespace {

// The writer and the reader share these keys, so a change alters both. The blank after the colon
// is part of the key: a line without it is Malformed.
const QByteArray VersionKey = QByteArrayLiteral("version: ");
const QByteArray ReleaseKey = QByteArrayLiteral("release: ");
const QByteArray FileKey = QByteArrayLiteral("file: ");
const QByteArray SizeKey = QByteArrayLiteral("size: ");
const QByteArray DigestKey = QByteArrayLiteral("sha256: ");
const QByteArray SignatureKey = QByteArrayLiteral("signature: ");

// A whole number of 1 to 18 digits and nothing else (no sign, no blank), so that it cannot overflow.
bool readNumber(const QByteArray& text, qint64& out)
{
    // The largest accepted value, eighteen nines, is below the qint64 limit of about 9.22e18.
    // Leading zeros pass: "007" reads as 7.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    out = text.toLongLong();
    return true;
}

bool readHex(const QByteArray& text, int bytes, QByteArray& out)
{
    if (text.size() != 2 * bytes)
        return false;
    // fromHex() skips characters that are not hex digits, so they are refused beforehand. Only
    // lower case passes, which is what toHex() writes.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    out = QByteArray::fromHex(text);
    return out.size() == bytes;
}

bool plainText(const QString& text, int maxChars)
{
    if (text.trimmed().isEmpty() || text.size() > maxChars)
        return false;
    // LF is a control character, so no accepted value can start a line of its own. The replacement
    // character is what fromUtf8() puts in place of invalid bytes.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

// Without separators, "." and "..", the name cannot point to another folder.
bool plainFileName(const QString& name)
{
    return plainText(name, 255) && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

QByteArray ReleaseManifest::body() const
{
    if (!plainText(versionText, MaxVersionChars) || releaseNumber <= 0 || !plainFileName(fileName) || size <= 0
        || sha256.size() != 32)
        return {};
    // The order must match the key list in read(), and the last line needs its LF too, because the
    // signature covers it.
    return FirstLine + '\n' + VersionKey + versionText.toUtf8() + '\n' + ReleaseKey + QByteArray::number(releaseNumber)
        + '\n' + FileKey + fileName.toUtf8() + '\n' + SizeKey + QByteArray::number(size) + '\n' + DigestKey
        + sha256.toHex() + '\n';
}

QByteArray ReleaseManifest::signedText(const QByteArray& secretKey) const
{
    // sodium_init() returns 1 when the library is already set up, so only a negative result is a
    // failure.
    const QByteArray signedPart = body();
    if (signedPart.isEmpty() || secretKey.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0)
        return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(signedPart.constData()),
        static_cast<unsigned long long>(signedPart.size()),
        reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signedPart + SignatureKey + signature.toHex() + '\n';
}

ReleaseManifest::Check ReleaseManifest::read(const QByteArray& text, const QByteArray& publicKey, ReleaseManifest& out)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return Check::NoKey;
    if (text.size() > MaxBytes)
        return Check::Malformed;
    // The LF in the search makes the key count only at the start of a line, and the last such line
    // is taken.
    const qsizetype signatureAt = text.lastIndexOf('\n' + SignatureKey);
    if (signatureAt < 0)
        return Check::Malformed;
    // The LF before the signature line belongs to the signed bytes: if it is at index 200, the
    // signed part is the first 201 bytes.
    const QByteArray signedPart = text.left(signatureAt + 1);
    QByteArray signatureLine = text.mid(signatureAt + 1 + SignatureKey.size());
    // The closing LF may be absent; a second one, or a CR, fails in readHex().
    if (signatureLine.endsWith('\n'))
        signatureLine.chop(1);
    QByteArray signature;
    if (!readHex(signatureLine, crypto_sign_BYTES, signature))
        return Check::Malformed;
    // Nothing of the text is read before its signature holds.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
            reinterpret_cast<const unsigned char*>(signedPart.constData()),
            static_cast<unsigned long long>(signedPart.size()),
            reinterpret_cast<const unsigned char*>(publicKey.constData()))
        != 0)
        return Check::BadSignature;

    QList<QByteArray> lines = signedPart.split('\n');
    lines.removeLast(); // after the last LF
    const QList<QByteArray> keys { VersionKey, ReleaseKey, FileKey, SizeKey, DigestKey };
    // Exactly six lines pass, the first line and five fields, so an extra or missing field is
    // Malformed even under a good signature.
    if (lines.size() != keys.size() + 1 || lines[0] != FirstLine)
        return Check::Malformed;
    QList<QByteArray> values;
    // Field i stands on line i + 1. The order is fixed, so the values are picked by index below: 0
    // version, 1 release, 2 file, 3 size, 4 digest.
    for (int i = 0; i < keys.size(); ++i) {
        if (!lines[i + 1].startsWith(keys[i]))
            return Check::Malformed;
        values << lines[i + 1].mid(keys[i].size());
    }
    // Filled apart from `out`, so a manifest that fails halfway leaves the caller's object as it
    // was.
    ReleaseManifest m;
    m.versionText = QString::fromUtf8(values[0]);
    m.fileName = QString::fromUtf8(values[2]);
    // Encoding the text again and comparing it catches bytes that fromUtf8() replaced or dropped.
    // The number and digest fields of `m` are filled within this condition.
    if (m.versionText.toUtf8() != values[0] || !plainText(m.versionText, MaxVersionChars)
        || !readNumber(values[1], m.releaseNumber) || m.releaseNumber <= 0 || !plainFileName(m.fileName)
        || !readNumber(values[3], m.size) || m.size <= 0 || !readHex(values[4], 32, m.sha256))
        return Check::Malformed;
    out = m;
    return Check::Good;
}

QByteArray ReleaseManifest::fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The device is read piece by piece, so a large release is not held in memory whole.
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

ReleaseManifest::FileCheck ReleaseManifest::checkFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileCheck::Missing;
    // The cheap test comes first: a file of the wrong length is not hashed.
    if (file.size() != size)
        return FileCheck::WrongSize;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The size is asked again because the file may have changed length while it was being hashed.
    if (!hash.addData(&file) || file.size() != size)
        return FileCheck::WrongDigest;
    return hash.result() == sha256 ? FileCheck::Matches : FileCheck::WrongDigest;
}

} // namespace vd
