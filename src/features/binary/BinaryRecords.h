#pragma once

#include "core/EnumText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The records of the binary reader: what a page read gives, the recognised kind of a file, a
// printable string of a page and the readings of the bytes at one index.

// One page read. A read never throws: data is empty on every failure and when nothing lies in the
// window; totalSize is the file's size at the time of the read (0 when it cannot be known or the
// file is empty); errorMessage is set on failure only.
struct ChunkReadResult
{
    QByteArray data;
    qint64 totalSize = 0;
    std::optional<QString> errorMessage;
};

// A file kind recognised from the first bytes of a file.
struct FileSignatureInfo
{
    QUuid id; // fresh at each detection
    QString name;
    QString category;
    QString description;
    QString signatureHex; // the magic bytes as shown ("89 50 4E 47 ...")
};

// A run of printable ASCII bytes of a page.
struct ExtractedStringItem
{
    QUuid id;
    qint64 offset = 0; // absolute offset in the file of the first byte
    int length = 0; // bytes, equal to characters
    QString text;
};

// The readings of the bytes from one index of a page on. The wider readings need that many bytes
// of the page from the index: each width is wholly present or wholly absent.
struct BinaryInspectorValues
{
    struct Width16
    {
        qint16 int16LE = 0;
        qint16 int16BE = 0;
        quint16 uint16LE = 0;
        quint16 uint16BE = 0;
    };
    struct Width32
    {
        qint32 int32LE = 0;
        qint32 int32BE = 0;
        quint32 uint32LE = 0;
        quint32 uint32BE = 0;
        float float32LE = 0;
        float float32BE = 0;
    };
    struct Width64
    {
        qint64 int64LE = 0;
        qint64 int64BE = 0;
        quint64 uint64LE = 0;
        quint64 uint64BE = 0;
        double float64LE = 0;
        double float64BE = 0;
    };

    qint64 offset = 0; // absolute offset of the inspected byte
    QString byteHex; // "%02X"
    quint8 byteDec = 0;
    QString byteBinary; // eight binary digits
    QString asciiChar; // the character for 0x20..0x7E, else "·"
    qint8 int8Val = 0;
    quint8 uint8Val = 0;
    std::optional<Width16> width16;
    std::optional<Width32> width32;
    std::optional<Width64> width64;
};

// The file a preview shows, as the downloads page hands it over.
struct BinaryFile
{
    QString path;
    QString name;
    QString sizeText; // the downloads item's size as text
};

// A closed range of byte indices of the page shown.
struct BinaryByteRange
{
    int lower = 0;
    int upper = 0;

    int count() const { return upper - lower + 1; }
    bool contains(int index) const { return index >= lower && index <= upper; }
    friend bool operator==(const BinaryByteRange &, const BinaryByteRange &) = default;
};

// The page lengths of the preview, in this order.
enum class PageSizeOption { kb1 = 1024, kb2 = 2048, kb4 = 4096, kb8 = 8192, kb16 = 16384 };

namespace PageSizeOptions {

QList<PageSizeOption> all();
inline qint64 bytes(PageSizeOption option)
{
    return qint64(option);
}
QString label(PageSizeOption option); // "4 KB (256行)"
std::optional<PageSizeOption> fromBytes(qint64 bytes);

} // namespace PageSizeOptions

// The content views of the preview, in this order.
enum class BinaryViewMode { hex, binary, strings };

// Named "hex", "binary", "strings"; the switch's label ("16进制 (Hex)", ...) and icon.
EnumTextTable<BinaryViewMode, 3> enumTextTable(BinaryViewMode);
