#pragma once

#include "core/bell_kind.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace vd {

class SettingsModel;

// The controls of the bells page ("Ziller"): one row per bell with its play button, melody chooser,
// load and delete buttons, volume, duration and "Anons" box, all bound to the settings record.
// The actions are the window's (ring, add, delete), handed in as callbacks.
class BellsPage : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(BellKind)> ring;
        std::function<void(BellKind)> addMelody;
        std::function<void(BellKind)> deleteMelody;
    };
    BellsPage(QWidget* frame, SettingsModel* settings, Actions actions);

    QComboBox* chooser(BellKind kind) const; // Combo1..3
    QAbstractButton* ringButton(BellKind kind) const; // ButtonOffice29..31

private:
    void buildRow(int index);

    QWidget* m_frame;
    SettingsModel* m_settings;
    Actions m_actions;
    QComboBox* m_choosers[BellKindCount] {};
    QAbstractButton* m_ringButtons[BellKindCount] {};
};

} // namespace vd
