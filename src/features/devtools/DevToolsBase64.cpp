// DevToolsService's Base64: bytes, text, whole files streamed a piece at a time, and pictures
// as data URIs.
#include "features/devtools/DevToolsService.h"

#include "core/images/ImageDecoder.h"
#include "features/devtools/DevToolsUtf8.h"
#include "platform/RegularFile.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr char kStandardAlphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafeAlphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The value of each byte in the alphabet; kPad for "=", kSkip for anything else. The URL-safe
// table reads both alphabets.
constexpr quint8 kPad = 64;
constexpr quint8 kSkip = 65;

struct DecodeTable
{
    quint8 values[256];
    constexpr explicit DecodeTable(bool urlSafe)
        : values {}
    {
        for (quint8 &value : values)
            value = kSkip;
        for (int i = 0; i < 64; ++i)
            values[quint8(kStandardAlphabet[i])] = quint8(i);
        if (urlSafe) {
            values[quint8('-')] = 62;
            values[quint8('_')] = 63;
        }
        values[quint8('=')] = kPad;
    }
};

constexpr DecodeTable kStandardTable(false);
constexpr DecodeTable kUrlSafeTable(true);

} // namespace

namespace {

// Base64 of the bytes into `to`, which has room for base64Length(); the end of what was written.
qsizetype base64Length(qsizetype size, bool urlSafe)
{
    const qsizetype rest = size % 3;
    return size / 3 * 4 + (rest == 0 ? 0 : (urlSafe ? rest + 1 : 4));
}

char *encodeBase64Into(QByteArrayView bytes, bool urlSafe, char *to)
{
    // Two characters for each 12 bits at once.
    struct PairTable
    {
        quint16 pairs[4096];
        constexpr explicit PairTable(const char *alphabet)
            : pairs {}
        {
            for (int i = 0; i < 4096; ++i) {
                // Memory order: the first character first, whatever the byte order.
                const unsigned char first = uchar(alphabet[i >> 6]);
                const unsigned char second = uchar(alphabet[i & 63]);
                pairs[i] = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                    ? quint16(first | second << 8)
                    : quint16(first << 8 | second);
            }
        }
    };
    static constexpr PairTable standardPairs(kStandardAlphabet);
    static constexpr PairTable urlSafePairs(kUrlSafeAlphabet);
    const quint16 *pairs = (urlSafe ? urlSafePairs : standardPairs).pairs;
    const char *alphabet = urlSafe ? kUrlSafeAlphabet : kStandardAlphabet;

    const qsizetype whole = bytes.size() / 3;
    const qsizetype rest = bytes.size() % 3;
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype i = 0;
    // Two groups from one 8-byte load (six bytes used) while eight bytes remain to read.
    for (; i + 2 < whole; i += 2, in += 6, to += 8) {
        quint64 word;
        std::memcpy(&word, in, 8);
        word = qFromBigEndian(word);
        const quint16 four[4] = { pairs[(word >> 52) & 0xFFF], pairs[(word >> 40) & 0xFFF],
            pairs[(word >> 28) & 0xFFF], pairs[(word >> 16) & 0xFFF] };
        std::memcpy(to, four, 8);
    }
    for (; i < whole; ++i, in += 3, to += 4) {
        const quint32 group = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        std::memcpy(to, &pairs[group >> 12], 2);
        std::memcpy(to + 2, &pairs[group & 0xFFF], 2);
    }
    if (rest > 0) {
        const quint32 group = quint32(in[0]) << 16 | (rest == 2 ? quint32(in[1]) << 8 : 0);
        to[0] = alphabet[group >> 18];
        to[1] = alphabet[(group >> 12) & 63];
        if (rest == 2)
            to[2] = alphabet[(group >> 6) & 63];
        if (!urlSafe) {
            if (rest == 1)
                to[2] = '=';
            to[3] = '=';
        }
        to += urlSafe ? rest + 1 : 4;
    }
    return to;
}

} // namespace

QByteArray DevToolsService::base64EncodeBytes(QByteArrayView bytes, bool urlSafe)
{
    QByteArray out(base64Length(bytes.size(), urlSafe), Qt::Uninitialized);
    encodeBase64Into(bytes, urlSafe, out.data());
    return out;
}

namespace {

// Base64 text to bytes, fed in pieces of any size: characters outside the alphabet are skipped,
// "=" may only end the text. feed() writes at most size / 4 * 3 + 3 bytes; finish() the last two.
class Base64Decoder
{
public:
    explicit Base64Decoder(bool urlSafe)
        : m_table((urlSafe ? kUrlSafeTable : kStandardTable).values)
        , m_urlSafe(urlSafe)
    { }

