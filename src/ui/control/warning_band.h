#pragma once

#include <QObject>
#include <functional>

class QLabel;
class QWidget;

namespace vd {

class WarningList;

// The warnings of the status band: the most urgent lines, one each, between the start and stop buttons
// and the web links; every line in the tool tip. Empty and hidden while nothing is wrong.
class WarningBand : public QObject {
    Q_OBJECT
public:
    WarningBand(WarningList* warnings, QWidget* statusBand, int leftTwips);

    QLabel* label() const { return m_label; }
    void update();
    // Another line of the band that comes first while it is shown (the store's warning).
    void setLeftNeighbour(QWidget* neighbour);
    // Where the band's right part begins (the week line); the lines stop short of it.
    void setRightLimit(std::function<int()> limit);

    static constexpr int MaxLines = 2; // what the band's height holds

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    WarningList* m_warnings;
    QWidget* m_band;
    QLabel* m_label;
    int m_left;
    QWidget* m_neighbour = nullptr;
    std::function<int()> m_rightLimit;
};

} // namespace vd
