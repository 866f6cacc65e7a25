#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatisticsModel.h"

#include "core/DatabaseManager.h"
#include "core/ViewModelProperty.h"
#include "core/images/ImageExtensions.h"
#include "platform/Preferences.h"

QString rawValue(MemoSubViewMode mode)
{
    switch (mode) {
    case MemoSubViewMode::stream:
        return QStringLiteral("stream");
    case MemoSubViewMode::stats:
        return QStringLiteral("stats");
    case MemoSubViewMode::gallery:
        return QStringLiteral("gallery");
    }
    return {};
}

MemosViewModel::MemosViewModel(QObject *parent)
    : MemosViewModel(MemoRepository::shared(), parent)
{ }

MemosViewModel::MemosViewModel(MemoRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{
    // An empty list stored under the current key counts as a choice: the older key is then not
    // read. Neither key is written here.
    const Preferences &preferences = Preferences::shared();
    std::optional<QStringList> pinned;
    if (preferences.contains(QLatin1String(pinnedTagsKey)))
        pinned = preferences.stringList(QLatin1String(pinnedTagsKey)).value_or(QStringList());
    else if (preferences.contains(QLatin1String(legacyPinnedTagsKey)))
        pinned = preferences.stringList(QLatin1String(legacyPinnedTagsKey));
    if (pinned)
        m_pinnedMemoTags = QSet<QString>(pinned->begin(), pinned->end());
    m_statistics = new MemoStatisticsModel(*this, this);
}

MemosViewModel::~MemosViewModel()
{
    // A read still going on stops at its next slice.
    ++*m_loadGeneration;
}

DatabaseManager &MemosViewModel::databaseManager() const
{
    return m_repository.databaseManager();
}

const QStringList &MemosViewModel::imageExtensions()
{
    static const QStringList extensions = ImageExtensions::list(ImageExtensions::Reach::everyday);
    return extensions;
}

void MemosViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

// Setters: each publishes its change at once.

void MemosViewModel::setSelectedMemoTag(const std::optional<QString> &tag)
{
    ViewModelProperty::set(this, m_selectedMemoTag, tag, &MemosViewModel::filterChanged);
}

void MemosViewModel::setMemoSearchText(const QString &text)
{
    ViewModelProperty::set(this, m_memoSearchText, text, &MemosViewModel::filterChanged);
}

void MemosViewModel::setNewMemoText(const QString &text)
{
    ViewModelProperty::set(this, m_newMemoText, text, &MemosViewModel::draftChanged);
}

void MemosViewModel::setNewMemoImages(const QStringList &images)
{
    ViewModelProperty::set(this, m_newMemoImages, images, &MemosViewModel::draftChanged);
}

void MemosViewModel::setNewMemoSelectedTags(const QStringList &tags)
{
    ViewModelProperty::set(this, m_newMemoSelectedTags, tags, &MemosViewModel::draftChanged);
}

void MemosViewModel::setEditingMemo(const std::optional<KeloMemo> &memo)
{
    ViewModelProperty::set(this, m_editingMemo, memo, &MemosViewModel::editingChanged);
}

void MemosViewModel::setEditingMemoSheetOpen(bool open)
{
    ViewModelProperty::set(this, m_isEditingMemoSheetOpen, open, &MemosViewModel::editingChanged);
}

void MemosViewModel::setPreviewingImageURL(const std::optional<QUrl> &url)
{
    ViewModelProperty::set(this, m_previewingImageURL, url, &MemosViewModel::previewChanged);
}

void MemosViewModel::setImagePreviewModalOpen(bool open)
{
    ViewModelProperty::set(this, m_isImagePreviewModalOpen, open, &MemosViewModel::previewChanged);
}

void MemosViewModel::setMemoSubViewMode(MemoSubViewMode mode)
{
    ViewModelProperty::set(this, m_memoSubViewMode, mode, &MemosViewModel::filterChanged);
}

void MemosViewModel::setMemoGalleryThumbnailSize(double size)
{
    ViewModelProperty::set(this, m_memoGalleryThumbnailSize, size, &MemosViewModel::filterChanged);
}

void MemosViewModel::setMemoGalleryImageFilter(const QString &filter)
{
    ViewModelProperty::set(this, m_memoGalleryImageFilter, filter, &MemosViewModel::filterChanged);
}
