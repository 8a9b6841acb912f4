#pragma once

#include "board/board_layout.h"
#include "board/slide_show.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <memory>

class QLabel;
class QFrame;
class QTableWidget;
class QPushButton;
class QVariantAnimation;

namespace vd {

struct WindowContext;
class BoardStore;
class BoardWebView;
class SchoolDayView;
class GradientBand;
class MediaPlayer;
class VideoPlayer;
class PictureView;
class VideoView;
struct ThemeRow;

// The digital board ("Dijital Pano"): a full-screen window for an LCD screen. It is built once per
// opening of its window (title, lists, theme rows, web page) and shows everything else from the settings
// as they stand on the control window, through three timers of its own.
class FrmDorvanta_Pano : public QWidget {
    Q_OBJECT
public:
    // `player` is the board's own video player; without one the board makes a VideoPlayer that hands its
    // pictures, ready at the shown size, to the board's video view.
    explicit FrmDorvanta_Pano(const WindowContext& ctx, MediaPlayer* player = nullptr, QWidget* parent = nullptr);
    ~FrmDorvanta_Pano() override;

    // The click of "Lcd Pano Göster" on a board that exists: show it and apply the opening steps.
    void open();
    // Where the bell box reads the next bell and its time left; without it the box stays empty.
    void setSchoolDay(const SchoolDayView* day) { m_day = day; }

    int slideIndex() const { return m_slides.index(); }
    int slideEffect() const { return m_slides.effect(); }
    QStringList slideList() const { return m_slides.names(); }
    const BoardLayout& boardLayout() const { return m_layout; }
    QTimer& mainTick() { return m_mainTick; }
    QTimer& slideTick() { return m_slideTick; }
    QTimer& videoWatchdog() { return m_videoWatchdog; }
    QTimer& webTimeout() { return m_webTimeout; }
    MediaPlayer* player() const { return m_player; }
    QString messageText() const { return m_message; } // the scrolling message as it stands now
    bool creationCompleted() const { return m_creationCompleted; }
    bool effectRunning() const;
    QWidget* webView() const { return m_web; } // a QWebEngineView, once a web page is shown

    static inline const QString Caption = QStringLiteral("Dijital Pano");
    static constexpr int VideoWatchdogMs = 3000;
    static constexpr int WebLoadTimeoutMs = 15000;
    static constexpr int SizeHoldMs = 400; // after a change of state, until the window is held at its size
    static constexpr int MaxPictureMB = 1024;
    static constexpr qint64 MaxCachedPictureBytes
        = 48LL * 1024 * 1024; // slides kept decoded at the shown size // the most a slide may take while it is decoded
    static constexpr int EffectMaxMs = 500; // a slide effect's moves are drawn over at most this long
    static constexpr int EffectFrameMs = 40; // and at most every this many ms
    static constexpr int WebRetryMs = 60000; // a page that did not load is tried again this often
    static constexpr qint64 WebCacheBytes = 8 * 1024 * 1024;
    bool webPageFailed() const { return m_webFailed; }
    // Loads the web page again (into a page of its own, shown once complete); the board calls it itself.
    void loadWebPage();

public Q_SLOTS:
    void onMainTick();
    void onSlideTick();
    void onVideoWatchdog();

Q_SIGNALS:
    void slideShown(const QString& path, bool loaded); // a slide tick's picture has been dealt with
    void effectFinished(int effect);
    void webPageFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the board, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    bool create();
    bool applyTheme(const QString& name, const ThemeRow& row);
    void createWebView(const QString& address);
    void webLoadEnded(bool ok);
    void webLoadTimedOut();
    void layOut();
    void placePicture(const QPointF& topLeftTwips);
    void requestPicture(const QString& path, int effect, double effectStep, bool slide);
    void pictureLoaded(
        quint64 request, const QString& path, const QImage& image, int effect, double effectStep, bool slide);
    void startEffect(int effect, double effectStep);
    void rememberPicture(const QString& path, const QImage& image);
    void finishEffect();

    const WindowContext& m_ctx;
    const SchoolDayView* m_day = nullptr;
    std::unique_ptr<BoardStore> m_store; // the board's own connection, for its lists and theme rows
    MediaPlayer* m_player = nullptr;
    VideoPlayer* m_ownPlayer = nullptr;

    GradientBand* m_titleBand = nullptr; // dxBackground1
    QLabel* m_title = nullptr; // Label1
    GradientBand* m_clockBand = nullptr; // dxBackground2
    QLabel* m_date = nullptr; // Label2
    QLabel* m_clock = nullptr; // Label3
    QFrame* m_listPanel[4] = {}; // Picture1..4
    GradientBand* m_listBand[4] = {}; // dxBackground3, 4, 5, 7
    QLabel* m_listTitle[4] = {}; // Label4, 5, 6, 12
    QTableWidget* m_grid[4] = {}; // VS1..VS4
    QFrame* m_examPanel[2] = {}; // Picture6 (exam 1), Picture7 (exam 2)
    GradientBand* m_examBand[2] = {}; // dxBackground6, 8
    QLabel* m_examTitle[2] = {}; // Label9, Label19
    QLabel* m_examDays[2] = {}; // Label14, Label18
    QLabel* m_examTime[2] = {}; // Label15, Label17
    QFrame* m_bellBox = nullptr; // dxlabel2
    QLabel* m_bellCaption = nullptr; // Label7
    QLabel* m_bellTime = nullptr; // Label8
    QLabel* m_messageStrip = nullptr; // dxLabel1
    PictureView* m_picture = nullptr; // Image1
    VideoView* m_video = nullptr; // WindowsMediaPlayer1, drawn in the board under its panels
    QWidget* m_web = nullptr; // WebBrowser1, made only when the settings ask for a web page
    BoardWebView* m_webView = nullptr; // the same view, from the module loaded for it
    QPushButton* m_closeButton = nullptr; // ButtonOffice1, never shown

    QTimer m_mainTick; // Timer1
    QTimer m_slideTick; // Timer2
    QTimer m_videoWatchdog; // Timer3
    QTimer m_webTimeout;
    QTimer m_webRetry;
    // A fixed border: restored from maximised, the window is held at its designed size once it has settled,
    // so its edges cannot be dragged.
    QTimer m_sizeHold;
    void releaseSize();
    void holdSize();
    QUrl m_webAddress;
    bool m_webFailed = false;

    BoardLayout m_layout;
    SlideShow m_slides;
    QString m_message;
    bool m_creationCompleted = false;
    bool m_laidOut = false;

    QVariantAnimation* m_effect = nullptr;
    int m_effectNumber = 0;
    QThreadPool m_loader; // decodes pictures away from the event loop, one at a time
    quint64 m_requests = 0;
    quint64 m_lastApplied = 0;
    int m_decoding = 0; // pictures handed to the loader and not back yet
    int m_unreadableInRow = 0; // slides skipped one after the other because they could not be read
    QElapsedTimer m_effectFrame;
    struct CachedPicture {
        QString path;
        QDateTime modified;
        qint64 bytes = 0;
        QImage image;
    };
    QList<CachedPicture> m_pictureCache; // oldest first
};

} // namespace vd
