#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QAbstractButton;
class QCheckBox;

namespace vd {

class AmplifierRelay;
class InstallationSettings;
class QtSerialLine;

// The amplifier strip at the bottom of the bells page: "Bağlantı Portu", the port choice Combo7, "Aç",
// "Kapat" and the "Otomatik Anfi Aç/Kapa" box. The choice starts as "Usb" every time and is not stored.
class RelayControls : public QWidget {
    Q_OBJECT
public:
    RelayControls(InstallationSettings* installation, QWidget* page);
    ~RelayControls() override;

    AmplifierRelay& relay() { return *m_relay; }

    // Places the strip on the bells page at its design position.
    static RelayControls* install(InstallationSettings* installation, QWidget* bellsPage);

private:
    QtSerialLine* m_line;
    std::unique_ptr<AmplifierRelay> m_relay;
    QComboBox* m_choice; // Combo7
    QAbstractButton* m_on; // ButtonOffice56
    QAbstractButton* m_off; // ButtonOffice57
    QCheckBox* m_automatic; // Check27
};

} // namespace vd
