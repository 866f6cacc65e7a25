#pragma once

// The system's font configuration (fontconfig: its configuration files and the list of installed
// faces), which Qt reads the first time it needs a font. Reading it takes several milliseconds of
// processor time; load() reads it ahead, on any thread and before the application object exists,
// so Qt finds it ready. Reading it twice is harmless: the second read finds it loaded.
// HOME and the XDG folders must already be what the program runs with (they name the user's
// configuration and cache).
namespace FontConfiguration {

void load();

} // namespace FontConfiguration
