/*
 * Keeps two text panes in step as plain text and Base64, and a picture in step with its data URI.
 * In text mode the write methods store a value and raise a flag if it differs; settle() then
 * drains the flags, running encode() or decode(), which may raise further ones, and emits
 * changed() at the end. So an action writes first and settles last. Image work runs in m_imageJobs
 * under numbered requests, and a result whose number is no longer current leaves the picture and
 * the URI alone.
 */
#include "features/devtools/Base64ToolModel.h"

#include "core/images/ImageDecoder.h"
#include "core/text/Graphemes.h"
#include "features/devtools/DevToolsClipboard.h"
#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"

const QString Base64ToolModel::kInitialPlainText = QStringLiteral("Hello Kelo! 你好，开发者！");

namespace {

const QString kDecodeFailed = QStringLiteral("解码失败: 非合法的 Base64 内容");

// Result of the background load, handed over as one value so the worker touches no member of the
// model. dataUri stays empty when the picture could not be converted.
struct LoadedImage
{
    QImage image;
    std::optional<QString> dataUri;
};

} // namespace

// The text is set without raising a flag, so the Base64 pane stays empty until appear() or another
// action encodes it.
Base64ToolModel::Base64ToolModel(QObject *parent)
    : QObject(parent)
    , m_plainText(kInitialPlainText)
{ }

void Base64ToolModel::appear()
{
    encode(true);
    settle();
}

void Base64ToolModel::setSubMode(int mode)
{
    if (mode == m_subMode)
        return;
    m_subMode = mode;
    emit changed();
}

// text mode

void Base64ToolModel::writePlain(const QString &text)
{
    // Equal text raises no flag, and that is what ends live sync: plain "Hi" encodes to "SGk=",
    // which decodes to "Hi" again, and settle() finds nothing left to do.
    if (text == m_plainText)
        return;
    m_plainText = text;
    m_plainChanged = true;
}

void Base64ToolModel::writeBase64(const QString &text)
{
    if (text == m_base64Text)
        return;
    m_base64Text = text;
    m_base64Changed = true;
}

void Base64ToolModel::writeError(const std::optional<QString> &message)
{
    m_decodeErrorMessage = message;
}

void Base64ToolModel::writeUrlSafe(bool urlSafe)
{
    if (urlSafe == m_isUrlSafe)
        return;
    m_isUrlSafe = urlSafe;
    m_urlSafeChanged = true;
}

void Base64ToolModel::settle()
{
    // A toast callback may call a setter while the loop runs; the nested call returns here and the
    // outer loop picks up its flag.
    if (m_settling)
        return;
    m_settling = true;
    for (;;) {
        // A changed option re-encodes from the plain text even with live sync off, replacing
        // whatever the Base64 pane held.
        if (m_urlSafeChanged) {
            m_urlSafeChanged = false;
            encode(true);
        } else if (m_plainChanged) {
            m_plainChanged = false;
            writeError(std::nullopt);
            if (m_isRealtimeSync)
                encode(true);
        } else if (m_base64Changed) {
            m_base64Changed = false;
            // Has to precede decode(), or the message of a failed decode would be wiped at once.
            writeError(std::nullopt);
            if (m_isRealtimeSync)
                decode();
        } else {
            break;
        }
    }
    m_settling = false;
    // Sent even when no flag was up, since an error message raises none and still has to reach the
    // view.
    emit changed();
}

void Base64ToolModel::encode(bool silent)
{
    if (m_plainText.isEmpty()) {
        writeBase64(QString());
        writeError(std::nullopt);
        return;
    }
    writeBase64(DevToolsText::encodeBase64Text(m_plainText, m_isUrlSafe));
    writeError(std::nullopt);
    if (!silent)
        toast(QStringLiteral("已将明文编码为 Base64 密文"));
}

void Base64ToolModel::decode()
{
    const QString trimmed = m_base64Text.trimmed();
    if (trimmed.isEmpty()) {
        writePlain(QString());
        writeError(std::nullopt);
        return;
    }
    const auto outcome = DevToolsService::base64Decode(trimmed, m_isUrlSafe);
    if (outcome.ok()) {
        writePlain(outcome.text);
        writeError(std::nullopt);
        toast(QStringLiteral("已将 Base64 密文解码为明文"));
        return;
    }
    // The plain pane keeps its last text, so a half-typed Base64 string does not erase it.
    writeError(kDecodeFailed);
    toast(kDecodeFailed, ToastKind::warning);
}

void Base64ToolModel::setPlainText(const QString &text)
{
    writePlain(text);
    settle();
}

void Base64ToolModel::setBase64Text(const QString &text)
{
    writeBase64(text);
    settle();
}

void Base64ToolModel::setUrlSafe(bool urlSafe)
{
    writeUrlSafe(urlSafe);
    settle();
}

void Base64ToolModel::setRealtimeSync(bool sync)
{
    if (sync == m_isRealtimeSync)
        return;
    // Turning sync on converts nothing by itself; the panes meet at the next change.
    m_isRealtimeSync = sync;
    emit changed();
}

