/*
 * Copies the memos out of the view model, builds image items from the copy in the background and
 * stores them before emitting changed(). The request number decides whether a result is applied;
 * the stop flag only lets older work end early.
 */
#include "features/memos/MemoImageListing.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"
#include "platform/BackgroundWork.h"

MemoImageListing::MemoImageListing(MemosViewModel &viewModel, QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
{
    // Several publications in one turn list the folder once.
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, [this] { m_refresh.request(); });
    refresh();
}

MemoImageListing::~MemoImageListing()
{
    m_stop->store(true);
}

void MemoImageListing::refresh()
{
    const quint64 request = ++m_request;
    m_stop->store(true); // an older listing is no longer wanted
    // A new flag, since the older work shares the old one and would carry on if that were set back
    // to false.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    const QList<KeloMemo> memos = m_viewModel.allMemos();
    const QString directory = m_viewModel.memoRepo().attachmentsDirectory();
    runInBackground(
        this,
        [memos, directory, stop = m_stop] {
            return MemosViewModel::buildImageItems(memos, directory, stop.get());
        },
        [this, request](const QList<MemoImageItem> &items) {
            // A listing overtaken by a newer one is dropped.
            if (request != m_request)
                return;
            // Until this point readers keep the previous items, and m_ready stays true through
            // later refreshes.
            m_items = items;
            m_ready = true;
            emit changed();
        });
}

QList<MemoImageItem> MemoImageListing::filtered() const
{
    return MemosViewModel::filterImageItems(
        m_items, m_viewModel.memoGalleryImageFilter(), m_viewModel.memoSearchText());
}

std::optional<QUrl> MemoImageListing::stepped(
    const QList<MemoImageItem> &items, const std::optional<QUrl> &current, int delta)
{
    if (items.isEmpty())
        return std::nullopt;
    const qsizetype count = items.size();
    for (qsizetype i = 0; i < count; ++i) {
        // The remainder keeps the sign in C++, hence the added count: with 3 items, i = 0 and
        // delta = -1, (-1 + 3) % 3 gives 2, the last image.
        if (current && items.at(i).url == *current)
            return items.at(((i + delta) % count + count) % count).url;
    }
    return items.first().url;
}
