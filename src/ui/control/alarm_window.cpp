/*
 * Builds the window where alarms are started, ended and given their sounds. An alarm button goes
 * through ask(), which starts the alarm in the session only after a Yes; ending needs no question.
 * The window keeps no alarm state of its own: showState reads it from the session's Alarm at each
 * change and each showing. The sound lists are filled from the alarm folder and the installation
 * settings, again at each showing, and a choice made in them is saved at once.
 */
#include "ui/control/alarm_window.h"

#include "core/installation_settings.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "sound/melody_library.h"
#include "ui/common/alarm_banner.h"
#include "ui/common/message_box.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd {

namespace {
// Each alarm's face: red for the earthquake and the fire, amber for the evacuation, green for the all clear.
QString face(AlarmKind kind)
{
    // There is no default, so a compiler that checks switches can point out a new kind missing
    // here. The all clear leaves the switch and takes the colour at the end.
    switch (kind) {
    case AlarmKind::Earthquake:
        return QStringLiteral("#a30d23");
    case AlarmKind::Fire:
        return QStringLiteral("#d4351c");
    case AlarmKind::Evacuation:
        return QStringLiteral("#b35900");
    case AlarmKind::AllClear:
        break;
    }
    return QStringLiteral("#1d7a3a");
}
} // namespace

AlarmWindow::AlarmWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
{
    setObjectName(QStringLiteral("AlarmWindow"));
    setWindowTitle(Title);
    // Closing only hides the window, so its owner can show the same one again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    int i = 0;
    for (const AlarmKind kind : alarm_kind::All) {
        auto* b = new QPushButton(alarm_kind::name(kind), this);
        b->setObjectName(QStringLiteral("Alarm") + alarm_kind::key(kind));
        b->setMinimumSize(240, 96);
        QFont f(QStringLiteral("Verdana"), 20, QFont::Bold);
        b->setFont(f);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid #400; "
                                        "border-radius: 6px; } QPushButton:focus { border: 4px solid #ffd24d; }")
                             .arg(face(kind)));
        b->setAccessibleName(alarm_kind::name(kind) + QStringLiteral(" alarmı"));
        connect(b, &QPushButton::clicked, this, [this, kind] { ask(kind); });
        // Two buttons to a row: index 2 goes to row 1, column 0.
        grid->addWidget(b, i / 2, i % 2);
        // Kept by kind so that showState can hand the focus to one of them.
        m_buttons.insert(kind, b);
        ++i;
    }
    layout->addLayout(grid);

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("AlarmWindowBanner"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setFont(QFont(QStringLiteral("Verdana"), 18, QFont::Bold));
    // Holds the row open while the text is empty. The 12 pixels make up for the padding of 6 above
    // and below that showState sets.
    m_banner->setMinimumHeight(QFontMetrics(m_banner->font()).height() + 12);
    layout->addWidget(m_banner);
    m_output = new QLabel(this);
    m_output->setObjectName(QStringLiteral("AlarmWindowOutput"));
    m_output->setAlignment(Qt::AlignCenter);
    m_output->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    m_output->setStyleSheet(QStringLiteral("QLabel { color: #a30d23; }"));
    // The note is empty unless the output is missing, and its row must keep its height all the
    // same.
    m_output->setMinimumHeight(QFontMetrics(m_output->font()).height());
    layout->addWidget(m_output);
    m_end = new QPushButton(EndCaption, this);
    m_end->setObjectName(QStringLiteral("AlarmEnd"));
    m_end->setMinimumHeight(56);
    m_end->setFont(QFont(QStringLiteral("Verdana"), 16, QFont::Bold));
    connect(m_end, &QPushButton::clicked, this, [this] { m_session.endAlarm(Alarm::ThisComputer); });
    layout->addWidget(m_end);

    auto* sounds = new QGroupBox(QStringLiteral("Alarm sesleri (Alarm klasörü)"), this);
    auto* soundGrid = new QGridLayout(sounds);
    i = 0;
    for (const AlarmKind kind : alarm_kind::All) {
        auto* label = new QLabel(alarm_kind::name(kind), sounds);
        auto* choice = new QComboBox(sounds);
        choice->setObjectName(QStringLiteral("AlarmMelody") + alarm_kind::key(kind));
        choice->setAccessibleName(alarm_kind::name(kind) + QStringLiteral(" alarmının sesi"));
        label->setBuddy(choice);
        // Each kind takes two columns, label and list: index 3 puts its label in row 1, column 2
        // and its list in column 3.
        soundGrid->addWidget(label, i / 2, (i % 2) * 2);
        soundGrid->addWidget(choice, i / 2, (i % 2) * 2 + 1);
        // The activated signal comes only from a choice by the user, so refillMelodies can set the
        // current row without saving anything.
        connect(choice, &QComboBox::activated, this, [this, kind, choice] {
            // Row 0 is the signal entry; it is stored as an empty name, not as its caption.
            const QString melody = choice->currentIndex() <= 0 ? QString() : choice->currentText();
            QString reason;
            if (!m_session.installation()->setAlarmMelody(kind, melody, &reason)) {
                QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"),
                    QStringLiteral("Alarm sesi kaydedilemedi.\n%1").arg(reason), QMessageBox::Ok, this);
                message_box::exec(box);
                // After a failed save the list goes back to what the settings hold instead of
                // showing the refused choice.
                refillMelodies();
            }
        });
        m_melodies.insert(kind, choice);
        ++i;
    }
    // The lists in columns 1 and 3 share the spare width, and the labels keep only what they need.
    soundGrid->setColumnStretch(1, 1);
    soundGrid->setColumnStretch(3, 1);
    layout->addWidget(sounds);

    refillMelodies();
    connect(m_session.alarm(), &Alarm::changed, this, &AlarmWindow::showState);
    showState();
}

