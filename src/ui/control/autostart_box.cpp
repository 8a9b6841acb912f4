#include "ui/control/autostart_box.h"

#include "core/data_folder.h"
#include "os/autostart.h"
#include "update/installation_settings.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalBlocker>

namespace vd {

AutostartBox::AutostartBox(
    QAbstractButton* box, const InstallationSettings& installation, const DataFolder& folder, QWidget* messageParent)
    : QObject(box)
    , m_box(box)
    , m_folder(installation.autostartFolder())
    , m_delivered(folder.autostartEntry())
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
    if (Autostart(m_folder, m_delivered).apply(ticked))
        return;
    // The box stays as the operator set it; the next start shows the folder's real state.
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("VenrokDorvanta"), FailureMessage, QMessageBox::Ok, m_messageParent);
    box.setObjectName(QStringLiteral("AutostartFailure"));
    box.exec();
}

} // namespace vd
