#include "features/previews/PreviewKind.h"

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

EnumTextTable<PreviewKind> enumTextTable(PreviewKind)
{
    return kNames;
}
