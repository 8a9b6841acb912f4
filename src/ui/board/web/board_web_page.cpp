#include "ui/board/web/board_web_page.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace vd {

BoardWebPage::BoardWebPage(QWidget* parent, qint64 cacheBytes)
    : QWebEngineView(parent)
{
    // The engine's memory cache is kept small: the page stays up all day and its resources are local or few.
    QWebEngineProfile::defaultProfile()->setHttpCacheMaximumSize(int(cacheBytes));
}

void BoardWebPage::startLoad(const QUrl& address)
{
    if (m_pending)
        return;
    m_pending = new QWebEnginePage(QWebEngineProfile::defaultProfile(), this);
    // A page that does not load shows nothing rather than the engine's error page.
    m_pending->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_pending->setBackgroundColor(Qt::black);
    QPointer<QWebEnginePage> page = m_pending;
    connect(m_pending, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        if (page && page == m_pending && loadDone)
            loadDone(ok);
    });
    m_pending->load(address);
}

void BoardWebPage::endLoad(bool show)
{
    QWebEnginePage* page = m_pending;
    m_pending = nullptr;
    if (!page)
        return;
    if (!show) {
        page->deleteLater();
        return;
    }
    setPage(page);
    if (m_shown && m_shown != page)
        m_shown->deleteLater();
    m_shown = page;
}

void BoardWebPage::stopLoad()
{
    if (m_pending)
        m_pending->triggerAction(QWebEnginePage::Stop);
}

void BoardWebPage::askHasContent(std::function<void(bool)> answer)
{
    QPointer<QWebEnginePage> page = m_pending;
    if (!page)
        return;
    page->runJavaScript(QStringLiteral("document.body ? document.body.innerHTML.length : 0"),
        [this, page, answer = std::move(answer)](const QVariant& v) {
            if (page && page == m_pending)
                answer(v.toInt() > 0);
        });
}

} // namespace vd