void Base64ToolModel::encodePlainText(bool silent)
{
    encode(silent);
    settle();
}

void Base64ToolModel::decodeBase64Text()
{
    decode();
    settle();
}

void Base64ToolModel::pastePlain()
{
    const auto text = DevToolsClipboard::pasteText();
    if (!text)
        return;
    writePlain(*text);
    // Pasting the text already there raises no flag, so settle() would leave an old error
    // standing.
    writeError(std::nullopt);
    if (m_isRealtimeSync)
        encode(true);
    toast(QStringLiteral("已粘贴明文"));
    settle();
}

void Base64ToolModel::pasteBase64()
{
    const auto text = DevToolsClipboard::pasteText();
    if (!text)
        return;
    writeBase64(*text);
    writeError(std::nullopt);
    if (m_isRealtimeSync)
        decode();
    toast(QStringLiteral("已粘贴 Base64 密文"));
    settle();
}

void Base64ToolModel::copyPlain()
{
    if (m_plainText.isEmpty())
        return;
    DevToolsClipboard::copy(m_plainText);
    toast(QStringLiteral("已复制 明文"));
}

void Base64ToolModel::copyBase64()
{
    if (m_base64Text.isEmpty())
        return;
    DevToolsClipboard::copy(m_base64Text);
    toast(QStringLiteral("已复制 Base64 密文"));
}

void Base64ToolModel::clearPlain()
{
    // With live sync on, settle() empties the Base64 pane too; with it off that pane keeps its
    // text.
    writePlain(QString());
    writeError(std::nullopt);
    settle();
}

void Base64ToolModel::clearBase64()
{
    writeBase64(QString());
    writeError(std::nullopt);
    settle();
}

QString Base64ToolModel::countText(const QString &text)
{
    return QString::number(Graphemes::count(text)) + QStringLiteral(" 字符");
}

// image mode

void Base64ToolModel::loadImageFile(const QString &path, const QString &successToast)
{
    // Taken before the job starts: if file A gets 1 and file B gets 2, A's result finds 2 here and
    // is dropped.
    const quint64 request = ++m_loadRequest;
    m_imageJobs.run(
        this,
        [path] {
            LoadedImage loaded;
            loaded.image = ImageDecoder::decode(path);
            if (!loaded.image.isNull()) {
                if (const auto converted
                    = DevToolsService::imageToBase64(loaded.image, QStringLiteral("image/png")))
                    loaded.dataUri = converted->dataUri;
            }
            return loaded;
        },
        [this, request, successToast](const LoadedImage &loaded) {
            // A file that is no image changes nothing; a newer choice wins over an older one.
            if (request != m_loadRequest || loaded.image.isNull()) {
                emit changed();
                return;
            }
            m_selectedImage = loaded.image;
            if (loaded.dataUri) {
                setImageDataUri(*loaded.dataUri);
                toast(successToast);
            }
            emit changed();
        });
}

void Base64ToolModel::chooseImageFile(const QString &path)
{
    loadImageFile(path, QStringLiteral("已载入图片并完成 Base64 转换"));
}

void Base64ToolModel::dropImageFile(const QString &path)
{
    loadImageFile(path, QStringLiteral("已成功识别拖入的图片"));
}

void Base64ToolModel::setImageDataUri(const QString &text)
{
    if (text == m_imageDataUri)
        return;
    m_imageDataUri = text;
    decodeDataUri(text);
    emit changed();
}

void Base64ToolModel::decodeDataUri(const QString &text)
{
    const quint64 request = ++m_decodeRequest;
    m_imageJobs.run(
        this, [text] { return DevToolsService::imageFromBase64(text); },
        [this, request](const QImage &image) {
            // Text that gives no picture leaves the last one on view.
            if (request == m_decodeRequest && !image.isNull())
                m_selectedImage = image;
            emit changed();
        });
}

void Base64ToolModel::clearImage()
{
    // The picture is reset by hand, because decoding an empty text gives a null image, which
    // decodeDataUri() ignores.
    m_selectedImage = QImage();
    setImageDataUri(QString());
    emit changed();
}

void Base64ToolModel::copyDataUri()
{
    if (m_imageDataUri.isEmpty())
        return;
    DevToolsClipboard::copy(m_imageDataUri);
    toast(QStringLiteral("已复制 完整 Data URI"));
}

void Base64ToolModel::copyMarkdown()
{
    if (m_imageDataUri.isEmpty())
        return;
    DevToolsClipboard::copy(QStringLiteral("![image](") + m_imageDataUri + QStringLiteral(")"));
    toast(QStringLiteral("已复制 Markdown 语法"));
}

void Base64ToolModel::copyHtml()
{
    if (m_imageDataUri.isEmpty())
        return;
    DevToolsClipboard::copy(
        QStringLiteral("<img src=\"") + m_imageDataUri + QStringLiteral("\" />"));
    toast(QStringLiteral("已复制 HTML img 标签"));
}

void Base64ToolModel::toast(const QString &message, ToastKind kind)
{
    // The callback is optional; without one the message is dropped.
    if (onShowToast)
        onShowToast(message, kind);
}
