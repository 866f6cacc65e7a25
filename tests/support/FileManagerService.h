#pragma once

namespace TestSupport {

// Whether a file manager answers FileManager::revealItem on the session bus: on a desktop it
// shows the file, where the headless tests expect nothing to open.
bool fileManagerAnswers();

} // namespace TestSupport
