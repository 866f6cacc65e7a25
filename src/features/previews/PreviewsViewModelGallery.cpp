#include "features/previews/PreviewsViewModel.h"

#include "core/images/ImageExtensions.h"
#include "platform/FileManager.h"
#include "platform/RegularFile.h"
#include "platform/Trash.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <memory>

#include <dirent.h>

// The image preview's gallery: stepping, copying and trashing.

namespace {

bool isImageName(const QString &name)
{
    static const QSet<QString> extensions = ImageExtensions::set(ImageExtensions::Reach::viewable);
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

// The images of folder as the file manager lists them: case-insensitive, runs of digits by value.
QList<PreviewFile> folderImages(const QString &folder)
{
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Read with readdir: Qt's listing skips names that are no valid UTF-8, which keep their
    // bytes here (RegularFile::decodeName).
    QStringList names;
    const QByteArray native = RegularFile::encodeName(folder);
    if (DIR *listing = ::opendir(native.constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QString decoded = RegularFile::decodeName(name);
            if (isImageName(decoded)
                && RegularFile::status(RegularFile::decodeName(native + '/' + name)).isRegularFile)
                names.append(decoded);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QList<PreviewFile> images;
    images.reserve(names.size());
    for (const QString &name : names)
        images.append(PreviewFile::atPath(QDir(folder).filePath(name)));
    return images;
}

qsizetype indexOf(const QList<PreviewFile> &images, const std::optional<PreviewFile> &file)
{
    if (!file)
        return -1;
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (images[i].id == file->id)
            return i;
    }
    return -1;
}

} // namespace

void PreviewsViewModel::openImagePreview(const PreviewFile &file, ImageGallery gallery)
{
    m_gallery = gallery.files ? std::move(gallery) : folderGallery(file.path);
    PlainPreview &preview = m_plainPreviews[PreviewKind::image];
    preview.item = file;
    m_changes.publish(PlainPreviews);
    preview.isOpen = true;
    m_changes.publish(PlainPreviews);
}

ImageGallery PreviewsViewModel::folderGallery(const QString &path)
{
    // The file alone until the folder is listed on a worker; then the folder's images.
    auto images
        = std::make_shared<QList<PreviewFile>>(QList<PreviewFile> { PreviewFile::atPath(path) });
    auto trashed = std::make_shared<QStringList>();
    m_reads.run(
        this, [folder = QFileInfo(path).absolutePath()] { return folderImages(folder); },
        [this, images, trashed](QList<PreviewFile> listed) {
            // Trashed while it was listed: not back in the list.
            listed.removeIf(
                [&trashed](const PreviewFile &image) { return trashed->contains(image.id); });
            *images = std::move(listed);
            m_changes.publish(PlainPreviews);
        });
    ImageGallery gallery;
    gallery.files = [images] { return *images; };
    gallery.copyFile = [this](const PreviewFile &file) {
        FileManager::copyFileToClipboard(file.path);
        showToast(QStringLiteral("已复制文件，可在文件管理器中直接粘贴"));
    };
    gallery.moveToTrash = [this, images, trashed](const PreviewFile &file) {
        if (const std::optional<QString> reason
            = Trash::moveToTrash(RegularFile::encodeName(file.path))) {
            showToast(QStringLiteral("移至回收站失败: ") + *reason, ToastKind::warning);
            return;
        }
        images->removeIf([&file](const PreviewFile &image) { return image.id == file.id; });
        trashed->append(file.id);
        showToast(QStringLiteral("已移至回收站: ") + file.name);
    };
    return gallery;
}

QList<PreviewFile> PreviewsViewModel::galleryImageFiles() const
{
    return m_gallery.files ? m_gallery.files() : QList<PreviewFile>();
}

std::pair<int, int> PreviewsViewModel::galleryPosition() const
{
    const QList<PreviewFile> images = galleryImageFiles();
    return { int(indexOf(images, galleryPreviewImageItem()) + 1), int(images.size()) };
}

void PreviewsViewModel::setGalleryImage(const PreviewFile &file)
{
    m_plainPreviews[PreviewKind::image].item = file;
    m_changes.publish(PlainPreviews);
}

void PreviewsViewModel::showPreviousGalleryImage()
{
    const QList<PreviewFile> images = galleryImageFiles();
    if (images.isEmpty())
        return;
    const qsizetype index = indexOf(images, galleryPreviewImageItem());
    const qsizetype count = images.size();
    setGalleryImage(images[index < 0 ? 0 : (index - 1 + count) % count]);
}

void PreviewsViewModel::showNextGalleryImage()
{
    const QList<PreviewFile> images = galleryImageFiles();
    if (images.isEmpty())
        return;
    const qsizetype index = indexOf(images, galleryPreviewImageItem());
    setGalleryImage(images[index < 0 ? 0 : (index + 1) % images.size()]);
}

void PreviewsViewModel::copyFileToPasteboard(const PreviewFile &file)
{
    if (m_gallery.copyFile)
        m_gallery.copyFile(file);
}

void PreviewsViewModel::trashCurrentImage(const PreviewFile &file)
{
    // The list as it was: a gallery may drop the file at once or only when it reloads.
    const QList<PreviewFile> before = galleryImageFiles();
    if (m_gallery.moveToTrash)
        m_gallery.moveToTrash(file);
    // A picture still there after the move (it failed, and its toast said why) stays on screen.
    if (RegularFile::status(file.path).exists)
        return;
    const bool othersLeft = std::any_of(before.begin(), before.end(),
        [&file](const PreviewFile &image) { return image.id != file.id; });
    if (!othersLeft) {
        closePreview(PreviewKind::image);
        return;
    }
    const qsizetype index = indexOf(before, file);
    if (index < 0) {
        showNextGalleryImage();
        return;
    }
    // The image that followed it, the first after the last.
    for (qsizetype step = 1; step <= before.size(); ++step) {
        const PreviewFile &next = before[(index + step) % before.size()];
        if (next.id != file.id) {
            setGalleryImage(next);
            return;
        }
    }
}
