#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vd {

class FrmDorvanta;
class RemoteAccess;

// "Uzaktan Erişim": the web view switched on and off ("Ağdan erişime izin ver", off by default), its port,
// "Parolayı Değiştir", and, while it is on, the addresses to open, the certificate's fingerprint in groups
// of four and a QR code of the first address for a phone. Ticking it the first time asks for the
// administrator's password, twice. Opened from the general settings page.
class RemoteAccessWindow : public QWidget {
    Q_OBJECT
public:
    RemoteAccessWindow(RemoteAccess& remote, QWidget* parent = nullptr);

    // The "Uzaktan Erişim" button on the general settings page, which opens this window.
    static QPushButton* installButton(FrmDorvanta& window, RemoteAccess& remote);

    QCheckBox* enableBox() const { return m_enable; }
    QSpinBox* portBox() const { return m_port; }
    QPushButton* passwordButton() const { return m_password; }
    QLabel* addressLabel() const { return m_addresses; }
    QLabel* fingerprintLabel() const { return m_fingerprint; }
    QLabel* qrLabel() const { return m_qr; }

private:
    void toggled(bool on);
    void portChanged();
    // Asks for a password twice; false when cancelled. With `viewerToo` the account can be chosen.
    bool askPassword(bool adminOnly);
    void refresh();
    void tell(const QString& text);

    RemoteAccess& m_remote;
    QCheckBox* m_enable = nullptr;
    QSpinBox* m_port = nullptr;
    QPushButton* m_password = nullptr;
    QLabel* m_addresses = nullptr;
    QLabel* m_fingerprint = nullptr;
    QLabel* m_qr = nullptr;
    QLabel* m_state = nullptr;
};

} // namespace vd
