#include "ui/control/autostart_box.h"

#include "core/data_folder.h"
#include "core/installation_settings.h"
#include "os/autostart.h"
#include "ui/common/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSignalBlocker>

namespace vd {

AutostartBox::AutostartBox(
    QAbstractButton* box, const InstallationSettings& installation, const DataFolder& folder, QWidget* messageParent)
    : QObject(box)
    , m_box(box)
    , m_folder(installation.autostartFolder().isEmpty() ? Autostart::userFolder() : installation.autostartFolder())
    , m_delivered(folder.autostartEntry())
    , m_entry(Autostart::entryText(QCoreApplication::applicationFilePath(), folder.root()))
    , m_messageParent(messageParent)
{
    connect(m_box, &QAbstractButton::clicked, this, &AutostartBox::onClicked);
}

void AutostartBox::detect()
{
    // Setting the box here agrees with the folder, so the click rule would change nothing: it is not run.
    const QSignalBlocker block(m_box);
    m_box->setChecked(false);
    const std::optional<bool> present = Autostart(m_folder, m_delivered).isPresent();
    if (present && *present)
        m_box->setChecked(true);
}

void AutostartBox::onClicked(bool ticked)
{
    // The entry starts the program that runs now, wherever it was installed or the data folder came from.
    Autostart autostart(m_folder, m_delivered);
    autostart.setEntryText(m_entry);
    if (autostart.apply(ticked))
        return;
    // The box stays as the operator set it; the next start shows the folder's real state.
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("VenrokDorvanta"), FailureMessage, QMessageBox::Ok, m_messageParent);
    box.setObjectName(QStringLiteral("AutostartFailure"));
    message_box::exec(box);
}

} // namespace vd
