#pragma once

#include "ui/board/board_web_view.h"

#include <QPointer>
#include <QWebEngineView>

class QWebEnginePage;

namespace vd {

// The board's web view on Qt WebEngine: a load in a page of its own, put into the view once it is complete.
class BoardWebPage : public QWebEngineView, public BoardWebView {
public:
    BoardWebPage(QWidget* parent, qint64 cacheBytes);

    QWidget* widget() override { return this; }
    void startLoad(const QUrl& address) override;
    bool loading() const override { return !m_pending.isNull(); }
    void endLoad(bool show) override;
    void stopLoad() override;
    void askHasContent(std::function<void(bool)> answer) override;

private:
    QPointer<QWebEnginePage> m_pending; // the load in progress, not shown yet
    QWebEnginePage* m_shown = nullptr; // the board's own page in the view (none until one has loaded)
};

} // namespace vd
