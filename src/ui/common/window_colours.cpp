/*
 * Turns colour numbers into drawable colours and sets colours on widgets through their palettes.
 * System colours are resolved at the moment of the call, so a colour or style text kept by a
 * caller does not follow later changes.
 */
#include "ui/common/window_colours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vd::window_colours {

QColor colour(ColourNumber number)
{
    return number.resolve(QApplication::palette());
}

QString css(ColourNumber number)
{
    return colour(number).name(QColor::HexRgb);
}

QString rowCaptionStyle()
{
    return QStringLiteral("background: #E4E7F2; color: %1; font: bold 9pt 'Tahoma'; padding-left: 6px; "
                          "border-radius: 2px;")
        .arg(css(ColumnBlue));
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Starting from the widget's own palette keeps the roles not named here.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
    // A plain child widget does not paint its Window colour without this.
    widget->setAutoFillBackground(true);
}

} // namespace vd::window_colours
