#include "host/MemoWriter.h"

#include "host/ClipImages.h"
#include "host/ClipText.h"
#include "host/HostSchema.h"
#include "host/HostSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The application writes the same file; wait for its write lock instead of losing the clip.
constexpr int kBusyTimeoutMs = 3000;
constexpr int kSnippetCharacters = 60;

const char kInsertMemo[]
    = "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, source_url, created_at, "
      "updated_at)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?);";

// An open connection, closed when it goes out of scope; a failed open leaves no handle.
struct Connection
{
    sqlite3 *db = nullptr;
    std::string error;

    explicit Connection(int flags)
    {
        if (sqlite3_open_v2(hostContext().databasePath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
};

void makeFolder(const std::string &path)
{
    // mkdir -p: every missing parent first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

bool hasColumn(sqlite3 *db, const char *tableInfo, const std::string &column)
{
    sqlite3_stmt *statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, tableInfo, -1, &statement, nullptr) == SQLITE_OK) {
        while (!found && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            found = name && column == name;
        }
    }
    sqlite3_finalize(statement);
    return found;
}

std::string stringField(const nlohmann::json &payload, const char *key)
{
    const auto found = payload.find(key);
    return found != payload.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<std::string> stringListField(const nlohmann::json &payload, const char *key)
{
    const auto found = payload.find(key);
    if (found == payload.end() || !found->is_array())
        return {};
    std::vector<std::string> values;
    for (const auto &entry : *found) {
        if (!entry.is_string())
            return {};
        values.push_back(entry.get<std::string>());
    }
    return values;
}

void appendTag(std::vector<std::string> &tags, const std::string &tag)
{
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
        tags.push_back(tag);
}

std::string stripHashes(std::string tag)
{
    const size_t first = tag.find_first_not_of('#');
    if (first == std::string::npos)
        return {};
    return tag.substr(first, tag.find_last_not_of('#') - first + 1);
}

std::string jsonArray(const std::vector<std::string> &values)
{
    try {
        return nlohmann::json(values).dump();
    } catch (const nlohmann::json::exception &) {
        return "[]";
    }
}

// Inserts the row; returns the failure's description, or nothing when the row was written.
std::optional<std::string> insertMemo(const std::string &id, const std::string &content,
    const std::string &imagesJson, const std::string &tagsJson, const std::string &sourceUrl,
    double createdAt)
{
    Connection connection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!connection.db)
        return "无法打开数据库: " + connection.error;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, kInsertMemo, -1, &statement, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(connection.db);
        sqlite3_finalize(statement);
        return error;
    }
    const auto bindText = [&](int index, const std::string &value) {
        sqlite3_bind_text(
            statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    bindText(1, id);
    bindText(2, content);
    bindText(3, imagesJson);
    bindText(4, tagsJson);
    sqlite3_bind_int(statement, 5, 0);
    if (sourceUrl.empty())
        sqlite3_bind_null(statement, 6);
    else
        bindText(6, sourceUrl);
    sqlite3_bind_double(statement, 7, createdAt);
    sqlite3_bind_double(statement, 8, createdAt);
    const int result = sqlite3_step(statement);
    std::optional<std::string> error;
    if (result != SQLITE_DONE)
        error = sqlite3_errmsg(connection.db);
    sqlite3_finalize(statement);
    return error;
}

} // namespace

void ensureDirectories()
{
    const HostContext &context = hostContext();
    if (!pathExists(context.keloDir) && pathExists(context.oldLumtraDir))
        std::rename(context.oldLumtraDir.c_str(), context.keloDir.c_str());
    makeFolder(context.keloDir);
    makeFolder(context.attachmentsDir);
    const std::string legacyDatabase = joinPath(context.keloDir, "lumtra.sqlite");
    if (!pathExists(context.databasePath) && pathExists(legacyDatabase)
        && std::rename(legacyDatabase.c_str(), context.databasePath.c_str()) == 0) {
        // Committed transactions may still sit in the write-ahead log (or a hot journal) beside
        // the file; they belong to it and move with it.
        for (const char *suffix : { "-wal", "-journal" }) {
            const std::string from = legacyDatabase + suffix;
            const std::string to = context.databasePath + suffix;
            if (pathExists(from) && !pathExists(to))
                std::rename(from.c_str(), to.c_str());
        }
    }
}

void initDatabase()
{
    ensureDirectories();
    Connection connection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!connection.db)
        return;
    for (const char *sql : { "PRAGMA journal_mode = WAL;", "PRAGMA foreign_keys = ON;",
             HostSchema::kMemosTable, HostSchema::kMemosIndex })
        sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr);
    if (!hasColumn(connection.db, HostSchema::kMemosTableInfo, HostSchema::kSourceUrlColumn))
        sqlite3_exec(connection.db, HostSchema::kAddSourceUrl, nullptr, nullptr, nullptr);
}

