#pragma once

#include <QList>

class QLabel;

namespace vd {

class GradientBand;
class MenuButton;
class RuleLine;
struct ThemeRow;

// What the general theme styles in the control window, in the order it styles them.
struct ControlThemeTargets {
    QList<MenuButton*> menuButtons; // ButtonOffice1, 7, 8, 37, 38, 52, 39, 43
    GradientBand* band1 = nullptr; // dxBackground2
    QList<GradientBand*> band2; // dxBackground3, 4, 5
    QLabel* institutionName = nullptr; // Label11
    QList<QLabel*> values; // Label13, 25, 26, 32, 41, 42
    QList<RuleLine*> rules; // Line3 .. Line8
};

// Applies a theme row to the control window. A field that is empty or holds no number leaves its
// elements as they are; everything else is still applied. Nothing is written back.
void applyControlTheme(const ThemeRow& row, const ControlThemeTargets& targets);

} // namespace vd
