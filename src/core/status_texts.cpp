#include "core/status_texts.h"

namespace vd {

StatusTexts::StatusTexts(QObject* parent)
    : QObject(parent)
{
    // Design texts, shown until the first tick writes them.
    m_texts[Clock] = QStringLiteral("00:00:00");
    m_texts[Period] = QStringLiteral("Serbest Zaman");
    m_texts[NextBellKind] = QStringLiteral("-");
    m_texts[PlayerStatus] = QStringLiteral("..");
}

void StatusTexts::setText(Field field, const QString& text)
{
    if (field < 0 || field >= FieldCount || m_texts[field] == text)
        return;
    m_texts[field] = text;
    Q_EMIT changed(field, text);
}

} // namespace vd
