#include "ui/common/volume_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>

namespace vd {

namespace {
class VolumeValidator : public QValidator {
public:
    VolumeValidator(QLineEdit* edit, VolumeRule* rule)
        : QValidator(edit)
        , m_edit(edit)
        , m_rule(rule)
    {
    }
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate; // on the way to a number; never stored
        if (VolumeRule::accepts(input))
            return Acceptable;
        // Only an attempted change is refused aloud; checking what the box already holds (an older file's
        // "abc") is not.
        if (input != m_edit->text())
            QMetaObject::invokeMethod(m_rule, "refused", Qt::QueuedConnection, Q_ARG(QString, input));
        return Invalid;
    }

private:
    QLineEdit* m_edit;
    VolumeRule* m_rule;
};
} // namespace

VolumeRule::VolumeRule(QLineEdit* edit)
    : QObject(edit)
    , m_edit(edit)
{
    setObjectName(QStringLiteral("VolumeRule"));
    edit->setValidator(new VolumeValidator(edit, this));
    connect(this, &VolumeRule::refused, this, &VolumeRule::showTip);
}

VolumeRule* VolumeRule::install(QLineEdit* edit)
{
    return new VolumeRule(edit);
}

bool VolumeRule::accepts(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^(100|[1-9]?[0-9])$"));
    return digits.match(text).hasMatch();
}

void VolumeRule::showTip()
{
    QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), RefusedTip, m_edit);
}

} // namespace vd
