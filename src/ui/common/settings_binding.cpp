#include "ui/common/settings_binding.h"

#include "store/settings_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>

#include <limits>
#include <memory>

namespace vd::binding {

namespace {
// Where typed, a box takes texts up to its bound; more is refused there, with a tip saying why.
void tellBound(QWidget* box, int bound)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), LongTextTip.arg(bound), box);
}

// A stored text longer than the box's bound is shown whole, so that nothing is cut unless it is edited.
void fitBound(QLineEdit* edit, int bound, const QString& text)
{
    edit->setMaxLength(qMax(bound, int(qMin<qsizetype>(text.size(), std::numeric_limits<int>::max()))));
}
class RestoreOnFocusOut : public QObject {
public:
    RestoreOnFocusOut(SettingsModel* model, QLineEdit* edit, const QString& field)
        : QObject(edit)
        , m_model(model)
        , m_edit(edit)
        , m_field(field)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && m_edit->validator() && !m_edit->hasAcceptableInput()
            && m_edit->text() != m_model->text(m_field))
            m_edit->setText(m_model->text(m_field));
        return QObject::eventFilter(watched, event);
    }

private:
    SettingsModel* m_model;
    QLineEdit* m_edit;
    QString m_field;
};
} // namespace

void bind(SettingsModel* model, QLineEdit* edit, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    const int bound = edit->maxLength();
    // Showing the stored value is no edit: it is never written back for being shown. A stored text longer
    // than its box shows from its beginning, not from its end.
    auto showing = std::make_shared<bool>(false);
    const auto show = [edit, bound, showing](const QString& text) {
        *showing = true;
        fitBound(edit, bound, text);
        edit->setText(text);
        edit->setCursorPosition(0);
        *showing = false;
    };
    show(model->text(field));
    QObject::connect(model, &SettingsModel::changed, edit, [model, edit, field, show](const QString& f) {
        if (f == field && edit->text() != model->text(field))
            show(model->text(field));
    });
    QObject::connect(edit, &QLineEdit::textChanged, model, [model, edit, field, showing](const QString& t) {
        if (*showing)
            return;
        // A box with an input rule passes on only what the rule accepts (not an emptied volume box).
        if (edit->validator() && !edit->hasAcceptableInput())
            return;
        model->setText(field, t);
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, bound](const QString& t) {
        if (t.size() >= bound)
            tellBound(edit, bound);
        // Once edited down, the box is bound again.
        if (edit->maxLength() > bound && t.size() <= bound)
            edit->setMaxLength(bound);
    });
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, bound] {
        if (edit->text().size() >= edit->maxLength())
            tellBound(edit, edit->maxLength());
    });
    QObject::connect(edit, &QLineEdit::editingFinished, model, [model] { model->store(); });
    // Left half-typed (emptied), such a box shows the stored value again.
    edit->installEventFilter(new RestoreOnFocusOut(model, edit, field));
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
    QObject::connect(
        checkBox, &QAbstractButton::toggled, model, [model, field](bool on) { model->setFlag(field, on); });
    // A click is a finished edit.
    QObject::connect(checkBox, &QAbstractButton::clicked, model, [model] { model->store(); });
}

void bind(SettingsModel* model, QComboBox* combo, const QString& field)
{
    Q_ASSERT(model->hasField(field));
    combo->setEditable(true);
    // The text field inside the box is named as the box: a screen reader lands on it when typing.
    if (combo->lineEdit() && combo->lineEdit()->accessibleName().isEmpty())
        combo->lineEdit()->setAccessibleName(combo->accessibleName());
    // A typed name is the choice only; the list offers the folder's files and nothing else.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto showing = std::make_shared<bool>(false);
    const int bound = combo->lineEdit() ? combo->lineEdit()->maxLength() : 0;
    const auto show = [combo, bound, showing](const QString& text) {
        *showing = true;
        if (combo->lineEdit())
            fitBound(combo->lineEdit(), bound, text);
        combo->setEditText(text);
        *showing = false;
    };
    show(model->text(field));
    QObject::connect(model, &SettingsModel::changed, combo, [model, combo, field, show](const QString& f) {
        if (f == field && combo->currentText() != model->text(field))
            show(model->text(field));
    });
    QObject::connect(combo, &QComboBox::editTextChanged, model, [model, field, showing](const QString& t) {
        if (!*showing)
            model->setText(field, t);
    });
    QObject::connect(combo, &QComboBox::textActivated, model, [model] { model->store(); });
    if (combo->lineEdit())
        QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, model, [model] { model->store(); });
}

namespace {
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

void bind(SettingsModel* model, QPlainTextEdit* edit, const QString& field, int bound)
{
    Q_ASSERT(model->hasField(field));
    // The box's text is the stored one until it is edited: a text the box would show otherwise (other line
    // ends) is never written back for being shown.
    auto showing = std::make_shared<bool>(false);
    const auto show = [edit, showing](const QString& text) {
        *showing = true;
        edit->setPlainText(text);
        *showing = false;
    };
    show(model->text(field));
    auto shown = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(model, &SettingsModel::changed, edit, [model, edit, field, show, shown](const QString& f) {
        if (f == field && *shown != model->text(field) && edit->toPlainText() != model->text(field)) {
            show(model->text(field));
            *shown = edit->toPlainText();
        }
    });
    QObject::connect(edit, &QPlainTextEdit::textChanged, model, [model, edit, field, bound, showing, shown] {
        if (*showing)
            return;
        QString text = edit->toPlainText();
        if (bound > 0 && text.size() > bound && text.size() > shown->size()) {
            // Typed or pasted past the bound: what goes beyond it is not taken.
            QTextCursor cursor = edit->textCursor();
            const int at = cursor.position();
            const int over = int(text.size()) - qMax(bound, int(shown->size()));
            *showing = true;
            cursor.setPosition(qMax(0, at - over));
            cursor.setPosition(at, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            *showing = false;
            text = edit->toPlainText();
            tellBound(edit, bound);
        }
        if (text == *shown)
            return;
        *shown = text;
        model->setText(field, text);
    });
    edit->installEventFilter(new FocusOutStore(model, edit));
}

} // namespace vd::binding
