#pragma once

#include "features/memos/KeloMemo.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class MemosViewModel;

// The memo images of the attachments folder, listed off the main thread whenever the memos
// change, so a folder of thousands of images never stalls the page. Only the newest listing is
// applied. The gallery and the sub-sidebar's badge read it; the filter and search of the view
// model apply on top (filtered()). A listing overtaken by a newer one, or going on when the
// listing is destroyed, stops at its next file, so closing the window never waits for it.
class MemoImageListing final : public QObject
{
    Q_OBJECT

public:
    explicit MemoImageListing(MemosViewModel &viewModel, QObject *parent = nullptr);
    ~MemoImageListing() override;

    // Starts a new listing of the memos and the folder as they are now.
    void refresh();

    bool isReady() const { return m_ready; }
    const QList<MemoImageItem> &items() const { return m_items; }
    // The items passing the view model's format filter and search text, in the same order.
    QList<MemoImageItem> filtered() const;

    // The image delta places from current in items, wrapping around; the first image when
    // current is absent or not in the list; nothing for an empty list.
    static std::optional<QUrl> stepped(
        const QList<MemoImageItem> &items, const std::optional<QUrl> &current, int delta);

signals:
    void changed();

private:
    MemosViewModel &m_viewModel;
    QList<MemoImageItem> m_items;
    bool m_ready = false;
    CoalescedWork m_refresh { [this] { refresh(); } };
    quint64 m_request = 0;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};
