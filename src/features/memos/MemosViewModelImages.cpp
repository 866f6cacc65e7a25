// MemosViewModel: the image files of memos, the gallery list, the full-size preview, copying
// an image to the clipboard and saving it to the Downloads folder.
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"

#include "core/OutputFiles.h"
#include "core/images/ImageLoader.h"
#include "platform/BackgroundWork.h"
#include "platform/FileManager.h"
#include "platform/UserFolders.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// The file name doubles as the id, so ids are unique only because buildImageItems lists each name
// once from a single folder. An empty memoId marks a file that no memo names. fallbackDate counts
// only when the file gives no valid modification time.
MemoImageItem imageItem(const QFileInfo &info, const std::optional<QString> &memoId,
    const std::optional<QString> &memoContent, Date fallbackDate)
{
    MemoImageItem item;
    item.id = info.fileName();
    item.fileName = info.fileName();
    item.url = QUrl::fromLocalFile(info.absoluteFilePath());
    item.memoId = memoId;
    item.memoContent = memoContent;
    const QDateTime modified = info.lastModified();
    item.createdAt = modified.isValid() ? Date::fromDateTime(modified) : fallbackDate;
    item.fileSize = info.exists() ? info.size() : 0;
    item.fileExtension = info.suffix().toLower();
    return item;
}

} // namespace

std::optional<QString> MemosViewModel::imagePath(const QString &fileName) const
{
    return m_repository.attachmentPath(fileName);
}

// Works in two passes that share seen: first the images the memos name, then the remaining files
// of the folder. The memo pass must come first, or a memo's image would be listed without its
// memo. When two memos name a.png, the item carries the earlier memo in the list, and the folder
// pass skips the file.
QList<MemoImageItem> MemosViewModel::buildImageItems(
    const QList<KeloMemo> &memos, const QString &directory, const std::atomic<bool> *stop)
{
    // Relaxed order is enough because the flag guards no other data. Without a flag the listing
    // runs to its end.
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    QList<MemoImageItem> items;
    QSet<QString> seen;
    for (const KeloMemo &memo : memos) {
        if (stopped())
            return {};
        for (const QString &name : memo.images) {
            // Names that are no plain file name are never opened.
            if (seen.contains(name) || !MemoRepository::isPlainFileName(name))
                continue;
            const QFileInfo info(directory + QLatin1Char('/') + name);
            if (!info.exists())
                continue;
            items.append(imageItem(info, memo.id, memo.content, memo.createdAt));
            seen.insert(name);
        }
    }
    // Subfolders are not entered. Unlike the memo pass, this one checks the extension, so other
    // files lying in the folder stay out of the gallery.
    QDirIterator it(directory, QDir::Files);
    while (it.hasNext()) {
        if (stopped())
            return {};
        const QFileInfo info(it.next());
        if (seen.contains(info.fileName()) || !imageExtensions().contains(info.suffix().toLower()))
            continue;
        items.append(imageItem(info, std::nullopt, std::nullopt, Date::now()));
        seen.insert(info.fileName());
    }
    // Newest first. Being stable, the sort keeps memo images ahead of unattached files with the
    // same time, in the order they were appended.
    std::stable_sort(items.begin(), items.end(),
        [](const MemoImageItem &a, const MemoImageItem &b) { return a.createdAt > b.createdAt; });
    return items;
}

