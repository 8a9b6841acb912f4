/*
 * Turns the command line into a plain record of options and supplies the Turkish usage and version
 * texts. Parsing is one pass from left to right that stops at the first error and keeps what it
 * had read so far, so a caller has to look at error before acting on the other fields. Nothing is
 * carried out here.
 */
#include "app/app_options.h"

namespace vd {

AppOptions AppOptions::parse(const QStringList& arguments)
{
    AppOptions o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--data-dir")) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("--data-dir bir klasör adı bekliyor.");
                return o;
            }
            // Advancing i consumes the value, so the loop does not go on to read it as an option.
            o.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // "--data-dir=" is 11 characters long: "--data-dir=/srv/bells" gives "/srv/bells", and
            // nothing after the sign gives an empty dataDir without an error.
            o.dataDir = a.mid(11);
        } else if (a == QLatin1String("--install-data")) {
            o.installData = true;
            // The folder is optional: in "--install-data --version" the next word starts with
            // "--", so installDir stays empty and the loop reads that word as its own option.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                o.installDir = arguments[++i];
        } else if (a == QLatin1String("--service")) {
            o.service = true;
        } else if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            o.showVersion = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.showHelp = true;
        } else {
            o.error = QStringLiteral("Bilinmeyen seçenek: %1").arg(a);
            return o;
        }
    }
    return o;
}

QString AppOptions::usage()
{
    return QStringLiteral("Kullanım: VenrokDorvanta [SEÇENEK]\n"
                          "  --data-dir KLASÖR        verileri KLASÖR içinde tutar\n"
                          "  --install-data [KLASÖR]  veri klasörünü kurar (KLASÖR verilmezse varsayılan yere);\n"
                          "                           var olan hiçbir dosyanın üzerine yazmaz\n"
                          "  --service                pencere ve ekran olmadan çalışır (ziller, uzaktan erişim)\n"
                          "  -h, --help               bu yardımı gösterir\n"
                          "  -v, --version            sürümü gösterir\n");
}

QString AppOptions::versionText()
{
    return QStringLiteral("VenrokDorvanta %1\n%2\n")
        .arg(QStringLiteral(VD_PACKAGE_VERSION), QString::fromUtf8(VD_VERSION_TEXT));
}

} // namespace vd
