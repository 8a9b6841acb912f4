// GUNCEL.EXE [--pid PID] [--timeout SECONDS] [C.INI]
// Without a path it reads C.INI beside itself (the data folder).

#include "updater.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// Turns the command line into one Updater run and hands its status back as the exit code: 0 when
// replaced, 2 to 5 for the updater's failures, 64 for an unknown option. An option lacking its
// value also counts as unknown. With several paths, the last wins.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/C.INI");
    qint64 pid = 0;
    int timeoutSeconds = 600;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--pid") && i + 1 < args.size()) {
            pid = args[++i].toLongLong();
        } else if (a == QLatin1String("--timeout") && i + 1 < args.size()) {
            timeoutSeconds = args[++i].toInt();
        } else if (!a.startsWith(QLatin1String("--"))) {
            file = QDir::fromNativeSeparators(a);
        } else {
            std::fprintf(stderr, "Kullanım: GUNCEL.EXE [--pid PID] [--timeout SANİYE] [C.INI]\n");
            return 64;
        }
    }
    vd::Updater updater(file);
    updater.setWaitForPid(pid);
    // Zero, negative or unreadable values leave the updater's own ten-minute limit in force; 30
    // becomes 30000 ms.
    if (timeoutSeconds > 0)
        updater.setTimeoutMs(timeoutSeconds * 1000);
    const vd::Updater::Status status = updater.run();
    if (status != vd::Updater::Replaced)
        std::fprintf(stderr, "%s\n", updater.error().toUtf8().constData());
    return status;
}
