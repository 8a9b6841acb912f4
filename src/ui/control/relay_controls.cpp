/*
 * Lays out the strip that switches the amplifier relay by hand, with positions given in twips and
 * converted to pixels. Each button hands the port text to the relay, renews the state line and
 * then emits switched(). The state line is worked out from the relay at each refresh() and no copy
 * of the state is kept here, so code that switches the relay by another way has to call refresh()
 * for the line to follow.
 */
#include "ui/control/relay_controls.h"

#include "core/twips.h"
#include "sound/amplifier_relay.h"
#include "ui/common/tall_rows.h"
#include "ui/control/control_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vd {

RelayControls::RelayControls(AmplifierRelay& relay, QWidget* page)
    : QWidget(page)
    , m_relay(relay)
{
    setObjectName(QStringLiteral("RelayStrip"));

    auto* caption = new QLabel(QStringLiteral("Bağlantı Portu"), this);
    caption->setObjectName(control_names::Label61);
    caption->setGeometry(0, toPx(60), toPx(1500), toPx(300));

    m_choice = new QComboBox(this);
    tall_rows::apply(m_choice);
    m_choice->setObjectName(control_names::Combo7);
    m_choice->setEditable(true);
    m_choice->setInsertPolicy(QComboBox::NoInsert); // a typed port name is a choice, never a new item
    m_choice->addItems(AmplifierRelay::PortChoices);
    // The box is editable, so this sets the edit text and does not depend on the choice being
    // among the items.
    m_choice->setCurrentText(AmplifierRelay::NoPortChoice);
    // A typed name stays as typed: "com1" names no port, and completing it to "Com1" would switch one.
    if (m_choice->completer())
        m_choice->completer()->setCaseSensitivity(Qt::CaseSensitive);
    m_choice->setAccessibleName(QStringLiteral("Bağlantı Portu"));
    if (m_choice->lineEdit())
        m_choice->lineEdit()->setAccessibleName(m_choice->accessibleName());
    m_choice->setGeometry(toPx(1560), 0, toPx(1200), toPx(375));
    caption->setBuddy(m_choice);

    // The left edge is in twips; the size is shared. "Aç" starts at 2880 and ends at 2880 + 1100 =
    // 3980, which leaves 100 twips before "Kapat" at 4080.
    auto button = [this](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAccessibleName(QStringLiteral("Anfi: ") + text); // "Anfi: Kapat", apart from the window's "Kapat"
        b->setGeometry(toPx(left), 0, toPx(1100), toPx(375));
        return b;
    };
    m_on = button(control_names::ButtonOffice56, QStringLiteral("Aç"), 2880);
    m_off = button(control_names::ButtonOffice57, QStringLiteral("Kapat"), 4080);
    connect(m_on, &QAbstractButton::clicked, this, [this] {
        // The text is read at the moment of the click, so a name that was typed but not confirmed
        // with Enter counts too.
        m_relay.switchOn(m_choice->currentText());
        // The state line is renewed before the signal goes out, so a slot of switched() already
        // finds it current.
        refresh();
        Q_EMIT switched();
    });
    connect(m_off, &QAbstractButton::clicked, this, [this] {
        m_relay.switchOff(m_choice->currentText());
        refresh();
        Q_EMIT switched();
    });

    // Ticked, the session switches the amplifier before each sound and after it; the window binds it.
    m_automatic = new QCheckBox(QStringLiteral("Otomatik Anfi Aç/Kapa"), this);
    m_automatic->setObjectName(control_names::Check27);
    m_automatic->setGeometry(toPx(5400), toPx(15), toPx(3000), toPx(345));

    m_state = new QLabel(this);
    m_state->setObjectName(control_names::RelayState);
    m_state->setGeometry(0, toPx(380), toPx(11000), toPx(255)); // inside the bells page at its design height
    refresh();

    // The height is the lower edge of the state line: 380 + 255 = 635 twips.
    resize(toPx(11000), toPx(635));
}

// The order of the tests matters: an amplifier that is on shows its device even if an error text
// is still held, and an error is shown only while it is off.
QString RelayControls::stateText() const
{
    if (m_relay.isOn())
        return QStringLiteral("Anfi açık: %1").arg(m_relay.device());
    if (!m_relay.lastError().isEmpty())
        return m_relay.lastError();
    return QStringLiteral("Anfi kapalı");
}

void RelayControls::refresh()
{
    m_state->setText(stateText());
}

QString RelayControls::portChoice() const
{
    return m_choice->currentText();
}

// Without a page there is no strip and the result is null. Otherwise the page is the parent and
// owns the strip.
RelayControls* RelayControls::install(AmplifierRelay& relay, QWidget* bellsPage)
{
    if (!bellsPage)
        return nullptr;
    auto* strip = new RelayControls(relay, bellsPage);
    strip->move(toPx(240), toPx(6960));
    // A child added to a parent that is already visible stays hidden until it is shown.
    strip->show();
    return strip;
}

} // namespace vd
