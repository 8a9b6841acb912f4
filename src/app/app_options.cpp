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
            o.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            o.dataDir = a.mid(11);
        } else if (a == QLatin1String("--install-data")) {
            o.installData = true;
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                o.installDir = arguments[++i];
        } else if (a == QLatin1String("--service")) {
            o.service = true;
        } else if (a == QLatin1String("--version")) {
            o.showVersion = true;
        } else {
            o.error = QStringLiteral("Bilinmeyen seçenek: %1").arg(a);
            return o;
        }
    }
    return o;
}

} // namespace vd