void AlarmWindow::refillMelodies()
{
    const QStringList files = MelodyLibrary(m_session.folder().alarmFolder()).files();
    for (const AlarmKind kind : alarm_kind::All) {
        // The constructor must have made the lists for all kinds before the first call, since
        // value() gives null for a kind not yet inserted.
        QComboBox* choice = m_melodies.value(kind);
        const QString chosen = m_session.installation()->alarmMelody(kind);
        choice->clear();
        choice->addItem(SignalChoice);
        choice->addItems(files);
        if (!chosen.isEmpty() && !files.contains(chosen))
            choice->addItem(chosen); // a choice whose file has gone stays shown; the signal plays for it
        // The name is found in any case, because a chosen file missing from the folder has just
        // been added as the last row.
        choice->setCurrentIndex(chosen.isEmpty() ? 0 : choice->findText(chosen));
    }
}

void AlarmWindow::ask(AlarmKind kind)
{
    QMessageBox box(QMessageBox::Warning, Title, alarm_kind::question(kind), QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("AlarmQuestion"));
    // Enter pressed as soon as the question opens answers No, so a stray key does not sound an
    // alarm.
    box.setDefaultButton(QMessageBox::No);
    // Closing the question with Escape also counts as a refusal.
    if (message_box::exec(box) != QMessageBox::Yes)
        return;
    m_session.startAlarm(kind, Alarm::ThisComputer);
}

void AlarmWindow::showState()
{
    // The rows keep their places whether an alarm sounds or not, so no button moves under the pointer.
    Alarm* alarm = m_session.alarm();
    const bool active = alarm->isActive();
    // Must be read before setEnabled below: disabling a focused button takes its focus away, and
    // the answer would be lost.
    const bool endHadFocus = m_end->hasFocus();
    m_banner->setText(alarm->bannerText());
    m_banner->setStyleSheet(active
            ? QStringLiteral("QLabel { background: %1; color: white; padding: 6px; }").arg(AlarmBanner::Red)
            : QStringLiteral("QLabel { padding: 6px; }"));
    m_output->setText(alarm->outputMissing() ? Alarm::OutputMissingText : QString());
    m_end->setEnabled(active);
    // When the alarm is over, the focus moves only if the end button had it, so someone working in
    // a sound list is not disturbed. A further key press on the earthquake button merely opens its
    // question.
    if (active)
        m_end->setFocus(); // Enter or Space ends it as well
    else if (endHadFocus)
        m_buttons.value(AlarmKind::Earthquake)->setFocus();
}

void AlarmWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape ends a sounding alarm and leaves the window open; with no alarm sounding it closes
    // the window. The early return keeps the key from the base class.
    if (event->key() == Qt::Key_Escape) {
        if (m_session.alarmActive())
            m_session.endAlarm(Alarm::ThisComputer);
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AlarmWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refillMelodies();
    showState();
}

} // namespace vd
