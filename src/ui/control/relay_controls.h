#pragma once

#include <QWidget>

class QComboBox;
class QAbstractButton;
class QCheckBox;
class QLabel;

namespace vd {

class AmplifierRelay;

// The amplifier strip at the bottom of the bells page: "Bağlantı Portu", the port choice Combo7, "Aç",
// "Kapat" and the "Otomatik Anfi Aç/Kapa" box. The choice starts as "Usb", unless the automation kept it.
class RelayControls : public QWidget {
    Q_OBJECT
public:
    RelayControls(AmplifierRelay& relay, QWidget* page);

    AmplifierRelay& relay() { return m_relay; } // the session's
    QString portChoice() const; // Combo7's text as it stands
    void setPortChoice(const QString& choice);
    QCheckBox* automaticBox() const { return m_automatic; } // Check27

    // Places the strip on the bells page at its design position.
    static RelayControls* install(AmplifierRelay& relay, QWidget* bellsPage);

    // Shows whether the amplifier is on, or why it could not be switched on.
    void refresh();
    QString stateText() const;

Q_SIGNALS:
    void switched(); // after "Aç" or "Kapat"
    void portChoiceChanged(const QString& choice); // picked or typed

private:
    AmplifierRelay& m_relay;
    QComboBox* m_choice; // Combo7
    QAbstractButton* m_on; // ButtonOffice56
    QAbstractButton* m_off; // ButtonOffice57
    QCheckBox* m_automatic; // Check27
    QLabel* m_state; // "Anfi açık: /dev/ttyS0", "Anfi kapalı" or why it did not open
};

} // namespace vd
