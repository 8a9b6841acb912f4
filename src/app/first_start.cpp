/*
 * Asks whether a missing data folder should be created and, on Yes, leaves the work to
 * InstallData. The caller has to establish beforehand that the folder is missing, and error is
 * filled only when the outcome is Failed.
 */
#include "app/first_start.h"

#include "app/install_data.h"
#include "ui/common/message_box.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace vd {

QString FirstStart::question(const DataFolder& folder)
{
    return QStringLiteral("Veri klasörü bulunamadı:\n%1\n\nVeri klasörü bu konumda kurulsun mu?")
        .arg(QDir::toNativeSeparators(QDir(folder.root()).absolutePath()));
}

FirstStart::Outcome FirstStart::offer(const DataFolder& folder, const QString& programPath)
{
    const QString text = question(folder);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    QMessageBox box(QMessageBox::Question, QStringLiteral("VenrokDorvanta"), text, QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QuestionName);
    box.setDefaultButton(QMessageBox::Yes);
    const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS");
    // The box is the timer's context object, so a box answered earlier and destroyed cancels the
    // call. An unset or non-numeric variable reads as 0, which means no time limit.
    if (timeout > 0)
        QTimer::singleShot(timeout, &box, [&box] { box.done(QMessageBox::No); });
    if (message_box::exec(box) != QMessageBox::Yes)
        return Outcome::Declined;

    InstallData install;
    if (!install.run(folder.root(), programPath)) {
        m_error = install.error();
        return Outcome::Failed;
    }
    return Outcome::Ready;
}

} // namespace vd
