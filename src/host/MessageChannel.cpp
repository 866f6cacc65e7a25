/*
 * Exchanges JSON messages with the browser, each preceded by its length as a 32-bit number in the
 * machine's byte order. The loop takes one message at a time: it reads it, records a heartbeat,
 * lets handleMessage choose the answer by action and sends that back before reading on. It ends
 * when the input ends or no message can be read. encodeReply shortens a reply that is too large in
 * stages, and HeartbeatPacer limits how often the heartbeat file is written.
 */
#include "host/MessageChannel.h"

#include "host/ClipText.h"
#include "host/HostSupport.h"
#include "host/MemoDatabase.h"
#include "host/MemoWriter.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Cuts applied to a reply that came out too large: strings and lists are shortened to these.
constexpr std::size_t kCutStringBytes = 4096;
constexpr std::size_t kCutListEntries = 64;
constexpr std::size_t kEchoedActionBytes = 256;

const char kVersion[] = "1.0.0";
const char kPingMessage[] = "Kelo Native Host (C++ 原生版) 运行正常";

// Reads exactly size bytes unless the input ends first; returns how many arrived.
std::size_t readFully(int fd, char *buffer, std::size_t size)
{
    std::size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buffer + total, size - total);
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the input and a read error both stop the loop; callers notice either by the
        // count being short.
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
        // Zero counts as failure too, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string dump(const nlohmann::json &value)
{
    // Invalid UTF-8 becomes the replacement character instead of an exception, so text cut or
    // received in a bad state still gives a reply.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Works down through lists and objects. Numbers, booleans and null pass unchanged, and an object
// keeps all its keys, so an object with very many of them can still be too large afterwards.
nlohmann::json cutDown(const nlohmann::json &value)
{
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        // A three-byte character starting at offset 4095 would pass the limit of 4096, so the text
        // then ends at 4095 bytes.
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

// A failure at any step leaves the count at 0. The connection is separate from the session's and
// lasts for this one query.
int countMemos()
{
    sqlite3 *db = nullptr;
    int count = 0;
    // Read-only and without creating anything: a missing database simply counts 0.
    if (sqlite3_open_v2(hostContext().databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        waitForLocks(db);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM memos;", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // Needed after a failed open too, which may leave a handle; null is accepted.
    sqlite3_close(db);
    return count;
}

// Waits until fd has input (or has ended) or the time is over; false when the time ran out.
bool waitForInput(int fd, std::chrono::milliseconds timeout)
{
    pollfd entry { fd, POLLIN, 0 };
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // Only 0 means the time ran out. A closed input or a poll error counts as ready, and the
        // read that follows finds out which it is.
        return ready != 0;
    }
}

} // namespace

std::optional<IncomingMessage> readNativeMessage(int fd)
{
    uint32_t length = 0;
    // An input that ends between messages delivers 0 of the 4 bytes, which is the normal way for
    // the loop to finish.
    if (readFully(fd, reinterpret_cast<char *>(&length), sizeof length) != sizeof length)
        return std::nullopt;
    // Checked before the body is read. After a refusal the stream cannot be used further, because
    // the unread body would be taken for the next length.
    if (length == 0 || length > kMaxIncomingMessageBytes)
        return std::nullopt;
    return readNativeMessageBody(fd, length);
}

std::string encodeReply(const nlohmann::json &reply)
{
    std::string encoded = dump(reply);
    if (encoded.size() <= kMaxReplyBytes)
        return encoded;
    nlohmann::json shortened = cutDown(reply);
    // Relies on replies being JSON objects: a string key on a list or a text would throw.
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
    // The length counts bytes, not characters: the reply {"a":1} has 7, and one "é" adds 2. It is
    // taken from the encoded text, after any shortening.
    const auto length = static_cast<uint32_t>(encoded.size());
    std::string frame(reinterpret_cast<const char *>(&length), sizeof length);
    frame += encoded;
    writeFully(fd, frame.data(), frame.size());
}

nlohmann::json handleMessage(IncomingMessage &&message)
{
    const HostContext &context = hostContext();
    const std::string &action = message.action;
    // Tested before the action, so a message nested too deeply is not carried out whatever it asks
    // for.
    if (message.tooDeep) {
        return { { "success", false },
            { "error", "消息嵌套超过 " + std::to_string(kMaxMessageDepth) + " 层，未处理" } };
    }
    if (action == "ping") {
        return { { "success", true }, { "version", kVersion },
            { "databasePath", context.databasePath }, { "attachmentsPath", context.attachmentsDir },
            { "message", kPingMessage } };
    }
    if (action == "saveMemo")
        return saveMemoRecord(std::move(message.payload));
    if (action == "getStats")
        return { { "success", true }, { "memosCount", countMemos() },
            { "databasePath", context.databasePath } };
    // The action is echoed back, but never so much of it that the reply grows past the limit.
    const std::size_t echoed = utf8PrefixLength(action, kEchoedActionBytes);
    std::string shown = action.substr(0, echoed);
    // The ellipsis appears only when something was cut off.
    if (echoed < action.size())
        shown += "…";
    return { { "success", false }, { "error", "未知指令: " + shown } };
}

// The result tells whether the data folder exists, not whether the write succeeded. The folder is
// not created here.
bool recordHeartbeat(const std::string &action)
{
    const HostContext &context = hostContext();
    if (!pathExists(context.keloDir))
        return false;
    const nlohmann::json heartbeat = { { "lastActive", nowSeconds() }, { "action", action },
        { "timestamp", isoTimestampUtc() } };
    writeFileAtomically(joinPath(context.keloDir, ".extension_active"), dump(heartbeat));
    return true;
}

void HeartbeatPacer::record(const std::string &action, Clock::time_point now)
{
    // Within the interval only the latest action is kept, replacing an earlier one that was held
    // back. An action is held back only after a first write, so a pending one implies that
    // m_lastWrite is set, which pendingIn relies on.
    if (m_lastWrite && now - *m_lastWrite < kInterval) {
        m_pending = action;
        return;
    }
    write(action, now);
}

std::optional<std::chrono::milliseconds> HeartbeatPacer::pendingIn(Clock::time_point now) const
{
    if (!m_pending)
        return std::nullopt;
    // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and end it
    // before the interval is over. An overdue time becomes 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_lastWrite + kInterval - now);
    return std::max(left, std::chrono::milliseconds(0));
}

void HeartbeatPacer::flush(Clock::time_point now)
{
    if (m_pending)
        write(*m_pending, now);
}

void HeartbeatPacer::write(const std::string &action, Clock::time_point now)
{
    m_pending.reset();
    // Without the data folder nothing is written, and the next message tries again.
    if (recordHeartbeat(action))
        m_lastWrite = now;
}

void runNativeMessagingLoop()
{
    HeartbeatPacer heartbeat;
    for (;;) {
        // A heartbeat held back is written as soon as its second is over, also while the
        // browser sends nothing.
        if (const auto pending = heartbeat.pendingIn(); pending && !waitForInput(0, *pending))
            heartbeat.flush();
        std::optional<IncomingMessage> message = readNativeMessage();
        if (!message)
            break;
        // Recorded before the message is handled, because the next line gives the message away.
        heartbeat.record(message->action);
        sendNativeMessage(handleMessage(std::move(*message)));
    }
    heartbeat.flush();
    // Closed here rather than at static destruction. The destructor calls close again, which then
    // finds only null handles.
    MemoDatabase::session().close();
}
