#include "app/service_run.h"

#include "app/start_checks.h"
#include "core/data_folder.h"
#include "os/termination_signals.h"
#include "remote/remote_access.h"
#include "session/session.h"
#include "session/session_ui.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace vd {

namespace {

void logLine(const QString& text)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    std::fprintf(stderr, "%s %s\n", stamp.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
}

// The session's boxes without a screen: told in the log; a question is answered No, the answer that changes
// nothing, and the log says so.
class ServiceUi : public SessionUi {
public:
    void setBusyPointer(bool) override { }
    void showMessage(const QString& text, const QString& title) override
    {
        logLine(QStringLiteral("[%1] %2").arg(title, text));
    }
    bool askYesNo(const QString& text, const QString& title) override
    {
        logLine(QStringLiteral("[%1] %2 -> Hayır (pencere yok, güvenli yanıt)").arg(title, text));
        return false;
    }
    void endProgram() override { QCoreApplication::exit(0); }
};

} // namespace

int runService(int argc, char* argv[], const AppOptions& options)
{
    // No display is needed or wanted: the offscreen platform serves what Qt Multimedia asks of a GUI app.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VenrokDorvanta"));

    const DataFolder folder(DataFolder::resolve(options.dataDir));
    if (!QFileInfo(folder.root()).isDir()) {
        logLine(QStringLiteral("Veri klasörü bulunamadı: %1%2").arg(folder.root(), StartChecks::installHint(folder)));
        return 2;
    }
    int rc = 0;
    {
        StartChecks::Ui ui;
        ui.inform = [](const QString& text) { logLine(text); };
        ui.warn = [](const QString& text) { logLine(text); };
        ui.fail = [](const QString& text) { logLine(text); };
        ui.ask = [](const QString& text) {
            logLine(text + QStringLiteral(" -> Hayır (pencere yok, güvenli yanıt)"));
            return false;
        };
        StartChecks checks(folder, ui);
        if (!checks.run(QDate::currentDate()))
            return checks.exitCode();
        if (!checks.backupError().isEmpty())
            logLine(checks.backupError());
        if (!checks.startWarning().isEmpty())
            logLine(checks.startWarning());

        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::requested, &app, [](int signalNumber) {
            logLine(QStringLiteral("Sinyal %1: program düzenli olarak kapanıyor.").arg(signalNumber));
            QCoreApplication::exit(0);
        });

        SessionOptions sessionOptions;
        sessionOptions.folder = folder;
        sessionOptions.storeProblem = checks.startProblem();
        Session session(sessionOptions);
        ServiceUi serviceUi;
        session.setUi(&serviceUi);
        // As the control window starts it: the settings record, then today's table; the scheduler runs.
        session.loadSettings();
        session.reloadToday();
        // The web view, when it is switched on.
        RemoteAccess remote(session);
        QString why;
        if (!remote.startIfEnabled(&why))
            logLine(QStringLiteral("Uzaktan erişim başlatılamadı: %1").arg(why));
        else if (remote.isRunning())
            logLine(QStringLiteral("Uzaktan erişim açık: port %1").arg(remote.port()));
        logLine(QStringLiteral("VenrokDorvanta hizmet olarak çalışıyor: %1").arg(folder.root()));
        rc = app.exec();
        remote.stop();
        session.storeOnExit();
        session.setUi(nullptr);
        logLine(QStringLiteral("VenrokDorvanta kapandı."));
    } // the session ends here (the port and the database close), then the lock is released
    return rc;
}

} // namespace vd
