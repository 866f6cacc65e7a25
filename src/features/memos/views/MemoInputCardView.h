#pragma once

#include "features/memos/views/MemoTagPopover.h"

#include <QPointer>
#include <QWidget>

class MemoCapsuleButton;
class MemoNativeEditor;
class MemosViewModel;
class QHBoxLayout;
class QScrollArea;

// The quick-capture box above the memo stream. It edits the view model's draft (text, pending
// images, pending tags): a plain-text editor, strips of the pending tags and images, and a
// toolbar with the tag picker, a checklist line, image files, a pasted image, the key hint and
// the send button. Ctrl+Return or "记录" commits. Images are copied into the attachments folder
// as soon as they are taken in. The widget keeps MemoCardView::shadowMargins() around the card
// for its shadow.
class MemoInputCardView final : public QWidget
{
    Q_OBJECT

public:
    explicit MemoInputCardView(MemosViewModel &viewModel, QWidget *parent = nullptr);
    ~MemoInputCardView() override;

    static QString placeholderText();
    static QString keyHintText();

    bool isEditorFocused() const { return m_editorFocused; }

    void commitDraft();
    void insertChecklistItem();
    void pickImageFiles();
    void pasteImageFromClipboard();
    void toggleTagPopover();

    // The parts, for tests.
    MemoNativeEditor *editor() const { return m_editor; }
    // The editor with its padding: 88 to 180 points high.
    QWidget *editorFrame() const { return m_editorFrame; }
    MemoCapsuleButton *tagButton() const { return m_tagButton; }
    MemoCapsuleButton *checklistButton() const { return m_checklistButton; }
    MemoCapsuleButton *imageButton() const { return m_imageButton; }
    MemoCapsuleButton *pasteButton() const { return m_pasteButton; }
    MemoCapsuleButton *sendButton() const { return m_sendButton; }
    MemoTagPopover *tagPopover() const { return m_tagPopover; }
    QWidget *tagStrip() const;
    QWidget *imageStrip() const;
    QList<QWidget *> pendingTagChips() const { return m_tagChips; }
    QList<QWidget *> pendingImages() const { return m_images; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshDraft();
    void refreshTagPopover();
    void addCustomTag(const QString &text);

    MemosViewModel &m_viewModel;
    bool m_editorFocused = false;
    MemoNativeEditor *m_editor = nullptr;
    QWidget *m_editorFrame = nullptr;
    QScrollArea *m_tagScroll = nullptr;
    QHBoxLayout *m_tagRow = nullptr;
    QScrollArea *m_imageScroll = nullptr;
    QHBoxLayout *m_imageRow = nullptr;
    QWidget *m_toolbar = nullptr;
    MemoCapsuleButton *m_tagButton = nullptr;
    MemoCapsuleButton *m_checklistButton = nullptr;
    MemoCapsuleButton *m_imageButton = nullptr;
    MemoCapsuleButton *m_pasteButton = nullptr;
    MemoCapsuleButton *m_sendButton = nullptr;
    QList<QWidget *> m_tagChips;
    QList<QWidget *> m_images;
    QStringList m_shownTags;
    QStringList m_shownImages;
    QPointer<MemoTagPopover> m_tagPopover;
};
