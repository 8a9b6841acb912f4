#include "app/app_options.h"
#include "app/first_start.h"
#include "app/install_data.h"
#include "app/turkish_translator.h"
#include "core/data_folder.h"
#include "session/session.h"
#include "store/database.h"
#include "ui/common/keyboard_access.h"
#include "ui/control/frm_dorvanta.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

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
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // Chromium will not start as root with its sandbox; only then is it turned off.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // The GStreamer backend: the FFmpeg one of Qt 6.4 hangs on missing files and crashes without a sound device.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const vd::AppOptions options = vd::AppOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\nKullanım: VenrokDorvanta [--data-dir KLASÖR] [--install-data [KLASÖR]]\n",
            options.error.toUtf8().constData());
        return 64;
    }
    if (options.showVersion) {
        std::printf("VenrokDorvanta %s\n", VD_VERSION_TEXT);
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

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VenrokDorvanta"));
    // The installed theme icon where there is one, else the same drawing carried in the program.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("venrokdorvanta"), QIcon(QStringLiteral(":/icons/venrokdorvanta.svg"))));

    vd::installTurkishTranslator(&app);
    // Enter presses buttons, the focus mark, screen-reader actions that click.
    vd::keyboard::install(&app);

    const vd::DataFolder folder(vd::DataFolder::resolve(options.dataDir));
    const QString installHint = QStringLiteral("\n\nKurmak için: VenrokDorvanta --install-data \"%1\"")
                                    .arg(QDir(folder.root()).absolutePath());
    if (!QFileInfo(folder.root()).isDir()) {
        // Started from the menu there is no terminal for --install-data: the program offers to do it.
        vd::FirstStart first;
        switch (first.offer(folder, QCoreApplication::applicationFilePath())) {
        case vd::FirstStart::Outcome::Ready:
            break;
        case vd::FirstStart::Outcome::Declined:
            std::fprintf(stderr, "%s\n",
                QStringLiteral("Veri klasörü bulunamadı: %1%2").arg(folder.root(), installHint).toUtf8().constData());
            return 2;
        case vd::FirstStart::Outcome::Failed:
            tell(QMessageBox::Critical, first.error());
            return 1;
        }
    }
    {
        vd::Database db(folder.database());
        const QStringList missing = db.missingParts();
        if (!missing.isEmpty()) {
            tell(QMessageBox::Critical,
                QStringLiteral("Ayar veritabanı kullanılamıyor: %1\n%2%3")
                    .arg(folder.database(), missing.join(u'\n'), installHint));
            return 3;
        }
    }

    // One instance per data folder; a lock left behind by a crash is taken over.
    QLockFile lock(folder.lockFile());
    if (!lock.tryLock(0)) {
        tell(QMessageBox::Information, QStringLiteral("Venrok Dorvanta Zaten Çalışıyor ...!"));
        return 4;
    }

    vd::SessionOptions sessionOptions;
    sessionOptions.folder = folder;
    vd::Session session(sessionOptions);
    auto* window = new vd::FrmDorvanta(session);
    window->show();
    const int rc = app.exec();
    delete window; // before the session it shows, and before the application object, as the web view requires
    return rc;
}
