// vd-release-sign: the maker's tool for signing releases of VenrokDorvanta.
//   keygen SECRET_KEY_FILE           make a key pair; the secret key goes to the file (mode 0600), the public key
//                                    (hex) to standard output, for VD_UPDATE_PUBLIC_KEY or [Update] PublicKey
//   public SECRET_KEY_FILE           print the public key of a secret key file
//   sign SECRET_KEY_FILE RELEASE     write RELEASE.sig, the 64-byte detached signature
//   verify PUBLIC_KEY_HEX RELEASE    check RELEASE against RELEASE.sig; exit status 0 when genuine
//   manifest SECRET_KEY_FILE RELEASE VERSION_TEXT RELEASE_NUMBER [MANIFEST]
//                                    write the signed manifest of RELEASE (default VenrokDorvanta.manifest beside
//                                    it): the version text, the release number, the file's name, size, SHA-256
//   check PUBLIC_KEY_HEX MANIFEST [RELEASE]
//                                    verify the manifest's signature (and that RELEASE matches it); prints its
//                                    fields; exit status 0 when all holds
// The secret key never belongs in the repository or on the update server.

#include "update/release_manifest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <sodium.h>

namespace {

// Runs one command per call: main picks the branch by command name and argument count, and each
// branch reads its inputs, does one libsodium or vd::ReleaseManifest operation, prints its result
// and returns the exit status. The raw Ed25519 key and signature calls work on whole files held in
// memory, while manifests are built and checked by ReleaseManifest. Keys travel as hex text,
// signatures as raw bytes. Exit status 0 means success, 1 a failed operation or check, 64 a wrong
// call. libsodium has to be initialised before a branch runs.
int usage()
{
    std::fprintf(stderr,
        "Kullanım:\n"
        "  vd-release-sign keygen GIZLI_ANAHTAR_DOSYASI\n"
        "  vd-release-sign public GIZLI_ANAHTAR_DOSYASI\n"
        "  vd-release-sign sign GIZLI_ANAHTAR_DOSYASI SURUM_DOSYASI\n"
        "  vd-release-sign verify ACIK_ANAHTAR_HEX SURUM_DOSYASI\n"
        "  vd-release-sign manifest GIZLI_ANAHTAR_DOSYASI SURUM_DOSYASI SURUM_METNI SURUM_NUMARASI [BILDIRIM]\n"
        "  vd-release-sign check ACIK_ANAHTAR_HEX BILDIRIM [SURUM_DOSYASI]\n");
    return 64;
}

// Returns 1 so that a branch can report and leave in one statement, as in `return error(...)`.
int error(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}

// The file holds hex text: 128 digits give the 64 bytes required here, and trimming drops the
// newline keygen appends. QByteArray::fromHex skips characters that are not hex digits, so the
// length is the only test of the content. Once the file opens, key is overwritten even when the
// result is false.
bool readSecretKey(const QString& path, QByteArray& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    key = QByteArray::fromHex(f.readAll().trimmed());
    return key.size() == crypto_sign_SECRETKEYBYTES;
}

// A libsodium Ed25519 secret key carries its public key in its second half, so this only copies 32
// bytes out. The secret must be the full 64 bytes, which readSecretKey ensures.
QByteArray publicOf(const QByteArray& secret)
{
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(
        reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<const unsigned char*>(secret.constData()));
    return pk;
}

// An empty file counts as success with empty content; a caller that needs data must test for that
// itself, as sign does.
bool readAll(const QString& path, QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    content = f.readAll();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0)
        return error(QStringLiteral("libsodium başlatılamadı."));
    // The shortest valid call is a command and one argument. Past this point args[0] and args[1]
    // exist; a known command with a wrong count matches no branch and reaches the usage text at
    // the end.
    if (args.size() < 2)
        return usage();
    const QString command = args[0];

