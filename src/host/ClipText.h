#pragma once

#include <unicode/utext.h>

#include <string>
#include <string_view>
#include <vector>

// Text rules of a clip, on UTF-8 strings, with Unicode's notion of white space, word characters
// and user-perceived characters (ICU). They read the UTF-8 text where it lies: a clip of many
// megabytes is never copied into a second, wider form.

// The part of text without white space and line breaks at both ends.
std::string_view trimmedView(std::string_view text);
std::string trimmed(std::string_view text);
void trimInPlace(std::string &text);

// The hashtags of a text in the order of first occurrence, without "#" and without repeats:
// "#" followed by word characters, CJK ideographs U+4E00..U+9FA5 or hyphens.
std::vector<std::string> extractTags(std::string_view text);

// The first count user-perceived characters of text (never cutting an emoji or an accent).
std::string characterPrefix(std::string_view text, int count);

// The byte length of the longest prefix of text that holds at most maxBytes bytes and ends on a
// code point boundary.
size_t utf8PrefixLength(std::string_view text, size_t maxBytes);

std::string asciiLowercase(std::string_view text);

// An ICU text reading UTF-8 bytes where they lie (for regular expressions and break
// iterators, whose positions on it are byte offsets); the bytes must outlive it.
class Utf8Text final
{
public:
    Utf8Text(std::string_view text, UErrorCode &status);
    ~Utf8Text();
    Utf8Text(const Utf8Text &) = delete;
    Utf8Text &operator=(const Utf8Text &) = delete;
    UText *get() const { return m_text; }

private:
    UText *m_text;
};
