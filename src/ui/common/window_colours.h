#pragma once

#include "theme/colour_number.h"

#include <QColor>
#include <QString>

class QWidget;

namespace vd::window_colours {

// The design's own colours as colour numbers (0x00BBGGRR, as the settings and theme rows store them).
constexpr ColourNumber ColumnBlue { 0x00452623 }; // menu column, status band, section headings: #232645
constexpr ColourNumber HeaderBlue { 0x0059332F }; // header band, window buttons, start and stop: #2F3359
constexpr ColourNumber Accent { 0x00F0D957 }; // "Ayarlar" and its rule, the heading bands, the menu mark: #57D9F0
constexpr ColourNumber HeadingText { 0x00341D1B }; // the texts on the status page's heading bands: #1B1D34
constexpr ColourNumber ProductText { 0x00D69978 }; // "Venrok Dorvanta" in the header band: #7899D6
constexpr ColourNumber VersionText { 0x00A0A0A0 }; // the version under the menu
constexpr ColourNumber ButtonText { 0x00C0C0C0 }; // the captions of the dark window buttons

// The colour a number draws: RGB as it is, a system colour from the application's palette.
QColor colour(ColourNumber number);
// "#rrggbb", for a style sheet.
QString css(ColourNumber number);

// The caption strip over a row of the ceremony and bells pages.
QString rowCaptionStyle();

// A control's text colour (WindowText, Text and ButtonText, whichever the control draws with).
void setTextColour(QWidget* widget, const QColor& colour);
// A control's filled background (Window and Base).
void setBackground(QWidget* widget, const QColor& colour);

} // namespace vd::window_colours
