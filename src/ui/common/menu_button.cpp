/*
 * Paints a push button by hand, from background to focus frame, in two colours that the setters
 * replace before asking for a repaint. Qt still handles clicks, checking and focus; paintEvent
 * reads those states to shade the face, and captionRect gives the text the room the icon leaves.
 */
#include "ui/common/menu_button.h"

#include "ui/common/window_colours.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace vd {

MenuButton::MenuButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
    , m_face(0x23, 0x26, 0x45)
{
    setObjectName(objectName);
    setAccessibleName(caption.trimmed());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(24, 24));
    // Repaints the button when the pointer enters or leaves, so the underMouse shade keeps up.
    setAttribute(Qt::WA_Hover);
}

void MenuButton::setTextColour(const QColor& c)
{
    m_text = c;
    update();
}

void MenuButton::setFaceColour(const QColor& c)
{
    m_face = c;
    update();
}

QRect MenuButton::captionRect() const
{
    // With a 24 pixel wide icon the text starts at 10 + 24 + 8 = 42, so a button 200 wide leaves
    // it 154; without an icon it starts at 10.
    const int x = icon().isNull() ? 10 : 10 + iconSize().width() + 8;
    return QRect(x, 0, width() - x - 4, height());
}

void MenuButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The first matching state sets the shade: a checked button held down gets the pressed one.
    QColor face = m_face;
    if (!isEnabled())
        face = face.darker(120);
    else if (isDown())
        face = face.lighter(170);
    else if (isChecked())
        face = face.lighter(150);
    else if (underMouse())
        face = face.lighter(125);
    p.fillRect(rect(), face);
    if (isChecked())
        p.fillRect(QRect(0, 0, 4, height()), window_colours::colour(window_colours::Accent));
    // a thin line between neighbouring buttons
    p.setPen(face.lighter(140));
    p.drawLine(0, height() - 1, width(), height() - 1);

    if (!icon().isNull()) {
        const QSize s = iconSize();
        icon().paint(&p, QRect(10, (height() - s.height()) / 2, s.width(), s.height()), Qt::AlignCenter,
            isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    p.setFont(font());
    p.setPen(isEnabled() ? m_text : QColor(Qt::gray));
    // A long caption takes a second line rather than being cut.
    p.drawText(captionRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    // Drawn last so that nothing covers it.
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

} // namespace vd
