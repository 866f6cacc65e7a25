#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Turns a clip into a new row of the memos table of ~/Kelo/kelo.sqlite.

// The payload keys a clip is read from: texts, and one list of texts. The message reader keeps
// these and nothing else of a payload.
inline constexpr std::array<std::string_view, 10> kClipTextFields { "type", "text", "pageTitle",
    "url", "imageUrl", "imageData", "linkUrl", "linkText", "customComment", "sourceUrl" };
inline constexpr std::string_view kClipTagsField = "tags";

// The payload's fields, trimmed; a field of another JSON type counts as missing.
struct ClipFields
{
    std::string type;
    std::string text;
    std::string pageTitle;
    std::string url;
    std::string imageUrl;
    std::string imageData;
    std::string linkUrl;
    std::string linkText;
    std::string customComment;
    std::vector<std::string> tags;
    std::string sourceUrl;
};

// What a clip becomes, before it is stored.
struct ClipMemo
{
    std::string content;
    std::vector<std::string> tags;
    std::string sourceUrl; // the explicit source address, else the page's
};

// Takes the fields out of a payload (moved, never copied: a clip may be many megabytes).
ClipFields readClipFields(nlohmann::json &&payload);

// The memo's content, tags and source address (the images are stored before).
ClipMemo composeClip(ClipFields &&fields);

// The reply's contentSnippet: the first 60 characters, or what the memo holds instead.
std::string contentSnippet(const std::string &content, size_t imageCount);

// Prepares the data folder: takes over ~/Lumtra and lumtra.sqlite from earlier versions and
// creates ~/Kelo and its attachments folder. Failures are ignored.
void ensureDirectories();

// Saves the payload of a "saveMemo" message and returns the reply.
nlohmann::json saveMemoRecord(nlohmann::json payload);
