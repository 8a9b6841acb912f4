#include "ui/remote/remote_access_window.h"

#include "remote/remote_access.h"
#include "remote/remote_settings.h"
#include "ui/common/message_box.h"
#include "ui/common/page_frame.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/remote/qr_image.h"

#include "core/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vd {

RemoteAccessWindow::RemoteAccessWindow(RemoteAccess& remote, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_remote(remote)
{
    setObjectName(QStringLiteral("RemoteAccessWindow"));
    setWindowTitle(QStringLiteral("Uzaktan Erişim"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Uzaktan Erişim"), this);
    group->setObjectName(QStringLiteral("RemoteAccessGroup"));
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    m_enable = new QCheckBox(QStringLiteral("Ağdan erişime izin ver"), group);
    m_enable->setObjectName(QStringLiteral("RemoteEnable"));
    layout->addWidget(m_enable);

    auto* row = new QHBoxLayout;
    auto* portCaption = new QLabel(QStringLiteral("Port"), group);
    m_port = new QSpinBox(group);
    m_port->setObjectName(QStringLiteral("RemotePort"));
    m_port->setRange(1, 65535);
    m_port->setAccessibleName(QStringLiteral("Port"));
    portCaption->setBuddy(m_port);
    m_password = new QPushButton(QStringLiteral("Parolayı Değiştir"), group);
    m_password->setObjectName(QStringLiteral("RemotePassword"));
    row->addWidget(portCaption);
    row->addWidget(m_port);
    row->addStretch(1);
    row->addWidget(m_password);
    layout->addLayout(row);

    m_state = new QLabel(group);
    m_state->setObjectName(QStringLiteral("RemoteState"));
    m_state->setWordWrap(true);
    layout->addWidget(m_state);
    m_addresses = new QLabel(group);
    m_addresses->setObjectName(QStringLiteral("RemoteAddresses"));
    m_addresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_addresses);
    m_fingerprint = new QLabel(group);
    m_fingerprint->setObjectName(QStringLiteral("RemoteFingerprint"));
    m_fingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fingerprint->setWordWrap(true);
    m_fingerprint->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    layout->addWidget(m_fingerprint);
    m_qr = new QLabel(group);
    m_qr->setObjectName(QStringLiteral("RemoteQr"));
    m_qr->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_qr);
    layout->addStretch(1);

    m_port->setValue(m_remote.settings().port());
    m_enable->setChecked(m_remote.isRunning());
    connect(m_enable, &QCheckBox::toggled, this, &RemoteAccessWindow::toggled);
    connect(m_port, &QSpinBox::editingFinished, this, &RemoteAccessWindow::portChanged);
    connect(m_password, &QPushButton::clicked, this, [this] {
        if (askPassword(false))
            m_remote.reloadAccounts();
    });
    connect(&m_remote, &RemoteAccess::runningChanged, this, &RemoteAccessWindow::refresh);
    refresh();
    resize(520, 560);
}

QPushButton* RemoteAccessWindow::installButton(FrmDorvanta& window, RemoteAccess& remote)
{
    PageFrame* page = window.page(FrmDorvanta::Page::GenelAyarlar);
    if (!page)
        return nullptr;
    auto* button = new QPushButton(QStringLiteral("Uzaktan Erişim"), page);
    button->setObjectName(QStringLiteral("RemoteAccessButton"));
    // Below the right column's last row, where the page has room.
    button->setGeometry(toPx(QRect(5900, 6980, 2300, 360))); // left of "Yedekten Geri Yükle..."
    button->show();
    QObject::connect(button, &QPushButton::clicked, &window, [&window, &remote] {
        auto* w = window.findChild<RemoteAccessWindow*>();
        if (!w)
            w = new RemoteAccessWindow(remote, &window);
        w->show();
        w->raise();
        w->activateWindow();
    });
    return button;
}

void RemoteAccessWindow::tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("RemoteMessage"));
    message_box::exec(box);
}

