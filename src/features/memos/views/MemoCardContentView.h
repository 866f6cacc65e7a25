#pragma once

#include "features/memos/KeloMemo.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

class MemoBodyTextView;
class MemoCapsuleButton;
class MemoIconButton;
class KeloState;
class MemoImageThumbnail;
class MemosViewModel;

// The body of a memo card below its header: the text (plain, or paragraphs and checklist rows
// whose boxes tick the stored line), the images (one large picture or a grid of up to three
// columns, each opening the preview and carrying its own menu) and the footer with tag chips,
// which filter the stream, and the source link. Sections without content take no room.
class MemoCardContentView final : public QWidget
{
    Q_OBJECT

public:
    MemoCardContentView(KeloState &state, MemosViewModel &viewModel, QWidget *parent = nullptr);

    void setMemo(const KeloMemo &memo);
    const KeloMemo &memo() const { return m_memo; }
    bool isEmpty() const; // no section to show

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The parts, for the card's tests.
    QList<MemoBodyTextView *> textViews() const { return m_texts; }
    QList<MemoIconButton *> checkboxes() const { return m_checkboxes; }
    QList<MemoImageThumbnail *> thumbnails() const { return m_thumbnails; }
    QList<MemoCapsuleButton *> tagChips() const { return m_tagChips; }
    MemoCapsuleButton *sourceButton() const { return m_sourceButton; }

    static constexpr int kSectionSpacing = 10;

signals:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TextRow
    {
        MemoIconButton *checkbox = nullptr; // null for a paragraph
        MemoBodyTextView *text = nullptr;
    };

    void rebuild();
    void scheduleRelayout();
    int layoutSections(int width, bool apply) const;
    void showImageMenu(const QString &fileName, const QPoint &globalPosition);

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    KeloMemo m_memo;
    bool m_built = false;
    CoalescedWork m_relayout { [this] {
        layoutSections(width(), true);
        emit heightChanged();
    } };
    QList<TextRow> m_rows;
    QList<MemoBodyTextView *> m_texts;
    QList<MemoIconButton *> m_checkboxes;
    QList<MemoImageThumbnail *> m_thumbnails;
    QList<MemoCapsuleButton *> m_tagChips;
    MemoCapsuleButton *m_sourceButton = nullptr;
};
