// kelo_host's message reader on anything a browser could write to its standard input. The
// input is read twice: whole, as the JSON body of one message, and as a stream of framed
// messages from a file descriptor, as the host reads its standard input. For each message the
// reply is built as far as it goes without the disk or the network (the clip's fields, content,
// tags and snippet), and encoded as it would go out.
//
// Checked beyond the sanitizers: the reader keeps exactly what a full JSON parse of the body
// holds in the fields the host reads (the action, the payload's texts and its list of tags,
// repeated keys counting once, the last); a refused message keeps nothing; the encoded reply is
// one JSON object within the browser's limit; the snippet is a prefix of the content.
#include "host/MemoWriter.h"
#include "host/MessageChannel.h"
#include "host/MessageParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isClipField(const std::string &key)
{
    return key == kClipTagsField
        || std::find(kClipTextFields.begin(), kClipTextFields.end(), key) != kClipTextFields.end();
}

// What the reader must have kept of a fully parsed body.
void compareWithFullParse(std::string_view body, const IncomingMessage &message)
{
    const json full = json::parse(body.begin(), body.end(), nullptr, false);
    require(!full.is_discarded() && full.is_object());
    const auto action = full.find("action");
    require(message.action
        == (action != full.end() && action->is_string() ? action->get<std::string>() : "saveMemo"));
    const auto payload = full.find("payload");
    json expected = json::object();
    if (payload != full.end() && payload->is_object()) {
        for (const auto &[key, value] : payload->items()) {
            if (key == kClipTagsField) {
                if (!value.is_array()
                    || !std::all_of(value.begin(), value.end(),
                        [](const json &entry) { return entry.is_string(); }))
                    continue;
                json unique = json::array();
                for (const json &entry : value) {
                    if (std::find(unique.begin(), unique.end(), entry) == unique.end())
                        unique.push_back(entry);
                }
                expected[key] = unique;
            } else if (isClipField(key) && value.is_string()) {
                expected[key] = value;
            }
        }
    }
    require(message.payload == expected);
}

void checkReply(const json &reply)
{
    const std::string encoded = encodeReply(reply);
    require(encoded.size() <= kMaxReplyBytes);
    const json decoded = json::parse(encoded, nullptr, false);
    require(!decoded.is_discarded() && decoded.is_object());
}

// Everything of the message's handling that needs neither the disk nor the network.
void handleWithoutSideEffects(IncomingMessage &&message)
{
    require(message.payload.is_object());
    for (const auto &[key, value] : message.payload.items())
        require(isClipField(key) && (value.is_string() || key == kClipTagsField));
    if (message.tooDeep) {
        require(message.payload.empty());
        checkReply(handleMessage(std::move(message)));
        return;
    }
    if (message.action == "saveMemo") {
        ClipFields fields = readClipFields(std::move(message.payload));
        fields.imageData.clear();
        fields.imageUrl.clear();
        const ClipMemo memo = composeClip(std::move(fields));
        const std::string snippet = contentSnippet(memo.content, 0);
        require(memo.content.empty() || memo.content.starts_with(snippet));
        checkReply({ { "success", true }, { "contentSnippet", snippet },
            { "sourceUrl", memo.sourceUrl }, { "tags", memo.tags } });
    } else if (message.action != "getStats") { // getStats reads the database
        checkReply(handleMessage(std::move(message)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    if (std::optional<IncomingMessage> message = parseNativeMessage(input)) {
        if (!message->tooDeep)
            compareWithFullParse(input, *message);
        handleWithoutSideEffects(std::move(*message));
    }

    const int fd = memfd_create("frames", MFD_CLOEXEC);
    require(fd >= 0);
    require(::write(fd, data, size) == static_cast<ssize_t>(size));
    require(::lseek(fd, 0, SEEK_SET) == 0);
    while (std::optional<IncomingMessage> message = readNativeMessage(fd))
        handleWithoutSideEffects(std::move(*message));
    ::close(fd);
    return 0;
}
