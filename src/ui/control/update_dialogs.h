#pragma once

#include "session/session_ui.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace vd {

// The session's message boxes and pointer, on the control window.
class UpdateDialogs : public SessionUi {
public:
    UpdateDialogs(QWidget* window, std::function<void()> endProgram);

    void setBusyPointer(bool busy) override;
    void showMessage(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void endProgram() override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_end;
};

} // namespace vd
