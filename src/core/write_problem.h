#pragma once

#include <QString>

namespace vd {

// Why a file could not be written, as the operator is told it. A failed write reports the driver's or the
// system's own text as well; these words say what to do about it.
enum class WriteProblem {
    None,
    DiskFull, // "disk dolu"
    ReadOnlyFolder, // "klasör salt okunur"
    ReadOnlyFile, // "dosya salt okunur"
    Locked, // "dosya kilitli"
    Other, // "yazma hatası"
};

QString writeProblemText(WriteProblem problem);

// Looks at the place `path` (a file or a folder) lies in: a full disk, a read-only mount or a folder this user
// cannot write, a file this user cannot write. None when nothing is wrong that can be seen from outside.
WriteProblem probeWriteProblem(const QString& path);

// A Turkish reason: the words of `problem` (or of what the probe finds when `problem` is Other), followed by
// the driver's text in parentheses when there is one.
QString writeFailureReason(WriteProblem problem, const QString& path, const QString& driverText);

} // namespace vd
