/*
 * Decides by file name alone which of the given URLs a receiving tool takes, and words the toast
 * that reports it. plan() looks up the receiver's extension set, keeps the matching URLs in their
 * order and counts the rest. The sets are built on first use and then handed out by reference.
 */
#include "state/FileHandOff.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/images/ImageExtensions.h"

#include <QFileInfo>

namespace FileHandOff {

namespace {

QString extensionOf(const QUrl &url)
{
    // Only the last suffix counts, without its dot and in lower case: "scan.old.PNG" gives "png".
    // The sets must hold extensions in that same form to match.
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).suffix().toLower();
}

QString nothingSupportedToast(Receiver receiver)
{
    switch (receiver) {
    case Receiver::batchStudio:
        return QStringLiteral("所选文件中没有支持批量处理的图片格式");
    case Receiver::stitchStudio:
        return QStringLiteral("所选文件中没有支持拼图的图片格式");
    case Receiver::imageToPdf:
        return QStringLiteral(
            "所选文件中没有支持转PDF的图片格式 (支持 JPG, PNG, WEBP, HEIC, TIFF, BMP)");
    }
    // Reached only for a receiver without a case above, which then gets an empty toast.
    return {};
}

QString resultToast(Receiver receiver, int accepted, int leftOut)
{
    const QString n = QString::number(accepted);
    const QString m = QString::number(leftOut);
    // plan() calls this with at least one accepted file, so the toasts here need no wording for
    // zero.
    const bool all = leftOut < 1;
    switch (receiver) {
    case Receiver::batchStudio:
        return all
            ? QStringLiteral("已将 %1 张图片导入批量处理工坊").arg(n)
            : QStringLiteral("已将 %1 张图片导入批量处理 (已过滤 %2 个非图片文件)").arg(n, m);
    case Receiver::stitchStudio:
        return all
            ? QStringLiteral("已将 %1 张图片导入拼图工坊").arg(n)
            : QStringLiteral("已将 %1 张图片导入拼图工坊 (已过滤 %2 个不支持文件)").arg(n, m);
    case Receiver::imageToPdf:
        return all
            ? QStringLiteral("已将 %1 张图片导入图片转PDF").arg(n)
            : QStringLiteral("已将 %1 张图片导入图片转PDF (已过滤 %2 个不支持文件)").arg(n, m);
    }
    return {};
}

} // namespace

const QSet<QString> &supportedBatchImageExts()
{
    static const QSet<QString> set = ImageExtensions::set(ImageExtensions::Reach::everyday);
    return set;
}

const QSet<QString> &supportedStitchImageExts()
{
    // The batch's images less svg, which stitching does not take.
    static const QSet<QString> set
        = supportedBatchImageExts() - QSet<QString> { QStringLiteral("svg") };
    return set;
}

const QSet<QString> &supportedImageToPdfExts()
{
    static const QSet<QString> set(PdfToolsViewModel::imageToPdfExtensions().cbegin(),
        PdfToolsViewModel::imageToPdfExtensions().cend());
    return set;
}

const QSet<QString> &supportedExtensions(Receiver receiver)
{
    switch (receiver) {
    case Receiver::batchStudio:
        return supportedBatchImageExts();
    case Receiver::stitchStudio:
        return supportedStitchImageExts();
    case Receiver::imageToPdf:
        break;
    }
    return supportedImageToPdfExts();
}

Plan plan(Receiver receiver, const QList<QUrl> &files)
{
    Plan result;
    if (files.isEmpty()) {
        // An empty list is marked as ignored and gets no toast, unlike a list whose files are all
        // unsupported.
        result.ignored = true;
        return result;
    }
    const QSet<QString> &extensions = supportedExtensions(receiver);
    for (const QUrl &file : files) {
        if (extensions.contains(extensionOf(file)))
            result.accepted.append(file);
    }
    // Five files with three accepted give leftOut 2 and the toast with both numbers; with none
    // accepted, leftOut is 5 and the toast carries no count. A URL listed twice counts twice.
    result.leftOut = int(files.size() - result.accepted.size());
    result.toast = result.accepted.isEmpty()
        ? nothingSupportedToast(receiver)
        : resultToast(receiver, int(result.accepted.size()), result.leftOut);
    return result;
}

} // namespace FileHandOff
