#pragma once

#include "core/text/TextLineIndex.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <atomic>
#include <memory>

class SublimeContainerView;
class SublimeInnerTextView;
class SublimeLineNumberGutterView;
class SublimeScrollView;
class TextFileDocument;

// A long text shown read-only in the monospaced font, with a line-number gutter, soft wrap, a
// search that steps through its matches and jumps to the top and the bottom. Texts of many
// megabytes stay responsive: the text is shared, never copied; only the rows in view are drawn;
// line starts, cell counts and the widest-line estimate are found on a worker (until they arrive
// the top of the text draws from a short forward scan), and so is the search of a text over 1 MiB.
// A file too long to hold as text is shown as a TextFileDocument: the viewer reads only a window
// of it around the rows in view, and searches the whole file on a worker. Every setter compares
// with the value it last applied and acts only on a change. No background: the host's card shows.
class SublimeTextViewer final : public QWidget
{
    Q_OBJECT

public:
    // Texts longer than this are searched on a worker.
    static constexpr qsizetype kBackgroundSearchLength = 1 << 20;
    // Characters the forward scan covers before the index arrives.
    static constexpr qsizetype kForwardScanLength = 1 << 16;

    explicit SublimeTextViewer(QWidget *parent = nullptr);
    ~SublimeTextViewer() override;

    void setText(const QString &text);
    // The text shown: the whole text, or the window of the document.
    const QString &text() const { return m_currentText; }
    // Shows the document instead of a text; the view keeps its position (a text that was the
    // document's beginning goes on where it was). The same document again does nothing;
    // setText() leaves it.
    void setDocument(const std::shared_ptr<const TextFileDocument> &document);
    const std::shared_ptr<const TextFileDocument> &document() const { return m_document; }
    void setSoftWrap(bool softWrap);
    bool isSoftWrap() const { return m_currentSoftWrap; }
    void setShowLineNumbers(bool show);
    bool showLineNumbers() const { return m_currentShowLineNumbers; }
    // Finds every case-insensitive match (at most kMaxMatches), then selects, scrolls to and
    // flashes the first; an empty text keeps the selection. A text over 1 MiB and a document are
    // searched on a worker, with progress; a newer search or text cancels it.
    void setSearchText(const QString &searchText);
    QString searchText() const { return m_currentSearchText; }
    static constexpr qsizetype kMaxMatches = 100000;
    qsizetype matchCount() const { return m_matches.size(); }
    bool areMatchesCapped() const { return m_matchesCapped; }
    qsizetype currentMatch() const { return m_currentMatch; } // -1 for none
    bool isSearching() const { return m_searching; }
    double searchProgress() const { return m_searchProgress; } // 0 to 1 while searching
    // The next or previous match, around the ends; the search again when the text changed since.
    void findNext();
    void findPrevious();
    // A new value jumps once; the same value again does nothing. To the top also selects the
    // empty range at 0; to the bottom leaves the selection.
    void setScrollToTopTrigger(const QUuid &trigger);
    void setScrollToBottomTrigger(const QUuid &trigger);

    SublimeContainerView *containerView() const { return m_container; }
    SublimeScrollView *scrollView() const { return m_scrollView; }
    SublimeInnerTextView *textView() const { return m_textView; }
    SublimeLineNumberGutterView *gutterView() const { return m_gutter; }

    // Which text and which search a worker's result belongs to; results stamped with an older
    // value are dropped.
    quint64 textGeneration() const { return m_textGeneration; }
    quint64 searchGeneration() const { return m_searchGeneration; }
    bool isIndexed() const { return m_indexed; }
    void applyIndex(const TextLineIndex::Index &index);
    void applySearchResult(quint64 generation, qsizetype position, qsizetype length);

signals:
    void totalLinesDetected(qint64 lines);
    void searchChanged(); // searching, progress, matches or the current one

private:
    // A match: an offset of the text, or (for a document) a segment and an offset in it.
    struct Match
    {
        qsizetype segment = -1;
        qsizetype offset = 0;
    };
    void applyTheme();
    void cancelSearch();
    void finishSearch(quint64 generation, QList<Match> matches, bool capped);
    void showMatch(qsizetype index);
    // The first and the last segment of the rows in view.
    std::pair<qsizetype, qsizetype> segmentsInView() const;
    // Reads the window around the rows in view when they left it.
    void keepWindowInView();
    void loadWindow(qsizetype first, qsizetype last);
    void applyShowLineNumbers(bool show);
    void search(const QString &searchText);
    void scrollToTop();
    void scrollToBottom();

    SublimeLineNumberGutterView *m_gutter;
    SublimeScrollView *m_scrollView;
    SublimeInnerTextView *m_textView;
    SublimeContainerView *m_container;
    QString m_currentText;
    bool m_currentSoftWrap = false;
    bool m_currentShowLineNumbers = false;
    QString m_currentSearchText;
    QUuid m_lastScrollToTopTrigger;
    QUuid m_lastScrollToBottomTrigger;
    quint64 m_textGeneration = 0;
    quint64 m_searchGeneration = 0;
    bool m_indexed = false;
    bool m_bottomBeforeIndex = false; // jump to the bottom again once the full index arrives
    std::shared_ptr<const TextFileDocument> m_document;
    QList<Match> m_matches;
    bool m_matchesCapped = false;
    qsizetype m_currentMatch = -1;
    bool m_searching = false;
    double m_searchProgress = 0;
    bool m_searchStale = false; // the text changed since the last search
    std::shared_ptr<std::atomic_bool> m_searchCancel;
    bool m_loadingWindow = false;
};
