#include "features/pdftools/PdfToolRecords.h"

namespace PdfToolEnums {

namespace {

constexpr std::array<std::pair<PdfRenderScale, double>, 3> kScales { {
    { PdfRenderScale::standard, 1.0 },
    { PdfRenderScale::retina, 2.0 },
    { PdfRenderScale::ultra, 3.0 },
} };

} // namespace

template<> QList<PdfRenderScale> allCases<PdfRenderScale>()
{
    QList<PdfRenderScale> cases;
    for (const auto &row : kScales)
        cases.append(row.first);
    return cases;
}

double rawValue(PdfRenderScale scale)
{
    for (const auto &row : kScales) {
        if (row.first == scale)
            return row.second;
    }
    return 0;
}

std::optional<PdfRenderScale> renderScaleFromRawValue(double raw)
{
    for (const auto &row : kScales) {
        if (row.second == raw)
            return row.first;
    }
    return std::nullopt;
}

} // namespace PdfToolEnums

bool sameThumbnail(const PdfThumbnail &a, const PdfThumbnail &b)
{
    return a.get() == b.get();
}

bool PdfFileItem::operator==(const PdfFileItem &other) const
{
    return id == other.id && fileURL == other.fileURL && fileName == other.fileName
        && pageCount == other.pageCount && fileSize == other.fileSize
        && sameThumbnail(thumbnail, other.thumbnail);
}

bool PdfPageItem::operator==(const PdfPageItem &other) const
{
    return id == other.id && pageIndex == other.pageIndex && pageNumber == other.pageNumber
        && sameThumbnail(thumbnail, other.thumbnail) && pageSize == other.pageSize
        && rotation == other.rotation && isSelected == other.isSelected;
}

bool ImageToPdfItem::operator==(const ImageToPdfItem &other) const
{
    return id == other.id && fileURL == other.fileURL && fileName == other.fileName
        && dimensions == other.dimensions && fileSize == other.fileSize
        && sameThumbnail(thumbnail, other.thumbnail) && problem == other.problem;
}
