#include "features/previews/PreviewKind.h"

#include "core/EnumText.h"

namespace PreviewKinds {

namespace {

constexpr EnumTextRow<PreviewKind> kNames[] = {
    { PreviewKind::text, u"text" },
    { PreviewKind::json, u"json" },
    { PreviewKind::spreadsheet, u"spreadsheet" },
    { PreviewKind::image, u"image" },
    { PreviewKind::audio, u"audio" },
    { PreviewKind::video, u"video" },
    { PreviewKind::pdf, u"pdf" },
    { PreviewKind::document, u"document" },
    { PreviewKind::presentation, u"presentation" },
    { PreviewKind::epub, u"epub" },
};

} // namespace

QString name(PreviewKind kind)
{
    return EnumText::text(kNames, kind);
}

std::optional<PreviewKind> fromName(const QString &name)
{
    return EnumText::value(kNames, name);
}

} // namespace PreviewKinds
