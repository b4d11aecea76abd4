// Putting the host terminal back.
#pragma once

namespace okb {

// Puts the host terminal back the way it was (its saved line settings, the main screen,
// visible cursor, plain attributes) however the program ends: a normal stop, exit(), or a
// fatal or terminating signal.
void SaveTerminalState();
// Restores it now (once per save); async-signal-safe.
void RestoreTerminalState();
// Installs the signal handlers and the exit hook that call RestoreTerminalState.
void InstallTerminalRestoreHandlers();

}  // namespace okb
