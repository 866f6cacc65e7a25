#include "features/previews/epub/EpubBookModel.h"

#include <QHashFunctions>

size_t qHash(const EpubChapter &chapter, size_t seed)
{
    return qHashMulti(
        seed, chapter.id, chapter.title, chapter.href, chapter.filePath, chapter.orderIndex);
}

namespace {

size_t hashOptional(size_t seed, const std::optional<QString> &value)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

size_t qHash(const EpubTocItem &item, size_t seed)
{
    size_t hash = qHashMulti(seed, item.id, item.title, item.href);
    hash = hashOptional(hash, item.targetFilePath);
    hash = hashOptional(hash, item.anchor);
    for (const EpubTocItem &child : item.children)
        hash = qHash(child, hash);
    return qHashMulti(hash, item.children.size(), item.level);
}
