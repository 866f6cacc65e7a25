/*
 * Turns a clip's JSON payload into one row of the memos table and a JSON reply about it.
 * saveMemoRecord leads: readClipFields moves the texts out of the payload, an image is stored,
 * composeClip builds content, tags and source address, and the session's MemoDatabase inserts the
 * row. Strings are moved from step to step, so the order of reads matters and a field is used up
 * once it has been passed on. ensureDirectories is the separate step that prepares the folders and
 * takes over an earlier database.
 */
#include "host/MemoWriter.h"

#include "host/ClipImages.h"
#include "host/ClipText.h"
#include "host/HostSupport.h"
#include "host/MemoDatabase.h"

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kSnippetCharacters = 60;

// Each prefix is made in turn: "/home/a/Kelo" makes "/home", "/home/a" and then the whole path.
// The search starts at 1 to skip the leading slash. Results are ignored, since mkdir also fails
// for a folder that is already there.
void makeFolder(const std::string &path)
{
    // mkdir -p: every missing parent first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

// A text field taken out of the payload; missing when of another type.
std::string takeString(nlohmann::json &payload, std::string_view key)
{
    const auto found = payload.find(key);
    if (found == payload.end() || !found->is_string())
        return {};
    // The key stays in the payload but its text is gone, so each field can be taken only once.
    return std::move(found->get_ref<std::string &>());
}

// A field of nothing but white space comes out empty, which the callers treat as missing.
std::string takeText(nlohmann::json &payload, std::string_view key)
{
    std::string text = takeString(payload, key);
    trimInPlace(text);
    return text;
}

// A list of texts taken out of the payload; missing when it holds anything but texts.
std::vector<std::string> takeTextList(nlohmann::json &payload, std::string_view key)
{
    const auto found = payload.find(key);
    if (found == payload.end() || !found->is_array())
        return {};
    std::vector<std::string> values;
    values.reserve(found->size());
    for (auto &entry : *found) {
        if (!entry.is_string())
            return {};
        values.push_back(std::move(entry.get_ref<std::string &>()));
    }
    // The entries have been emptied by the moves, so the list is removed as a whole.
    payload.erase(found);
    return values;
}

// Only the hashes at the ends go: in "##a#b#" the first other character is at 2 and the last at 4,
// which leaves "a#b". A tag of hashes alone becomes empty.
std::string stripHashes(std::string tag)
{
    const size_t first = tag.find_first_not_of('#');
    if (first == std::string::npos)
        return {};
    return tag.substr(first, tag.find_last_not_of('#') - first + 1);
}

// A compact JSON array of texts, written entry by entry (a clip may carry very many tags); "[]"
// when one cannot be encoded.
std::string jsonArray(const std::vector<std::string> &values)
{
    std::string array = "[";
    try {
        for (const std::string &value : values) {
            // Only the opening bracket is there before the first entry, so a comma precedes every
            // later one.
            if (array.size() > 1)
                array += ',';
            // dump throws on text that is not valid UTF-8, which the handler below turns into an
            // empty list for the whole array.
            array += nlohmann::json(value).dump();
        }
    } catch (const nlohmann::json::exception &) {
        return "[]";
    }
    array += ']';
    return array;
}

} // namespace

void ensureDirectories()
{
    const HostContext &context = hostContext();
    // This has to come before makeFolder: once the new folder exists, the old one is no longer
    // taken over.
    if (!pathExists(context.keloDir) && pathExists(context.oldLumtraDir))
        std::rename(context.oldLumtraDir.c_str(), context.keloDir.c_str());
    makeFolder(context.keloDir);
    makeFolder(context.attachmentsDir);
    const std::string legacyDatabase = joinPath(context.keloDir, "lumtra.sqlite");
    // The old database is renamed only while no current one exists, so it cannot replace newer
    // memos.
    if (!pathExists(context.databasePath) && pathExists(legacyDatabase)
        && std::rename(legacyDatabase.c_str(), context.databasePath.c_str()) == 0) {
        // Committed transactions may still sit in the write-ahead log (or a hot journal) beside
        // the file; they belong to it and move with it.
        for (const char *suffix : { "-wal", "-journal" }) {
            // SQLite finds these files by the database's name plus the suffix, so kelo.sqlite
            // would not pick up a log still named lumtra.sqlite-wal.
            const std::string from = legacyDatabase + suffix;
            const std::string to = context.databasePath + suffix;
            if (pathExists(from) && !pathExists(to))
                std::rename(from.c_str(), to.c_str());
        }
    }
}

ClipFields readClipFields(nlohmann::json &&payload)
{
    ClipFields fields;
    // A payload that is not an object yields a clip with every field empty.
    if (!payload.is_object())
        return fields;
    // A missing type is a selection, as is every type without a rule of its own.
    fields.type = takeString(payload, "type");
    fields.text = takeText(payload, "text");
    fields.pageTitle = takeText(payload, "pageTitle");
    fields.url = takeText(payload, "url");
    fields.imageUrl = takeText(payload, "imageUrl");
    fields.imageData = takeText(payload, "imageData");
    fields.linkUrl = takeText(payload, "linkUrl");
    fields.linkText = takeText(payload, "linkText");
    fields.customComment = takeText(payload, "customComment");
    fields.tags = takeTextList(payload, kClipTagsField);
    fields.sourceUrl = takeText(payload, "sourceUrl");
    return fields;
}

