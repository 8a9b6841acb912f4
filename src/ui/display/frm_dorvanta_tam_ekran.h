#pragma once

#include "board/display_layout.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace vd {

class SettingsModel;
class SchoolDayView;

// The display screen "Tam Ekran": a small borderless window in the bottom-right corner of the screen
// with the next bell, the time left and an information line in large type, switchable to the whole
// screen. It has no taskbar entry and does not stay above other windows. The texts come from the
// school day's texts the tick writes, shown or hidden; the look is taken from the settings when it opens.
class FrmDorvanta_TamEkran : public QWidget {
    Q_OBJECT
public:
    explicit FrmDorvanta_TamEkran(const SchoolDayView* day, QWidget* parent = nullptr);

    // The open action: show the window and take the background, text colour and font name from
    // the settings as they stand (a colour text without a number is black; a blank font name keeps
    // the fonts).
    void openWith(const SettingsModel& settings);
    // The full-screen toggle: maximised <-> normal; a minimised window is left alone.
    void toggleFullScreen();

    QLabel* heading() const { return m_heading; } // Label1
    QLabel* time() const { return m_time; } // Label2
    QLabel* info() const { return m_info; } // Label3
    QToolButton* toggleButton() const { return m_toggle; } // ButtonOffice1

    // Runs the layout now (it also runs on every resize and change of state).
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape leaves the full screen, back to the small window in the corner.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showText(int field, const QString& text);
    void updateToggleIcon();

    QLabel* m_heading;
    QLabel* m_time;
    QLabel* m_info;
    QToolButton* m_toggle;
};

} // namespace vd
