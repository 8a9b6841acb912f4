#pragma once

#include <QString>

class QLineEdit;
class QAbstractButton;
class QComboBox;
class QPlainTextEdit;

namespace vd {

class SettingsModel;

// Two-way binding of a control to a field of the settings record. The control shows the field's value
// now and whenever it changes; an edit in the control goes to the model at once and is stored when the
// edit is finished. Several controls may share one field; they then always show the same value.
namespace binding {
void bind(SettingsModel* model, QLineEdit* edit, const QString& field);
void bind(SettingsModel* model, QAbstractButton* checkBox, const QString& field);
void bind(SettingsModel* model, QComboBox* combo, const QString& field); // the combo's edit text
void bind(SettingsModel* model, QPlainTextEdit* edit, const QString& field);
} // namespace binding

} // namespace vd
