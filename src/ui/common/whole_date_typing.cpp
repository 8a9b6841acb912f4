/*
 * Collects the date characters typed into a date box and sets the date once they form day, month
 * and a four-digit year. One filter, a child of the box, watches the box and its inner line edit:
 * a click or focus on either empties the collection, but keys count only at the box. The box still
 * handles each key itself, except the one that completes a valid date.
 */
#include "ui/common/whole_date_typing.h"

#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace vd {

WholeDateTyping::WholeDateTyping(QDateEdit* box)
    : QObject(box)
    , m_box(box)
{
}

void WholeDateTyping::attach(QDateEdit* box)
{
    auto* typing = new WholeDateTyping(box);
    box->installEventFilter(typing);
    if (QLineEdit* edit = box->findChild<QLineEdit*>())
        edit->installEventFilter(typing);
}

bool WholeDateTyping::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        m_typed.clear();
        break;
    case QEvent::KeyPress: {
        if (watched != m_box)
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
        } else if (text.size() == 1 && (text[0].isDigit() || QStringLiteral("./,-").contains(text[0]))) {
            m_typed += text;
            static const QRegularExpression whole(QStringLiteral("^(\\d{1,2})[./,-](\\d{1,2})[./,-](\\d{4})$"));
            const QRegularExpressionMatch m = whole.match(m_typed);
            if (m.hasMatch()) {
                // "5.2.2027" is captured as 5, 2 and 2027 and passed on as year, month, day. An
                // impossible date such as 31.2.2027 is left to the box's own typing.
                const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
                if (date.isValid()) {
                    // The last key completes the date; what the sections made of the keys before gives way.
                    m_box->setDate(date);
                    m_box->setSelectedSection(QDateTimeEdit::YearSection);
                    return true;
                }
            }
        } else if (key->key() < Qt::Key_Shift || key->key() > Qt::Key_Alt) {
            m_typed.clear(); // any other key (not a modifier alone) starts the count again
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vd
