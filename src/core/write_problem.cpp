/*
 * Turns a failed file write into a short Turkish reason. writeFailureReason() starts from the
 * cause its caller knows, asks probeWriteProblem() when that names nothing specific, and takes the
 * words from writeProblemText(). The probe writes nothing itself, so it describes the place as it
 * is when asked, which may differ from the moment of the failure.
 */
#include "core/write_problem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vd {

namespace {
// Below this a database transaction (the journal holds the old pages) or a spreadsheet will not fit.
constexpr qint64 NearlyFullBytes = 64 * 1024;
} // namespace

QString writeProblemText(WriteProblem problem)
{
    switch (problem) {
    case WriteProblem::None:
        return {};
    case WriteProblem::DiskFull:
        return QStringLiteral("disk dolu");
    case WriteProblem::ReadOnlyFolder:
        return QStringLiteral("klasör salt okunur");
    case WriteProblem::ReadOnlyFile:
        return QStringLiteral("dosya salt okunur");
    case WriteProblem::Locked:
        return QStringLiteral("dosya kilitli");
    case WriteProblem::Other:
        break;
    }
    return QStringLiteral("yazma hatası");
}

WriteProblem probeWriteProblem(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QStorageInfo storage(folder);
    if (storage.isValid()) {
        storage.refresh();
        if (storage.isReadOnly())
            return WriteProblem::ReadOnlyFolder;
        // A negative figure means the size is unknown and is passed over. 65535 free bytes count
        // as full, 65536 do not.
        if (storage.bytesAvailable() >= 0 && storage.bytesAvailable() < NearlyFullBytes)
            return WriteProblem::DiskFull;
    }
    // access(2) underneath: a read-only mount fails it even for root, missing rights fail it for a user.
    if (!QFileInfo(folder).isWritable())
        return WriteProblem::ReadOnlyFolder;
    // A file that does not exist yet is no problem here, as creating it depends on the folder
    // checked above.
    if (!info.isDir() && info.exists() && !info.isWritable())
        return WriteProblem::ReadOnlyFile;
    return WriteProblem::None;
}

QString writeFailureReason(WriteProblem problem, const QString& path, const QString& driverText)
{
    WriteProblem p = problem;
    if (p == WriteProblem::Other || p == WriteProblem::None) {
        const WriteProblem seen = probeWriteProblem(path);
        // A probe that finds nothing still gives Other, so the reason is never empty.
        p = seen == WriteProblem::None ? WriteProblem::Other : seen;
    }
    QString reason = writeProblemText(p);
    const QString driver = driverText.trimmed();
    if (!driver.isEmpty())
        reason += QStringLiteral(" (%1)").arg(driver);
    return reason;
}

} // namespace vd