ClipMemo composeClip(ClipFields &&fields)
{
    ClipMemo memo;
    // The address given explicitly wins over the page's own.
    memo.sourceUrl = fields.sourceUrl.empty() ? fields.url : fields.sourceUrl;

    std::string &content = memo.content;
    if (fields.type == "image") {
        // An image clip keeps only the picture (and a comment).
    } else if (fields.type == "link") {
        const std::string &label = fields.linkText.empty() ? fields.linkUrl : fields.linkText;
        content = "🔗 链接文件: [" + label + "](" + fields.linkUrl + ")";
        // A selection equal to the link's text is left out, as it already stands in the label.
        if (!fields.text.empty() && fields.text != fields.linkText)
            content.append("\n\n").append(fields.text);
        // Tags are read from the composed text, so hashtags in the label and the selection both
        // count.
        memo.tags = extractTags(content);
    } else if (fields.type == "page") {
        // A page without a title is named by its source address.
        content = "🌐 网页收藏: " + (fields.pageTitle.empty() ? memo.sourceUrl : fields.pageTitle);
        if (!fields.text.empty())
            content.append("\n\n").append(fields.text);
        memo.tags = extractTags(content);
    } else {
        content = std::move(fields.text);
        memo.tags = extractTags(content);
    }

    // The comment goes in front of the content. The tags were read before this, so hashtags in the
    // comment are not among them.
    if (!fields.customComment.empty()) {
        if (content.empty()) {
            content = std::move(fields.customComment);
        } else {
            std::string joined;
            // The 2 is for the two line breaks; with the full size reserved, the text is built in
            // one allocation.
            joined.reserve(fields.customComment.size() + 2 + content.size());
            joined.append(fields.customComment).append("\n\n").append(content);
            content = std::move(joined);
            trimInPlace(content);
        }
    }

    // The clip's own tags are added only to a memo with content; a picture without a comment gets
    // none.
    if (!content.empty() && !fields.tags.empty()) {
        // Reserved first: the seen set looks into the list's own entries, which must not move.
        memo.tags.reserve(memo.tags.size() + fields.tags.size());
        std::unordered_set<std::string_view> seen(memo.tags.begin(), memo.tags.end());
        for (std::string &entry : fields.tags) {
            std::string tag = stripHashes(trimmed(entry));
            entry = std::string();
            // Compared after stripping and with case kept: "#a" and "a" count as one tag, "A" as
            // another.
            if (!tag.empty() && !seen.count(tag)) {
                memo.tags.push_back(std::move(tag));
                // The view must come from the list's entry, because tag itself has just been moved
                // from.
                seen.insert(memo.tags.back());
            }
        }
    }
    return memo;
}

// Content comes first, then the number of pictures: two pictures without text give "[图片 x 2]".
std::string contentSnippet(const std::string &content, size_t imageCount)
{
    if (!content.empty())
        return characterPrefix(content, kSnippetCharacters);
    if (imageCount > 0)
        return "[图片 x " + std::to_string(imageCount) + "]";
    return "空笔记";
}

nlohmann::json saveMemoRecord(nlohmann::json payload)
{
    ClipFields fields = readClipFields(std::move(payload));

    std::vector<std::string> images;
    // Embedded data takes precedence: when it is present, imageUrl is not fetched.
    if (!fields.imageData.empty()) {
        if (auto name = saveImageFromDataUrl(fields.imageData))
            images.push_back(*name);
        fields.imageData = std::string(); // a decoded image is on disk; its text is done with
    } else if (!fields.imageUrl.empty()) {
        if (auto name = saveImageFromUrl(fields.imageUrl, fields.url))
            images.push_back(*name);
        else if (fields.text.empty())
            fields.text = "图片链接: " + fields.imageUrl;
    }

    ClipMemo memo = composeClip(std::move(fields));
    MemoRowValues row;
    row.id = newUuid();
    row.createdAt = nowSeconds();
    row.imagesJson = jsonArray(images);
    // Encoded here, before the tags are moved into the reply below.
    row.tagsJson = jsonArray(memo.tags);
    row.sourceUrl = memo.sourceUrl;
    row.content = std::move(memo.content);
    const std::optional<std::string> failure = MemoDatabase::session().insert(row);

    nlohmann::json reply = nlohmann::json::object();
    if (failure) {
        reply["success"] = false;
        reply["error"] = "笔记保存失败: " + *failure;
    } else {
        reply["success"] = true;
        reply["memoId"] = row.id;
    }
    // Taken from the row, since memo.content was moved into it. The snippet, image count, source
    // address and tags are reported for a failed insert as well.
    reply["contentSnippet"] = contentSnippet(row.content, images.size());
    reply["imagesCount"] = static_cast<int>(images.size());
    reply["sourceUrl"] = memo.sourceUrl;
    nlohmann::json tags = nlohmann::json::array();
    // Reserving through the underlying vector spares a long tag list repeated growth.
    tags.get_ref<nlohmann::json::array_t &>().reserve(memo.tags.size());
    for (std::string &tag : memo.tags)
        tags.push_back(std::move(tag));
    reply["tags"] = std::move(tags);
    if (!failure) {
        reply["createdAt"] = row.createdAt;
        reply["message"] = "笔记记录已成功保存至 Kelo";
    }
    return reply;
}
