/*
 * Wires a control and a model field together in both directions. Each bind fills the control
 * before connecting its edit signal, so the first showing is not written back. After that an edit
 * goes to the model at once, the model's changed signal updates controls whose value differs, and
 * store() runs when the edit ends. These connections end when either the model or the control is
 * destroyed.
 */
#include "ui/common/settings_binding.h"

#include "store/settings_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vd::binding {

void bind(SettingsModel* model, QLineEdit* edit, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    // A stored text longer than its box shows from its beginning, not from its end.
    const auto show = [edit](const QString& text) {
        edit->setText(text);
        edit->setCursorPosition(0);
    };
    show(model->text(field));
    // When this box made the change, its text already equals the field's, so it is not set again
    // and the cursor stays where the user types.
    QObject::connect(model, &SettingsModel::changed, edit, [model, edit, field, show](const QString& f) {
        if (f == field && edit->text() != model->text(field))
            show(model->text(field));
    });
    // This signal also reports text set by code, such as a rule that corrects the input, so the
    // model gets that too.
    QObject::connect(
        edit, &QLineEdit::textChanged, model, [model, field](const QString& t) { model->setText(field, t); });
    QObject::connect(edit, &QLineEdit::editingFinished, model, [model] { model->store(); });
}

void bind(SettingsModel* model, QAbstractButton* checkBox, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    checkBox->setCheckable(true);
    checkBox->setChecked(model->flag(field));
    QObject::connect(model, &SettingsModel::changed, checkBox, [model, checkBox, field](const QString& f) {
        if (f == field && checkBox->isChecked() != model->flag(field))
            checkBox->setChecked(model->flag(field));
    });
    // toggled comes before clicked, so the flag is already in the model when the click stores it.
    QObject::connect(
        checkBox, &QAbstractButton::toggled, model, [model, field](bool on) { model->setFlag(field, on); });
    // A click is a finished edit.
    QObject::connect(checkBox, &QAbstractButton::clicked, model, [model] { model->store(); });
}

void bind(SettingsModel* model, QComboBox* combo, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    // Must come first: a combo has no line edit until it is editable, and setEditText would do
    // nothing.
    combo->setEditable(true);
    // The text field inside the box is named as the box: a screen reader lands on it when typing.
    if (combo->lineEdit() && combo->lineEdit()->accessibleName().isEmpty())
        combo->lineEdit()->setAccessibleName(combo->accessibleName());
    // A typed name is the choice only; the list offers the folder's files and nothing else.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(model->text(field));
    QObject::connect(model, &SettingsModel::changed, combo, [model, combo, field](const QString& f) {
        if (f == field && combo->currentText() != model->text(field))
            combo->setEditText(model->text(field));
    });
    QObject::connect(
        combo, &QComboBox::editTextChanged, model, [model, field](const QString& t) { model->setText(field, t); });
    // Picking from the list can leave the focus in the box, so the pick is stored without waiting
    // for editingFinished.
    QObject::connect(combo, &QComboBox::textActivated, model, [model] { model->store(); });
    if (combo->lineEdit())
        QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, model, [model] { model->store(); });
}

namespace {
// Stores when the watched edit loses the focus, as QPlainTextEdit has no editingFinished signal.
// The model must outlive the edit, because m_model is a plain pointer.
class FocusOutStore : public QObject {
public:
    FocusOutStore(SettingsModel* model, QObject* parent)
        : QObject(parent)
        , m_model(model)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_model->store();
        return QObject::eventFilter(watched, event);
    }

private:
    SettingsModel* m_model;
};
} // namespace

void bind(SettingsModel* model, QPlainTextEdit* edit, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    edit->setPlainText(model->text(field));
    QObject::connect(model, &SettingsModel::changed, edit, [model, edit, field](const QString& f) {
        if (f == field && edit->toPlainText() != model->text(field))
            edit->setPlainText(model->text(field));
    });
    QObject::connect(edit, &QPlainTextEdit::textChanged, model,
        [model, edit, field] { model->setText(field, edit->toPlainText()); });
    edit->installEventFilter(new FocusOutStore(model, edit));
}

} // namespace vd::binding