// An item must pass both the format and the search; the order of items is kept.
QList<MemoImageItem> MemosViewModel::filterImageItems(
    const QList<MemoImageItem> &items, const QString &formatFilter, const QString &search)
{
    const QString needle = search.trimmed().toLower();
    QList<MemoImageItem> filtered;
    for (const MemoImageItem &item : items) {
        const QString extension = item.fileExtension.toUpper();
        // The extension is upper-cased but the filter is not, so filters have to be given in
        // capitals. "JPG" takes both photo.jpg and photo.jpeg, while "PNG" takes .png alone.
        const bool formatPasses = formatFilter == QLatin1String("ALL")
            || (formatFilter == QLatin1String("JPG")
                    ? (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
                    : extension == formatFilter);
        if (!formatPasses)
            continue;
        // The search looks in the file name and the memo's text, ignoring case. A file without a
        // memo can be found by its name only.
        if (!needle.isEmpty() && !item.fileName.toLower().contains(needle)
            && !item.memoContent.value_or(QString()).toLower().contains(needle))
            continue;
        filtered.append(item);
    }
    return filtered;
}

// Lists the folder anew on each call, on the caller's thread; nothing is cached.
QList<MemoImageItem> MemosViewModel::allMemoImages() const
{
    return buildImageItems(m_allMemos, m_repository.attachmentsDirectory());
}

QList<MemoImageItem> MemosViewModel::filteredGalleryImages() const
{
    return filterImageItems(allMemoImages(), m_memoGalleryImageFilter, m_memoSearchText);
}

// A name without a path leaves the preview as it was, open or closed.
void MemosViewModel::openImagePreview(const QString &fileName)
{
    const auto path = imagePath(fileName);
    if (!path)
        return;
    setPreviewingImageURL(QUrl::fromLocalFile(*path));
    setImagePreviewModalOpen(true);
}

// Steps through the gallery as filtered at this moment, so files added or removed since the last
// step are taken into account.
void MemosViewModel::stepPreview(int delta)
{
    const QList<MemoImageItem> items = filteredGalleryImages();
    if (items.isEmpty())
        return;
    const auto current = std::find_if(items.cbegin(), items.cend(), [&](const MemoImageItem &item) {
        return m_previewingImageURL && item.url == *m_previewingImageURL;
    });
    // The previewed image is not in the list, for instance because the filter now hides it: either
    // direction then leads to the first image.
    if (current == items.cend()) {
        setPreviewingImageURL(items.first().url);
        return;
    }
    const qsizetype count = items.size();
    // Adding count keeps the sum from going negative, as the remainder of a negative number is
    // negative in C++. With 5 images, going back from index 0 gives (0 - 1 + 5) % 5 = 4, and going
    // on from 4 gives 10 % 5 = 0.
    const qsizetype index = ((current - items.cbegin()) + delta + count) % count;
    setPreviewingImageURL(items.at(index).url);
}

void MemosViewModel::showPreviousPreviewImage()
{
    stepPreview(-1);
}

void MemosViewModel::showNextPreviewImage()
{
    stepPreview(1);
}

void MemosViewModel::copyImageToClipboard(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(path).isFile()) {
        showToast(QStringLiteral("复制失败：图片文件不存在"), ToastKind::warning);
        return;
    }
    // Decoded off the main thread; the clipboard is filled when the picture is ready.
    ImageLoader::shared().request(path, QSize(), this, [this, url](const QImage &image) {
        // Checked before the clipboard is touched, so a picture that could not be loaded leaves
        // its present contents alone.
        if (image.isNull()) {
            showToast(QStringLiteral("复制失败：图片文件不存在"), ToastKind::warning);
            return;
        }
        // The clipboard takes ownership of the mime data in setMimeData, so it is not deleted
        // here. It carries both the pixels and the file's address, and the receiving program can
        // take either.
        auto *mime = new QMimeData;
        mime->setImageData(image);
        mime->setUrls({ url });
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setMimeData(mime);
        showToast(QStringLiteral("已复制图片到剪贴板"));
    });
}

void MemosViewModel::saveImageToDownloads(const QUrl &url)
{
    const QString source = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(source).isFile()) {
        showToast(QStringLiteral("保存失败：原图文件不存在"), ToastKind::warning);
        return;
    }
    const QString downloads = UserFolders::downloadsFolder();
    // mkpath also succeeds when the folder exists already, so this fails only when the folder is
    // unknown or cannot be made.
    if (downloads.isEmpty() || !QDir().mkpath(downloads)) {
        showToast(QStringLiteral("保存失败：无法访问系统「下载」文件夹"), ToastKind::warning);
        return;
    }
    // Copied off the window's thread into a hidden partial file, which takes a free name once
    // whole: the downloads page never lists half a picture.
    const QString name = QFileInfo(source).fileName();
    // The work holds copies of its strings and does not touch the view model; toasts are left to
    // the second callback.
    runInBackground(
        this,
        [downloads, name, source] {
            return OutputFiles::writeNewFile(downloads, name, WholeFile::copyOf(source));
        },
        [this](const WholeFile::Result &written) {
            // When nothing was produced the source could not be read, and the toast says so;
            // otherwise it gives the error of the writing.
            if (!written.ok())
                showToast(QStringLiteral("保存图片失败: ")
                        + (written.produced ? written.error : QStringLiteral("无法读取原图")),
                    ToastKind::warning);
            else
                showToast(QStringLiteral("已保存图片至「下载」文件夹"));
        });
}

void MemosViewModel::locateMemo()
{
    // The filters are cleared before loadMemos because it builds the stream's list from the tag
    // and search text set at that time. With both blank, the stream takes every memo.
    setMemoSubViewMode(MemoSubViewMode::stream);
    setSelectedMemoTag(std::nullopt);
    setMemoSearchText(QString());
    loadMemos();
    showToast(QStringLiteral("已定位至对应笔记"));
}

void MemosViewModel::openAttachmentsFolder()
{
    FileManager::openFolder(m_repository.attachmentsDirectory());
    showToast(QStringLiteral("已在文件管理器中打开 Kelo 集中附件存储目录"));
}

void MemosViewModel::revealImageInFileManager(const QString &fileName)
{
    const auto path = imagePath(fileName);
    if (!path)
        return;
    // The desktop's file manager shows the file selected; without one, the folder opens.
    FileManager::revealItem(*path, QFileInfo(*path).absolutePath(), [self = QPointer(this)] {
        // The callback may come after the view model is gone; the QPointer is null then and no
        // toast is tried.
        if (self)
            self->showToast(QStringLiteral("在文件管理器中显示失败"), ToastKind::warning);
    });
}
