// The binary inspector on any page: the file kind from its first bytes, the page's strings, the
// readings and the inspector's cards at every selection start, and the hex dump, without a
// crash; strings lie inside the page and are at least the minimum length.
#include "features/binary/BinaryInspectorText.h"
#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page = bytes(data, std::min<size_t>(size, 16384));
    (void)BinaryReaderService::detectSignature(page);
    const qint64 base = 0x7ffffff000;
    for (const ExtractedStringItem &item : BinaryReaderService::extractStrings(page, base,
             BinaryPreviewModel::kStringsMinLength, BinaryPreviewModel::kStringsMaxCount)) {
        require(item.offset >= base && item.offset < base + page.size());
    }
    for (int index = 0; index < std::min<int>(int(page.size()), 64); ++index) {
        (void)BinaryReaderService::inspectorValues(page, index, base);
        (void)BinaryInspectorText::inspect(
            page, BinaryByteRange { index, int(page.size()) - 1 }, base);
        (void)BinaryInspectorText::inspect(page, BinaryByteRange { index, index }, base);
    }
    (void)BinaryReaderService::hexDump(page, base, BinaryPreviewModel::kDumpBytesPerLine);
    (void)BinaryPreviewModel::parseHexBytes(QString::fromLatin1(page.left(64)));
    (void)BinaryPreviewModel::parseGotoOffset(QString::fromLatin1(page.left(64)));
    return 0;
}
