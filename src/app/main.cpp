#include "app/app_options.h"
#include "app/first_start.h"
#include "app/install_data.h"
#include "app/service_run.h"
#include "app/start_checks.h"
#include "app/start_trace.h"
#include "app/turkish_translator.h"
#include "core/data_folder.h"
#include "os/instance_channel.h"
#include "os/termination_signals.h"
#include "remote/remote_access.h"
#include "session/session.h"
#include "ui/board/web_engine_setup.h"
#include "ui/common/keyboard_access.h"
#include "ui/common/message_box.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/remote/remote_access_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Every message at start-up also goes to stderr, so a start from a script or a service says why it ended.
// VD_MESSAGE_TIMEOUT_MS closes the box by itself after that many milliseconds (unattended runs).
void tell(QMessageBox::Icon icon, const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    QMessageBox box(icon, QStringLiteral("VenrokDorvanta"), text, QMessageBox::Ok);
    const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS");
    if (timeout > 0)
        QTimer::singleShot(timeout, &box, &QMessageBox::accept);
    vd::message_box::exec(box);
}

// A Yes/No question at start-up; a box closed unattended counts as No.
bool ask(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS");
    if (timeout > 0)
        QTimer::singleShot(timeout, &box, &QMessageBox::reject);
    return vd::message_box::exec(box) == QMessageBox::Yes;
}

// A warning that leaves the window and the bells running while it is shown.
void showLater(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), text, QMessageBox::Ok, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS");
    if (timeout > 0)
        QTimer::singleShot(timeout, box, &QMessageBox::accept);
    box->show();
}

} // namespace

int main(int argc, char* argv[])
{
    vd::start_trace::mark("main");
    vd::prepareWebEngine();
    // The GStreamer backend: the FFmpeg one of Qt 6.4 hangs on missing files and crashes without a sound device.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const vd::AppOptions options = vd::AppOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(
            stderr, "%s\n%s", options.error.toUtf8().constData(), vd::AppOptions::usage().toUtf8().constData());
        return 64;
    }
    if (options.showHelp) {
        std::printf("%s", vd::AppOptions::usage().toUtf8().constData());
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s", vd::AppOptions::versionText().toUtf8().constData());
        return 0;
    }
    if (options.installData) {
        // Installing needs no display: it runs from a terminal or a package script.
        QCoreApplication core(argc, argv);
        const QString dir
            = vd::DataFolder::resolve(options.installDir.isEmpty() ? options.dataDir : options.installDir);
        vd::InstallData install;
        if (!install.run(dir, QCoreApplication::applicationFilePath())) {
            std::fprintf(stderr, "%s\n", install.error().toUtf8().constData());
            return 1;
        }
        std::printf("Veri klasörü hazır: %s\n", qPrintable(QDir(dir).absolutePath()));
        for (const QString& f : install.created())
            std::printf("  oluşturuldu: %s\n", qPrintable(f));
        return 0;
    }

    if (options.service) {
        const int rc = vd::runService(argc, argv, options);
        // As below: no static teardown after the orderly end.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(rc);
    }

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    vd::start_trace::mark("application");
    QApplication::setApplicationName(QStringLiteral("VenrokDorvanta"));
    // The installed theme icon where there is one, else the same drawing carried in the program.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("venrokdorvanta"), QIcon(QStringLiteral(":/icons/venrokdorvanta.svg"))));

    vd::installTurkishTranslator(&app);
    // Enter presses buttons, the focus mark, screen-reader actions that click.
    vd::keyboard::install(&app);

    const vd::DataFolder folder(vd::DataFolder::resolve(options.dataDir));
    if (!QFileInfo(folder.root()).isDir()) {
        // Started from the menu there is no terminal for --install-data: the program offers to do it.
        vd::FirstStart first;
        switch (first.offer(folder, QCoreApplication::applicationFilePath())) {
        case vd::FirstStart::Outcome::Ready:
            break;
        case vd::FirstStart::Outcome::Declined:
            std::fprintf(stderr, "%s\n",
                QStringLiteral("Veri klasörü bulunamadı: %1%2")
                    .arg(folder.root(), vd::StartChecks::installHint(folder))
                    .toUtf8()
                    .constData());
            return 2;
        case vd::FirstStart::Outcome::Failed:
            tell(QMessageBox::Critical, first.error());
            return 1;
        }
    }
    int rc = 0;
    {
        vd::StartChecks::Ui ui;
        ui.inform = [](const QString& text) { tell(QMessageBox::Information, text); };
        ui.warn = [](const QString& text) { tell(QMessageBox::Warning, text); };
        ui.fail = [](const QString& text) { tell(QMessageBox::Critical, text); };
        ui.ask = [](const QString& text) { return ask(text); };
        vd::StartChecks checks(folder, ui);
        if (!checks.run(QDate::currentDate()))
            return checks.exitCode();
        vd::start_trace::mark("start checks");
        if (!checks.backupError().isEmpty())
            std::fprintf(stderr, "%s\n", checks.backupError().toUtf8().constData());

        // SIGTERM and SIGHUP (logout, shutdown, kill) end the program in its orderly way, without the question.
        vd::TerminationSignals termination;
        bool terminated = false;
        QObject::connect(&termination, &vd::TerminationSignals::requested, &app, [&terminated] {
            terminated = true;
            QCoreApplication::exit(0); // leaves every event loop, also that of an open message box
        });

        vd::SessionOptions sessionOptions;
        sessionOptions.folder = folder;
        sessionOptions.storeProblem = checks.startProblem();
        vd::Session session(sessionOptions);
        vd::start_trace::mark("session");
        if (vd::start_trace::enabled()) {
            auto first = std::make_shared<QMetaObject::Connection>();
            *first = QObject::connect(&session, &vd::Session::tickApplied, [first] {
                vd::start_trace::mark("first tick");
                QObject::disconnect(*first);
            });
        }
        auto* window = new vd::FrmDorvanta(session);
        vd::start_trace::mark("window built");
        // The web view, when it is switched on; its window is opened from the general settings page.
        vd::RemoteAccess remote(session);
        QString remoteProblem;
        if (!remote.startIfEnabled(&remoteProblem))
            std::fprintf(stderr, "Uzaktan erişim başlatılamadı: %s\n", remoteProblem.toUtf8().constData());
        vd::RemoteAccessWindow::installButton(*window, remote);
        window->show();
        vd::start_trace::markWhenMapped(window);
        // A second start on this data folder brings this window up (and then says "Zaten Çalışıyor").
        vd::InstanceChannel channel(folder.root());
        QObject::connect(&channel, &vd::InstanceChannel::showRequested, window, &vd::FrmDorvanta::bringToFront);
        if (!channel.listen())
            std::fprintf(stderr, "İkinci başlatma bu pencereyi öne getiremeyecek: yerel soket açılamadı\n");
        if (!checks.startWarning().isEmpty()) {
            // Told once the bells run, without holding them up.
            std::fprintf(stderr, "%s\n", checks.startWarning().toUtf8().constData());
            showLater(window, QStringLiteral("CannotLock"), checks.startWarning());
        }
        rc = app.exec();
        if (terminated && window->isVisible())
            window->endWithoutQuestion(); // stores the settings and closes the secondary windows
        remote.stop();
        delete window; // before the session it shows, and before the application object, as the web view requires
    } // the session ends here (the port and the database close), then the lock is released
    // Everything is stored and released. The process ends without the static teardown, in which libpulse
    // (torn down there by Qt Multimedia's device watcher) now and then asserts and aborts after a clean end.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}
