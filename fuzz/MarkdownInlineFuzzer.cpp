// Inline Markdown on any text: runs are ordered, non-empty, inside the text and styled or
// linked; two touching runs never look alike (they would have been one).
#include "core/markdown/MarkdownInlineText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown
        = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const MarkdownInlineText result = MarkdownInlineText::parse(markdown);
    // Markup only ever shrinks the text, but an entity may stand for two UTF-16 units.
    if (result.text.size() > 2 * markdown.size())
        __builtin_trap();
    qsizetype end = 0;
    for (qsizetype i = 0; i < result.runs.size(); ++i) {
        const MarkdownInlineText::Run &run = result.runs.at(i);
        if (run.start < end || run.length <= 0 || run.start + run.length > result.text.size())
            __builtin_trap();
        if (run.styles == 0 && run.link.isEmpty())
            __builtin_trap();
        if (i > 0) {
            const MarkdownInlineText::Run &previous = result.runs.at(i - 1);
            if (previous.start + previous.length == run.start && previous.styles == run.styles
                && previous.link == run.link)
                __builtin_trap();
        }
        end = run.start + run.length;
    }
    return 0;
}
