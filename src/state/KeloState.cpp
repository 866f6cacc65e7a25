#include "state/KeloState.h"

#include "state/FileHandOff.h"

#include "features/downloads/DownloadsViewModel.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/memos/MemosViewModel.h"
#include "features/pdftools/PdfToolsViewModel.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/todos/TodosViewModel.h"

#include "core/Theme.h"
#include "platform/EventWait.h"
#include "platform/Preferences.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <algorithm>

#include <optional>

namespace {

// Whether receiver takes any of files. When it takes none, the toast says why (an empty list
// passes without a word).
// The downloads entry as a previews file, from what the listing read (no second look at the disk).
// The path keeps the bytes of a name that is no UTF-8, which the previews read it by.
PreviewFile previewFile(const DownloadItem &item)
{
    PreviewFile file;
    file.id = item.id;
    file.path = item.localPath();
    file.name = item.name;
    file.fileExtension = item.fileExtension;
    file.isDirectory = item.isDirectory;
    file.fileSize = item.fileSize;
    file.modificationDate = item.modificationDate;
    return file;
}

DownloadItem downloadItem(const PreviewFile &file)
{
    DownloadItem item;
    item.id = file.id;
    item.url = RegularFile::fileUrl(file.path);
    item.name = file.name;
    item.fileExtension = file.fileExtension;
    item.isDirectory = file.isDirectory;
    item.fileSize = file.fileSize;
    item.modificationDate = file.modificationDate;
    item.category = DownloadCategory::images;
    return item;
}

bool handOffProceeds(KeloState &state, FileHandOff::Receiver receiver, const QList<QUrl> &files)
{
    const FileHandOff::Plan plan = FileHandOff::plan(receiver, files);
    if (plan.ignored)
        return false;
    if (!plan.proceeds()) {
        state.showToast(plan.toast, ToastKind::warning);
        return false;
    }
    // The files go to the tools: the downloads image preview closes, and stitching takes the
    // downloads multi-selection with it.
    if (auto *downloads = state.findViewModel<DownloadsViewModel>()) {
        downloads->setPreviewOpen(DownloadPreviewModal::galleryImage, false);
        if (receiver == FileHandOff::Receiver::stitchStudio)
            downloads->clearSelection();
    }
    return true;
}

} // namespace

KeloState::KeloState(const QList<FeatureModel> &features, QObject *parent)
    : KeloState(features, InitialLoad::everything, parent)
{ }

KeloState::KeloState(const QList<FeatureModel> &features, InitialLoad load, QObject *parent)
    : QObject(parent)
    , m_navSections(Preferences::shared())
{
    m_features.reserve(size_t(features.size()));
    for (const FeatureModel &feature : features) {
        std::unique_ptr<QObject> viewModel;
        if (feature.makeViewModel)
            viewModel = feature.makeViewModel();
        m_features.push_back({ feature, std::move(viewModel) });
    }
    loadNavSections();
    wireChildren();
    if (load == InitialLoad::everything) {
        reloadAllData();
    } else {
        for (OwnedFeature &feature : m_features) {
            if (feature.viewModel && feature.model.load
                && feature.model.viewModelType == &MemosViewModel::staticMetaObject)
                feature.model.load(*feature.viewModel);
        }
        m_remainingDataPending = true;
    }
    subscribeToThemeManager();
    // However the application ends (the window closed, the session ending), what is pending is
    // written before the views and view models go.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { savePendingWork(); });
}

KeloState::~KeloState()
{
    // View models going down with this object must not reach the views through changed(); they
    // go in the reverse order of their making.
    blockSignals(true);
    while (!m_features.empty())
        m_features.pop_back();
}

void KeloState::holdPendingEdits(QObject *holder, std::function<QStringList()> write)
{
    m_pendingEdits.append({ holder, std::move(write) });
}

QStringList KeloState::writeHeldEdits()
{
    QStringList unsaved;
    m_pendingEdits.removeIf([](const PendingEdits &edits) { return !edits.holder; });
    // A copy: writing may end a holder or add one.
    const QList<PendingEdits> held = m_pendingEdits;
    for (const PendingEdits &edits : held) {
        if (edits.holder)
            unsaved += edits.write();
    }
    return unsaved;
}

QStringList KeloState::savePendingWork()
{
    QStringList unsaved = writeHeldEdits();
    for (OwnedFeature &feature : m_features) {
        if (feature.viewModel && feature.model.savePending)
            unsaved += feature.model.savePending(*feature.viewModel);
    }
    return unsaved;
}

