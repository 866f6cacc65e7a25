#pragma once

#include "features/previews/epub/EpubChapterView.h"

#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class EpubChapterView;
class EpubReaderSession;
class KeloState;
class PaintedButton;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class QSplitter;
class QStackedLayout;
class QVBoxLayout;

// The EPUB reader over the window: a header naming the book with the sidebar, settings, open and
// close buttons, the body (loading, error with retry, or the contents sidebar beside the chapter
// pane) and a footer with the file, its reveal button and the chapter steps. Its state lives in an
// EpubReaderSession made with it, so every opening starts at the defaults; it closes through the
// previews' view model (the close button, the backdrop). Left and right arrows step chapters
// while no text field has the focus.
class EpubReaderModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 178;

    EpubReaderModal(KeloState &state, QWidget *parent);
    ~EpubReaderModal() override;

    EpubReaderSession &session() const { return *m_session; }
    PreviewCardFrame *frame() const { return m_frame; }
    QWidget *shownBody() const; // the loading, error or reading view now shown
    QWidget *sidebar() const { return m_sidebar; }
    PaintedButton *sidebarButton() const { return m_sidebarButton; }
    PaintedButton *settingsButton() const { return m_settingsButton; }
    // Opens the reading settings (as the settings button does); the popover, for tests.
    QWidget *openSettings();
    QWidget *settingsPopover() const { return m_popover; }
    // The chapter's web view, made when the first chapter is shown; null before, and when the
    // chapter module (QtWebEngine) is missing: the pane then names it.
    EpubChapterView *chapterView() const { return m_chapterView; }
    // Nothing of the chapter pane is still loading: no web view, or its document loaded, styled
    // and drawn.
    bool isChapterSettled() const;

    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    QWidget *makeReadingView();
    void rebuildSidebar();
    void refreshChapterPane();
    void close();

    KeloState &m_state;
    PreviewsViewModel &m_previews;
    EpubReaderSession *m_session = nullptr;
    PreviewCardFrame *m_frame = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_author = nullptr;
    PaintedButton *m_badge = nullptr;
    PaintedButton *m_counter = nullptr;
    PaintedButton *m_sidebarButton = nullptr;
    PaintedButton *m_settingsButton = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    QLabel *m_errorMessage = nullptr;
    QWidget *m_reading = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_sidebar = nullptr;
    QVBoxLayout *m_sidebarRows = nullptr;
    quint64 m_sidebarBuiltFor = 0;
    QWidget *m_pane = nullptr;
    QLabel *m_paneText = nullptr;
    EpubChapterView *m_chapterView = nullptr; // a child of m_pane
    bool m_chapterModuleMissing = false;
    std::optional<EpubChapterPage> m_chapterPage; // what the web view was last asked to show
    QWidget *m_chapterControls = nullptr;
    QLabel *m_footerCounter = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    QPointer<QWidget> m_popover;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
