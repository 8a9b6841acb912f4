#pragma once

#include <QString>

namespace vd {

// Whether a melody file can be played, as far as can be told without playing it: it is there, it can be
// read, and a file whose extension names a common sound format starts as that format does. A file of
// another extension is left to the player.
class MelodyCheck {
public:
    enum class Problem { None, NotChosen, Missing, Unreadable, Empty, NotSound, OutsideFolder };

    static Problem check(const QString& path);
    // As check() for the melody `name` in `folder` (ending with '/'); a name that is not a bare file name of
    // the folder (a path separator in it, or "..") is refused, so no stored name plays a file elsewhere.
    static Problem checkIn(const QString& folder, const QString& name);
    static bool isBareName(const QString& name);
    // "melodi bulunamadı", ...; empty for None.
    static QString text(Problem problem);
};

} // namespace vd