nlohmann::json saveMemoRecord(const nlohmann::json &payload)
{
    initDatabase();

    const nlohmann::json fields = payload.is_object() ? payload : nlohmann::json::object();
    // A missing type is a selection, as is every type without a rule of its own.
    const std::string type = stringField(fields, "type");
    std::string text = trimmed(stringField(fields, "text"));
    const std::string pageTitle = trimmed(stringField(fields, "pageTitle"));
    const std::string url = trimmed(stringField(fields, "url"));
    const std::string imageUrl = trimmed(stringField(fields, "imageUrl"));
    const std::string imageData = trimmed(stringField(fields, "imageData"));
    const std::string linkUrl = trimmed(stringField(fields, "linkUrl"));
    const std::string linkText = trimmed(stringField(fields, "linkText"));
    const std::string customComment = trimmed(stringField(fields, "customComment"));
    const std::vector<std::string> payloadTags = stringListField(fields, "tags");
    const std::string explicitSource = trimmed(stringField(fields, "sourceUrl"));

    std::vector<std::string> images;
    if (!imageData.empty()) {
        if (auto name = saveImageFromDataUrl(imageData))
            images.push_back(*name);
    } else if (!imageUrl.empty()) {
        if (auto name = saveImageFromUrl(imageUrl, url))
            images.push_back(*name);
        else if (text.empty())
            text = "图片链接: " + imageUrl;
    }

    const std::string sourceUrl = explicitSource.empty() ? url : explicitSource;

    std::string content;
    std::vector<std::string> tags;
    if (type == "image") {
        // An image clip keeps only the picture (and a comment).
    } else if (type == "link") {
        const std::string label = linkText.empty() ? linkUrl : linkText;
        content = "🔗 链接文件: [" + label + "](" + linkUrl + ")";
        if (!text.empty() && text != linkText)
            content += "\n\n" + text;
        tags = extractTags(content);
    } else if (type == "page") {
        const std::string title = pageTitle.empty() ? sourceUrl : pageTitle;
        content = "🌐 网页收藏: " + title;
        if (!text.empty())
            content += "\n\n" + text;
        tags = extractTags(content);
    } else {
        content = text;
        tags = extractTags(text);
    }

    if (!customComment.empty())
        content = content.empty() ? customComment : trimmed(customComment + "\n\n" + content);

    if (!content.empty()) {
        for (const std::string &entry : payloadTags)
            appendTag(tags, stripHashes(trimmed(entry)));
    }

    const std::string id = newUuid();
    const double createdAt = nowSeconds();
    const std::optional<std::string> failure
        = insertMemo(id, content, jsonArray(images), jsonArray(tags), sourceUrl, createdAt);

    std::string snippet;
    if (!content.empty())
        snippet = characterPrefix(content, kSnippetCharacters);
    else if (!images.empty())
        snippet = "[图片 x " + std::to_string(images.size()) + "]";
    else
        snippet = "空笔记";

    nlohmann::json reply = nlohmann::json::object();
    if (failure) {
        reply["success"] = false;
        reply["error"] = "笔记保存失败: " + *failure;
    } else {
        reply["success"] = true;
        reply["memoId"] = id;
    }
    reply["contentSnippet"] = snippet;
    reply["imagesCount"] = static_cast<int>(images.size());
    reply["sourceUrl"] = sourceUrl;
    reply["tags"] = tags;
    if (!failure) {
        reply["createdAt"] = createdAt;
        reply["message"] = "笔记记录已成功保存至 Kelo";
    }
    return reply;
}
