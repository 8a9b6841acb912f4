#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, so a technician can turn on what one part of the program says:
//   QT_LOGGING_RULES="vd.sound.info=true" VenrokDorvanta
// Warnings are on by default (a failure the program goes on after); info and debug lines are off until
// turned on ("vd.*.info=true" for all of them).
namespace vd {
Q_DECLARE_LOGGING_CATEGORY(lcStore) // vd.store: the database, the settings record, backups
Q_DECLARE_LOGGING_CATEGORY(lcSchedule) // vd.schedule: the scheduler, today's timetable, the calendar
Q_DECLARE_LOGGING_CATEGORY(lcSound) // vd.sound: bells, the bell log, the player, the amplifier relay
Q_DECLARE_LOGGING_CATEGORY(lcBoard) // vd.board: the board and the display screen
Q_DECLARE_LOGGING_CATEGORY(lcUpdate) // vd.update: the update check and its transfers
Q_DECLARE_LOGGING_CATEGORY(lcOs) // vd.os: the shutdown, autostart, the clock's synchronisation
Q_DECLARE_LOGGING_CATEGORY(lcSession) // vd.session: what the running program applies
} // namespace vd
