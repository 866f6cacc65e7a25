#pragma once

#include "features/binary/BinaryRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The byte work of the binary preview, without state: reading one window of a file of any size,
// the file's kind from its first bytes, the hex dump text of a page, the printable strings of a
// page and the readings of the bytes at one index. Only readChunk touches the disk (blocking: run
// it off the main thread); the rest works on one page in memory.
namespace BinaryReaderService {

// Reads at most length bytes at offset (clamped to 0 and to the file's size) of the file at path:
// its size from stat, then one open and reads of that window alone; never the whole file, never a
// mapping. A size below 1 (an empty file, a FIFO, a device) returns before opening.
ChunkReadResult readChunk(const QString &path, qint64 offset, qint64 length);

// The first of the 24 known kinds whose magic bytes begin the first 32 bytes of data.
std::optional<FileSignatureInfo> detectSignature(QByteArrayView data);

// The classic dump: "%08X  " offset, the hex column padded to a fixed width (a double gap after
// the 8th byte), " |", the printable bytes and "|", one line per bytesPerLine bytes.
QString hexDump(QByteArrayView data, qint64 baseOffset, int bytesPerLine = 16);

// Runs of at least minLength printable ASCII bytes (0x20..0x7E), at most maxCount of them, with
// their absolute offsets.
QList<ExtractedStringItem> extractStrings(
    QByteArrayView data, qint64 baseOffset, int minLength = 4, int maxCount = 500);

// The readings of the bytes from index on; nothing for an index outside data.
std::optional<BinaryInspectorValues> inspectorValues(
    QByteArrayView data, qsizetype index, qint64 baseOffset);

// An offset as "%08X": upper-case hex, at least eight digits (more from 4 GiB on).
QString hexOffset(qint64 offset);

// Each byte as "%02X".
QStringList hexByteStrings(QByteArrayView data);
// The bytes with every byte outside 0x20..0x7E replaced by '.'.
QByteArray printableBytes(QByteArrayView data);

} // namespace BinaryReaderService
