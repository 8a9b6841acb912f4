#include "ui/common/volume_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace vd {

namespace {
class VolumeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate; // on the way to a number; never stored
        return VolumeRule::accepts(input) ? Acceptable : Invalid;
    }
};
} // namespace

VolumeRule::VolumeRule(QLineEdit* edit)
    : QObject(edit)
    , m_edit(edit)
{
    setObjectName(QStringLiteral("VolumeRule"));
    edit->setValidator(new VolumeValidator(edit));
    // A key or a paste the rule refused (what the box already holds, an older file's "abc", is not refused).
    connect(edit, &QLineEdit::inputRejected, this, &VolumeRule::refused);
    connect(this, &VolumeRule::refused, this, &VolumeRule::showTip);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(TipShownMs);
    connect(&m_tipTimer, &QTimer::timeout, this, [this] {
        if (m_tip)
            m_tip->hide();
    });
}

VolumeRule::~VolumeRule()
{
    delete m_tip;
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
    // A tip of its own: the system's tool tip goes at the release of the very key that was refused.
    if (!m_tip) {
        m_tip = new QLabel(RefusedTip, m_edit, Qt::ToolTip | Qt::FramelessWindowHint);
        m_tip->setObjectName(QStringLiteral("VolumeTip"));
        m_tip->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; color: black; border: 1px solid #767676; "
                                            "padding: 2px 4px; }"));
        m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_tip->adjustSize();
    m_tip->move(m_edit->mapToGlobal(QPoint(0, m_edit->height() + 2)));
    m_tip->show();
    m_tipTimer.start();
}

} // namespace vd
