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
// edit is finished. Several controls may share one field; they then always show the same value. Showing a
// value is no edit: a value goes back to the record only when it is changed in the control.
namespace binding {
void bind(SettingsModel* model, QLineEdit* edit, const QString& field);
void bind(SettingsModel* model, QAbstractButton* checkBox, const QString& field);
void bind(SettingsModel* model, QComboBox* combo, const QString& field); // the combo's edit text
// `bound`: how many characters may be typed or pasted into the box (0: no bound). A stored text longer than
// any bound is shown and kept whole until it is edited.
void bind(SettingsModel* model, QPlainTextEdit* edit, const QString& field, int bound = 0);

// The tip shown where a box refuses more: its bound as %1.
inline const QString LongTextTip = QStringLiteral("Bu kutuya en çok %1 karakter yazılabilir; fazlası alınmadı.");
} // namespace binding

} // namespace vd
