#pragma once

// What every run of the window needs before the first window: the application's names and fonts,
// Qt's own texts in Chinese, hover states that survive no popup, the theme manager (which applies
// the saved appearance) and the widget palette built from the theme, kept current on every
// palette or appearance change.
namespace ApplicationSetup {

void prepare();

} // namespace ApplicationSetup
