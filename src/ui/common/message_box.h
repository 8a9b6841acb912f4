#pragma once

#include <functional>

class QMessageBox;

namespace vd::message_box {

// Shows `box` modally and returns the button chosen (a QMessageBox::StandardButton). Every message box of the
// program is shown through here, so that a test can answer the boxes an action will bring, before the action.
int exec(QMessageBox& box);

// The test seam: while an answerer is set, a box is handed to it instead of being shown, and its answer is
// taken as the button chosen. The box is still made in full, so the answerer sees what the user would.
using Answerer = std::function<int(QMessageBox& box)>;
void setAnswerer(Answerer answerer); // an empty one shows the boxes again

} // namespace vd::message_box
