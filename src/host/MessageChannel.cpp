#include "host/MessageChannel.h"

#include "host/ClipText.h"
#include "host/HostSupport.h"
#include "host/MemoWriter.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Cuts applied to a reply that came out too large: strings and lists are shortened to these.
constexpr std::size_t kCutStringBytes = 4096;
constexpr std::size_t kCutListEntries = 64;
constexpr std::size_t kEchoedActionBytes = 256;

const char kVersion[] = "1.0.0";
const char kPingMessage[] = "Kelo Native Host (C++ 原生版) 运行正常";
constexpr int kBusyTimeoutMs = 3000;

// Reads exactly size bytes unless the input ends first; returns how many arrived.
std::size_t readFully(int fd, char *buffer, std::size_t size)
{
    std::size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buffer + total, size - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

bool writeFully(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string dump(const nlohmann::json &value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json cutDown(const nlohmann::json &value)
{
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        return text.substr(0, utf8PrefixLength(text, kCutStringBytes));
    }
    if (value.is_array()) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < value.size() && i < kCutListEntries; ++i)
            list.push_back(cutDown(value[i]));
        return list;
    }
    if (value.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto &[key, entry] : value.items())
            object[key] = cutDown(entry);
        return object;
    }
    return value;
}

int countMemos()
{
    sqlite3 *db = nullptr;
    int count = 0;
    // Read-only and without creating anything: a missing database simply counts 0.
    if (sqlite3_open_v2(hostContext().databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM memos;", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

std::string actionOf(const nlohmann::json &message)
{
    const auto found = message.find("action");
    return found != message.end() && found->is_string() ? found->get<std::string>() : "saveMemo";
}

} // namespace

std::optional<nlohmann::json> readNativeMessage(int fd)
{
    uint32_t length = 0;
    if (readFully(fd, reinterpret_cast<char *>(&length), sizeof length) != sizeof length)
        return std::nullopt;
    if (length == 0 || length > kMaxIncomingMessageBytes)
        return std::nullopt;
    // Grow with what really arrives, never by what the length claims.
    std::string body;
    while (body.size() < length) {
        const std::size_t want = std::min<std::size_t>(kReadChunkBytes, length - body.size());
        const std::size_t offset = body.size();
        body.resize(offset + want);
        const std::size_t got = readFully(fd, body.data() + offset, want);
        body.resize(offset + got);
        if (got < want)
            return std::nullopt;
    }
    nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return std::nullopt;
    return message;
}

std::string encodeReply(const nlohmann::json &reply)
{
    std::string encoded = dump(reply);
    if (encoded.size() <= kMaxReplyBytes)
        return encoded;
    nlohmann::json shortened = cutDown(reply);
    shortened["truncated"] = true;
    encoded = dump(shortened);
    if (encoded.size() <= kMaxReplyBytes)
        return encoded;
    // Only a reply with very many keys gets here; say at least whether it went well.
    nlohmann::json minimal = { { "truncated", true } };
    if (reply.is_object() && reply.contains("success"))
        minimal["success"] = reply["success"];
    return dump(minimal);
}

void sendNativeMessage(const nlohmann::json &reply, int fd)
{
    const std::string encoded = encodeReply(reply);
    const auto length = static_cast<uint32_t>(encoded.size());
    std::string frame(reinterpret_cast<const char *>(&length), sizeof length);
    frame += encoded;
    writeFully(fd, frame.data(), frame.size());
}

nlohmann::json handleMessage(const nlohmann::json &message)
{
    const HostContext &context = hostContext();
    const std::string action = actionOf(message);
    if (action == "ping") {
        return { { "success", true }, { "version", kVersion },
            { "databasePath", context.databasePath }, { "attachmentsPath", context.attachmentsDir },
            { "message", kPingMessage } };
    }
    if (action == "saveMemo") {
        const auto payload = message.find("payload");
        return saveMemoRecord(
            payload != message.end() && payload->is_object() ? *payload : nlohmann::json::object());
    }
    if (action == "getStats")
        return { { "success", true }, { "memosCount", countMemos() },
            { "databasePath", context.databasePath } };
    // The action is echoed back, but never so much of it that the reply grows past the limit.
    const std::size_t echoed = utf8PrefixLength(action, kEchoedActionBytes);
    std::string shown = action.substr(0, echoed);
    if (echoed < action.size())
        shown += "…";
    return { { "success", false }, { "error", "未知指令: " + shown } };
}

void recordHeartbeat(const std::string &action)
{
    const HostContext &context = hostContext();
    if (!pathExists(context.keloDir))
        return;
    const nlohmann::json heartbeat = { { "lastActive", nowSeconds() }, { "action", action },
        { "timestamp", isoTimestampUtc() } };
    writeFileAtomically(joinPath(context.keloDir, ".extension_active"), dump(heartbeat));
}

void runNativeMessagingLoop()
{
    while (const std::optional<nlohmann::json> message = readNativeMessage()) {
        recordHeartbeat(actionOf(*message));
        sendNativeMessage(handleMessage(*message));
    }
}
