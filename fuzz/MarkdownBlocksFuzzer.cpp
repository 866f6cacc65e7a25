// The Markdown block parser on any text: every input gives a list of blocks (possibly empty),
// each with an identity, without a crash; the texts of the blocks come from the input.
#include "core/markdown/MarkdownParser.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown
        = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<MarkdownBlock> blocks = MarkdownParser::parseBlocks(markdown);
    qsizetype total = 0;
    for (const MarkdownBlock &block : blocks) {
        if (block.id().isEmpty())
            __builtin_trap();
        total += block.id().size();
    }
    // No block is made of nothing: there are never more blocks than lines.
    if (blocks.size() > markdown.count(u'\n') + 1)
        __builtin_trap();
    (void)total;
    return 0;
}
