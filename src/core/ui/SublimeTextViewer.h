#pragma once

#include "core/text/TextLineIndex.h"

#include <QString>
#include <QUuid>
#include <QWidget>

class SublimeContainerView;
class SublimeInnerTextView;
class SublimeLineNumberGutterView;
class SublimeScrollView;

// A long text shown read-only in the monospaced font, with a line-number gutter, soft wrap, a
// search that finds the first match and jumps to the top and the bottom. Texts of many megabytes
// stay responsive: the text is shared, never copied; only the rows in view are drawn; line starts,
// cell counts and the widest-line estimate are found on a worker (until they arrive the top of
// the text draws from a short forward scan), and so is the search of a text over 1 MiB. Every
// setter compares with the value it last applied and acts only on a change. No background: the
// host's card shows.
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
    const QString &text() const { return m_currentText; }
    void setSoftWrap(bool softWrap);
    bool isSoftWrap() const { return m_currentSoftWrap; }
    void setShowLineNumbers(bool show);
    bool showLineNumbers() const { return m_currentShowLineNumbers; }
    // Finds the first case-insensitive match from the start, then selects, scrolls to and flashes
    // it; an empty text or one that does not occur keeps the selection. Only the first match is
    // ever shown. A text over 1 MiB is searched on a worker; a newer search or text drops its
    // result.
    void setSearchText(const QString &searchText);
    QString searchText() const { return m_currentSearchText; }
    bool isSearching() const { return m_searching; } // a worker's search under way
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

private:
    void applyTheme();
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
    bool m_searching = false;
};
