#pragma once

#include "platform/CoalescedWork.h"

#include <QLocale>
#include <QUuid>
#include <QWidget>

#include <optional>

class KeloState;
class MarkdownContentView;
class PaintedButton;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedLayout;
class SublimeTextViewer;

// The text preview over the window: a header of switches (wrap, line numbers, jumps, the
// Markdown mode, search, copy, open, close), the text in the viewer or rendered as Markdown, and a
// status bar with the path, the encoding menu, the line and size chips and the reveal button. Its
// view state lives as long as it does: every opening starts with wrap and line numbers off, an
// empty search and the rendered view for Markdown files. The text is read by the previews' view
// model; an encoding change asks it to read again. The close button, the backdrop and the JSON
// switch close it; no key does.
class TextPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;
    enum class Mode { preview, code };

    TextPreviewModal(KeloState &state, QWidget *parent);

    // The line count of the status bar: the viewer's count when it reported one, else the
    // published lines, in the locale's grouping, then " 行".
    static QString lineCountText(
        std::optional<qint64> detected, qint64 publishedLines, const QLocale &locale = QLocale());

    bool isMarkdown() const;
    Mode previewMode() const { return m_previewMode; }
    void setPreviewMode(Mode mode);
    bool isSoftWrap() const { return m_isSoftWrap; }
    void setSoftWrap(bool on);
    bool showsLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool on);
    const QString &searchKeyword() const { return m_searchKeyword; }
    void setSearchKeyword(const QString &keyword);
    bool isCopied() const { return m_isCopied; }
    void copyAll();
    void scrollToTop();
    void scrollToBottom();
    QString currentLineCountText() const;

    // Parts, for tests and screenshots.
    PreviewCardFrame *frame() const { return m_frame; }
    SublimeTextViewer *viewer() const { return m_viewer; }
    MarkdownContentView *markdownView() const { return m_markdown; }
    QWidget *shownBody() const;
    QLineEdit *searchField() const { return m_search; }
    PaintedButton *encodingButton() const { return m_encodingButton; }
    PaintedButton *jsonSwitch() const { return m_jsonSwitch; }
    PaintedButton *lineChip() const { return m_lineChip; }
    // The encoding menu as a click opens it.
    QMenu *openEncodingMenu();

    void refresh();

private:
    QWidget *makeHeader();
    QWidget *makeModeSwitch(QWidget *header);
    QWidget *makeSearchBox(QWidget *header);
    QWidget *makeBody();
    QWidget *makeStatusBar();
    PaintedButton *toggle(bool TextPreviewModal::*flag, const QString &onSymbol,
        const QString &onTitle, const QString &offSymbol, const QString &offTitle,
        const QString &onTip, const QString &offTip, QWidget *parent);

    KeloState &m_state;
    PreviewsViewModel &m_previews;
    Mode m_previewMode = Mode::code;
    QString m_searchKeyword;
    bool m_isCopied = false;
    bool m_isSoftWrap = false;
    bool m_showLineNumbers = false;
    std::optional<QUuid> m_scrollToTopTrigger;
    std::optional<QUuid> m_scrollToBottomTrigger;
    std::optional<qint64> m_detectedLineCount;

    PreviewCardFrame *m_frame = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    QWidget *m_loading = nullptr;
    SublimeTextViewer *m_viewer = nullptr;
    QScrollArea *m_markdownScroll = nullptr;
    MarkdownContentView *m_markdown = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_clearSearch = nullptr;
    PaintedButton *m_copyButton = nullptr;
    PaintedButton *m_jsonSwitch = nullptr;
    PaintedButton *m_encodingButton = nullptr;
    QWidget *m_truncatedNotice = nullptr;
    PaintedButton *m_lineChip = nullptr;
    QList<PaintedButton *> m_repaintOnChange;
    QString m_shownText;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
