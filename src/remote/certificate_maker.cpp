/*
 * Builds a key and a self-signed server certificate in memory with OpenSSL and writes both as PEM
 * files; it also turns a certificate's digest into readable text. make() fills in the fields and
 * extensions first and signs last, because the signature covers everything set before it. Files
 * are written only after both PEM texts exist, so a failure in OpenSSL leaves the files on disk
 * untouched. Nothing is kept between calls.
 */
#include "remote/certificate_maker.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <QSslCertificate>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vd {

namespace {

// One deleter for the OpenSSL types held in unique_ptr here, so each early return in make() frees
// what was built so far.
struct Freer {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
};

// BIO_get_mem_data only lends a pointer into the BIO's own buffer; the QByteArray is a copy and
// outlives it.
QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? QByteArray(data, int(n)) : QByteArray();
}

// `value` is in OpenSSL's configuration syntax, where a leading "critical," marks the extension as
// critical. X509_add_ext stores a copy, so `ext` is still ours to free.
bool addExtension(X509* cert, int nid, const QByteArray& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Freer> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// QSaveFile writes to a temporary file that takes the target's name only in commit(). On an early
// return or a short write the previous file stays as it was.
bool writePrivate(const QString& file, const QByteArray& content)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Owner only before a byte of the key is in it.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return out.write(content) == content.size() && out.commit();
}

} // namespace

bool CertificateMaker::make(const QString& certFile, const QString& keyFile, const QString& hostName,
    const QStringList& addresses, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    std::unique_ptr<EVP_PKEY, Freer> key(EVP_EC_gen("P-256"));
    if (!key)
        return fail(QStringLiteral("Anahtar üretilemedi."));
    std::unique_ptr<X509, Freer> cert(X509_new());
    if (!cert)
        return fail(QStringLiteral("Sertifika üretilemedi."));
    // The field counts from zero: 2 means X.509 v3, the version that may carry the extensions
    // added below.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the DER integer needs no leading zero byte to stay positive, so it
    // fits in 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starts one hour back, so a client whose clock is a little behind does not see a certificate
    // that is not valid yet.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60 * 60);
    // 3653 days are 10 x 365 plus 3 leap days; in seconds 315,619,200, which still fits a 32-bit
    // long.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(3653) * 24 * 60 * 60);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    // OpenSSL refuses a common name over 64 characters; the cut at 60 stays below that. The full
    // name still goes into the alternative names.
    const QByteArray cn = (hostName.isEmpty() ? QStringLiteral("VenrokDorvanta") : hostName).left(60).toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(
        name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("VenrokDorvanta"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(cert.get(), name);

    QStringList alt;
    // A comma separates the entries of the joined text, so a name containing one would be read as
    // several.
    if (!hostName.isEmpty() && !hostName.contains(QLatin1Char(',')))
        alt << QStringLiteral("DNS:%1").arg(hostName);
    alt << QStringLiteral("DNS:localhost") << QStringLiteral("IP:127.0.0.1");
    // Text that does not parse as an IP address is skipped; one bad entry would make the whole
    // extension fail.
    for (const QString& a : addresses)
        if (!QHostAddress(a).isNull())
            alt << QStringLiteral("IP:%1").arg(QHostAddress(a).toString());
    if (!addExtension(cert.get(), NID_subject_alt_name, alt.join(QLatin1Char(',')).toLatin1())
        || !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature")
        || !addExtension(cert.get(), NID_ext_key_usage, "serverAuth"))
        return fail(QStringLiteral("Sertifika bilgileri yazılamadı."));
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return fail(QStringLiteral("Sertifika imzalanamadı."));

    std::unique_ptr<BIO, Freer> keyOut(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, Freer> certOut(BIO_new(BIO_s_mem()));
    if (!keyOut || !certOut
        || PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certOut.get(), cert.get()) != 1)
        return fail(QStringLiteral("Sertifika yazılamadı."));
    if (!writePrivate(keyFile, bioBytes(keyOut.get())) || !writePrivate(certFile, bioBytes(certOut.get())))
        return fail(QStringLiteral("Sertifika dosyası yazılamadı: %1").arg(QFileInfo(certFile).absolutePath()));
    return true;
}

QString CertificateMaker::groupedFingerprint(const QByteArray& digest)
{
    const QString hex = QString::fromLatin1(digest.toHex()).toUpper();
    QStringList groups;
    // A SHA-256 digest of 32 bytes gives 64 digits, so 16 groups; a shorter last group is kept as
    // it is.
    for (int i = 0; i < hex.size(); i += 4)
        groups << hex.mid(i, 4);
    return groups.join(QLatin1Char(' '));
}

QString CertificateMaker::fingerprint(const QString& certFile)
{
    // A missing file gives an empty list. When the file holds a chain, the first certificate
    // counts.
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(certFile, QSsl::Pem);
    if (certs.isEmpty() || certs.first().isNull())
        return {};
    return groupedFingerprint(certs.first().digest(QCryptographicHash::Sha256));
}

} // namespace vd
