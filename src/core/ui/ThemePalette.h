#pragma once

class QPalette;

// The application palette built from the theme roles, so that stock widgets (line edits, scroll
// bars, menus, tool tips) follow the palette and the light or dark appearance.
QPalette themePalette();

// Sets themePalette() on the application, and the first time the application's style
// (ThemeStyle). Whoever starts the application calls it once and again on
// ThemeManager::changed() and ThemeManager::appearanceChanged().
void applyThemePalette();
