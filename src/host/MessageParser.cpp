#include "host/MessageParser.h"

#include "host/MemoWriter.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <iterator>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

using Json = nlohmann::json;

// Where a value of the message stands, as far as the host cares.
enum class Place {
    Root, // the message object
    Payload, // the clip object under "payload"
    Tags, // the list under the payload's "tags"
    Ignored, // anything else, and everything inside it
};

// Builds an IncomingMessage from the parser's events, holding no more than it keeps. Duplicate
// keys behave as in a parsed object: the last one counts.
class MessageBuilder final : public Json::json_sax_t
{
public:
    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t &) override { return scalar(); }
    bool binary(binary_t &) override { return scalar(); }

    bool string(string_t &value) override
    {
        if (m_depth == 0) {
            m_rootIsObject = false;
            return true;
        }
        switch (current()) {
        case Place::Root:
            if (m_key == "action")
                m_message.action = std::move(value);
            else if (m_key == "payload")
                m_message.payload = Json::object(); // not an object: an empty clip
            break;
        case Place::Payload:
            if (isTextField(m_key))
                m_message.payload[m_key] = std::move(value);
            else if (m_key == kClipTagsField)
                m_message.payload.erase(m_key);
            break;
        case Place::Tags:
            addTag(std::move(value));
            break;
        case Place::Ignored:
            break;
        }
        return true;
    }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t &value) override
    {
        const Place place = current();
        if (place == Place::Root || place == Place::Payload)
            m_key = std::move(value);
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const Json::exception &) override
    {
        return false;
    }

    // The message once the whole input was accepted; nothing when it was not an object.
    std::optional<IncomingMessage> take()
    {
        if (!m_rootIsObject)
            return std::nullopt;
        if (m_message.tooDeep)
            m_message.payload = Json::object();
        return std::move(m_message);
    }

private:
    static bool isTextField(std::string_view key)
    {
        return std::find(kClipTextFields.begin(), kClipTextFields.end(), key)
            != kClipTextFields.end();
    }

    // The place of the innermost open container (the first three levels have one each).
    Place current() const
    {
        return !m_places.empty() && m_places.size() == m_depth ? m_places.back() : Place::Ignored;
    }

    // A value that is neither a text nor a container.
    bool scalar()
    {
        if (m_depth == 0) {
            m_rootIsObject = false;
            return true;
        }
        wrongType(current());
        return true;
    }

    // The value under the current key of a container at place is not what the host reads
    // there: it counts as missing.
    void wrongType(Place place)
    {
        switch (place) {
        case Place::Root:
            if (m_key == "action")
                m_message.action = "saveMemo";
            else if (m_key == "payload")
                m_message.payload = Json::object();
            break;
        case Place::Payload:
            if (isTextField(m_key) || m_key == kClipTagsField)
                m_message.payload.erase(m_key);
            break;
        case Place::Tags:
            m_tagsHoldOnlyTexts = false; // the whole list counts as missing
            break;
        case Place::Ignored:
            break;
        }
    }

    bool open(bool isObject)
    {
        const Place parent = current();
        ++m_depth;
        if (m_depth > kMaxMessageDepth)
            m_message.tooDeep = true; // read on, keeping nothing more, for the action
        Place place = Place::Ignored;
        if (m_depth == 1) {
            m_rootIsObject = isObject;
            place = isObject ? Place::Root : Place::Ignored;
        } else if (parent == Place::Root && m_key == "payload" && isObject) {
            m_message.payload = Json::object();
            place = Place::Payload;
        } else if (parent == Place::Payload && m_key == kClipTagsField && !isObject) {
            m_tags.clear();
            m_seenTags.clear();
            m_tagsHoldOnlyTexts = true;
            place = Place::Tags;
        } else {
            wrongType(parent);
        }
        // Only the first three levels can hold anything the host keeps.
        if (m_depth <= 3)
            m_places.push_back(place);
        return true;
    }

    bool close()
    {
        if (m_depth <= 3) {
            if (m_places.back() == Place::Tags)
                finishTags();
            m_places.pop_back();
        }
        --m_depth;
        return true;
    }

    // Repeats add nothing to a clip's tags, so only the first of equal entries is kept.
    void addTag(std::string &&tag)
    {
        if (!m_tagsHoldOnlyTexts || m_seenTags.count(tag))
            return;
        m_tags.push_back(std::move(tag));
        m_seenTags.insert(m_tags.back()); // the deque never moves its entries
    }

    void finishTags()
    {
        m_seenTags.clear(); // before the list is built: the two never take room at once
        if (m_tagsHoldOnlyTexts) {
            Json list = Json::array();
            list.get_ref<Json::array_t &>().reserve(m_tags.size());
            for (; !m_tags.empty(); m_tags.pop_front())
                list.push_back(std::move(m_tags.front()));
            m_message.payload[std::string(kClipTagsField)] = std::move(list);
        } else {
            m_message.payload.erase(std::string(kClipTagsField));
        }
        m_tags.clear();
    }

    IncomingMessage m_message;
    bool m_rootIsObject = false;
    std::size_t m_depth = 0;
    std::vector<Place> m_places; // the places of the first three levels
    std::string m_key; // the last key read in the message or payload object
    std::deque<std::string> m_tags;
    std::unordered_set<std::string_view> m_seenTags;
    bool m_tagsHoldOnlyTexts = true;
};

