#pragma once

#include <QString>

namespace vd {

// Whether a melody file can be played, as far as can be told without playing it: it is there, it can be
// read, and a file whose extension names a common sound format starts as that format does. A file of
// another extension is left to the player.
class MelodyCheck {
public:
    enum class Problem { None, NotChosen, Missing, Unreadable, Empty, NotSound };

    static Problem check(const QString& path);
    // "melodi bulunamadı", ...; empty for None.
    static QString text(Problem problem);
};

} // namespace vd
