#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace vd {

// The accessibility interface of the program's buttons. Qt's own one toggles a toggle-style button
// without clicking it, so a page button pressed through a screen reader showed pressed but changed no
// page; here both the press and the toggle action are a click, as the mouse gives.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
};

// Puts AccessibleButton in front of Qt's interface for every push, tool and check button.
void installAccessibleButtons();

} // namespace vd