// The next length bytes of a file descriptor, read in chunks as the parser asks for them.
class FrameSource
{
public:
    FrameSource(int fd, uint32_t length)
        : m_fd(fd)
        , m_remaining(length)
    { }

    bool atEnd()
    {
        if (m_position < m_buffer.size())
            return false;
        refill();
        return m_position >= m_buffer.size();
    }
    char current() const { return m_buffer[m_position]; }
    void advance() { ++m_position; }
    // Every byte of the frame arrived (the input did not end inside it).
    bool complete() const { return m_remaining == 0 && !m_inputEnded; }

private:
    void refill()
    {
        m_buffer.clear();
        m_position = 0;
        if (m_remaining == 0 || m_inputEnded)
            return;
        m_buffer.resize(std::min<std::size_t>(kReadChunkBytes, m_remaining));
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_inputEnded = true;
                m_buffer.clear();
                return;
            }
            m_buffer.resize(static_cast<std::size_t>(got));
            m_remaining -= static_cast<uint32_t>(got);
            return;
        }
    }

    int m_fd;
    uint32_t m_remaining;
    bool m_inputEnded = false;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
};

// An input iterator over a FrameSource, for the JSON parser; the default one is the end.
class FrameIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = char;

    FrameIterator() = default;
    explicit FrameIterator(FrameSource &source)
        : m_source(&source)
    { }
    char operator*() const { return m_source->current(); }
    FrameIterator &operator++()
    {
        m_source->advance();
        return *this;
    }
    FrameIterator operator++(int)
    {
        FrameIterator before = *this;
        m_source->advance();
        return before;
    }
    bool operator==(const FrameIterator &other) const { return ended() == other.ended(); }
    bool operator!=(const FrameIterator &other) const { return !(*this == other); }

private:
    bool ended() const { return !m_source || m_source->atEnd(); }

    FrameSource *m_source = nullptr;
};

template<typename Iterator> std::optional<IncomingMessage> parse(Iterator first, Iterator last)
{
    MessageBuilder builder;
    bool accepted = false;
    try {
        accepted = Json::sax_parse(first, last, &builder);
    } catch (const Json::exception &) {
        accepted = false;
    }
    if (!accepted)
        return std::nullopt;
    return builder.take();
}

} // namespace

std::optional<IncomingMessage> parseNativeMessage(std::string_view body)
{
    return parse(body.begin(), body.end());
}

std::optional<IncomingMessage> readNativeMessageBody(int fd, uint32_t length)
{
    FrameSource source(fd, length);
    std::optional<IncomingMessage> message = parse(FrameIterator(source), FrameIterator());
    // A body cut short is no message, even when what arrived happens to be a whole object.
    if (!source.complete())
        return std::nullopt;
    return message;
}
