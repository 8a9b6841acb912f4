/*
 * Draws a frame around the control with the keyboard focus, as a child widget laid over the
 * control's window. track() hears each focus change, finds or makes the window's mark and hands it
 * the control through follow(). follow() puts event filters on the control and the parents between
 * it and the window, and what they report leads to place(), which moves, shows or hides the frame.
 * All marks share one colour.
 */
#include "focus_mark.h"

#include "keyboard_access.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace vd {

namespace {
QColor g_colour(0x57, 0xDA, 0xF0);
const QString MarkName = QStringLiteral("FocusMark");
} // namespace

FocusMark::FocusMark(QWidget* window)
    : QWidget(window)
{
    setObjectName(MarkName);
    // The mark lies over the control, so clicks must pass through it, its unpainted middle must
    // leave the control visible, and it must never take the focus it is there to show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMark::track(QApplication* app)
{
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
        if (!now)
            return; // the program lost the focus: every window keeps its mark where the focus comes back
        QWidget* control = keyboard::controlOf(now);
        QWidget* window = control->window();
        // With the focus on the window itself there is no control to frame.
        if (!window || control == window)
            return;
        FocusMark* mark = of(window);
        if (!mark)
            mark = new FocusMark(window);
        mark->follow(control);
    });
}

void FocusMark::setColour(const QColor& colour)
{
    // An invalid colour leaves the present one in force.
    if (!colour.isValid() || colour == g_colour)
        return;
    g_colour = colour;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (FocusMark* mark = of(w))
            mark->update();
}

QColor FocusMark::colour()
{
    return g_colour;
}

FocusMark* FocusMark::of(const QWidget* window)
{
    // A window has at most one mark: found by its type.
    return window ? window->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FocusMark::follow(QWidget* control)
{
    unwatch();
    m_target = control;
    // The mark is placed in window coordinates, so the chain stops below the window, whose own
    // moves change nothing. For an edit box in a group on a page, all three are watched.
    for (QWidget* w = control; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
    }
    place();
}

void FocusMark::unwatch()
{
    // A watched widget may have been destroyed meanwhile; its pointer is then null and is skipped.
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
}

void FocusMark::place()
{
    QWidget* window = parentWidget();
    // The target is kept while the mark is hidden, so a later FocusIn or Show brings the frame
    // back without another follow().
    if (!m_target || !window || !m_target->isVisibleTo(window) || !m_target->hasFocus()) {
        hide();
        return;
    }
    const QRect around(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
    // Clipped to the window: a control at (3, 20) of 100 x 30 gives a frame from (-2, 15) of 110 x
    // 40, cut to start at x = 0 with a width of 108.
    setGeometry(around.adjusted(-Margin, -Margin, Margin, Margin).intersected(window->rect()));
    show();
    raise();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        place();
        break;
    case QEvent::ParentChange:
        // Under a new parent the target has a different chain above it, so the filters are set up
        // afresh.
        if (watched == m_target)
            follow(m_target);
        else
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A light mark gets a dark edge and a dark one a white edge; the initial colour has a
    // lightness of about 0.64 and so gets the dark edge.
    const QColor edge = g_colour.lightnessF() > 0.5 ? QColor(0x10, 0x10, 0x20) : QColor(Qt::white);
    const QRect r = rect();
    // Outside in: a 1 px edge, 3 px of the mark's colour, a 1 px edge, so it reads on any background.
    auto frame = [&p](const QRect& box, int width, const QColor& c) {
        p.fillRect(box.left(), box.top(), box.width(), width, c);
        // The + 1 is there because bottom() and right() name the last pixel inside: in a box 40
        // high starting at 0, a 3 px bar covers rows 37 to 39.
        p.fillRect(box.left(), box.bottom() - width + 1, box.width(), width, c);
        p.fillRect(box.left(), box.top(), width, box.height(), c);
        p.fillRect(box.right() - width + 1, box.top(), width, box.height(), c);
    };
    // The three rings add up to 1 + 3 + 1 = 5 pixels, the value of Margin, so an unclipped frame
    // stays just outside the control. Change them together.
    frame(r, 1, edge);
    frame(r.adjusted(1, 1, -1, -1), 3, g_colour);
    frame(r.adjusted(4, 4, -4, -4), 1, edge);
}

} // namespace vd
