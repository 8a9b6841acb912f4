#pragma once

#include <QString>
#include <QStringList>

namespace vd {

struct AppOptions {
    QString dataDir; // --data-dir DIR
    bool installData = false; // --install-data [DIR]
    QString installDir;
    bool showVersion = false;
    bool service = false; // --service: the bells without a window
    QString error; // a usage error, in Turkish

    static AppOptions parse(const QStringList& arguments);
};

} // namespace vd
