#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Images that come with a clip, stored as new files in ~/Kelo/attachments. Each operation
// returns the new file's bare name, or nothing; a failure leaves at most one line on standard
// error (standard output carries only the framed replies).

// Downloads larger than this are dropped.
inline constexpr std::size_t kMaxImageBytes = 50u * 1024 * 1024;

// "memo_" + local yyyyMMdd_HHmmss + "_" + six hex digits + "." + the extension ("png" if none).
std::string generateTimestampFilename(std::string_view extension = "png");

// A data URL ("data:image/png;base64,...") or bare base64 text.
std::optional<std::string> saveImageFromDataUrl(std::string_view imageData);

// An http or https address; referrer goes out as the Referer header when not empty.
std::optional<std::string> saveImageFromUrl(
    const std::string &address, const std::string &referrer);

// The image type that the bytes themselves announce ("png", "jpg", "gif", "webp", "bmp", "svg"),
// or empty.
std::string sniffImageType(std::string_view bytes);
