#pragma once

#include "core/alarm_kind.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;

namespace vd {

class Session;

// "Acil Durum": the four alarms as large buttons, each asking "<Alarm> alarmı başlatılsın mı?" (Hayır the
// default) before it starts; while one sounds, its name and start time, a missing sound output, and "Alarmı
// Bitir" (Escape too). Below, the melody of each alarm from the Alarm folder, or its generated signal.
class AlarmWindow : public QWidget {
    Q_OBJECT
public:
    AlarmWindow(Session& session, QWidget* parent = nullptr);

    QPushButton* alarmButton(AlarmKind kind) const { return m_buttons.value(kind); }
    QPushButton* endButton() const { return m_end; }
    QLabel* bannerLabel() const { return m_banner; }
    QLabel* outputLabel() const { return m_output; }
    QComboBox* melodyChoice(AlarmKind kind) const { return m_melodies.value(kind); }
    // The Alarm folder's files anew in each chooser, keeping each choice.
    void refillMelodies();

    // Asks, and starts `kind` on Evet.
    void ask(AlarmKind kind);

    static inline const QString Title = QStringLiteral("Acil Durum");
    static inline const QString EndCaption = QStringLiteral("Alarmı Bitir");
    static inline const QString SignalChoice = QStringLiteral("(üretilen sinyal)");

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape ends the alarm; with none sounding it closes
    void showEvent(QShowEvent* event) override;

private:
    void showState();

    Session& m_session;
    QHash<AlarmKind, QPushButton*> m_buttons;
    QHash<AlarmKind, QComboBox*> m_melodies;
    QLabel* m_banner = nullptr;
    QLabel* m_output = nullptr;
    QPushButton* m_end = nullptr;
};

} // namespace vd
