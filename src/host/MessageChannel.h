#pragma once

#include "host/MessageParser.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The browser's native messaging channel on standard input and output: every message is a
// 32-bit length in the machine's (little-endian) byte order followed by that many bytes of UTF-8
// JSON.

// The browser never sends more than 64 MiB; a longer declared length is a broken peer.
inline constexpr uint32_t kMaxIncomingMessageBytes = 64u * 1024 * 1024;
// The browser refuses replies over 1 MB from a host.
inline constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

// One message from fd, or nothing when the input ended, the length is 0 or too large, the body
// is short, or it is not a JSON object.
std::optional<IncomingMessage> readNativeMessage(int fd = 0);

// Writes one framed reply to fd; a reply too large for the browser is cut down first.
void sendNativeMessage(const nlohmann::json &reply, int fd = 1);

// The encoded reply as it goes out, within kMaxReplyBytes.
std::string encodeReply(const nlohmann::json &reply);

// Answers messages until the input ends or a message cannot be read.
void runNativeMessagingLoop();

// The reply to one message (heartbeat not included).
nlohmann::json handleMessage(IncomingMessage &&message);

// Writes ~/Kelo/.extension_active for the action; silent on failure, never creates the folder.
// False when nothing was written because the data folder does not exist.
bool recordHeartbeat(const std::string &action);

// Writes the heartbeat at most once a second: a message within a second of the last write is
// recorded when that second is over (or when the channel ends), so the file always names the
// latest action without being rewritten for every clip of a burst.
class HeartbeatPacer final
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval { 1000 };

    void record(const std::string &action, Clock::time_point now = Clock::now());
    // Time left until the pending action may be written; nothing when none is pending.
    std::optional<std::chrono::milliseconds> pendingIn(Clock::time_point now = Clock::now()) const;
    void flush(Clock::time_point now = Clock::now());

private:
    void write(const std::string &action, Clock::time_point now);

    std::optional<Clock::time_point> m_lastWrite;
    std::optional<std::string> m_pending;
};
