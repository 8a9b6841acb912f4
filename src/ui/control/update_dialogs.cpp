/*
 * Carries out the session's requests for messages, questions, a busy pointer and the program's
 * end. The window is held by a guarded pointer: once it is destroyed, the pointer change does
 * nothing and the boxes open without a parent.
 */
#include "ui/control/update_dialogs.h"

#include "ui/common/message_box.h"

#include <QMessageBox>

namespace vd {

namespace {
// The texts break their lines with a carriage return alone; a label breaks only on a line feed.
QString shown(QString text)
{
    // The pair is replaced first; otherwise "a\r\nb" would become "a\n\nb", with an empty line
    // between.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}
} // namespace

UpdateDialogs::UpdateDialogs(QWidget* window, std::function<void()> endProgram)
    : m_window(window)
    , m_end(std::move(endProgram))
{
}

void UpdateDialogs::setBusyPointer(bool busy)
{
    if (!m_window)
        return;
    if (busy)
        m_window->setCursor(Qt::WaitCursor);
    else
        m_window->unsetCursor();
}

void UpdateDialogs::showMessage(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, shown(text), QMessageBox::Ok, m_window);
    box.setObjectName(QStringLiteral("UpdateMessage"));
    message_box::exec(box);
}

bool UpdateDialogs::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, shown(text), QMessageBox::Yes | QMessageBox::No, m_window);
    box.setObjectName(QStringLiteral("UpdateQuestion"));
    box.setDefaultButton(QMessageBox::Yes);
    // Only Yes gives true; any other result counts as no.
    return message_box::exec(box) == QMessageBox::Yes;
}

void UpdateDialogs::endProgram()
{
    // Calling an empty std::function throws, so without a callback nothing happens.
    if (m_end)
        m_end();
}

} // namespace vd
