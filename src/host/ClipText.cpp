#include "host/ClipText.h"

#include <unicode/brkiter.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

Utf8Text::Utf8Text(std::string_view text, UErrorCode &status)
    : m_text(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status))
{ }

Utf8Text::~Utf8Text()
{
    utext_close(m_text);
}

std::string_view trimmedView(std::string_view text)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    // Messages are bounded far below 2 GiB, the reach of ICU's 32-bit offsets.
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::string trimmed(std::string_view text)
{
    return std::string(trimmedView(text));
}

void trimInPlace(std::string &text)
{
    const std::string_view kept = trimmedView(text);
    const size_t start = static_cast<size_t>(kept.data() - text.data());
    text.resize(start + kept.size());
    text.erase(0, start);
}

std::vector<std::string> extractTags(std::string_view text)
{
    std::vector<std::string> tags;
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(R"(#([\w\u4e00-\u9fa5\-]+))"), 0, status));
    if (!pattern)
        return tags;
    status = U_ZERO_ERROR;
    const Utf8Text input(text, status);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
    if (U_FAILURE(status) || !matcher)
        return tags;
    matcher->reset(input.get());
    // A text of many hashtags must not cost a scan of the list per tag.
    std::unordered_set<std::string> seen;
    while (matcher->find(status) && U_SUCCESS(status)) {
        // On UTF-8 text the match positions are byte offsets.
        const int64_t start = matcher->start64(1, status);
        const int64_t end = matcher->end64(1, status);
        if (U_FAILURE(status))
            break;
        std::string tag
            = trimmed(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        if (!tag.empty() && seen.insert(tag).second)
            tags.push_back(std::move(tag));
    }
    return tags;
}

std::string characterPrefix(std::string_view text, int count)
{
    UErrorCode status = U_ZERO_ERROR;
    const Utf8Text input(text, status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters)
        return std::string(text);
    characters->setText(input.get(), status);
    if (U_FAILURE(status))
        return std::string(text);
    int32_t end = characters->first();
    for (int i = 0; i < count; ++i) {
        const int32_t next = characters->next();
        if (next == icu::BreakIterator::DONE)
            return std::string(text);
        end = next;
    }
    // On UTF-8 text the boundaries are byte offsets.
    return std::string(text.substr(0, static_cast<size_t>(end)));
}

size_t utf8PrefixLength(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut code point.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

std::string asciiLowercase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
