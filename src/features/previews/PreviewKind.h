#pragma once

#include <QString>

#include <optional>

// The kinds of preview laid over the window, each in its own modal.
enum class PreviewKind {
    text,
    json,
    spreadsheet,
    image,
    audio,
    video,
    pdf,
    document,
    presentation,
    epub,
};

namespace PreviewKinds {

// "text", "json", "spreadsheet", "image", ... as the command line and the probe name them.
QString name(PreviewKind kind);
std::optional<PreviewKind> fromName(const QString &name);

} // namespace PreviewKinds