void RemoteAccessWindow::toggled(bool on)
{
    RemoteSettings& settings = m_remote.settings();
    QString why;
    if (!on) {
        m_remote.stop();
        if (!settings.setEnabled(false, &why))
            tell(why);
        refresh();
        return;
    }
    // The first time: the administrator's password, asked twice.
    if (settings.adminHash().isEmpty() && !askPassword(true)) {
        const QSignalBlocker block(m_enable);
        m_enable->setChecked(false);
        return;
    }
    if (settings.port() != m_port->value())
        settings.setPort(m_port->value(), &why);
    if (!m_remote.start(&why) || !settings.setEnabled(true, &why)) {
        m_remote.stop();
        const QSignalBlocker block(m_enable);
        m_enable->setChecked(false);
        tell(QStringLiteral("Uzaktan erişim başlatılamadı: %1").arg(why));
    }
    refresh();
}

void RemoteAccessWindow::portChanged()
{
    RemoteSettings& settings = m_remote.settings();
    if (settings.port() == m_port->value())
        return;
    QString why;
    if (!settings.setPort(m_port->value(), &why)) {
        tell(why);
        return;
    }
    if (m_remote.isRunning()) {
        m_remote.stop();
        if (!m_remote.start(&why)) {
            tell(QStringLiteral("Uzaktan erişim başlatılamadı: %1").arg(why));
            const QSignalBlocker block(m_enable);
            m_enable->setChecked(false);
        }
    }
    refresh();
}

bool RemoteAccessWindow::askPassword(bool adminOnly)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RemotePasswordDialog"));
    dialog.setWindowTitle(QStringLiteral("Parolayı Değiştir"));
    auto* form = new QFormLayout(&dialog);
    auto* account = new QComboBox(&dialog);
    account->setObjectName(QStringLiteral("RemoteAccount"));
    account->addItem(QStringLiteral("yonetici"));
    if (!adminOnly)
        account->addItem(QStringLiteral("izleyici"));
    auto* first = new QLineEdit(&dialog);
    first->setObjectName(QStringLiteral("RemoteNewPassword"));
    first->setEchoMode(QLineEdit::Password);
    auto* again = new QLineEdit(&dialog);
    again->setObjectName(QStringLiteral("RemoteNewPasswordAgain"));
    again->setEchoMode(QLineEdit::Password);
    auto* error = new QLabel(&dialog);
    error->setObjectName(QStringLiteral("RemotePasswordError"));
    error->setStyleSheet(QStringLiteral("color: #b00000;"));
    error->setWordWrap(true);
    auto* hint = new QLabel(QStringLiteral("En az %1 karakter. izleyici için boş bırakılırsa o hesap kapanır.")
                                .arg(RemoteSettings::MinimumPasswordLength),
        &dialog);
    hint->setWordWrap(true);
    form->addRow(QStringLiteral("Hesap"), account);
    form->addRow(QStringLiteral("Yeni parola"), first);
    form->addRow(QStringLiteral("Yeni parola (tekrar)"), again);
    form->addRow(hint);
    form->addRow(error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString name = account->currentText();
        const bool removeViewer
            = name == RemoteSettings::ViewerAccount && first->text().isEmpty() && again->text().isEmpty();
        QString why = removeViewer ? QString() : RemoteSettings::checkNewPassword(first->text(), again->text());
        if (why.isEmpty() && !m_remote.settings().setPassword(name, first->text(), &why) && why.isEmpty())
            why = QStringLiteral("Parola saklanamadı.");
        if (!why.isEmpty()) {
            error->setText(why);
            return;
        }
        dialog.accept();
    });
    const bool ok = dialog.exec() == QDialog::Accepted;
    first->clear();
    again->clear();
    return ok;
}

void RemoteAccessWindow::refresh()
{
    const bool running = m_remote.isRunning();
    {
        const QSignalBlocker block(m_enable);
        m_enable->setChecked(running);
    }
    m_state->setText(running ? QStringLiteral("Açık: bu bilgisayarın ağdaki adresleri") : QStringLiteral("Kapalı."));
    if (!running) {
        m_addresses->clear();
        m_fingerprint->clear();
        m_qr->clear();
        return;
    }
    const QStringList addresses = m_remote.addresses();
    m_addresses->setText(addresses.isEmpty() ? QStringLiteral("Ağ bağlantısı bulunamadı.") : addresses.join(u'\n'));
    m_fingerprint->setText(QStringLiteral("Sertifika parmak izi (SHA-256):\n%1").arg(m_remote.fingerprint()));
    m_qr->setPixmap(addresses.isEmpty() ? QPixmap() : QPixmap::fromImage(qrImage(addresses.first())));
}

} // namespace vd