QStringList KeloState::savePendingWorkWithin(int waitMs)
{
    // Between two tries: a worker's write hands its outcome back, a lock may end.
    constexpr int kTryAgainMs = 100;
    const QDeadlineTimer deadline(waitMs);
    QStringList unsaved = savePendingWork();
    while (!unsaved.isEmpty() && !deadline.hasExpired()) {
        EventWait::during(int(std::min<qint64>(kTryAgainMs, deadline.remainingTime())));
        unsaved = savePendingWork();
    }
    return unsaved;
}

void KeloState::startSavingPendingWork()
{
    writeHeldEdits();
    for (OwnedFeature &feature : m_features) {
        if (!feature.viewModel)
            continue;
        if (feature.model.startSaving)
            feature.model.startSaving(*feature.viewModel);
        else if (feature.model.savePending)
            feature.model.savePending(*feature.viewModel);
    }
}

QObject *KeloState::viewModelOfType(const QMetaObject &type) const
{
    for (const OwnedFeature &feature : m_features) {
        if (feature.viewModel && feature.model.viewModelType == &type)
            return feature.viewModel.get();
    }
    return nullptr;
}

QObject &KeloState::requiredViewModel(const QMetaObject &type) const
{
    QObject *viewModel = viewModelOfType(type);
    if (!viewModel)
        qFatal("KeloState was made without the feature of %s", type.className());
    return *viewModel;
}

// Every view model's toast callback shows the toast here and its changes are forwarded at once.
// The callbacks hold the state weakly, so a toast arriving after the window closed is dropped.
void KeloState::wireChildren()
{
    const QPointer<KeloState> self(this);
    for (OwnedFeature &feature : m_features) {
        if (feature.viewModel && feature.model.setToast) {
            feature.model.setToast(*feature.viewModel, [self](const QString &message, int kind) {
                if (self)
                    self->showToast(message, ToastKind(kind));
            });
        }
    }
    wireHandOffs();
    for (OwnedFeature &feature : m_features) {
        if (feature.viewModel && feature.model.connectChanged)
            feature.model.connectChanged(*feature.viewModel, this, [this] { emit changed(); });
    }
}

// The hand-offs from one feature to another go through this state, explicitly.
void KeloState::wireHandOffs()
{
    const QPointer<KeloState> self(this);
    if (auto *downloads = findViewModel<DownloadsViewModel>()) {
        downloads->onOpenPreview = [self](DownloadPreviewKind kind, const DownloadItem &item) {
            if (self)
                self->openDownloadPreview(kind, item.localPath());
        };
        // The window's image preview steps through the page's gallery list and copies and trashes
        // through the page (its toasts, its reload).
        if (findViewModel<PreviewsViewModel>()) {
            downloads->onOpenImagePreview = [self, downloads](const DownloadItem &item) {
                if (!self)
                    return;
                const QPointer<DownloadsViewModel> page(downloads);
                ImageGallery gallery;
                gallery.files = [page] {
                    QList<PreviewFile> files;
                    if (page) {
                        for (const DownloadItem &image : page->galleryImageFiles())
                            files.append(previewFile(image));
                    }
                    return files;
                };
                gallery.copyFile = [page](const PreviewFile &file) {
                    if (page)
                        page->copyFileToPasteboard(downloadItem(file));
                };
                gallery.moveToTrash = [page](const PreviewFile &file) {
                    if (page)
                        page->moveToTrash(downloadItem(file));
                };
                self->viewModel<PreviewsViewModel>().openImagePreview(
                    previewFile(item), std::move(gallery));
            };
        }
        // The binary inspector, when the state has it; without it the page keeps its own.
        const bool hasBinary = std::any_of(m_features.begin(), m_features.end(),
            [](const OwnedFeature &feature) { return feature.model.name == u"binary"; });
        if (hasBinary) {
            downloads->onOpenBinaryPreview = [self](const DownloadItem &item) {
                if (self)
                    self->openBinaryPreview({ item.localPath(), item.name, item.formattedSize() });
            };
        }
    }
}

