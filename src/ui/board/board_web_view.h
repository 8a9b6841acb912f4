#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace vd {

// The board's web page ("WebBrowser1"). Qt WebEngine and what it brings (some 150 MB of libraries) stay out of
// the program's start: the view comes from a module of its own, loaded the first time a board shows a web page.
// Each load goes into a page of its own, shown once it is complete, so the page shown before stays until then.
class BoardWebView {
public:
    virtual ~BoardWebView() = default;
    virtual QWidget* widget() = 0;
    // Starts loading `address` into a new page; `loadDone` follows it (only for the page loading now).
    virtual void startLoad(const QUrl& address) = 0;
    virtual bool loading() const = 0;
    // Ends the load in progress: its page is shown (`show`) or dropped, leaving the page shown before.
    virtual void endLoad(bool show) = 0;
    // Stops the load in progress where it stands (its page stays the one loading until endLoad).
    virtual void stopLoad() = 0;
    // Whether the page loading now has a body with something in it yet; `answer` is not called when that page
    // has been ended or replaced meanwhile.
    virtual void askHasContent(std::function<void(bool)> answer) = 0;

    std::function<void(bool ok)> loadDone;
};

class BoardWebViewFactory {
public:
    virtual ~BoardWebViewFactory() = default;
    // A view in `parent`; the engine's memory cache kept to `cacheBytes`.
    virtual BoardWebView* create(QWidget* parent, qint64 cacheBytes) = 0;
};

namespace board_web {
// The module's file name, beside the program or in the installed library folder.
inline const QString ModuleFile = QStringLiteral("venrokdorvanta-web.so");
// Loads the module once per process and makes a view; null, with the reason in `error`, when it cannot.
BoardWebView* create(QWidget* parent, qint64 cacheBytes, QString* error);
} // namespace board_web

} // namespace vd

#define VD_BOARD_WEB_VIEW_FACTORY_IID "org.venrokdorvanta.BoardWebViewFactory/1"
Q_DECLARE_INTERFACE(vd::BoardWebViewFactory, VD_BOARD_WEB_VIEW_FACTORY_IID)
