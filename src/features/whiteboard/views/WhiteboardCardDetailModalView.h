#pragma once

#include "features/whiteboard/WhiteboardPanelRules.h"
#include "features/whiteboard/WhiteboardRecords.h"
#include "features/whiteboard/views/WhiteboardCardAttachments.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class DetailModeSwitchPicker;
class MarkdownContentView;
class PaintedButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class WhiteboardViewModel;

// One card large, over the whole whiteboard page (sidebar, toolbar and canvas): a black 48 %
// backdrop and a panel of min(max(W − 64, 760), 960) × min(max(H − 64, 560), 700) that grows from
// 97 % with a fade over 0.18 s. The panel reads the card in preview (its Markdown rendered; a
// double click anywhere edits) and edits its title, colour, Markdown (with the formatting row
// and the live counter) and images in edit mode. It works on drafts taken from the card when it
// opens and written back only by a save.
//
// Saving and closing: the header's close button, a click on the backdrop, Ctrl+S, Ctrl+Return
// and "保存修改" save the drafts and close; Escape in preview and "关闭" close without saving;
// Escape in edit goes back to preview; Ctrl+E switches. The keys of the whole window reach the
// modal while it is open, ahead of the focused field and of shortcuts.
class WhiteboardCardDetailModalView final : public QWidget
{
    Q_OBJECT

public:
    using Mode = WhiteboardPanelRules::CardModalMode;
    static constexpr int kAnimationMs = 180;

    explicit WhiteboardCardDetailModalView(
        WhiteboardViewModel &viewModel, QWidget *parent = nullptr);
    ~WhiteboardCardDetailModalView() override;

    // Follows the view model: shows the modal for its editing card (drafts from the card,
    // preview), keeps the card's attachments up to date, hides it when closed.
    void sync();
    bool isPresented() const { return m_presented; }
    // Ends the opening or closing and a running switch between the modes.
    void finishAnimation();
    bool isSwitchingModes() const;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void toggleMode();
    QString titleDraft() const;
    QString contentDraft() const;
    const QString &colorHexDraft() const { return m_colorHexDraft; }
    void setColorHexDraft(const QString &hex);
    // The section chip's text; empty when the card is in no section of the open board.
    QString sectionTitle() const;
    // The preset name of the draft colour, "底色" when none matches.
    QString colorName() const;

    void saveAndClose();
    // Hands drafts that differ from the card to the board (the window closes, the page is left),
    // leaving the modal as it is; nothing without a card or a change.
    void commitDrafts();
    void closeWithoutSaving();
    // "取消" in edit mode: the drafts back from the card, then preview.
    void discardEdits();
    void importLocalImage();
    // Adds a formatting button's snippet (index in WhiteboardPanelRules::formatButtons()).
    void applyFormat(int index);
    void openQuickPreview(const QString &fileName);

    QRect panelRect() const;
    QWidget *panel() const { return m_panel; }
    DetailModeSwitchPicker *modeSwitch() const { return m_modeSwitch; }
    PaintedButton *closeButton() const { return m_close; }
    QLabel *headingLabel() const { return m_heading; }
    QLineEdit *titleField() const { return m_titleField; }
    QLabel *previewTitle() const { return m_previewTitle; }
    QPlainTextEdit *editor() const { return m_editor; }
    QLabel *counterLabel() const { return m_counter; }
    MarkdownContentView *markdownView() const { return m_markdown; }
    QScrollArea *previewScroll() const { return m_previewScroll; }
    QWidget *emptyState() const { return m_emptyState; }
    PaintedButton *startEditingButton() const { return m_startEditing; }
    QWidget *formatRow() const { return m_formatRow; }
    QList<PaintedButton *> formatButtons() const { return m_formatButtons; }
    PaintedButton *importButton() const { return m_import; }
    QList<PaintedButton *> swatches() const { return m_swatches; }
    WhiteboardAttachmentStrip *attachments() const { return m_attachments; }
    QList<PaintedButton *> footerButtons() const;
    QStringList footerHints() const;
    WhiteboardImageQuickPreview *quickPreview() const { return m_quickPreview; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildTitleRow();
    QWidget *buildFormatRow();
    QWidget *buildContent();
    QWidget *buildFooter();
    void present(const WhiteboardCard &card);
    void dismiss();
    void animate(bool in);
    void refreshCard();
    void refreshMode();
    void refreshPreview();
    void refreshColor();
    bool handleKey(QKeyEvent *event);
    void applyLineSpacing();

    WhiteboardViewModel &m_viewModel;
    std::optional<WhiteboardCard> m_card;
    Mode m_mode = Mode::preview;
    QString m_colorHexDraft = QStringLiteral("#FFFFFF");
    bool m_presented = false;

    QVariantAnimation *m_animation = nullptr;
    qreal m_progress = 1; // 0: gone, 1: shown
    QPixmap m_snapshot;

    QWidget *m_panel = nullptr;
    QWidget *m_outline = nullptr;
    DetailModeSwitchPicker *m_modeSwitch = nullptr;
    QWidget *m_header = nullptr;
    PaintedButton *m_badge = nullptr;
    QLabel *m_heading = nullptr;
    PaintedButton *m_sectionChip = nullptr;
    PaintedButton *m_close = nullptr;
    QStackedWidget *m_titleStack = nullptr;
    QLabel *m_previewTitle = nullptr;
    PaintedButton *m_colorChip = nullptr;
    QLineEdit *m_titleField = nullptr;
    QList<PaintedButton *> m_swatches;
    QWidget *m_formatRow = nullptr;
    QList<PaintedButton *> m_formatButtons;
    PaintedButton *m_import = nullptr;
    QStackedWidget *m_contentStack = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    MarkdownContentView *m_markdown = nullptr;
    QWidget *m_emptyState = nullptr;
    PaintedButton *m_startEditing = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QLabel *m_counter = nullptr;
    WhiteboardAttachmentStrip *m_attachments = nullptr;
    QWidget *m_hints = nullptr;
    PaintedButton *m_saveHint = nullptr; // shown while editing
    PaintedButton *m_closeFooter = nullptr;
    PaintedButton *m_editFooter = nullptr;
    PaintedButton *m_cancelFooter = nullptr;
    PaintedButton *m_backFooter = nullptr;
    PaintedButton *m_saveFooter = nullptr;
    QPointer<WhiteboardImageQuickPreview> m_quickPreview;
};