void KeloState::openDownloadPreview(DownloadPreviewKind kind, const QString &path)
{
    std::optional<PreviewKind> previewKind;
    switch (kind) {
    case DownloadPreviewKind::text:
        previewKind = PreviewKind::text;
        break;
    case DownloadPreviewKind::json:
        previewKind = PreviewKind::json;
        break;
    case DownloadPreviewKind::spreadsheet:
        previewKind = PreviewKind::spreadsheet;
        break;
    case DownloadPreviewKind::image:
        previewKind = PreviewKind::image;
        break;
    case DownloadPreviewKind::audio:
        previewKind = PreviewKind::audio;
        break;
    case DownloadPreviewKind::video:
        previewKind = PreviewKind::video;
        break;
    case DownloadPreviewKind::pdf:
        previewKind = PreviewKind::pdf;
        break;
    case DownloadPreviewKind::doc:
        previewKind = PreviewKind::document;
        break;
    case DownloadPreviewKind::ppt:
        previewKind = PreviewKind::presentation;
        break;
    case DownloadPreviewKind::epub:
        previewKind = PreviewKind::epub;
        break;
    case DownloadPreviewKind::other:
        return;
    }
    if (!findViewModel<PreviewsViewModel>()) {
        // A window made without the previews has nowhere to show the file: say so and stay.
        showToast(QStringLiteral("预览尚未就绪"), ToastKind::warning);
        return;
    }
    openPreview(*previewKind, path);
}

void KeloState::subscribeToThemeManager()
{
    connect(&ThemeManager::shared(), &ThemeManager::changed, this, &KeloState::changed);
}

void KeloState::openPreview(PreviewKind kind, const QString &path)
{
    viewModel<PreviewsViewModel>().openPreview(kind, PreviewFile::atPath(path));
}

void KeloState::openBinaryPreview(const BinaryFile &file)
{
    m_binaryPreview = file;
    ++m_binaryPreviewOpenings;
    emit binaryPreviewChanged();
    emit changed();
}

void KeloState::closeBinaryPreview()
{
    if (!m_binaryPreview)
        return;
    m_binaryPreview.reset();
    emit binaryPreviewChanged();
    emit changed();
}

void KeloState::openTodoDetail(const TodoItem &todo)
{
    TodosViewModel &todos = viewModel<TodosViewModel>();
    todos.setSelectedTodo(todo);
    todos.setTodoDetailDrawerOpen(true);
}

void KeloState::setSelectedNav(NavSection section)
{
    if (section == m_selectedNav)
        return;
    m_selectedNav = section;
    emit selectedNavChanged();
    emit changed();
}

void KeloState::showToast(const QString &message, ToastKind kind)
{
    m_toastWorkItem.cancel();
    m_toastMessage = message;
    m_toastKind = kind;
    m_isToastVisible = true;
    m_toastWorkItem.schedule(toastDurationMs, [self = QPointer<KeloState>(this)] {
        if (self)
            self->hideToast();
    });
    emit toastChanged();
    emit changed();
}

void KeloState::hideToast()
{
    m_isToastVisible = false;
    emit toastChanged();
    emit changed();
}

QList<KeloState::LaboratoryPart> KeloState::laboratoryParts() const
{
    QList<LaboratoryPart> parts;
    for (const OwnedFeature &feature : m_features) {
        for (const FeatureModel::LaboratoryPart &part : feature.model.laboratory)
            parts.append({ part, feature.viewModel.get(), feature.model.beforeLaboratoryClear });
    }
    return parts;
}

void KeloState::reloadAllData()
{
    m_remainingDataPending = false;
    for (OwnedFeature &feature : m_features) {
        if (feature.viewModel && feature.model.load)
            feature.model.load(*feature.viewModel);
    }
}

void KeloState::loadRemainingData()
{
    if (!m_remainingDataPending)
        return;
    m_remainingDataPending = false;
    for (OwnedFeature &feature : m_features) {
        if (!feature.viewModel || feature.model.viewModelType == &MemosViewModel::staticMetaObject)
            continue;
        if (!feature.model.loadsWithItsPage && feature.model.load)
            feature.model.load(*feature.viewModel);
        else if (feature.model.loadsWithItsPage && feature.model.loadFigures)
            feature.model.loadFigures(*feature.viewModel);
    }
}

void KeloState::reloadOnActivation()
{
    for (OwnedFeature &feature : m_features) {
        // Data still to be read for the first time is read fresh by loadRemainingData().
        if (m_remainingDataPending
            && feature.model.viewModelType != &MemosViewModel::staticMetaObject)
            continue;
        if (feature.viewModel && feature.model.reloadOnActivation)
            feature.model.reloadOnActivation(*feature.viewModel);
    }
}

void KeloState::closeImagePreviews()
{
    if (auto *memos = findViewModel<MemosViewModel>())
        memos->setImagePreviewModalOpen(false);
    if (auto *downloads = findViewModel<DownloadsViewModel>())
        downloads->setPreviewOpen(DownloadPreviewModal::galleryImage, false);
    if (auto *previews = findViewModel<PreviewsViewModel>())
        previews->closePreview(PreviewKind::image);
}

