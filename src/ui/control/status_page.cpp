/*
 * Fills a page frame with gradient bands, text labels and rule lines at fixed design positions,
 * then keeps the texts current. The widgets are children of the frame or of a heading band, while
 * StatusPage itself only holds pointers to them. The constructor creates everything, calls show()
 * once and then repeats it whenever the school day reports a change. The lists are read by index,
 * in show() and in the header's period() and rule(), so the order in which they are filled is part
 * of the contract.
 */
#include "ui/control/status_page.h"

#include "core/status_texts.h"
#include "core/twips.h"
#include "session/school_day_view.h"
#include "ui/common/gradient_band.h"
#include "ui/common/page_frame.h"
#include "ui/common/rule_line.h"
#include "ui/common/window_colours.h"
#include "ui/control/control_names.h"

#include <QLabel>

namespace vd {

namespace {

// Makes a white Verdana label with its rectangle given in twips. The parent owns it, and the text
// stays empty until show() sets it.
QLabel* valueLabel(QWidget* parent, const QString& name, const QRect& twips, qreal points, bool bold,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(toPx(twips));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align);
    QPalette p = l->palette();
    // A label draws its text with the WindowText role, so this changes the text colour and leaves
    // the background alone.
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// Makes a band with a bold caption inside it. A null caption leaves the band bare, which the date
// band needs because the constructor puts m_date there instead.
GradientBand* headingBand(
    QWidget* parent, const QString& name, const QRect& twips, const QString& caption, const QString& captionName)
{
    auto* band = new GradientBand(parent);
    band->setObjectName(name);
    band->setGeometry(toPx(twips));
    band->setColours(window_colours::Accent, ColourNumber(ColourNumber::SystemHighlight));
    if (!caption.isNull()) {
        auto* l = new QLabel(caption, band);
        l->setObjectName(captionName);
        // The caption is placed in the band's own pixels, six in from either side, so the band
        // must have its geometry before this line reads its width.
        l->setGeometry(6, 0, band->width() - 12, band->height());
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(11.25);
        f.setBold(true);
        l->setFont(f);
        window_colours::setTextColour(l, window_colours::colour(window_colours::HeadingText));
    }
    return band;
}

} // namespace

// The frame is the parent, so this object is destroyed with it. The day is dereferenced during
// construction and must not be null.
StatusPage::StatusPage(PageFrame* frame, const SchoolDayView* day)
    : QObject(frame)
    , m_frame(frame)
{
    // Band 1 is the page's background below the caption bar; the layout stretches it with the page.
    m_band1 = new GradientBand(frame);
    m_band1->setObjectName(control_names::dxBackground2);
    m_band1->setGeometry(toPx(QRect(15, 300, 11880, 7270)));
    m_band1->setColours(ColourNumber(0x00FF0000), ColourNumber(0));
    // Lowering puts the band beneath its siblings; otherwise it could cover widgets that the frame
    // already holds.
    m_band1->lower();
    frame->captionBar()->raise();

    // Left: the date band with the clock under it; right: next bell and time left.
    m_headingBands << headingBand(frame, control_names::dxBackground3, QRect(225, 600, 5600, 420), QString(), {});
    m_headingBands << headingBand(frame, control_names::dxBackground4, QRect(6035, 600, 2700, 420),
        QStringLiteral("Sonraki Zil"), control_names::Label24);
    m_headingBands << headingBand(frame, control_names::dxBackground5, QRect(8935, 600, 2700, 420),
        QStringLiteral("Kalan Süre"), control_names::Label28);

    m_date = new QLabel(m_headingBands[0]);
    m_date->setObjectName(control_names::Label12);
    m_date->setGeometry(6, 0, m_headingBands[0]->width() - 12, m_headingBands[0]->height());
    QFont df(QStringLiteral("Verdana"));
    df.setPointSizeF(11.25);
    df.setBold(true);
    m_date->setFont(df);
    window_colours::setTextColour(m_date, window_colours::colour(window_colours::HeadingText));

    // Everything else lies on band 1 as the page's children, in page coordinates.
    auto* clock = valueLabel(frame, control_names::Label13, QRect(225, 1080, 5600, 1260), 40, true);
    // Under "Sonraki Zil": the next bell's time, and under it which bell it is.
    auto* nextTime = valueLabel(frame, control_names::Label25, QRect(6035, 1080, 2700, 840), 24, true);
    auto* timeLeft = valueLabel(frame, control_names::Label26, QRect(8935, 1080, 2700, 840), 24, true);
    auto* nextKind = valueLabel(frame, control_names::Label41, QRect(6035, 1920, 2700, 420), 12, true);
    auto* period = valueLabel(frame, control_names::Label32, QRect(240, 2700, 11410, 1000), 30, true, Qt::AlignCenter);
    auto* nowPlaying
        = valueLabel(frame, control_names::Label42, QRect(240, 3960, 11410, 540), 14, true, Qt::AlignCenter);
    // This order differs from the order of creation: period stands before nextKind. show() pairs
    // indices 0 to 5 with their fields and period() reads index 3, so a change here must be made
    // there as well.
    m_values = { clock, nextTime, timeLeft, period, nextKind, nowPlaying };

    // Line3, Line8 and Line4 run across the page (the layout keeps their right ends); 5..7 underline
    // the heading bands.
    const struct {
        QString name;
        QRect twips;
    } rules[] = {
        { control_names::Line3, QRect(240, 2550, 11410, 15) },
        { control_names::Line4, QRect(240, 4650, 11410, 15) },
        { control_names::Line5, QRect(225, 1020, 5600, 15) },
        { control_names::Line6, QRect(6035, 1020, 2700, 15) },
        { control_names::Line7, QRect(8935, 1020, 2700, 15) },
        { control_names::Line8, QRect(240, 3810, 11410, 15) },
    };
    // rule(n) looks up index n - 3, so Line8 is expected at index 5; the sort after the loop keeps
    // that true even if the table is reordered.
    for (const auto& r : rules) {
        auto* line = new RuleLine(r.name, frame);
        // Position and width are converted from twips, but the height is fixed at one pixel, so
        // the rules stay equally thin at any scale.
        line->setGeometry(toPx(r.twips.x()), toPx(r.twips.y()), toPx(r.twips.width()), 1);
        m_rules << line;
    }
    // Line3 .. Line8 in name order, as the theme colours them.
    std::sort(
        m_rules.begin(), m_rules.end(), [](RuleLine* a, RuleLine* b) { return a->objectName() < b->objectName(); });

    // The first fill is done by hand because the signal reports only later changes.
    show(*day);
    connect(day, &SchoolDayView::changed, this, [this, day] { show(*day); });
}

void StatusPage::show(const SchoolDayView& day)
{
    // Each field is tied to its label by the index set in the constructor; index 3 is the period
    // and index 4 the kind of the next bell. The date is listed apart, as its label lies in a
    // heading band and not among m_values.
    const std::pair<StatusTexts::Field, QLabel*> labels[] = { { StatusTexts::Clock, m_values[0] },
        { StatusTexts::NextBellTime, m_values[1] }, { StatusTexts::TimeLeft, m_values[2] },
        { StatusTexts::Period, m_values[3] }, { StatusTexts::NextBellKind, m_values[4] },
        { StatusTexts::NowPlaying, m_values[5] }, { StatusTexts::Date, m_date } };
    for (const auto& [field, label] : labels)
        label->setText(day.text(field));
}

} // namespace vd
