/*
 * Gives each control name one shared QString, so code that names a control and code that looks it
 * up refer to the same constant. A name passes from here into a widget's objectName, and a Qt
 * lookup such as findChild later compares it as an exact, case-sensitive string. The file holds no
 * behaviour and asks for no order of calls. A misspelt constant fails to compile, whereas a
 * misspelt string literal would only make the lookup come back empty.
 */
#pragma once

#include <QString>

// The control window's controls by their design names (the objectName each one carries), one constant each:
// the window and its pages name their controls with these, and the tests find them by them. Names built from a
// number (a page's row n) are made by the page itself from the same stem.
namespace vd::control_names {

// Inline gives the whole program one object per name; a plain const at namespace scope would give
// each source file its own copy. QStringLiteral builds the character data at compile time, so
// handing a name to a widget shares that data instead of allocating. It accepts only a literal,
// which is why a name assembled from a stem and a number cannot be made this way. The identifier
// and the quoted text must be changed together, as the compiler does not compare them: a lookup
// for "ButtonOffice" followed by 1 relies on the text, not on the identifier.
inline const QString ButtonOffice1 = QStringLiteral("ButtonOffice1");
inline const QString ButtonOffice2 = QStringLiteral("ButtonOffice2");
inline const QString ButtonOffice3 = QStringLiteral("ButtonOffice3");
inline const QString ButtonOffice4 = QStringLiteral("ButtonOffice4");
inline const QString ButtonOffice5 = QStringLiteral("ButtonOffice5");
inline const QString ButtonOffice6 = QStringLiteral("ButtonOffice6");
inline const QString ButtonOffice7 = QStringLiteral("ButtonOffice7");
inline const QString ButtonOffice8 = QStringLiteral("ButtonOffice8");
inline const QString ButtonOffice9 = QStringLiteral("ButtonOffice9");
inline const QString ButtonOffice10 = QStringLiteral("ButtonOffice10");
inline const QString ButtonOffice11 = QStringLiteral("ButtonOffice11");
inline const QString ButtonOffice12 = QStringLiteral("ButtonOffice12");
inline const QString ButtonOffice13 = QStringLiteral("ButtonOffice13");
inline const QString ButtonOffice14 = QStringLiteral("ButtonOffice14");
inline const QString ButtonOffice15 = QStringLiteral("ButtonOffice15");
inline const QString ButtonOffice16 = QStringLiteral("ButtonOffice16");
inline const QString ButtonOffice17 = QStringLiteral("ButtonOffice17");
inline const QString ButtonOffice18 = QStringLiteral("ButtonOffice18");
inline const QString ButtonOffice19 = QStringLiteral("ButtonOffice19");
inline const QString ButtonOffice20 = QStringLiteral("ButtonOffice20");
inline const QString ButtonOffice21 = QStringLiteral("ButtonOffice21");
inline const QString ButtonOffice22 = QStringLiteral("ButtonOffice22");
inline const QString ButtonOffice23 = QStringLiteral("ButtonOffice23");
inline const QString ButtonOffice24 = QStringLiteral("ButtonOffice24");
inline const QString ButtonOffice25 = QStringLiteral("ButtonOffice25");
inline const QString ButtonOffice26 = QStringLiteral("ButtonOffice26");
// The layout aligns this button's bottom edge with that of File2, so its top is worked out after
// the list's height: at the design size 960 + 6210 - 480 = 6690 twips.
inline const QString ButtonOffice27 = QStringLiteral("ButtonOffice27");
inline const QString ButtonOffice28 = QStringLiteral("ButtonOffice28");
inline const QString ButtonOffice29 = QStringLiteral("ButtonOffice29");
inline const QString ButtonOffice30 = QStringLiteral("ButtonOffice30");
inline const QString ButtonOffice31 = QStringLiteral("ButtonOffice31");
inline const QString ButtonOffice32 = QStringLiteral("ButtonOffice32");
inline const QString ButtonOffice33 = QStringLiteral("ButtonOffice33");
inline const QString ButtonOffice34 = QStringLiteral("ButtonOffice34");
inline const QString ButtonOffice35 = QStringLiteral("ButtonOffice35");
inline const QString ButtonOffice36 = QStringLiteral("ButtonOffice36");
inline const QString ButtonOffice37 = QStringLiteral("ButtonOffice37");
inline const QString ButtonOffice38 = QStringLiteral("ButtonOffice38");
inline const QString ButtonOffice39 = QStringLiteral("ButtonOffice39");
inline const QString ButtonOffice40 = QStringLiteral("ButtonOffice40");
inline const QString ButtonOffice41 = QStringLiteral("ButtonOffice41");
inline const QString ButtonOffice42 = QStringLiteral("ButtonOffice42");
inline const QString ButtonOffice43 = QStringLiteral("ButtonOffice43");
inline const QString ButtonOffice44 = QStringLiteral("ButtonOffice44");
inline const QString ButtonOffice45 = QStringLiteral("ButtonOffice45");
inline const QString ButtonOffice46 = QStringLiteral("ButtonOffice46");
inline const QString ButtonOffice47 = QStringLiteral("ButtonOffice47");
inline const QString ButtonOffice48 = QStringLiteral("ButtonOffice48");
inline const QString ButtonOffice49 = QStringLiteral("ButtonOffice49");
inline const QString ButtonOffice50 = QStringLiteral("ButtonOffice50");
// Stacked upwards from Label44, so the label's top has to be known first. With a column 8485 high
// the label starts at 8485 - 300 - 90 = 8095 and this button at 8095 - 60 - 540 = 7495.
inline const QString ButtonOffice51 = QStringLiteral("ButtonOffice51");
inline const QString ButtonOffice52 = QStringLiteral("ButtonOffice52");
// This button and the next two are placed as a chain from the window's right edge, each one using
// the left edge of the one before. For a width of 15000 twips: 15000 - 615 - 300 = 14085 here,
// then 13470 for ButtonOffice54 and 12855 for ButtonOffice55.
inline const QString ButtonOffice53 = QStringLiteral("ButtonOffice53");
inline const QString ButtonOffice54 = QStringLiteral("ButtonOffice54");
inline const QString ButtonOffice55 = QStringLiteral("ButtonOffice55");
inline const QString ButtonOffice56 = QStringLiteral("ButtonOffice56");
inline const QString ButtonOffice57 = QStringLiteral("ButtonOffice57");

inline const QString Check1 = QStringLiteral("Check1");
inline const QString Check2 = QStringLiteral("Check2");
inline const QString Check3 = QStringLiteral("Check3");
inline const QString Check4 = QStringLiteral("Check4");
inline const QString Check5 = QStringLiteral("Check5");
inline const QString Check6 = QStringLiteral("Check6");
inline const QString Check7 = QStringLiteral("Check7");
inline const QString Check8 = QStringLiteral("Check8");
inline const QString Check9 = QStringLiteral("Check9");
inline const QString Check10 = QStringLiteral("Check10");
inline const QString Check11 = QStringLiteral("Check11");
inline const QString Check12 = QStringLiteral("Check12");
inline const QString Check13 = QStringLiteral("Check13");
inline const QString Check14 = QStringLiteral("Check14");
inline const QString Check15 = QStringLiteral("Check15");
inline const QString Check16 = QStringLiteral("Check16");
inline const QString Check17 = QStringLiteral("Check17");
inline const QString Check18 = QStringLiteral("Check18");
inline const QString Check19 = QStringLiteral("Check19");
inline const QString Check20 = QStringLiteral("Check20");
inline const QString Check21 = QStringLiteral("Check21");
inline const QString Check22 = QStringLiteral("Check22");
inline const QString Check23 = QStringLiteral("Check23");
inline const QString Check24 = QStringLiteral("Check24");
inline const QString Check25 = QStringLiteral("Check25");
inline const QString Check26 = QStringLiteral("Check26");
inline const QString Check27 = QStringLiteral("Check27");
inline const QString Check28 = QStringLiteral("Check28");

inline const QString Combo1 = QStringLiteral("Combo1");
inline const QString Combo2 = QStringLiteral("Combo2");
inline const QString Combo3 = QStringLiteral("Combo3");
// CeremonyPage keeps Combo4, Combo5 and Combo6 in one array indexed by the row's integer value, so
// the order of Ceremony::Row must match these numbers. The first two share one refill function and
// Combo6 has its own.
inline const QString Combo4 = QStringLiteral("Combo4");
inline const QString Combo5 = QStringLiteral("Combo5");
inline const QString Combo6 = QStringLiteral("Combo6");
inline const QString Combo7 = QStringLiteral("Combo7");

// The list's height follows the page frame, leaving 400 twips below it: 7570 - 960 - 400 = 6210 at
// the design size.
inline const QString File2 = QStringLiteral("File2");

inline const QString FrameXp1 = QStringLiteral("FrameXp1");
inline const QString FrameXp2 = QStringLiteral("FrameXp2");
inline const QString FrameXp3 = QStringLiteral("FrameXp3");
// Numeric order here is not page order. In ControlGeometry::pages FrameXp22 comes fourth, at index
// 3, and FrameXp5 last, at index 4, so an index cannot be turned into a name by adding one.
inline const QString FrameXp5 = QStringLiteral("FrameXp5");
inline const QString FrameXp22 = QStringLiteral("FrameXp22");

inline const QString Image1 = QStringLiteral("Image1");

// The label numbers have gaps, for example from 13 to 21, so a loop that counts through them would
// ask for names that have no constant here.
inline const QString Label10 = QStringLiteral("Label10");
// Its width ends at the left edge of ButtonOffice55, so the window buttons are placed first: 12855
// - 2880 = 9975 twips for a window 15000 wide.
inline const QString Label11 = QStringLiteral("Label11");
inline const QString Label12 = QStringLiteral("Label12");
inline const QString Label13 = QStringLiteral("Label13");
inline const QString Label21 = QStringLiteral("Label21");
inline const QString Label22 = QStringLiteral("Label22");
inline const QString Label24 = QStringLiteral("Label24");
inline const QString Label25 = QStringLiteral("Label25");
inline const QString Label26 = QStringLiteral("Label26");
inline const QString Label27 = QStringLiteral("Label27");
inline const QString Label28 = QStringLiteral("Label28");
inline const QString Label29 = QStringLiteral("Label29");
inline const QString Label30 = QStringLiteral("Label30");
// Kept centred by taking the left margin off both sides of the page: 11890 - 2 * 240 = 11410.
inline const QString Label32 = QStringLiteral("Label32");
inline const QString Label38 = QStringLiteral("Label38");
inline const QString Label40 = QStringLiteral("Label40");
inline const QString Label41 = QStringLiteral("Label41");
inline const QString Label42 = QStringLiteral("Label42");
inline const QString Label44 = QStringLiteral("Label44");
inline const QString Label47 = QStringLiteral("Label47");
inline const QString Label61 = QStringLiteral("Label61");

inline const QString LabelAyarlar = QStringLiteral("LabelAyarlar");

inline const QString Line2 = QStringLiteral("Line2");
// Line4 and Line8 take their right end from this line, so it is laid out before them. The end lies
// at 11890 - 240 = 11650, which gives a length of 11410.
inline const QString Line3 = QStringLiteral("Line3");
inline const QString Line4 = QStringLiteral("Line4");
inline const QString Line5 = QStringLiteral("Line5");
inline const QString Line6 = QStringLiteral("Line6");
inline const QString Line7 = QStringLiteral("Line7");
inline const QString Line8 = QStringLiteral("Line8");

inline const QString LineAyarlar = QStringLiteral("LineAyarlar");

// The band's top is measured from the window's bottom, 10245 - 615 - 500 = 9130, and dxBackground7
// copies its width afterwards.
inline const QString Picture1 = QStringLiteral("Picture1");

// The layout changes this box's height but not its width, so Label38, set to the box's width less
// 100, stays at 5300 while the box keeps its 5400.
inline const QString Shape3 = QStringLiteral("Shape3");
// Sets the width for the boxes below it: Shape5 and Label22 copy it, and Label40 copies Shape5. At
// the design size that is 11890 - 120 - 200 = 11570.
inline const QString Shape4 = QStringLiteral("Shape4");
inline const QString Shape5 = QStringLiteral("Shape5");

inline const QString Text1 = QStringLiteral("Text1");
inline const QString Text2 = QStringLiteral("Text2");
inline const QString Text3 = QStringLiteral("Text3");
inline const QString Text4 = QStringLiteral("Text4");
inline const QString Text5 = QStringLiteral("Text5");
inline const QString Text6 = QStringLiteral("Text6");
inline const QString Text7 = QStringLiteral("Text7");
inline const QString Text8 = QStringLiteral("Text8");
inline const QString Text9 = QStringLiteral("Text9");
inline const QString Text10 = QStringLiteral("Text10");
inline const QString Text11 = QStringLiteral("Text11");
inline const QString Text12 = QStringLiteral("Text12");
inline const QString Text13 = QStringLiteral("Text13");
inline const QString Text14 = QStringLiteral("Text14");
inline const QString Text15 = QStringLiteral("Text15");
inline const QString Text16 = QStringLiteral("Text16");
inline const QString Text17 = QStringLiteral("Text17");
inline const QString Text18 = QStringLiteral("Text18");
inline const QString Text19 = QStringLiteral("Text19");
inline const QString Text20 = QStringLiteral("Text20");
inline const QString Text21 = QStringLiteral("Text21");
inline const QString Text22 = QStringLiteral("Text22");
inline const QString Text23 = QStringLiteral("Text23");
inline const QString Text24 = QStringLiteral("Text24");
inline const QString Text25 = QStringLiteral("Text25");
inline const QString Text26 = QStringLiteral("Text26");
inline const QString Text27 = QStringLiteral("Text27");
inline const QString Text28 = QStringLiteral("Text28");
inline const QString Text29 = QStringLiteral("Text29");
inline const QString Text30 = QStringLiteral("Text30");
inline const QString Text31 = QStringLiteral("Text31");
inline const QString Text32 = QStringLiteral("Text32");
inline const QString Text33 = QStringLiteral("Text33");
inline const QString Text34 = QStringLiteral("Text34");

// Both sizes come from the first page's frame, not from the frame of the grid's own page. The two
// agree because the layout gives all five pages the same width and height.
inline const QString VSFlexGrid1 = QStringLiteral("VSFlexGrid1");

inline const QString dxBackground1 = QStringLiteral("dxBackground1");
inline const QString dxBackground2 = QStringLiteral("dxBackground2");
inline const QString dxBackground3 = QStringLiteral("dxBackground3");
inline const QString dxBackground4 = QStringLiteral("dxBackground4");
inline const QString dxBackground5 = QStringLiteral("dxBackground5");
inline const QString dxBackground6 = QStringLiteral("dxBackground6");
inline const QString dxBackground7 = QStringLiteral("dxBackground7");

// Beside the design: the status band's warnings and bell history button, the relay's state, the history window.
inline const QString WarningBand = QStringLiteral("WarningBand");
// The status band's next bell over the coming days, and the note that an edit was stored.
inline const QString WeekLine = QStringLiteral("WeekLine");
inline const QString SavedNotice = QStringLiteral("SavedNotice");
// "Yedekten Geri Yükle..." on the general settings page.
inline const QString RestoreBackup = QStringLiteral("RestoreBackup");
inline const QString ButtonZilGecmisi = QStringLiteral("ButtonZilGecmisi");
inline const QString RelayState = QStringLiteral("RelayState");
inline const QString BellHistoryWindow = QStringLiteral("BellHistoryWindow");
inline const QString BellHistoryDay = QStringLiteral("BellHistoryDay");
inline const QString BellHistoryTable = QStringLiteral("BellHistoryTable");

} // namespace vd::control_names