    if (command == QLatin1String("keygen") && args.size() == 2) {
        // Overwriting would destroy a key whose public half may already be in use. This test gives
        // the clear message; NewOnly below still refuses a file created in between.
        if (QFileInfo::exists(args[1]))
            return error(QStringLiteral("Dosya zaten var, üzerine yazılmaz: %1").arg(args[1]));
        QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
        QByteArray sk(crypto_sign_SECRETKEYBYTES, '\0');
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
        QFile out(args[1]);
        // Created readable by the owner only, before the key is written into it.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return error(QStringLiteral("Anahtar dosyası yazılamadı: %1").arg(args[1]));
        const QByteArray hex = sk.toHex() + '\n';
        // The raw key is wiped once its hex form exists, before any write that can return early.
        sodium_memzero(sk.data(), sk.size());
        // QFile buffers writes, so a full disk may show only at the flush. The public key is
        // printed after it, so a failed write never yields a key to hand out.
        if (out.write(hex) != hex.size() || !out.flush())
            return error(QStringLiteral("Anahtar dosyası yazılamadı: %1").arg(args[1]));
        std::printf("%s\n", pk.toHex().constData());
        return 0;
    }
    if (command == QLatin1String("public") && args.size() == 2) {
        QByteArray sk;
        if (!readSecretKey(args[1], sk))
            return error(QStringLiteral("Gizli anahtar okunamadı: %1").arg(args[1]));
        std::printf("%s\n", publicOf(sk).toHex().constData());
        return 0;
    }
    if (command == QLatin1String("sign") && args.size() == 3) {
        QByteArray sk, release;
        if (!readSecretKey(args[1], sk))
            return error(QStringLiteral("Gizli anahtar okunamadı: %1").arg(args[1]));
        if (!readAll(args[2], release) || release.isEmpty())
            return error(QStringLiteral("Sürüm dosyası okunamadı: %1").arg(args[2]));
        QByteArray sig(crypto_sign_BYTES, '\0');
        // The length output is nullptr because a detached Ed25519 signature is always
        // crypto_sign_BYTES long. Signing must come before the wipe below.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
            reinterpret_cast<const unsigned char*>(release.constData()),
            static_cast<unsigned long long>(release.size()), reinterpret_cast<const unsigned char*>(sk.constData()));
        sodium_memzero(sk.data(), sk.size());
        // QSaveFile writes a temporary file and renames it on commit, so a failed run leaves an
        // earlier signature as it was.
        QSaveFile out(args[2] + QStringLiteral(".sig"));
        if (!out.open(QIODevice::WriteOnly) || out.write(sig) != sig.size() || !out.commit())
            return error(QStringLiteral("İmza dosyası yazılamadı: %1.sig").arg(args[2]));
        std::printf("%s.sig\n", args[2].toUtf8().constData());
        return 0;
    }
    if (command == QLatin1String("verify") && args.size() == 3) {
        const QByteArray pk = QByteArray::fromHex(args[1].toLatin1());
        QByteArray release, sig;
        if (pk.size() != crypto_sign_PUBLICKEYBYTES)
            return error(QStringLiteral("Açık anahtar 64 onaltılık haneden oluşmalı."));
        // The signature's size must be checked first: the verify call takes no length for it and
        // reads 64 bytes.
        if (!readAll(args[2], release) || !readAll(args[2] + QStringLiteral(".sig"), sig)
            || sig.size() != crypto_sign_BYTES)
            return error(QStringLiteral("Sürüm dosyası veya imzası okunamadı."));
        const bool ok = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                            reinterpret_cast<const unsigned char*>(release.constData()),
                            static_cast<unsigned long long>(release.size()),
                            reinterpret_cast<const unsigned char*>(pk.constData()))
            == 0;
        std::printf("%s\n", ok ? "geçerli" : "GEÇERSİZ");
        return ok ? 0 : 1;
    }
    if (command == QLatin1String("manifest") && (args.size() == 5 || args.size() == 6)) {
        QByteArray sk;
        if (!readSecretKey(args[1], sk))
            return error(QStringLiteral("Gizli anahtar okunamadı: %1").arg(args[1]));
        vd::ReleaseManifest m;
        m.fileName = QStringLiteral("VenrokDorvanta.exe"); // the name the release has on the update server
        m.versionText = args[3];
        bool numberOk = false;
        // toLongLong accepts the whole text or nothing: "12" gives 12, "12a" clears numberOk. Zero
        // and negative numbers are refused too.
        m.releaseNumber = args[4].toLongLong(&numberOk);
        if (!numberOk || m.releaseNumber <= 0)
            return error(QStringLiteral("Sürüm numarası pozitif bir tam sayı olmalı: %1").arg(args[4]));
        // QFileInfo reports size 0 for a missing file, so missing and empty releases both end in
        // the error below.
        m.size = QFileInfo(args[2]).size();
        m.sha256 = vd::ReleaseManifest::fileDigest(args[2]);
        if (m.sha256.isEmpty() || m.size <= 0)
            return error(QStringLiteral("Sürüm dosyası okunamadı: %1").arg(args[2]));
        const QByteArray text = m.signedText(sk);
        sodium_memzero(sk.data(), sk.size());
        if (text.isEmpty())
            return error(QStringLiteral("Bildirim yazılamadı: sürüm metni boş, çok uzun veya denetim karakterli."));
        // The default goes beside the release, not into the current folder: for out/a.exe it is
        // the absolute path of out plus /VenrokDorvanta.manifest.
        const QString out = args.size() == 6
            ? args[5]
            : QFileInfo(args[2]).absolutePath() + QStringLiteral("/VenrokDorvanta.manifest");
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return error(QStringLiteral("Bildirim dosyası yazılamadı: %1").arg(out));
        std::printf("%s\n", out.toUtf8().constData());
        return 0;
    }
    if (command == QLatin1String("check") && (args.size() == 3 || args.size() == 4)) {
        const QByteArray pk = QByteArray::fromHex(args[1].toLatin1());
        if (pk.size() != crypto_sign_PUBLICKEYBYTES)
            return error(QStringLiteral("Açık anahtar 64 onaltılık haneden oluşmalı."));
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly))
            return error(QStringLiteral("Bildirim dosyası okunamadı: %1").arg(args[2]));
        vd::ReleaseManifest m;
        // Reading one byte past the limit lets an oversized file arrive as too long instead of
        // being cut to a length that fits.
        switch (vd::ReleaseManifest::read(file.read(vd::ReleaseManifest::MaxBytes + 1), pk, m)) {
        case vd::ReleaseManifest::Check::Good:
            break;
        case vd::ReleaseManifest::Check::BadSignature:
            std::printf("GEÇERSİZ: imza bu anahtarla doğrulanamadı\n");
            return 1;
        default:
            std::printf("GEÇERSİZ: bildirim bozuk\n");
            return 1;
        }
        // Printed only after the signature held, so these are signed values. They appear even when
        // the release file then fails to match; the last line and exit status give the verdict.
        std::printf("sürüm metni: %s\nsürüm numarası: %lld\ndosya: %s\nboyut: %lld\nsha256: %s\n",
            m.versionText.toUtf8().constData(), static_cast<long long>(m.releaseNumber),
            m.fileName.toUtf8().constData(), static_cast<long long>(m.size), m.sha256.toHex().constData());
        if (args.size() == 4 && m.checkFile(args[3]) != vd::ReleaseManifest::FileCheck::Matches) {
            std::printf("GEÇERSİZ: %s bildirimle uyuşmuyor\n", args[3].toUtf8().constData());
            return 1;
        }
        std::printf("geçerli\n");
        return 0;
    }
    return usage();
}
