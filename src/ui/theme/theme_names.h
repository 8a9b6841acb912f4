#pragma once

#include <QString>

// The theme editor's controls by their design names (the objectName each one carries), one constant each: the windows
// name their controls with these, and the tests find them by them.
namespace vd::theme_names {

inline const QString FrmDorvanta_Tema = QStringLiteral("FrmDorvanta_Tema");
inline const QString HeaderStrip = QStringLiteral("HeaderStrip");
inline const QString TitleButton = QStringLiteral("TitleButton");
inline const QString TestApplyButton = QStringLiteral("TestApplyButton");
inline const QString LeftColumn = QStringLiteral("LeftColumn");
inline const QString FontGroup = QStringLiteral("FontGroup");
inline const QString Pick_FONT = QStringLiteral("Pick_FONT");
inline const QString Band1Group = QStringLiteral("Band1Group");
inline const QString ButtonColourGroup = QStringLiteral("ButtonColourGroup");
inline const QString Band2Group = QStringLiteral("Band2Group");
inline const QString Band1Sample = QStringLiteral("Band1Sample");
inline const QString Band1SampleBand = QStringLiteral("Band1SampleBand");
inline const QString Band1SampleText = QStringLiteral("Band1SampleText");
inline const QString Band2Sample = QStringLiteral("Band2Sample");
inline const QString Band2SampleBand = QStringLiteral("Band2SampleBand");
inline const QString Band2SampleText = QStringLiteral("Band2SampleText");
inline const QString ButtonSample = QStringLiteral("ButtonSample");
inline const QString ButtonSampleButton = QStringLiteral("ButtonSampleButton");
inline const QString ThemeSaveFailed = QStringLiteral("ThemeSaveFailed");

// Stems of the names built from a number or a field (the stem followed by it).
inline const QString ThemeButtonStem = QStringLiteral("ThemeButton");
inline const QString SwatchStem = QStringLiteral("Swatch_");
inline const QString PickStem = QStringLiteral("Pick_");

} // namespace vd::theme_names