    // Decodes the piece into `to`; the end of what was written, or nothing when the text is bad.
    uchar *feed(QByteArrayView piece, uchar *to)
    {
        const auto *in = reinterpret_cast<const uchar *>(piece.data());
        const uchar *const end = in + piece.size();
        m_length += piece.size();
        while (in < end) {
            // Whole groups of four alphabet characters, the common case, at once.
            if (m_held == 0 && m_pads == 0) {
                while (end - in >= 4) {
                    const quint32 a = m_table[in[0]], b = m_table[in[1]], c = m_table[in[2]],
                                  d = m_table[in[3]];
                    if ((a | b | c | d) >= 64)
                        break;
                    const quint32 whole = a << 18 | b << 12 | c << 6 | d;
                    to[0] = uchar(whole >> 16);
                    to[1] = uchar(whole >> 8);
                    to[2] = uchar(whole);
                    to += 3;
                    in += 4;
                    m_kept += 4;
                }
                if (in == end)
                    break;
            }
            const quint8 value = m_table[*in++];
            if (value == kSkip)
                continue;
            ++m_kept;
            if (value == kPad) {
                ++m_pads;
                continue;
            }
            if (m_pads > 0)
                return nullptr; // "=" only at the end
            m_group = m_group << 6 | value;
            if (++m_held == 4) {
                to[0] = uchar(m_group >> 16);
                to[1] = uchar(m_group >> 8);
                to[2] = uchar(m_group);
                to += 3;
                m_group = 0;
                m_held = 0;
            }
        }
        return to;
    }

    // The last bytes, after the whole text was fed; nothing when it did not end well.
    uchar *finish(uchar *to)
    {
        qsizetype kept = m_kept;
        qsizetype pads = m_pads;
        if (m_urlSafe) {
            // URL-safe text may leave its padding out: it counts as if there.
            const qsizetype missing = (4 - m_length % 4) % 4;
            kept += missing;
            pads += missing;
        }
        if (kept % 4 != 0 || pads > 2 || m_held == 1)
            return nullptr;
        if (m_held == 3) {
            to[0] = uchar(m_group >> 10);
            to[1] = uchar(m_group >> 2);
            to += 2;
        } else if (m_held == 2) {
            to[0] = uchar(m_group >> 4);
            to += 1;
        }
        return to;
    }

private:
    const quint8 *m_table;
    bool m_urlSafe;
    quint32 m_group = 0;
    int m_held = 0; // values in m_group
    qsizetype m_kept = 0; // alphabet characters and "="
    qsizetype m_pads = 0;
    qsizetype m_length = 0; // every character fed
};

// Reads from `from` and writes what `convert` makes of each piece to `to`, through two buffers
// of fixed size. The error text, or empty.
QString streamFile(const QString &from, const QString &to, qsizetype pieceSize, qsizetype outSize,
    const std::function<char *(QByteArrayView, char *)> &convert,
    const std::function<char *(char *)> &finish)
{
    // Only a regular file is read (a FIFO could hold the read for ever, a device never ends).
    const RegularFile::Opened opened = RegularFile::open(from);
    if (!opened.file)
        return opened.error;
    QFile &source = *opened.file;
    // The output is written whole or not at all: a failure part way leaves what was there.
    QString error;
    const WholeFile::Result written = WholeFile::replace(to, [&](QIODevice &target) {
        QByteArray piece(pieceSize, Qt::Uninitialized);
        QByteArray out(outSize, Qt::Uninitialized);
        for (;;) {
            // Whole pieces: an encoder sees multiples of three bytes until the end.
            qint64 filled = 0;
            while (filled < pieceSize) {
                const qint64 read = source.read(piece.data() + filled, pieceSize - filled);
                if (read < 0) {
                    error = source.errorString();
                    return false;
                }
                if (read == 0)
                    break;
                filled += read;
            }
            if (filled == 0)
                break;
            char *end = convert(QByteArrayView(piece.constData(), filled), out.data());
            if (!end) {
                error = QStringLiteral("非法的 Base64 编码内容，无法解码");
                return false;
            }
            if (target.write(out.constData(), end - out.constData()) != end - out.constData())
                return false;
            if (filled < pieceSize)
                break;
        }
        char *end = finish(out.data());
        if (!end) {
            error = QStringLiteral("非法的 Base64 编码内容，无法解码");
            return false;
        }
        return target.write(out.constData(), end - out.constData()) == end - out.constData();
    });
    if (written.ok())
        return {};
    return written.errorCode == 0 && !error.isEmpty() ? error : written.error;
}

constexpr qsizetype kStreamPiece = 3 << 20; // a multiple of three

} // namespace

