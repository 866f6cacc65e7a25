#pragma once

#include "features/quickview/QuickViewRules.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class DocumentPreviewView;
class EmptyStateView;
class KeloState;
class PaintedButton;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QMenu;
class QPropertyAnimation;
class QStackedWidget;
class SublimeTextViewer;
class QuickViewViewModel;

// The pane of the selected quick file: the header with its facts (path, size, encoding or
// document kind, lines, the truncation note, edit) and the toolbar (wrap, line numbers, reveal,
// search, refresh, copy); the search bar while it is shown; and the content area in one of its
// states (loading, missing file, document preview, read error, empty, text with the jump bar).
// The search text and the bar's visibility are the pane's own; everything else lives in the view
// model.
class QuickFileContentView final : public QWidget
{
    Q_OBJECT

public:
    explicit QuickFileContentView(KeloState &state, QWidget *parent = nullptr);

    void refresh();

    // The pane's own state.
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool isSearchVisible() const { return m_isSearchVisible; }
    void toggleSearchBar();
    void copyAllContent();
    void revealSelectedFile();
    void openMissingFileFolder();
    // Ends the search bar's fade at once (screenshots and tests).
    void finishAnimations();

    QuickViewRules::ContentState contentState() const { return m_contentState; }
    QString headerText() const; // the facts as the header shows them, for tests
    QString lineBadgeText() const;
    QString pathToolTip() const;
    bool hasToolbar() const;
    bool showsEncodingMenu() const;
    bool showsTruncationNote() const;
    QWidget *truncationNote() const { return m_truncationNote; }
    // The note of a file cut at the read limit, as shown; empty while hidden.
    QString truncationNoteText() const;
    // The note that bad bytes show as U+FFFD, as shown; empty while hidden.
    QString replacementNoteText() const;
    QString documentBadgeText() const;
    // The encoding menu's items as they are now.
    void buildEncodingMenu(QMenu &menu);

    PaintedButton *softWrapChip() const { return m_softWrapChip; }
    PaintedButton *lineNumbersChip() const { return m_lineNumbersChip; }
    PaintedButton *revealChip() const { return m_revealChip; }
    PaintedButton *searchButton() const { return m_searchButton; }
    PaintedButton *refreshButton() const { return m_refreshButton; }
    PaintedButton *copyChip() const { return m_copyChip; }
    PaintedButton *editButton() const { return m_editButton; }
    PaintedButton *encodingMenu() const { return m_encodingMenu; }
    PaintedButton *jumpToTopButton() const { return m_jumpTop; }
    PaintedButton *jumpToBottomButton() const { return m_jumpBottom; }
    QWidget *searchBar() const { return m_searchBar; }
    QLineEdit *searchField() const { return m_searchField; }
    PaintedButton *searchClearButton() const { return m_searchClear; }
    SublimeTextViewer *textViewer() const { return m_viewer; }
    DocumentPreviewView *documentPreview() const { return m_preview; }
    EmptyStateView *readErrorState() const { return m_readError; }
    QWidget *missingFolderButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFacts();
    QWidget *buildToolbar();
    QWidget *buildSearchBar();
    QWidget *buildContentArea();
    void placeJumpBar();
    void refreshHeader();
    void refreshContent();

    KeloState &m_state;
    QuickViewViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QString m_searchText;
    bool m_isSearchVisible = false;
    QuickViewRules::ContentState m_contentState = QuickViewRules::ContentState::empty;

    QWidget *m_header = nullptr;
    QLabel *m_noSelection = nullptr;
    QWidget *m_facts = nullptr;
    QWidget *m_pathLabel = nullptr;
    QWidget *m_sizeBadge = nullptr;
    QWidget *m_kindBadge = nullptr;
    PaintedButton *m_encodingMenu = nullptr;
    QWidget *m_lineBadge = nullptr;
    QWidget *m_truncationNote = nullptr;
    QWidget *m_replacementNote = nullptr;
    PaintedButton *m_editButton = nullptr;
    QWidget *m_toolbar = nullptr;
    PaintedButton *m_softWrapChip = nullptr;
    PaintedButton *m_lineNumbersChip = nullptr;
    PaintedButton *m_revealChip = nullptr;
    PaintedButton *m_searchButton = nullptr;
    PaintedButton *m_refreshButton = nullptr;
    PaintedButton *m_copyChip = nullptr;

    QWidget *m_searchBar = nullptr;
    QWidget *m_searchDivider = nullptr;
    QLineEdit *m_searchField = nullptr;
    PaintedButton *m_searchClear = nullptr;
    QGraphicsOpacityEffect *m_searchOpacity = nullptr;
    QPointer<QPropertyAnimation> m_searchFade;

    QStackedWidget *m_states = nullptr;
    QWidget *m_loading = nullptr;
    EmptyStateView *m_missing = nullptr;
    DocumentPreviewView *m_preview = nullptr;
    EmptyStateView *m_readError = nullptr;
    EmptyStateView *m_empty = nullptr;
    QWidget *m_textArea = nullptr;
    SublimeTextViewer *m_viewer = nullptr;
    QWidget *m_jumpBar = nullptr;
    PaintedButton *m_jumpTop = nullptr;
    PaintedButton *m_jumpBottom = nullptr;
};
