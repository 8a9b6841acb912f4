#pragma once

#include <QString>

namespace vd {

// What the update check asks of the control window: the pointer, message boxes and the end of the program.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    virtual void setBusyPointer(bool busy) = 0; // hourglass while true
    virtual void showMessage(const QString& text, const QString& title) = 0; // OK button, no icon
    virtual bool askYesNo(const QString& text, const QString& title) = 0; // question icon; true for Yes
    virtual void endProgram() = 0; // at once, without the exit question, after storing the settings record
};

} // namespace vd
