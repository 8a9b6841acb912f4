#pragma once

#include <QString>
#include <QStringList>

namespace vd {

// The web view's own certificate when the school gives none: an EC P-256 key and a self-signed X.509
// certificate for the PC's name and addresses, valid for 10 years, made with OpenSSL. Both files are PEM,
// readable by the owner only.
class CertificateMaker {
public:
    // Writes certFile and keyFile (replacing both); false with a Turkish reason.
    static bool make(const QString& certFile, const QString& keyFile, const QString& hostName,
        const QStringList& addresses, QString* reason);
    // "AB12 CD34 ..." : the certificate's SHA-256 fingerprint in groups of four hex digits; empty when the
    // file holds no certificate.
    static QString fingerprint(const QString& certFile);
    static QString groupedFingerprint(const QByteArray& digest);
};

} // namespace vd
