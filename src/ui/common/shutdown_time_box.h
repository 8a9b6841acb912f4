#pragma once

class QLineEdit;

namespace vd {

// Keeps the shutdown-time box (Text25) to the form hh:mm as it is typed or loaded: every change of its
// text runs shutdownTimeInput() over it and leaves the cursor after the last character.
void attachShutdownTimeRule(QLineEdit* box);

} // namespace vd
