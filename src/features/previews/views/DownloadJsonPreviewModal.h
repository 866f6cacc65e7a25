#pragma once

#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

#include <optional>

class JsonPreviewSession;
class JsonTreeListView;
class KeloState;
class PaintedButton;
class PreviewCardFrame;
class PreviewsViewModel;
struct PreviewFile;
namespace PreviewPieces {
class PathLabel;
}
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
class SublimeTextViewer;
class UniversalDataTableView;

// The JSON preview over the window: the header (file, mode picker, copy, reveal, open, close),
// the toolbar of the mode, the content (loading, tree, source, table, statistics or the error)
// and the footer with the selected node's path and the document's figures. Its state is a
// JsonPreviewSession made with it, so every opening starts from the defaults; it closes through
// the previews' view model (the close button, the backdrop); no key closes it.
class DownloadJsonPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 152;

    DownloadJsonPreviewModal(KeloState &state, QWidget *parent);
    ~DownloadJsonPreviewModal() override;

    JsonPreviewSession &session() const { return *m_session; }

    // Parts, for tests and screenshots.
    PreviewCardFrame *frame() const { return m_frame; }
    QWidget *shownContent() const;
    QWidget *shownToolbar() const;
    JsonTreeListView *treeList() const { return m_tree; }
    QList<PaintedButton *> modeSegments() const { return m_modeSegments; }
    PaintedButton *copyButton() const { return m_copyButton; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *matchLabel() const { return m_matchLabel; }
    PreviewPieces::PathLabel *footerPath() const { return m_footerPath; }
    QWidget *loadingView() const { return m_loading; }
    QWidget *errorView() const { return m_error; }
    QWidget *tableEmptyView() const { return m_tableEmpty; }
    QWidget *statisticsView() const { return m_stats; }
    UniversalDataTableView *table() const { return m_table; }

    // Applies the session's state now (it otherwise happens once per event-loop turn).
    void refresh();

private:
    QWidget *makeHeader();
    QVBoxLayout *makeFileTitle(const PreviewFile &item, QWidget *header);
    QWidget *makeModePicker(QWidget *header);
    void addHeaderButtons(
        QHBoxLayout *row, const std::optional<PreviewFile> &item, QWidget *header);
    QWidget *makeToolbar();
    QWidget *makeTreeToolbar();
    QWidget *makeCodeToolbar();
    QWidget *makeTableToolbar();
    QWidget *makeBody();
    QWidget *makeErrorPage(QWidget *body);
    QWidget *makeTreeEmptyPage(QWidget *body);
    QWidget *makeTableEmptyPage(QWidget *body);
    QWidget *makeStatisticsPage(QWidget *body);
    QWidget *makeFooter();
    void rebuildStatistics();
    QWidget *makeTableNotice(QWidget *page);
    void rebuildTableChips();
    void close();

    KeloState &m_state;
    PreviewsViewModel &m_previews;
    JsonPreviewSession *m_session = nullptr;
    PreviewCardFrame *m_frame = nullptr;
    QList<PaintedButton *> m_modeSegments;
    QList<PaintedButton *> m_repaintOnChange;
    PaintedButton *m_copyButton = nullptr;
    QLabel *m_rootType = nullptr;
    QStackedLayout *m_toolbarStack = nullptr;
    QWidget *m_treeToolbar = nullptr;
    QWidget *m_codeToolbar = nullptr;
    QWidget *m_tableToolbar = nullptr;
    QWidget *m_statsToolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_searchBox = nullptr;
    QWidget *m_clearSearch = nullptr;
    QLabel *m_matchLabel = nullptr;
    PaintedButton *m_indentPicker = nullptr;
    PaintedButton *m_wrapBox = nullptr;
    PaintedButton *m_numbersBox = nullptr;
    QLabel *m_tableCaption = nullptr;
    QWidget *m_chipStrip = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QList<PaintedButton *> m_chips;
    const void *m_chipsBuiltFor = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    QLabel *m_errorMessage = nullptr;
    QWidget *m_errorOpen = nullptr;
    JsonTreeListView *m_tree = nullptr;
    QWidget *m_treeEmpty = nullptr;
    QLabel *m_treeEmptyMessage = nullptr;
    QWidget *m_treeEmptyClear = nullptr;
    SublimeTextViewer *m_viewer = nullptr;
    QString m_viewerText;
    UniversalDataTableView *m_table = nullptr;
    const void *m_tableShown = nullptr;
    QWidget *m_tableEmpty = nullptr;
    QWidget *m_stats = nullptr;
    QWidget *m_statsContent = nullptr;
    const void *m_statsBuiltFor = nullptr;
    PreviewPieces::PathLabel *m_footerPath = nullptr;
    QWidget *m_footerCopy = nullptr;
    QLabel *m_footerNodes = nullptr;
    QLabel *m_footerDepth = nullptr;
    quint64 m_treeShown = 0;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
