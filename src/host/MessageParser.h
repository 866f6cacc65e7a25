#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads the JSON of one message as it arrives and keeps only what the host uses: the action
// and the clip fields of the payload (texts and the list of tags). Everything else is checked
// for being JSON and dropped at once, so a message costs little more memory than the texts it
// really carries, and no nesting of it ever reaches code that recurses.

// Messages of the extension nest three levels; deeper ones are refused whole.
inline constexpr std::size_t kMaxMessageDepth = 64;

struct IncomingMessage
{
    std::string action = "saveMemo"; // as dispatched: a missing or non-string action is a clip
    nlohmann::json payload = nlohmann::json::object(); // the clip fields; other keys are gone
    bool tooDeep = false; // nested past kMaxMessageDepth: answered with an error, not handled
};

// The message in body, or nothing when it is not JSON or not an object.
std::optional<IncomingMessage> parseNativeMessage(std::string_view body);

// The message in the next length bytes of fd, read as the parser goes. Nothing when the input
// ends first or the bytes are not a JSON object.
std::optional<IncomingMessage> readNativeMessageBody(int fd, uint32_t length);
