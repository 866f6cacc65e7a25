#include "features/previews/PreviewKind.h"

#include <array>
#include <utility>

namespace PreviewKinds {

namespace {

constexpr std::array<std::pair<PreviewKind, const char *>, 10> kNames { {
    { PreviewKind::text, "text" },
    { PreviewKind::json, "json" },
    { PreviewKind::spreadsheet, "spreadsheet" },
    { PreviewKind::image, "image" },
    { PreviewKind::audio, "audio" },
    { PreviewKind::video, "video" },
    { PreviewKind::pdf, "pdf" },
    { PreviewKind::document, "document" },
    { PreviewKind::presentation, "presentation" },
    { PreviewKind::epub, "epub" },
} };

} // namespace

QString name(PreviewKind kind)
{
    for (const auto &[each, text] : kNames) {
        if (each == kind)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<PreviewKind> fromName(const QString &name)
{
    for (const auto &[kind, text] : kNames) {
        if (name == QLatin1String(text))
            return kind;
    }
    return std::nullopt;
}

} // namespace PreviewKinds
