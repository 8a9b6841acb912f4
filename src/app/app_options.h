#pragma once

#include <QString>
#include <QStringList>

namespace vd {

struct AppOptions {
    QString dataDir; // --data-dir DIR
    bool installData = false; // --install-data [DIR]
    QString installDir;
    bool showVersion = false; // --version, -v
    bool showHelp = false; // --help, -h
    bool service = false; // --service: the bells without a window
    QString error; // a usage error, in Turkish

    static AppOptions parse(const QStringList& arguments);
    // Every option with what it does, in Turkish; printed by --help and after a usage error.
    static QString usage();
    // The package's version, then the update caption on a line of its own.
    static QString versionText();
};

} // namespace vd
