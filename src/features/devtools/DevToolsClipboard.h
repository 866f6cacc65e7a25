#pragma once

#include <QString>

#include <optional>

// The general clipboard as the developer tools use it: plain text only.
namespace DevToolsClipboard {

// Replaces the clipboard's contents with the text.
void copy(const QString &text);
// The clipboard's plain text; nothing when it holds none (empty, or only an image).
std::optional<QString> pasteText();

} // namespace DevToolsClipboard
