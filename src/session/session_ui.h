#pragma once

#include "update/update_ui.h"

namespace vd {

// What the session asks of the window it runs under: the busy pointer, message boxes, questions and the end
// of the program. The update flow is its first user; the boxes stay real boxes in the program.
class SessionUi : public UpdateUi { };

} // namespace vd
