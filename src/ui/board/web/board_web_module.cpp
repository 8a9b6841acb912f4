// The module the program loads when a board first shows a web page: it alone links Qt WebEngine.
#include "ui/board/web/board_web_page.h"

#include <QObject>

namespace vd {

class BoardWebModule : public QObject, public BoardWebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VD_BOARD_WEB_VIEW_FACTORY_IID FILE "board_web_module.json")
    Q_INTERFACES(vd::BoardWebViewFactory)
public:
    BoardWebView* create(QWidget* parent, qint64 cacheBytes) override { return new BoardWebPage(parent, cacheBytes); }
};

} // namespace vd

#include "board_web_module.moc"
