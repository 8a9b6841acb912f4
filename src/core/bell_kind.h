#pragma once

#include <QString>

namespace vd {

// The three bells. Each has its melody folder, chooser, volume and announcement setting.
enum class BellKind { Student, Teacher, Exit };

} // namespace vd
