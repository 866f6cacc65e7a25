#pragma once

#include "features/memos/MemosPasteDecision.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class KeloState;
class MemoImageGalleryView;
class MemoImageListing;
class MemoImagePreviewModal;
class MemoInputCardView;
class MemoStatsView;
class MemoStreamView;
class MemoSubSidebarView;
class MemosHeaderBar;
class MemosViewModel;
class PageKeyMonitor;
class QKeyEvent;
class QStackedLayout;

// The page of the memos section: the sub-sidebar at the left, and to its right the header bar
// above the memo stream (input card and memo cards), the statistics or the image gallery, as the
// view model's mode says. While the stream is shown, Ctrl+V in the window makes a memo from the
// clipboard (MemosPasteDecision says when). The page also hosts the full-size image preview over
// its window. It holds no data of its own.
class MemosMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit MemosMainView(KeloState &state, QWidget *parent = nullptr);
    ~MemosMainView() override;

    void refresh();
    // Takes the keyboard focus out of every text field of the window.
    void dismissSearchFocus();

    // The facts Ctrl+V is decided on, for a key press delivered to target.
    MemosPasteDecision::Context pasteContext(const QKeyEvent *event) const;
    // Decides and acts; true when the key press was used up (a memo was made).
    bool handlePasteKey(const QKeyEvent *event);
    bool isPasteMonitorInstalled() const;

    // The parts, for tests.
    MemoSubSidebarView *sidebar() const { return m_sidebar; }
    MemosHeaderBar *header() const { return m_header; }
    MemoStreamView *stream() const { return m_stream; }
    MemoInputCardView *inputCard() const { return m_inputCard; }
    QWidget *streamEmptyState() const { return m_emptyState; }
    MemoStatsView *statsView() const { return m_stats; }
    MemoImageGalleryView *gallery() const;
    MemoImagePreviewModal *preview() const;
    MemoImageListing &images() const { return *m_images; }
    QWidget *currentContent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRefresh();

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoImageListing *m_images = nullptr;
    MemoSubSidebarView *m_sidebar = nullptr;
    MemosHeaderBar *m_header = nullptr;
    QStackedLayout *m_content = nullptr;
    MemoStreamView *m_stream = nullptr;
    MemoInputCardView *m_inputCard = nullptr;
    QWidget *m_emptyState = nullptr;
    MemoStatsView *m_stats = nullptr;
    QPointer<MemoImageGalleryView> m_gallery;
    QPointer<MemoImagePreviewModal> m_preview;
    PageKeyMonitor *m_pasteMonitor = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
