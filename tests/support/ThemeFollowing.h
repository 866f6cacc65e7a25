#pragma once

namespace TestSupport {

// Makes the stock widgets (scroll bars, line edits, menus) follow the theme as they do in the
// application: the theme palette now and again after every palette or appearance change.
// Screenshots taken in the dark appearance then show what a user sees. Safe to call repeatedly.
void followThemeLikeTheApplication();

} // namespace TestSupport
