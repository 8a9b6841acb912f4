#include "ui/board/board_web_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

namespace vd::board_web {

namespace {

// Where the module is looked for: VD_BOARD_WEB_MODULE (a build's own, for its tests and benches), beside the
// program (a build tree, ./run), and the package's library folder (/usr/bin/.. -> /usr/lib/venrokdorvanta).
QStringList candidates()
{
    QStringList files;
    const QString named = qEnvironmentVariable("VD_BOARD_WEB_MODULE");
    if (!named.isEmpty())
        files << named;
    const QString programDir = QCoreApplication::applicationDirPath();
    files << QDir(programDir).filePath(ModuleFile)
          << QDir::cleanPath(programDir + QStringLiteral("/../lib/venrokdorvanta/") + ModuleFile);
    return files;
}

BoardWebViewFactory* factory(QString* error)
{
    static BoardWebViewFactory* loaded = nullptr;
    static QString failure;
    if (loaded || !failure.isEmpty()) {
        if (!loaded && error)
            *error = failure;
        return loaded;
    }
    QStringList reasons;
    for (const QString& file : candidates()) {
        if (!QFileInfo::exists(file))
            continue;
        // The loader is never unloaded: the engine keeps threads of its own for the life of the process.
        auto* loader = new QPluginLoader(file, qApp);
        loader->setLoadHints(QLibrary::PreventUnloadHint);
        // A module built against another interface (one left beside a program an update replaced) is not
        // loaded at all: its fingerprint is read from the file without running any of it.
        const QJsonObject meta = loader->metaData();
        if (!meta.isEmpty()
            && meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("interface"))
                != QLatin1String(VD_BOARD_WEB_INTERFACE)) {
            reasons << QStringLiteral("%1: programın başka bir sürümüne ait, yüklenmedi").arg(file);
            delete loader;
            continue;
        }
        if (auto* f = qobject_cast<BoardWebViewFactory*>(loader->instance())) {
            loaded = f;
            return loaded;
        }
        reasons << QStringLiteral("%1: %2").arg(file, loader->errorString());
        delete loader;
    }
    failure = reasons.isEmpty() ? QStringLiteral("%1 bulunamadı").arg(ModuleFile) : reasons.join(QStringLiteral("; "));
    if (error)
        *error = failure;
    return nullptr;
}

} // namespace

BoardWebView* create(QWidget* parent, qint64 cacheBytes, QString* error)
{
    BoardWebViewFactory* f = factory(error);
    return f ? f->create(parent, cacheBytes) : nullptr;
}

} // namespace vd::board_web
