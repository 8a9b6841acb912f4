#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QPushButton;
class QShortcut;
class QWidget;

namespace vd {

class AlarmBanner;
class AlarmWindow;
class MenuButton;
class Session;

// The alarms on the control window: the red "Acil Durum" button of the status band and Ctrl+Shift+A open the
// alarm window; while an alarm sounds, the band shows it full width in red, "Alarmı Bitir" at its left end.
class AlarmControls : public QObject {
    Q_OBJECT
public:
    AlarmControls(Session& session, QWidget* window, QWidget* statusBand, int leftTwips);

    QAbstractButton* bandButton() const;
    AlarmBanner* banner() const { return m_banner; }
    QPushButton* bandEndButton() const { return m_end; }
    QShortcut* shortcut() const { return m_shortcut; }
    // Opens the alarm window (made on first use) and brings it to the front.
    void openWindow();
    AlarmWindow* window() const;

    static inline const QString ButtonCaption = QStringLiteral("Acil Durum");
    static constexpr int ButtonWidthTwips = 1400;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void placeEnd();

    Session& m_session;
    QWidget* m_parent;
    MenuButton* m_button = nullptr;
    AlarmBanner* m_banner = nullptr;
    QPushButton* m_end = nullptr;
    QShortcut* m_shortcut = nullptr;
    QPointer<AlarmWindow> m_window;
};

} // namespace vd
