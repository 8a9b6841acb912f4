#include "ui/display/frm_dorvanta_tam_ekran.h"

#include "core/status_texts.h"
#include "core/twips.h"
#include "session/school_day_view.h"
#include "store/fields.h"
#include "store/settings_model.h"
#include "theme/colour_number.h"
#include "ui/display/display_names.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace vd {

namespace {

QLabel* line(QWidget* parent, const QString& name, qreal designPoints)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(designPoints);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The heading carries a carriage return between its two lines.
QString shown(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

FrmDorvanta_TamEkran::FrmDorvanta_TamEkran(const SchoolDayView* day, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_heading(line(this, display_names::Label1, 12))
    , m_time(line(this, display_names::Label2, 20.25))
    , m_info(line(this, display_names::Label3, 12))
    , m_toggle(new QToolButton(this))
{
    setObjectName(display_names::FrmDorvanta_TamEkran);
    setWindowTitle(QStringLiteral("Tam Ekran"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    resize(toPx(DisplayDesignWidth), toPx(DisplayDesignHeight));

    m_toggle->setObjectName(display_names::ButtonOffice1);
    m_toggle->setAccessibleName(QStringLiteral("Tam ekran aç / kapat"));
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setToolTip(m_toggle->accessibleName());
    m_toggle->setAutoRaise(true);
    m_toggle->setAutoFillBackground(true);
    m_toggle->resize(toPx(DisplayButtonSize), toPx(DisplayButtonSize));
    m_toggle->setIconSize(QSize(18, 18));
    updateToggleIcon();
    connect(m_toggle, &QToolButton::clicked, this, &FrmDorvanta_TamEkran::toggleFullScreen);

    const std::pair<StatusTexts::Field, QLabel*> lines[] = { { StatusTexts::DisplayHeading, m_heading },
        { StatusTexts::DisplayTime, m_time }, { StatusTexts::DisplayInfo, m_info } };
    for (const auto& [field, label] : lines)
        showText(field, day->text(field));
    // At each change of the school day a line whose text stays is left as it is (its fit is measured once).
    connect(day, &SchoolDayView::changed, this, [this, day] {
        const std::pair<StatusTexts::Field, QLabel*> lines[] = { { StatusTexts::DisplayHeading, m_heading },
            { StatusTexts::DisplayTime, m_time }, { StatusTexts::DisplayInfo, m_info } };
        for (const auto& [field, label] : lines) {
            const QString text = day->text(field);
            if (label->text() != shown(text))
                showText(field, text);
        }
    });
    relayout();
}

namespace {
constexpr int ButtonClearance = 4; // pixels between a line's text and the full-screen button

// The sizes from the layout rules suit the design texts; a longer text (or a wider font) is shown smaller
// rather than cut off at the window's edge or under the full-screen button.
void fitToWidth(QLabel* label, const QWidget* button)
{
    const double design = label->property("vdDesignPoints").toDouble();
    if (design <= 0 || label->width() <= 0)
        return;
    QFont f = label->font();
    f.setPointSizeF(design);
    int available = label->width() - 4;
    const QRect b = button->geometry();
    if (b.intersects(label->geometry())) {
        // Centred text clears the button when it keeps the button's overlap free on both sides, with a few
        // pixels to spare: drawn letters reach a little past their advance, and the button draws a frame when
        // it has the focus or the mouse.
        const int overlap = label->geometry().right() - b.left() + 1 + ButtonClearance;
        available = label->width() - 2 * overlap - 4;
    }
    available = qMax(available, 8);
    const QStringList lines = label->text().split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    qreal widest = 0;
    const QFontMetricsF metrics(f);
    for (const QString& line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    if (widest > available)
        f.setPointSizeF(qMax(4.0, design * available / widest));
    // Nor taller than its line, which the window's height may have made lower than the font: every line of
    // the text (the heading has two) shows whole. The metrics round, so the size is checked again.
    const int room = label->height();
    for (int tries = 0; tries < 8 && room > 0 && f.pointSizeF() > 4.0; ++tries) {
        const QFontMetrics m(f);
        const int tall = m.lineSpacing() * int(lines.size() - 1) + m.height();
        if (tall <= room)
            break;
        f.setPointSizeF(qMax(4.0, f.pointSizeF() * qMin(0.97, double(room) / tall)));
    }
    label->setFont(f);
}
} // namespace

void FrmDorvanta_TamEkran::showText(int field, const QString& text)
{
    switch (field) {
    case StatusTexts::DisplayHeading:
        m_heading->setText(shown(text));
        fitToWidth(m_heading, m_toggle);
        break;
    case StatusTexts::DisplayTime:
        m_time->setText(shown(text));
        fitToWidth(m_time, m_toggle);
        break;
    case StatusTexts::DisplayInfo:
        m_info->setText(shown(text));
        fitToWidth(m_info, m_toggle);
        break;
    default:
        break;
    }
}

void FrmDorvanta_TamEkran::openWith(const SettingsModel& settings)
{
    if (isMinimized())
        showNormal();
    else
        show();
    const QColor back = ColourNumber::fromText(settings.text(field::ZEMIN_RENK)).resolve(palette());
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    setPalette(p);
    QPalette bp = m_toggle->palette();
    bp.setColor(QPalette::Button, back);
    bp.setColor(QPalette::Window, back);
    m_toggle->setPalette(bp);
    const QColor fore = ColourNumber::fromText(settings.text(field::UST_RENK)).resolve(palette());
    for (QLabel* l : { m_heading, m_time, m_info }) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, fore);
        l->setPalette(lp);
    }
    const QString family = settings.text(field::FONT).trimmed();
    if (family.isEmpty())
        return;
    for (QLabel* l : { m_heading, m_time, m_info }) {
        QFont f = l->font();
        f.setFamily(family);
        l->setFont(f);
    }
}

void FrmDorvanta_TamEkran::toggleFullScreen()
{
    if (isMaximized()) {
        showNormal();
    } else if (!isMinimized()) {
        showMaximized();
        // The full screen takes the keyboard, so Escape brings it back.
        activateWindow();
    }
}

void FrmDorvanta_TamEkran::relayout()
{
    const QRect frame = frameGeometry();
    const int W = toTwips(frame.width());
    const int H = toTwips(frame.height());
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // In the normal state the window has its design size; a window manager restoring it from
    // maximised may hand back the large one.
    const QSize design(toPx(DisplayDesignWidth), toPx(DisplayDesignHeight));
    if (normal && size() != design) {
        resize(design); // lays out again from its resize event
        return;
    }
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1920, 1080);
    // Every line inside the window, the information line too.
    const DisplayLayout l = keepInside(layoutDisplayScreen(W, H, normal, toTwips(screenRect.width()),
                                           toTwips(screenRect.height()), toTwips(m_toggle->width())),
        toTwips(height()));
    if (l.windowLeft && l.windowTop)
        move(screenRect.x() + toPx(*l.windowLeft), screenRect.y() + toPx(*l.windowTop));
    const std::pair<QLabel*, DisplayLayout::Line> lines[]
        = { { m_heading, l.heading }, { m_time, l.time }, { m_info, l.info } };
    for (const auto& [label, g] : lines) {
        label->setGeometry(toPx(g.left), toPx(g.top), toPx(g.width), toPx(g.height));
        if (g.points > 0)
            label->setProperty("vdDesignPoints", g.points);
    }
    m_toggle->move(toPx(l.buttonLeft), 0);
    m_toggle->raise();
    for (QLabel* label : { m_heading, m_time, m_info })
        fitToWidth(label, m_toggle);
}

void FrmDorvanta_TamEkran::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FrmDorvanta_TamEkran::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateToggleIcon();
        relayout();
    }
}

void FrmDorvanta_TamEkran::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

void FrmDorvanta_TamEkran::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isMaximized()) {
        showNormal();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmDorvanta_TamEkran::updateToggleIcon()
{
    const bool max = isMaximized();
    const QIcon themed = QIcon::fromTheme(max ? QStringLiteral("view-restore") : QStringLiteral("view-fullscreen"));
    m_toggle->setIcon(themed.isNull()
            ? style()->standardIcon(max ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton)
            : themed);
}

} // namespace vd
