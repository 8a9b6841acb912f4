#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QApplication;

namespace vd {

// The focus mark: a frame drawn around the control that has the keyboard focus, above everything else of
// its window, whatever the control draws itself (the left column's buttons, buttons with a style sheet,
// grids). A line in the theme's colour between two thin contrasting edges, so it reads on the dark left
// column as on the light pages. One mark per window, made when a control of it first gets the focus.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    // Follows the focus of every window of `app`.
    static void track(QApplication* app);
    // The mark's colour; the control window's theme sets it.
    static void setColour(const QColor& colour);
    static QColor colour();
    // The mark of `window`, or nullptr while none of its controls has had the focus.
    static FocusMark* of(const QWidget* window);

    QWidget* target() const { return m_target.data(); }

    static constexpr int Margin = 5; // pixels between the control's edge and the outside of the mark

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusMark(QWidget* window);
    void follow(QWidget* control);
    void place();
    void unwatch();

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched; // the target and its parents, whose moves move the mark
};

} // namespace vd
