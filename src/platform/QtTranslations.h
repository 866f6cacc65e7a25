#pragma once

// Qt's own texts in Chinese: the standard dialogs (the file dialog's buttons, labels and
// columns) and the context menus of text fields, from the Qt translations installed with the
// system (qt6-translations-l10n), whatever the system's language.
namespace QtTranslations {

// Installs the Chinese translation of Qt's base module into the running application, once.
// False, with a warning in the log, when it is not installed.
bool installChinese();

} // namespace QtTranslations
