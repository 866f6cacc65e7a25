#include "host/ClipImages.h"

#include "host/ClipText.h"
#include "host/HostSupport.h"
#include "host/MemoWriter.h"

#include <curl/curl.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>

namespace {

// The extensions a stored image may get; anything else becomes png.
constexpr std::array<std::string_view, 7> kImageExtensions { "png", "jpg", "jpeg", "webp", "gif",
    "svg", "bmp" };
constexpr long kTimeoutSeconds = 15;
constexpr int kNameAttempts = 8;

const char kUserAgent[] = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 "
                          "(KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";
const char kAcceptHeader[]
    = "Accept: image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8";

bool isImageExtension(std::string_view extension)
{
    return std::find(kImageExtensions.begin(), kImageExtensions.end(), extension)
        != kImageExtensions.end();
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes base64, skipping every character outside the alphabet (line breaks included).
// Padding may only close the text; a dangling single character makes it undecodable.
std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        if (value < 0)
            continue;
        if (padding > 0)
            return std::nullopt;
        ++symbols;
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0))
        return std::nullopt;
    return bytes;
}

// Writes bytes under a fresh attachment name; a taken name is never replaced, a new one is drawn.
std::optional<std::string> storeAttachment(
    std::string_view bytes, std::string_view extension, const char *failureText)
{
    std::string error;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = generateTimestampFilename(extension);
        const std::string path = joinPath(hostContext().attachmentsDir, name);
        switch (createNewFile(path, bytes, error)) {
        case CreateResult::Created:
            return name;
        case CreateResult::NameTaken:
            continue;
        case CreateResult::Failed:
            std::cerr << failureText << error << '\n';
            return std::nullopt;
        }
    }
    std::cerr << failureText << error << '\n';
    return std::nullopt;
}

std::string extensionOfUrlPath(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    const std::string extension = asciiLowercase(last.substr(dot + 1));
    return isImageExtension(extension) ? extension : std::string();
}

std::string extensionOfContentType(std::string_view contentType)
{
    if (contentType.find("jpeg") != std::string_view::npos)
        return "jpg";
    for (const char *type : { "png", "webp", "gif", "svg" }) {
        if (contentType.find(type) != std::string_view::npos)
            return type;
    }
    return {};
}

struct Download
{
    std::string body;
    bool tooLarge = false;
};

size_t appendBody(char *data, size_t size, size_t count, void *context)
{
    auto *download = static_cast<Download *>(context);
    const size_t length = size * count;
    if (download->body.size() + length > kMaxImageBytes) {
        download->tooLarge = true;
        return 0; // aborts the transfer
    }
    download->body.append(data, length);
    return length;
}

struct CurlUrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

std::string urlPart(CURLU *url, CURLUPart part)
{
    char *text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

void reportDownloadFailure(const std::string &detail)
{
    std::cerr << "下载网络图片失败: " << detail << '\n';
}

} // namespace

std::string generateTimestampFilename(std::string_view extension)
{
    while (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    while (!extension.empty() && extension.back() == '.')
        extension.remove_suffix(1);
    std::string cleaned = asciiLowercase(extension);
    if (cleaned.empty())
        cleaned = "png";
    std::string digits = newUuid();
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    return "memo_" + localTimestamp() + "_" + asciiLowercase(digits.substr(0, 6)) + "." + cleaned;
}

std::string sniffImageType(std::string_view bytes)
{
    const auto startsWith = [&](std::string_view prefix) { return bytes.starts_with(prefix); };
    if (startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (startsWith("\xff\xd8\xff"))
        return "jpg";
    if (startsWith("GIF87a") || startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && startsWith("RIFF") && bytes.substr(8, 4) == "WEBP")
        return "webp";
    if (startsWith("BM") && bytes.size() >= 26)
        return "bmp";
    const std::string_view head = bytes.substr(0, 1024);
    const size_t start = head.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    if (start != std::string_view::npos && head[start] == '<'
        && head.find("<svg") != std::string_view::npos)
        return "svg";
    return {};
}

std::optional<std::string> saveImageFromDataUrl(std::string_view imageData)
{
    ensureDirectories();

    std::string extension = "png";
    std::string_view base64 = imageData;
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::RegexPattern> header(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(R"(^data:image/(\w+);base64,)"), 0, status));
    if (header) {
        status = U_ZERO_ERROR;
        const Utf8Text input(imageData, status);
        std::unique_ptr<icu::RegexMatcher> matcher(header->matcher(status));
        if (matcher && U_SUCCESS(status)) {
            matcher->reset(input.get());
            if (matcher->lookingAt(status) && U_SUCCESS(status)) {
                std::string subtype;
                matcher->group(1, status).toLower().toUTF8String(subtype);
                base64 = imageData.substr(static_cast<size_t>(matcher->end64(status)));
                // The subtype names a file type only when it is one of the image types we store.
                if (subtype == "jpeg")
                    subtype = "jpg";
                extension = isImageExtension(subtype) ? subtype : std::string("png");
            }
        }
    }

    const std::optional<std::string> bytes = decodeBase64(trimmedView(base64));
    if (!bytes || bytes->empty())
        return std::nullopt;
    return storeAttachment(*bytes, extension, "保存图片写入失败: ");
}

std::optional<std::string> saveImageFromUrl(const std::string &address, const std::string &referrer)
{
    ensureDirectories();

    std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // Only web addresses: a clip must never make the host read a local file or another service.
    const std::string scheme = asciiLowercase(urlPart(url.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") {
        reportDownloadFailure("只支持 http 和 https 地址 (" + scheme + ")");
        return std::nullopt;
    }
    std::string extension = extensionOfUrlPath(urlPart(url.get(), CURLUPART_PATH));

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return std::nullopt;
    std::unique_ptr<curl_slist, CurlListDeleter> headers(curl_slist_append(nullptr, kAcceptHeader));
    Download download;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_CURLU, url.get());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (!referrer.empty())
        curl_easy_setopt(handle, CURLOPT_REFERER, referrer.c_str());
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxImageBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(handle);
    if (download.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reportDownloadFailure("图片超过 50 MiB");
        return std::nullopt;
    }
    if (result != CURLE_OK) {
        reportDownloadFailure(*errorText ? errorText : curl_easy_strerror(result));
        return std::nullopt;
    }
    long statusCode = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &statusCode);
    if (statusCode < 200 || statusCode > 299) {
        reportDownloadFailure("HTTP " + std::to_string(statusCode));
        return std::nullopt;
    }
    if (download.body.empty())
        return std::nullopt;

    const char *contentTypeText = nullptr;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentTypeText);
    const std::string contentType = contentTypeText ? contentTypeText : "";
    const std::string sniffed = sniffImageType(download.body);
    // An error page or any other document served with a 2xx status is not an image.
    if (sniffed.empty() && asciiLowercase(contentType).rfind("image/", 0) != 0) {
        reportDownloadFailure("返回的内容不是图片 (" + contentType + ")");
        return std::nullopt;
    }
    if (extension.empty())
        extension = extensionOfContentType(contentType);
    if (extension.empty())
        extension = sniffed;
    if (extension.empty())
        extension = "png";
    return storeAttachment(download.body, extension, "网络图片保存失败: ");
}
