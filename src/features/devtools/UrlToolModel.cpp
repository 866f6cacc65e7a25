/*
 * Keeps a raw and a percent-encoded text in step and parses a separate URL. writeRaw() and
 * writeEncoded() store a text and flag it if it differs; settle() then works off the flags,
 * encoding or decoding into the other pane, until neither is set. Public edits therefore write
 * first and call settle() last, which emits changed() once. The parse input takes no part in this
 * and is parsed afresh on each parse().
 */
#include "features/devtools/UrlToolModel.h"

#include "features/devtools/DevToolsClipboard.h"
#include "features/devtools/DevToolsText.h"

const QString UrlToolModel::kRawSample
    = QStringLiteral("https://nas.local/search?q=苹果 & 橙子&category=水果#top");
const QString UrlToolModel::kParseSample
    = QStringLiteral("https://api.example.com/v2/"
                     "items?page=1&size=20&keyword=Qt+Linux&active=true&token=qTm8ZwXp4L");

UrlToolModel::UrlToolModel(QObject *parent)
    : QObject(parent)
{ }

void UrlToolModel::appear()
{
    // The initial raw text was never flagged as changed, so settle() alone would leave the encoded
    // pane empty.
    encodeRawText();
    settle();
}

void UrlToolModel::setSubMode(int mode)
{
    if (mode == m_subMode)
        return;
    m_subMode = mode;
    emit changed();
}

// Doesn't emit or convert. Ignoring equal text is what lets the loop in settle() come to an end.
void UrlToolModel::writeRaw(const QString &text)
{
    if (text == m_raw)
        return;
    m_raw = text;
    m_rawChanged = true;
}

void UrlToolModel::writeEncoded(const QString &text)
{
    if (text == m_encoded)
        return;
    m_encoded = text;
    m_encodedChanged = true;
}

void UrlToolModel::settle()
{
    if (m_settling)
        return;
    m_settling = true;
    for (;;) {
        // The raw side goes first when both flags are set. Each flag is cleared before its handler
        // runs, because the handler may flag the other side.
        if (m_rawChanged) {
            m_rawChanged = false;
            encodeRawText();
        } else if (m_encodedChanged) {
            m_encodedChanged = false;
            decodeEncodedText();
        } else {
            break;
        }
    }
    // Cleared before the signal, so a slot that edits a pane can settle again.
    m_settling = false;
    emit changed();
}

void UrlToolModel::encodeRawText()
{
    writeEncoded(DevToolsService::urlEncode(m_raw, m_strict));
}

void UrlToolModel::decodeEncodedText()
{
    // Text that can't be decoded is carried over to the raw pane unchanged.
    writeRaw(DevToolsService::percentDecode(m_encoded).value_or(m_encoded));
}

void UrlToolModel::setRawUrlText(const QString &text)
{
    writeRaw(text);
    settle();
}

// Decoding changes the raw pane, which is then encoded again, so the typed text may be rewritten
// in the encoder's own form.
void UrlToolModel::setEncodedUrlText(const QString &text)
{
    writeEncoded(text);
    settle();
}

void UrlToolModel::setEncodeAllSpecial(bool strict)
{
    if (strict == m_strict)
        return;
    m_strict = strict;
    // The raw text is the same as before and carries no flag, so the new option has to be applied
    // by hand.
    encodeRawText();
    settle();
}

void UrlToolModel::pasteRaw()
{
    const auto text = DevToolsClipboard::pasteText();
    if (!text)
        return;
    writeRaw(*text);
    encodeRawText();
    toast(QStringLiteral("已粘贴剪贴板内容"));
    settle();
}

void UrlToolModel::clear()
{
    writeRaw(QString());
    writeEncoded(QString());
    settle();
}

void UrlToolModel::copyEncoded()
{
    DevToolsClipboard::copy(m_encoded);
    toast(QStringLiteral("已复制 URL 编码结果"));
}

// Moves the raw text to the encoded pane and its decoding to the raw pane: "a%20b" on the left
// becomes "a b" there, with "a%20b" on the right. settle() then reconciles the two.
void UrlToolModel::swap()
{
    const QString left = m_raw;
    writeEncoded(left);
    writeRaw(DevToolsService::percentDecode(left).value_or(left));
    settle();
}

void UrlToolModel::setInputUrlForParse(const QString &text)
{
    if (text == m_parseInput)
        return;
    m_parseInput = text;
    emit changed();
}

std::optional<DevToolsService::UrlParseResult> UrlToolModel::parse() const
{
    return DevToolsService::parseUrl(m_parseInput);
}

void UrlToolModel::pasteParseInput()
{
    const auto text = DevToolsClipboard::pasteText();
    if (!text)
        return;
    m_parseInput = *text;
    emit changed();
    toast(QStringLiteral("已粘贴网址"));
}

void UrlToolModel::copyValue(const DevToolsService::QueryParamItem &item)
{
    DevToolsClipboard::copy(item.value);
    toast(QStringLiteral("已复制 参数 [") + item.key + QStringLiteral("] 的值"));
}

// Ends without a toast or a clipboard change if the URL doesn't parse or its parameters yield no
// JSON.
void UrlToolModel::copyQueryJson()
{
    const auto result = parse();
    if (!result)
        return;
    const auto text = DevToolsText::queryJson(result->queryParams);
    if (!text)
        return;
    DevToolsClipboard::copy(*text);
    toast(QStringLiteral("已复制 Query JSON"));
}

void UrlToolModel::toast(const QString &message)
{
    if (onShowToast)
        onShowToast(message);
}
