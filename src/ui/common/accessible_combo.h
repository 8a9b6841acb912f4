#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace vd {

// The accessibility interface of the program's drop-down boxes. Qt's own one names a box on Linux by its
// current value ("Ogrenci_Zili.wav"), so a screen reader never said what the box is for; here the name is
// the box's accessible name ("Öğrenci zili melodisi") and the value its current text.
class AccessibleCombo : public QAccessibleWidget {
public:
    explicit AccessibleCombo(QComboBox* combo);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* combo() const;
};

// Puts AccessibleCombo in front of Qt's interface for every drop-down box.
void installAccessibleCombos();

// A control of a window that is not shown does not report the focus, whatever the window had last.
bool focusReported(const QWidget* widget);

} // namespace vd
