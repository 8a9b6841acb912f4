/*
 * Holds the object names that tie a window's controls to whoever looks them up, so that both sides
 * use one constant instead of repeating a string. The names carry no window prefix, so a lookup
 * has to start from the window that owns the control. The constants are inline, so every source
 * file that includes them shares one object.
 */
#pragma once

#include <QString>

// The board's and its list editor's controls by their design names (the objectName each one carries), one constant
// each: the windows name their controls with these, and the tests find them by them.
namespace vd::board_names {

inline const QString FrmDorvanta_Pano = QStringLiteral("FrmDorvanta_Pano");
inline const QString Timer1 = QStringLiteral("Timer1");
inline const QString Timer2 = QStringLiteral("Timer2");
inline const QString Timer3 = QStringLiteral("Timer3");
inline const QString Image1 = QStringLiteral("Image1");
inline const QString WindowsMediaPlayer1 = QStringLiteral("WindowsMediaPlayer1");
// In the list editor this is the heading band, and Label1 is the text laid over it.
inline const QString dxBackground1 = QStringLiteral("dxBackground1");
inline const QString dxBackground2 = QStringLiteral("dxBackground2");
inline const QString dxBackground3 = QStringLiteral("dxBackground3");
inline const QString dxBackground4 = QStringLiteral("dxBackground4");
inline const QString dxBackground5 = QStringLiteral("dxBackground5");
inline const QString dxBackground6 = QStringLiteral("dxBackground6");
inline const QString dxBackground7 = QStringLiteral("dxBackground7");
inline const QString dxBackground8 = QStringLiteral("dxBackground8");
inline const QString Label1 = QStringLiteral("Label1");
inline const QString Label2 = QStringLiteral("Label2");
inline const QString Label3 = QStringLiteral("Label3");
inline const QString Label4 = QStringLiteral("Label4");
inline const QString Label5 = QStringLiteral("Label5");
inline const QString Label6 = QStringLiteral("Label6");
inline const QString Label7 = QStringLiteral("Label7");
inline const QString Label8 = QStringLiteral("Label8");
inline const QString Label9 = QStringLiteral("Label9");
inline const QString Label10 = QStringLiteral("Label10");
inline const QString Label11 = QStringLiteral("Label11");
inline const QString Label12 = QStringLiteral("Label12");
inline const QString Label13 = QStringLiteral("Label13");
inline const QString Label14 = QStringLiteral("Label14");
inline const QString Label15 = QStringLiteral("Label15");
inline const QString Label16 = QStringLiteral("Label16");
inline const QString Label17 = QStringLiteral("Label17");
inline const QString Label18 = QStringLiteral("Label18");
inline const QString Label19 = QStringLiteral("Label19");
inline const QString Picture1 = QStringLiteral("Picture1");
inline const QString Picture2 = QStringLiteral("Picture2");
inline const QString Picture3 = QStringLiteral("Picture3");
inline const QString Picture4 = QStringLiteral("Picture4");
// The numbering skips from Picture4 to Picture6, so code that builds these names in a loop must
// allow for the gap.
inline const QString Picture6 = QStringLiteral("Picture6");
inline const QString Picture7 = QStringLiteral("Picture7");
inline const QString Shape1 = QStringLiteral("Shape1");
inline const QString Shape2 = QStringLiteral("Shape2");
inline const QString Shape3 = QStringLiteral("Shape3");
inline const QString Shape4 = QStringLiteral("Shape4");
// The list editor gives this name to its grid.
inline const QString VS1 = QStringLiteral("VS1");
inline const QString VS2 = QStringLiteral("VS2");
inline const QString VS3 = QStringLiteral("VS3");
inline const QString VS4 = QStringLiteral("VS4");
// Spelled with a small l, unlike dxLabel1 below. Object names are compared with case, so the value
// must stay exactly as it is wherever it is typed out.
inline const QString dxlabel2 = QStringLiteral("dxlabel2");
inline const QString dxLabel1 = QStringLiteral("dxLabel1");
// In the list editor ButtonOffice1 adds a row and ButtonOffice2 deletes the current one; their
// captions are set separately and can change without touching these names.
inline const QString ButtonOffice1 = QStringLiteral("ButtonOffice1");
inline const QString ButtonOffice2 = QStringLiteral("ButtonOffice2");
inline const QString ButtonOffice3 = QStringLiteral("ButtonOffice3");
inline const QString WebBrowser1 = QStringLiteral("WebBrowser1");
inline const QString FrmDorvanta_Menu = QStringLiteral("FrmDorvanta_Menu");
// This and ListStoreFailed name message boxes of the list editor, not controls laid out in a
// window. Such a box exists only while it is open, so it can be found only during that time. The
// value is the box's object name; the question the operator reads is a separate text.
inline const QString DeleteQuestion = QStringLiteral("DeleteQuestion");
inline const QString ListStoreFailed = QStringLiteral("ListStoreFailed");

} // namespace vd::board_names
