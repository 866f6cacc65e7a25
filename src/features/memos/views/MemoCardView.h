#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/ui/ConfirmationSheet.h"

#include <QPointer>
#include <QWidget>

#include <array>

class KeloState;
class MemoCardContentView;
class MemoIconButton;
class MemosViewModel;
class QMenu;

// One stored memo in the stream: a header with the creation time, the pinned badge and five
// action buttons (pin, tags, copy, edit, delete), the memo's body (MemoCardContentView), a
// context menu and a confirmation before deleting. Pinned memos get the accent outline and a
// deeper shadow while no tag filter is selected. The widget keeps a margin around the card for
// its shadow (shadowMargins()). Every change goes through the memos view model, whose reload
// gives the card its new memo (setMemo).
class MemoCardView final : public QWidget
{
    Q_OBJECT

public:
    enum Action { pin, tags, copy, edit, remove };

    MemoCardView(KeloState &state, MemosViewModel &viewModel, const KeloMemo &memo,
        QWidget *parent = nullptr);
    ~MemoCardView() override;

    const KeloMemo &memo() const { return m_memo; }
    // The reloaded value of the memo, or another memo (which starts the view state afresh).
    void setMemo(const KeloMemo &memo);

    static QMargins shadowMargins();
    bool isPinnedLook() const;
    bool isHovered() const { return m_hovered; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The parts, for tests.
    MemoIconButton *actionButton(Action action) const { return m_actions.at(action); }
    MemoCardContentView *content() const { return m_content; }
    MemoTagPopover *tagPopover() const { return m_tagPopover; }
    ConfirmationSheet *deleteConfirmation() const { return m_deleteConfirmation; }
    QMenu *createContextMenu();

    void copyContentToClipboard();
    void confirmDelete(); // opens the confirmation; "删除" deletes
    void toggleTagPopover();

signals:
    void heightChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRect cardRect() const;
    void layoutParts();
    void updateActions();
    void refreshTagPopover();
    void addNewTag(const QString &text);
    QString timeText() const;

    MemosViewModel &m_viewModel;
    KeloMemo m_memo;
    bool m_hovered = false;
    std::array<MemoIconButton *, 5> m_actions {};
    MemoCardContentView *m_content = nullptr;
    QPointer<MemoTagPopover> m_tagPopover;
    QPointer<ConfirmationSheet> m_deleteConfirmation;
};
