// The board's web page on Qt WebEngine: a local page loads; a page that does not load shows nothing and
// never holds up the board.
#include "core/status_texts.h"
#include "fakes.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/board/board_names.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/board/web_engine_setup.h"
#include "ui/common/window_context.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace vd;

namespace {
struct Fixture {
    test::TestDataFolder td;
    Database db;
    SettingsModel settings;
    StatusTexts status;
    test::FakeClock clock;
    WindowContext ctx;
    Fixture()
    {
        db.open(td.folder().database());
        settings.load(db);
        ctx.folder = td.folder();
        ctx.settings = &settings;
        ctx.status = &status;
        ctx.clock = &clock;
    }
};

// A web server on loopback: "/" answers with `page` (or the connection is closed when `refuse` is set), any other
// path is accepted and never answered (a slow picture).
class LoopbackServer : public QTcpServer {
public:
    QByteArray page;
    bool refuse = false;
    LoopbackServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* c = nextPendingConnection()) {
                connect(c, &QTcpSocket::readyRead, c, [this, c] {
                    const QByteArray request = c->readAll();
                    if (!request.startsWith("GET / ")) {
                        m_stalled << c; // never answered
                        return;
                    }
                    if (refuse) {
                        c->abort();
                        c->deleteLater();
                        return;
                    }
                    c->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                             "Content-Length: "
                        + QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    c->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

private:
    QList<QTcpSocket*> m_stalled;
};

// What the page in the view shows, read by the page's own script (also while a part of it is still loading).
// The board's web view is a QWebEngineView made by the module the board loads for it.
QWebEngineView* engineView(QWidget* view)
{
    auto* engine = qobject_cast<QWebEngineView*>(view);
    if (!engine)
        qFatal("the board's web view is no QWebEngineView");
    return engine;
}

QString shownText(QWidget* widget)
{
    QWebEngineView* view = engineView(widget);
    QString result = QStringLiteral("<zaman aşımı>");
    bool done = false;
    view->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"), [&](const QVariant& v) {
        result = v.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return QStringLiteral("<zaman aşımı>");
    return result;
}

QString pageText(QWidget* widget)
{
    QWebEngineView* view = engineView(widget);
    QString result;
    bool done = false;
    view->page()->toPlainText([&](const QString& t) {
        result = t;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return QStringLiteral("<zaman aşımı>");
    return result;
}
} // namespace

class TestBoardWeb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localPage();
    void pageThatDoesNotLoad_data();
    void pageThatDoesNotLoad();
    void noWebPage();
    void slowPictureKeepsThePage();
    void failedLoadKeepsTheOldPageAndIsRetried();
};

void TestBoardWeb::localPage()
{
    Fixture f;
    const QString file = f.td.path("duyuru.html");
    QFile html(file);
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write("<html><body style='background:#fff'><h1>Veli toplantısı Cuma</h1></body></html>");
    html.close();
    f.settings.setFlag("WEB", true);
    f.settings.setText("WEB_URL", "  " + QUrl::fromLocalFile(file).toString() + "  ");
    FrmDorvanta_Pano board(f.ctx);
    QSignalSpy finished(&board, &FrmDorvanta_Pano::webPageFinished);
    board.open();
    QVERIFY(board.webView());
    QVERIFY(board.webView()->isVisible());
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(pageText(board.webView()).trimmed(), QStringLiteral("Veli toplantısı Cuma"));
    QCOMPARE(board.webView()->geometry(), board.findChild<QWidget*>(board_names::Image1)->geometry());
}

void TestBoardWeb::pageThatDoesNotLoad_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("connection refused") << false;
    QTest::newRow("server that never answers") << true;
}

void TestBoardWeb::pageThatDoesNotLoad()
{
    QFETCH(bool, answers);
    Fixture f;
    // A port on loopback: either nothing listens, or a server accepts and never replies.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const quint16 port = silent.serverPort();
    if (!answers)
        silent.close();
    f.settings.setFlag("WEB", true);
    f.settings.setText("WEB_URL", QStringLiteral("http://127.0.0.1:%1/pano").arg(port));
    f.settings.setText("MESAJ_METNI", "abc");
    f.settings.setText("HIZI", "20");
    QElapsedTimer made;
    made.start();
    FrmDorvanta_Pano board(f.ctx);
    QVERIFY2(made.elapsed() < 3000, "making the web view must not wait for the page");
    QSignalSpy finished(&board, &FrmDorvanta_Pano::webPageFinished);
    board.open();
    // The board keeps running while the page is out.
    const QString before = board.messageText();
    QTRY_VERIFY_WITH_TIMEOUT(board.messageText() != before, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), FrmDorvanta_Pano::WebLoadTimeoutMs + 5000);
    QCOMPARE(finished.first().at(0).toBool(), false);
    // Nothing is shown: no error page of the engine.
    QTRY_COMPARE_WITH_TIMEOUT(pageText(board.webView()).trimmed(), QString(), 5000);
}

void TestBoardWeb::noWebPage()
{
    Fixture f;
    f.settings.setFlag("WEB", false);
    f.settings.setText("WEB_URL", "http://127.0.0.1:9/");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    QVERIFY(!board.webView());
}

void TestBoardWeb::slowPictureKeepsThePage()
{
    Fixture f;
    LoopbackServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    server.page = "<html><body><h1>Nöbetçi öğretmenler</h1><img src='/yavas.png'></body></html>";
    f.settings.setFlag("WEB", true);
    f.settings.setText("WEB_URL", server.url());
    FrmDorvanta_Pano board(f.ctx);
    board.webTimeout().setInterval(3000);
    QSignalSpy finished(&board, &FrmDorvanta_Pano::webPageFinished);
    board.open();
    QVERIFY(finished.wait(10000));
    // The picture never came: the page is shown all the same, not blanked.
    QCOMPARE(engineView(board.webView())->page()->url(), QUrl(server.url()));
    QCOMPARE(shownText(board.webView()).trimmed(), QStringLiteral("Nöbetçi öğretmenler"));
    QVERIFY(!board.webPageFailed());
}

void TestBoardWeb::failedLoadKeepsTheOldPageAndIsRetried()
{
    Fixture f;
    LoopbackServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    server.page = "<html><body><p>Sabah duyurusu</p></body></html>";
    f.settings.setFlag("WEB", true);
    f.settings.setText("WEB_URL", server.url());
    FrmDorvanta_Pano board(f.ctx);
    QSignalSpy finished(&board, &FrmDorvanta_Pano::webPageFinished);
    board.open();
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.takeFirst().at(0).toBool(), true);
    QCOMPARE(pageText(board.webView()).trimmed(), QStringLiteral("Sabah duyurusu"));

    // The server goes away: the load fails, the page shown stays.
    server.refuse = true;
    board.loadWebPage();
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.takeFirst().at(0).toBool(), false);
    QVERIFY(board.webPageFailed());
    QCOMPARE(pageText(board.webView()).trimmed(), QStringLiteral("Sabah duyurusu"));

    // Back with a new page: the next opening of the board tries again and shows it once it is complete.
    server.refuse = false;
    server.page = "<html><body><p>Öğle duyurusu</p></body></html>";
    board.open();
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.takeFirst().at(0).toBool(), true);
    QVERIFY(!board.webPageFailed());
    QCOMPARE(pageText(board.webView()).trimmed(), QStringLiteral("Öğle duyurusu"));
}

int main(int argc, char* argv[])
{
    vd::prepareWebEngine(); // as the program does
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBoardWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_board_web.moc"
