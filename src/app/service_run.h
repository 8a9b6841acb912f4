#pragma once

#include "app/app_options.h"

namespace vd {

// `VenrokDorvanta --service`: the session (bells, relay, bell log, backups, the web view) without a window and
// without a display, for a PC nobody sits at. What would be a message box is written to stderr (the journal);
// a question takes its safe answer (No) and says so. SIGTERM and SIGHUP end it in order: the settings are
// stored, the port and the database closed, the lock released; the exit code is then 0.
int runService(int argc, char* argv[], const AppOptions& options);

} // namespace vd