void KeloState::openImageInEditor(const QUrl &file)
{
    auto *images = findViewModel<ImageToolsViewModel>();
    if (!images) {
        // Without the image editor there is nothing to open the file in: say so and stay.
        showToast(QStringLiteral("图片工具尚未就绪"), ToastKind::warning);
        return;
    }
    closeImagePreviews();
    // Asks first when the editor holds work not saved.
    images->handOffToEditor(file);
    images->setSelectedTab(ImageToolTab::editor);
    setSelectedNav(NavSection::imageTools);
}

void KeloState::sendFilesToBatchStudio(const QList<QUrl> &files)
{
    handOffToImageTools(FileHandOff::Receiver::batchStudio, files);
}

void KeloState::sendFilesToStitchStudio(const QList<QUrl> &files)
{
    handOffToImageTools(FileHandOff::Receiver::stitchStudio, files);
}

void KeloState::handOffToImageTools(FileHandOff::Receiver receiver, const QList<QUrl> &files)
{
    if (!handOffProceeds(*this, receiver, files))
        return;
    auto *images = findViewModel<ImageToolsViewModel>();
    if (!images) {
        showToast(QStringLiteral("图片工具尚未就绪"), ToastKind::warning);
        return;
    }
    const FileHandOff::Plan plan = FileHandOff::plan(receiver, files);
    closeImagePreviews();
    // The hand-off's own toast follows the view model's, so it is the one left in view, unless
    // some file could not be read: then the view model's warning, which counts what arrived and
    // names the rest, stays.
    QPointer<KeloState> self(this);
    const auto done = [self, toast = plan.toast, sent = int(plan.accepted.size())](int arrived) {
        if (self && arrived == sent)
            self->showToast(toast);
    };
    if (receiver == FileHandOff::Receiver::batchStudio) {
        images->addBatchFiles(plan.accepted, done);
        images->setSelectedTab(ImageToolTab::batch);
    } else {
        images->addStitchImages(plan.accepted, done);
        images->setSelectedTab(ImageToolTab::stitch);
    }
    setSelectedNav(NavSection::imageTools);
}

void KeloState::sendFilesToImageToPdf(const QList<QUrl> &files)
{
    if (!handOffProceeds(*this, FileHandOff::Receiver::imageToPdf, files))
        return;
    auto *pdfTools = findViewModel<PdfToolsViewModel>();
    if (!pdfTools) {
        showToast(QStringLiteral("PDF 工具尚未就绪"), ToastKind::warning);
        return;
    }
    const FileHandOff::Plan plan = FileHandOff::plan(FileHandOff::Receiver::imageToPdf, files);
    closeImagePreviews();
    // The hand-off's own toast follows the view model's count, so it is the one left in view,
    // unless some file did not arrive: then the view model's warning, which names it, stays.
    QPointer<KeloState> self(this);
    pdfTools->addImageToPdfItems(
        plan.accepted, [self, toast = plan.toast, sent = int(plan.accepted.size())](int arrived) {
            if (self && arrived == sent)
                self->showToast(toast);
        });
    pdfTools->setSelectedTab(PdfToolTab::imageToPdf);
    setSelectedNav(NavSection::pdfTools);
}

void KeloState::notifyNavSections()
{
    emit navSectionsChanged();
    emit changed();
}

void KeloState::loadNavSections()
{
    m_navSections.load();
    notifyNavSections();
}

void KeloState::moveNavSection(NavSection source, NavSection target, bool insertAfter)
{
    if (m_navSections.move(source, target, insertAfter))
        notifyNavSections();
}

void KeloState::moveNavSectionUp(NavSection section)
{
    if (m_navSections.moveUp(section))
        notifyNavSections();
}

void KeloState::moveNavSectionDown(NavSection section)
{
    if (m_navSections.moveDown(section))
        notifyNavSections();
}

void KeloState::toggleNavSectionVisibility(NavSection section, bool visible)
{
    const auto result = m_navSections.setVisible(section, visible);
    if (result == NavigationSections::VisibilityChange::refusedLastVisible) {
        showToast(NavigationSections::keepOneVisibleMessage(), ToastKind::warning);
        return;
    }
    if (!visible && m_selectedNav == section) {
        const QList<NavSection> listed = m_navSections.ordered();
        if (!listed.isEmpty())
            setSelectedNav(listed.first());
    }
    notifyNavSections();
}

void KeloState::resetNavSections()
{
    m_navSections.reset();
    notifyNavSections();
    showToast(NavigationSections::resetMessage());
}

void KeloState::showAllNavSections()
{
    m_navSections.showAll();
    notifyNavSections();
    showToast(NavigationSections::showAllMessage());
}
