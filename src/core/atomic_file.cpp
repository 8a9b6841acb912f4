#include "core/atomic_file.h"

#include "core/write_problem.h"

#include <QSaveFile>

namespace vd {

bool writeFileAtomically(
    const QString& file, const QByteArray& bytes, QString* reason, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile out(file);
    auto fail = [&](const QString& driverText) {
        out.cancelWriting();
        if (reason)
            *reason = writeFailureReason(WriteProblem::Other, file, driverText);
        return false;
    };
    // Unbuffered, so a full disk shows at write(). QSaveFile::commit() of Qt 6.4 does not look at the error of
    // the flush it does itself and would rename a short (even empty) file into place.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return fail(out.errorString());
        written += n;
    }
    if (!out.flush() || out.error() != QFileDevice::NoError)
        return fail(out.errorString());
    if (permissions && !out.setPermissions(*permissions))
        return fail(out.errorString());
    if (!out.commit()) {
        if (reason)
            *reason = writeFailureReason(WriteProblem::Other, file, out.errorString());
        return false;
    }
    return true;
}

} // namespace vd
