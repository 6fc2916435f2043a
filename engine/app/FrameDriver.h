#pragma once
#include <memory>

namespace engine {

class PlaySession;

// Runs a session's frames to its end and returns the exit status (PlaySession::Finish).
// Natively a plain loop on this thread that SIGINT and SIGTERM end between two frames. In the
// browser the page calls each frame (one per animation frame: the session stays on the heap and
// no stack is kept across frames); this returns at once, and the last frame finishes the
// session: the report is also printed to the console as one line, "report: {...}".
int DriveFrames(std::unique_ptr<PlaySession> session);

// A run that could not start (no window: 3, a refused file: 1): the status, which the browser's
// page is also told (it shows why, as the program's exit status reaches nobody there).
int EndWithoutFrames(int status);

// True where the platform itself paces the frames (the browser's animation frames): the window
// loop then does not sleep between them.
bool PlatformPacesFrames();

} // namespace engine
