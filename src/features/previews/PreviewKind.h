#pragma once

#include "core/EnumText.h"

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

// Named by its case name ("text", "json", "spreadsheet", "image", ...) as the command line and the
// probe name it.
EnumTextTable<PreviewKind> enumTextTable(PreviewKind);
