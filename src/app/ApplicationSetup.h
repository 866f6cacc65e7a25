#pragma once

// What every run of the window needs before the first window: the application's names and fonts,
// Qt's own texts in Chinese, hover states that survive no popup, the theme manager (which applies
// the saved appearance) and the widget palette built from the theme, kept current on every
// palette or appearance change, and the application's icon.
namespace ApplicationSetup {

// All of it at once.
void prepare();

// The same in three steps, for the window's start: everything but the fonts and the icon; the
// fonts, which wait for the font database (read meanwhile on another thread, see
// Fonts::readDatabase()); and the icon, which no first frame shows.
void prepareBeforeFonts();
void prepareFonts();
void prepareIcon();

// The symbols drawn while the window starts are kept on disk for the next start (see
// Symbols::saveDrawnIcons()): once now, off the main thread, and once more a few seconds later
// for what the settled first screen added. Call after the first frame.
void keepDrawnIcons();

// The temporary files that writers killed part way left behind (see WholeFile::removeLeftovers)
// are swept, off the main thread, from every folder the program writes into: the data folder,
// the preferences' and the cache's folders with their subfolders, and the Downloads folder (the
// system's and the one chosen on the downloads page) with the output folders made in it. Call
// after the first frame.
void sweepLeftovers();

// Quitting waits for the workers still running only so long: one stuck in a read that never
// ends (a slow network share) would hold the program for ever. Past the bound, after the window
// and the state are gone, the process ends without waiting further.
void boundTheWaitForWorkersAtQuit();

} // namespace ApplicationSetup
