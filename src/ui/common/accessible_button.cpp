/*
 * Gives screen readers an interface to buttons whose press and toggle both end in a real click.
 * Qt's accessibility layer calls the registered factory when it needs an interface for an object;
 * a null answer leaves the object to the other factories and to Qt itself. The interface keeps no
 * copy of the button's data: role, state, texts and actions are read from the widget at each
 * query.
 */
#include "accessible_button.h"

#include "ui/common/accessible_combo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace vd {

namespace {
// A doubled ampersand is a literal one, so it is parked as \x01 while the single mnemonic marks
// are removed: "Save && E&xit" becomes "Save & Exit".
QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QAccessibleInterface* buttonFactory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Radio buttons keep Qt's own interface, and so does a button with a menu to show.
    if (!button || qobject_cast<QRadioButton*>(button))
        return nullptr;
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu())
        return nullptr;
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu())
        return nullptr;
    return new AccessibleButton(button);
}
} // namespace

AccessibleButton::AccessibleButton(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
    // Objects connected to clicked are then reported as controlled by this button when a client
    // asks for its relations.
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

QAbstractButton* AccessibleButton::button() const
{
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::Role AccessibleButton::role() const
{
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QAbstractButton* b = button();
    s.checkable = b->isCheckable();
    s.checked = b->isChecked();
    // A partly checked box also answers true to isChecked(), so only this flag tells it from a
    // fully checked one.
    if (const auto* box = qobject_cast<const QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
        s.checkStateMixed = true;
    s.pressed = b->isDown();
    s.focused = focusReported(b); // a closed window's button is not where the focus is
    if (const auto* push = qobject_cast<const QPushButton*>(b); push && push->isDefault())
        s.defaultButton = true;
    return s;
}

QString AccessibleButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? withoutMnemonic(button()->text()) : name;
    }
    if (t == QAccessible::Accelerator) {
        const QKeySequence key = button()->shortcut();
        return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(t);
}

QStringList AccessibleButton::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

void AccessibleButton::doAction(const QString& actionName)
{
    // A disabled button refuses every action, the base class's included, even when a client asks
    // for one that actionNames() did not list.
    if (!widget()->isEnabled())
        return;
    if (actionName == pressAction() || actionName == toggleAction())
        button()->click(); // what the mouse does: toggles a toggle-style button and runs its action
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleButton::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() || actionName == toggleAction())
        return { QStringLiteral("Space") };
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void installAccessibleButtons()
{
    // Qt keeps an interface once it has made one for an object, so this has to run before a button
    // is first queried; later calls do not replace it.
    QAccessible::installFactory(buttonFactory);
}

} // namespace vd