std::optional<QByteArray> DevToolsService::base64DecodeBytes(QByteArrayView text, bool urlSafe)
{
    Base64Decoder decoder(urlSafe);
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    auto *start = reinterpret_cast<uchar *>(out.data());
    uchar *end = decoder.feed(text, start);
    if (end)
        end = decoder.finish(end);
    if (!end)
        return std::nullopt;
    out.truncate(end - start);
    return out;
}

QString DevToolsService::base64EncodeFile(const QString &from, const QString &to, bool urlSafe)
{
    return streamFile(
        from, to, kStreamPiece, kStreamPiece / 3 * 4 + 4,
        [urlSafe](QByteArrayView piece, char *out) {
            // Each piece is whole groups but the last, so its padding is the text's end.
            return encodeBase64Into(piece, urlSafe, out);
        },
        [](char *out) { return out; });
}

QString DevToolsService::base64DecodeFile(const QString &from, const QString &to, bool urlSafe)
{
    auto decoder = std::make_shared<Base64Decoder>(urlSafe);
    return streamFile(
        from, to, kStreamPiece, kStreamPiece / 4 * 3 + 8,
        [decoder](QByteArrayView piece, char *out) {
            return reinterpret_cast<char *>(decoder->feed(piece, reinterpret_cast<uchar *>(out)));
        },
        [decoder](char *out) {
            return reinterpret_cast<char *>(decoder->finish(reinterpret_cast<uchar *>(out)));
        });
}

DevToolsService::TextOutcome DevToolsService::base64Decode(const QString &input, bool urlSafe)
{
    // One byte per UTF-16 unit: whatever is no Latin-1 becomes "?", skipped like any character
    // outside the alphabet, and the length (which URL-safe padding counts) stays.
    const auto bytes = base64DecodeBytes(input.trimmed().toLatin1(), urlSafe);
    if (!bytes) {
        return { {},
            Error { QStringLiteral("Base64Error"), -1,
                QStringLiteral("非法的 Base64 编码内容，无法解码") } };
    }
    auto decoded = DevToolsUtf8::strict(*bytes);
    if (!decoded) {
        return { {},
            Error { QStringLiteral("Base64Error"), -2,
                QStringLiteral(
                    "Base64 解码成功，但数据非有效的 UTF-8 文本（可能为二进制图片或文件）") } };
    }
    return { *decoded, std::nullopt };
}

std::optional<DevToolsService::ImageBase64> DevToolsService::imageToBase64(
    const QImage &image, const QString &hint)
{
    if (image.isNull())
        return std::nullopt;
    const QString lowered = hint.toLower();
    const bool jpeg
        = lowered.contains(QLatin1String("jpeg")) || lowered.contains(QLatin1String("jpg"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (jpeg)
        writer.setQuality(90);
    // JPEG has no transparency: the picture lies on white as it would on a page.
    QImage source = image;
    if (jpeg && image.hasAlphaChannel()) {
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage flattened(premultiplied.size(), QImage::Format_RGB32);
        for (int y = 0; y < premultiplied.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(flattened.scanLine(y));
            for (int x = 0; x < premultiplied.width(); ++x) {
                const QRgb p = in[x];
                const int clear = 255 - qAlpha(p);
                out[x] = qRgb(qRed(p) + clear, qGreen(p) + clear, qBlue(p) + clear);
            }
        }
        source = flattened;
    }
    if (!writer.write(source))
        return std::nullopt;
    const QString base64 = QString::fromLatin1(base64EncodeBytes(buffer.data(), false));
    const QString mime = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    return ImageBase64 { base64,
        QStringLiteral("data:") + mime + QStringLiteral(";base64,") + base64 };
}

QImage DevToolsService::imageFromBase64(const QString &input)
{
    QString text = input.trimmed();
    if (text.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0)
            text = text.mid(comma + 1);
    }
    // Line breaks, like any character outside the alphabet, are skipped.
    const auto bytes = base64DecodeBytes(text.toLatin1(), false);
    if (!bytes || bytes->isEmpty())
        return {};
    return ImageDecoder::decodeData(*bytes);
}
