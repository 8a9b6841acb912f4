/*
 * Presents a combo box to screen readers with its purpose as the name and its selection as the
 * value, and lets them open and close its list. The registered factory makes the interface for
 * combo boxes and returns null for other objects. The focus test here also serves the button
 * interface.
 */
#include "ui/common/accessible_combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace vd {

namespace {
QAccessibleInterface* comboFactory(const QString&, QObject* object)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    return combo ? new AccessibleCombo(combo) : nullptr;
}
} // namespace

bool focusReported(const QWidget* widget)
{
    return widget && widget->hasFocus() && widget->window()->isVisible();
}

AccessibleCombo::AccessibleCombo(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

QComboBox* AccessibleCombo::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QAccessible::State AccessibleCombo::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view() && combo()->view()->isVisible();
    s.editable = combo()->isEditable();
    const QLineEdit* edit = combo()->lineEdit();
    // In an editable box the keyboard focus can sit on the inner line edit, so focus on either one
    // counts as focus on the box.
    s.focused = focusReported(combo()) || (edit && focusReported(edit));
    return s;
}

QString AccessibleCombo::text(QAccessible::Text t) const
{
    // Without an accessible name the query falls through to Qt's own text at the end.
    if (t == QAccessible::Name && !combo()->accessibleName().isEmpty())
        return combo()->accessibleName();
    if (t == QAccessible::Value)
        return combo()->currentText();
    return QAccessibleWidget::text(t);
}

QStringList AccessibleCombo::actionNames() const
{
    QStringList names;
    if (combo()->isEnabled())
        names << showMenuAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void AccessibleCombo::doAction(const QString& actionName)
{
    if (!combo()->isEnabled())
        return;
    if (actionName == showMenuAction() || actionName == pressAction()) {
        // Both actions work as a toggle: a list that is already open is closed.
        if (combo()->view() && combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void installAccessibleCombos()
{
    QAccessible::installFactory(comboFactory);
}

} // namespace vd
