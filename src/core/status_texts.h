#pragma once

#include <QObject>
#include <QString>

namespace vd {

// The status texts the tick and the sound logic write, in one place. The status page, the display
// screen and the board all show them from here.
class StatusTexts : public QObject {
    Q_OBJECT
public:
    enum Field {
        Clock, // Label13
        Date, // Label12
        Period, // Label32
        NextBellTime, // Label25
        NextBellKind, // Label41
        TimeLeft, // Label26
        DisplayHeading, // Label1 of the display screen
        DisplayTime, // Label2 of the display screen
        DisplayInfo, // Label3 of the display screen
        NowPlaying, // Label42, the now-playing line
        PlayerStatus, // Label27, the player status line
        Alarm, // the alarm that sounds ("DEPREM ALARMI 10:42:05"); empty while none does
        FieldCount
    };
    Q_ENUM(Field)

    explicit StatusTexts(QObject* parent = nullptr);

    QString text(Field field) const { return m_texts[field]; }
    void setText(Field field, const QString& text);

Q_SIGNALS:
    void changed(vd::StatusTexts::Field field, const QString& text);

private:
    QString m_texts[FieldCount];
};

} // namespace vd
