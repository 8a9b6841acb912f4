// The board's web page on Qt WebEngine: a local page loads; a page that does not load shows nothing and
// never holds up the board.
#include "core/app_context.h"
#include "core/status_texts.h"
#include "fakes.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/board/frm_dorvanta_pano.h"

#include <QTcpServer>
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
    AppContext ctx;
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

QString pageText(QWebEngineView* view)
{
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
    QCOMPARE(board.webView()->geometry(), board.findChild<QWidget*>("Image1")->geometry());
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

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBoardWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_board_web.moc"
