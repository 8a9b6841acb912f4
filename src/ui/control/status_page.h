#pragma once

#include <QList>
#include <QObject>

class QLabel;

namespace vd {

class GradientBand;
class PageFrame;
class RuleLine;
class SchoolDayView;

// The status page " Giriş" (FrameXp1): clock, date, current period, next bell, time left and the
// now-playing line on a gradient background, kept current from the school day's texts.
class StatusPage : public QObject {
    Q_OBJECT
public:
    StatusPage(PageFrame* frame, const SchoolDayView* day);

    GradientBand* background() const { return m_band1; } // dxBackground2
    QList<GradientBand*> headingBands() const { return m_headingBands; } // dxBackground3, 4, 5
    // Label13, Label25, Label26, Label32, Label41, Label42, in the order the theme colours them.
    QList<QLabel*> values() const { return m_values; }
    QList<RuleLine*> rules() const { return m_rules; } // Line3 .. Line8
    QLabel* period() const { return m_values.value(3); } // Label32
    RuleLine* rule(int n) const { return m_rules.value(n - 3); } // Line<n>, n in 3..8

private:
    void show(const SchoolDayView& day);

    PageFrame* m_frame;
    GradientBand* m_band1 = nullptr;
    QList<GradientBand*> m_headingBands;
    QList<QLabel*> m_values;
    QList<RuleLine*> m_rules;
    QLabel* m_date = nullptr;
};

} // namespace vd
