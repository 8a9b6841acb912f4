/*
 * Defines the logging categories, each with warnings as its lowest enabled level, so info and
 * debug lines need a logging rule.
 */
#include "core/logging.h"

namespace vd {
Q_LOGGING_CATEGORY(lcStore, "vd.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSchedule, "vd.schedule", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "vd.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBoard, "vd.board", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "vd.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOs, "vd.os", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSession, "vd.session", QtWarningMsg)
} // namespace vd
