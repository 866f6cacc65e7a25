#pragma once

#include "features/memos/KeloMemo.h"
#include "platform/CoalescedWork.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>

#include <vector>

class KeloState;
class MemoCardView;
class MemosViewModel;
class QTimer;

// The memo stream: a header widget (the input card) above one MemoCardView per memo of the view
// model's filtered list, in a centred column at most 720 points wide. Only the cards on screen
// (and a screen's worth around them) exist: heights of cards never shown are estimated and
// replaced by the real ones as they come into view, keeping the content under the pointer
// still. Cards keep their widget across reloads by memo id, so a card's open popover survives
// the reload its own change causes. Reused by the memos page.
class MemoStreamView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    MemoStreamView(KeloState &state, MemosViewModel &viewModel, QWidget *parent = nullptr);
    ~MemoStreamView() override;

    static constexpr int kMaxColumnWidth = 720;
    static constexpr int kSidePadding = 20;
    static constexpr int kTopPadding = 16;
    static constexpr int kHeaderSpacing = 16;
    static constexpr int kCardSpacing = 14;
    static constexpr int kBottomPadding = 40;

    // The widget above the memos (the stream owns it); it may change its height at any time. It
    // is placed like the cards: its card inside MemoCardView::shadowMargins().
    void setHeader(QWidget *header);
    QWidget *header() const { return m_header; }
    // Shown below the header while the list is empty (the stream owns it).
    void setEmptyState(QWidget *emptyState);

    // The list shown; normally followed from the view model's memos.
    void setMemos(const QList<KeloMemo> &memos);
    int memoCount() const { return int(m_memos.size()); }

    // The cards that exist now (on screen or just around it).
    QList<MemoCardView *> builtCards() const;
    MemoCardView *cardFor(const QString &memoId) const;
    int contentHeight() const;
    void scrollToMemo(const QString &memoId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A card's height once measured, kept while its memo and the column width stay the same.
    struct Measured
    {
        KeloMemo memo;
        int height = 0;
    };

    int columnWidth() const;
    int columnLeft() const;
    int headerHeight() const;
    int listTop() const;
    void rebuildOffsets() const;
    int estimateHeight(const KeloMemo &memo, int width) const;
    int indexOf(const QString &memoId) const;
    MemoCardView *takeCard(const KeloMemo &memo);
    void scheduleLayout();
    void layoutNow();

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_emptyState;
    QList<KeloMemo> m_memos; // shared with the view model's list
    std::vector<int> m_heights; // each card's own height, without its shadow margins
    std::vector<bool> m_isMeasured; // false: a guess
    QHash<QString, Measured> m_measured;
    mutable std::vector<int> m_offsets; // card tops relative to the list's top
    mutable bool m_offsetsDirty = true;
    int m_measuredWidth = -1;
    QHash<QString, MemoCardView *> m_cards; // built cards by memo id
    QList<MemoCardView *> m_idleCards;
    CoalescedWork m_layout { [this] { layoutNow(); } };
    bool m_inLayout = false;
    QTimer *m_clock = nullptr;
};
