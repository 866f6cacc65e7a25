#pragma once

enum class AppearanceMode;

namespace TestSupport {

// Makes the stock widgets (scroll bars, line edits, menus) follow the theme as they do in the
// application: the theme palette now and again after every palette or appearance change.
// Screenshots taken in the dark appearance then show what a user sees. Safe to call repeatedly.
void followThemeLikeTheApplication();

// Switches the appearance and waits until what follows it is done: coalesced redraws, and the
// stock widgets' palette once followThemeLikeTheApplication() was called.
void useAppearance(AppearanceMode mode);

// Switches the appearance as the application does, the stock widgets following the theme.
void useAppearanceLikeTheApplication(AppearanceMode mode);

} // namespace TestSupport
