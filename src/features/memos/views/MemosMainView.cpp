/*
 * Builds the memos page once and then keeps it in step with the view model. The constructor lays
 * out the parts and connects the change signals to scheduleRefresh(). refresh() reads the current
 * mode, picks the matching widget in a stacked layout, and updates the header and the empty state.
 * The stream exists from the start, while the statistics and the gallery are made when their mode
 * first needs them. Two inputs bypass refresh(): paste keys come from the key monitor to
 * handlePasteKey(), and presses on the stream's background come to eventFilter().
 */
#include "features/memos/views/MemosMainView.h"

#include "core/Theme.h"
#include "core/ui/EditableTextField.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/Painting.h"
#include "features/memos/MemoImageListing.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoImageGalleryView.h"
#include "features/memos/views/MemoImagePreviewModal.h"
#include "features/memos/views/MemoInputCardView.h"
#include "features/memos/views/MemoStatsView.h"
#include "features/memos/views/MemoStreamView.h"
#include "features/memos/views/MemoSubSidebarView.h"
#include "features/memos/views/MemosHeaderBar.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>

namespace {

constexpr qreal kIconSize = 40;
constexpr qreal kNoteLineSpacing = 4;

QFont headingFont()
{
    return Painting::font(14, QFont::Bold);
}
QFont noteFont()
{
    return Painting::font(11);
}

// What the stream shows below the input card while no memo matches: the icon, the heading (with
// the tag filter's name), the note, and the way back to all memos when a filter or search is on.
EmptyStateView *makeStreamEmptyState(MemosViewModel &viewModel)
{
    // The look is computed inside a callback, so the tag name and the theme's colours are read
    // anew at each call. It holds the view model by reference, which must therefore outlive the
    // widget.
    auto *state = new EmptyStateView([&viewModel] {
        EmptyStateView::Look look;
        look.symbol = QStringLiteral("square.and.pencil");
        look.symbolSize = kIconSize;
        look.symbolColor = Painting::withOpacity(Theme::textTertiary(), 0.7);
        const auto &tag = viewModel.selectedMemoTag();
        // With the tag "qt" the heading reads 未找到含有 #qt 的笔记. A search text alone does not change
        // it: without a tag the plain heading is used.
        look.title = tag ? QStringLiteral("未找到含有 #") + *tag + QStringLiteral(" 的笔记")
                         : QStringLiteral("暂无笔记内容");
        look.titleFont = headingFont();
        look.titleColor = Theme::textPrimary();
        look.subtitle = QStringLiteral("记录开发中的每一个微小灵感、方案取舍或调试笔记。\n"
                                       "所有文本与图片将集中保存在 ~/Kelo 目录中。");
        look.subtitleFont = noteFont();
        look.subtitleColor = Theme::textSecondary();
        look.lineSpacing = kNoteLineSpacing;
        return look;
    });
    auto *showAll = new MemoCapsuleButton(
        [](const MemoCapsuleButton::State &) {
            Painting::Capsule look;
            look.text = QStringLiteral("查看全部笔记");
            look.font = Painting::font(12, QFont::DemiBold);
            look.padding = QMarginsF(14, 6, 14, 6);
            look.radius = 6;
            look.textColor = Theme::accent();
            look.fill = Theme::accentSoft();
            return look;
        },
        state);
    // The empty state is the context object, so the connection ends when it is destroyed and the
    // lambda cannot run after that.
    QObject::connect(
        showAll, &QAbstractButton::clicked, state, [&viewModel] { viewModel.showAllMemos(); });
    state->setAccessory(showAll, 16);
    state->setInsets(100, 60);
    return state;
}

} // namespace

MemosMainView::MemosMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<MemosViewModel>())
{
    // Made before the other parts, because the sidebar takes a reference to it here, and the
    // gallery and the preview do so later.
    m_images = new MemoImageListing(m_viewModel, this);
    Painting::repaintOnThemeChange(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new MemoSubSidebarView(m_state, *m_images, this);
    row->addWidget(m_sidebar);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new MemosHeaderBar(m_viewModel, this);
    column->addWidget(m_header);
    auto *contentHost = new QWidget(this);
    m_content = new QStackedLayout(contentHost);
    m_stream = new MemoStreamView(m_state, m_viewModel, contentHost);
    m_inputCard = new MemoInputCardView(m_viewModel);
    m_stream->setHeader(m_inputCard);
    m_emptyState = makeStreamEmptyState(m_viewModel);
    m_stream->setEmptyState(m_emptyState);
    m_content->addWidget(m_stream);
    // Ctrl+V makes a memo while the stream is on screen (not the gallery or the statistics).
    m_pasteMonitor = new PageKeyMonitor(m_stream, [this](QKeyEvent *event) {
        // Other kinds of key event, a release for example, are passed over, so one press can make
        // at most one memo here.
        return event->type() == QEvent::KeyPress && handlePasteKey(event);
    });
    // A click on the stream's background (not on a card or control) leaves the search field.
    m_stream->viewport()->installEventFilter(this);
    // An event filter sees the events of the one object it is installed on, so the empty state
    // needs it as well as the viewport.
    m_emptyState->installEventFilter(this);
    // The stretch of 1 gives the content the height that the header leaves over.
    column->addWidget(contentHost, 1);
    row->addLayout(column, 1);

    connect(&m_viewModel, &MemosViewModel::memosChanged, this, &MemosMainView::scheduleRefresh);
    connect(&m_viewModel, &MemosViewModel::filterChanged, this, &MemosMainView::scheduleRefresh);
    connect(m_images, &MemoImageListing::changed, this, &MemosMainView::scheduleRefresh);
    // Called directly, so that the page has its content set before any signal arrives.
    refresh();
}

MemosMainView::~MemosMainView()
{
    // The preview's parent is the window, not this page, so it would otherwise outlive the page
    // and its image listing. If the window has already destroyed it, the QPointer is null and the
    // delete does nothing.
    delete m_preview;
}

void MemosMainView::scheduleRefresh()
{
    m_refresh.request();
}

void MemosMainView::refresh()
{
    const MemoSubViewMode mode = m_viewModel.memoSubViewMode();
    QWidget *host = m_content->parentWidget();
    switch (mode) {
    case MemoSubViewMode::stream:
        m_content->setCurrentWidget(m_stream);
        break;
    case MemoSubViewMode::stats:
        // Built on the first visit and then kept, so later visits show the same widget.
        if (!m_stats) {
            m_stats = new MemoStatsView(m_state, host);
            m_content->addWidget(m_stats);
        }
        m_content->setCurrentWidget(m_stats);
        break;
    case MemoSubViewMode::gallery:
        // A fresh gallery each time it comes on screen: its selection starts empty.
        if (!m_gallery) {
            m_gallery = new MemoImageGalleryView(m_state, *m_images, host);
            m_content->addWidget(m_gallery);
        }
        m_content->setCurrentWidget(m_gallery);
        break;
    }
    // The switch above has already made another page current, so taking the gallery out of the
    // stack does not change what is shown.
    if (mode != MemoSubViewMode::gallery && m_gallery) {
        m_content->removeWidget(m_gallery);
        // Leaving the layout does not change the widget's parent: it is still a child of the host
        // and has to be hidden until it is deleted.
        m_gallery->hide();
        m_gallery->deleteLater();
    }
    if (mode == MemoSubViewMode::gallery)
        m_header->setGalleryCount(int(m_images->filtered().size()));
    m_header->refresh();
    // The member is declared as a plain QWidget, but makeStreamEmptyState() is its only source, so
    // the cast holds.
    auto *empty = static_cast<EmptyStateView *>(m_emptyState);
    empty->accessory()->setVisible(
        m_viewModel.selectedMemoTag().has_value() || !m_viewModel.memoSearchText().isEmpty());
    empty->refresh();
}

MemoImageGalleryView *MemosMainView::gallery() const
{
    return m_gallery;
}

MemoImagePreviewModal *MemosMainView::preview() const
{
    return m_preview;
}

QWidget *MemosMainView::currentContent() const
{
    return m_content->currentWidget();
}

void MemosMainView::dismissSearchFocus()
{
    m_header->dismissSearchFocus();
}

void MemosMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Created here and not in the constructor, because window() returns the page itself until the
    // page sits inside another window. A page shown as its own window gets no preview. The focus
    // is cleared through a zero timer, which runs once control is back in the event loop, after
    // the show has been handled.
    if (!m_preview && window() != this)
        m_preview = new MemoImagePreviewModal(m_state, *m_images, window());
    // The section always opens with no field focused, also when one had the focus before.
    QTimer::singleShot(0, this, [this] { dismissSearchFocus(); });
}

void MemosMainView::paintEvent(QPaintEvent *)
{
    // The header's half-transparent strip lies over this.
    QPainter(this).fillRect(rect(), Theme::panelBackground());
}

bool MemosMainView::isPasteMonitorInstalled() const
{
    return m_pasteMonitor->isMonitoring();
}

MemosPasteDecision::Context MemosMainView::pasteContext(const QKeyEvent *event) const
{
    MemosPasteDecision::Context context;
    context.isPasteKey = MemosPasteDecision::isPasteKey(
        event->modifiers(), event->key(), event->nativeScanCode(), event->text());
    context.mainWindowActive = window()->isActiveWindow();
    // The mode changes ahead of the widgets, since signals only schedule a refresh, so both must
    // agree. isVisible() rules out a hidden page whose mode is still stream.
    context.streamShown = isVisible() && m_viewModel.memoSubViewMode() == MemoSubViewMode::stream
        && m_stream->isVisible();
    // Qt's own modal and popup widgets and the view model's two flags are separate sources; any
    // one of them counts as an open sheet.
    context.sheetOpen = QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || m_viewModel.isImagePreviewModalOpen() || m_viewModel.isEditingMemoSheetOpen();
    context.textFieldFocused = isEditableTextField(QApplication::focusWidget());
    return context;
}

bool MemosMainView::handlePasteKey(const QKeyEvent *event)
{
    // For any other decision the key stays unused and can go on to the focused widget.
    if (MemosPasteDecision::decide(pasteContext(event)) != MemosPasteDecision::Action::createMemo)
        return false;
    // Used up only when a memo came of it; otherwise the key goes on (the toast has said why).
    return m_viewModel.createMemoFromClipboard();
}

bool MemosMainView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_stream->viewport() || watched == m_emptyState)) {
        // Presses a card or control left unhandled reach here too: only the bare background counts.
        auto *surface = static_cast<QWidget *>(watched);
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        // childAt() gives the innermost visible child, in the same coordinates as the event's
        // position. A press on a card finds the card and leaves the focus alone; one on the empty
        // state's button finds the button. The empty state itself, seen from the viewport, counts
        // as background.
        QWidget *child = surface->childAt(position);
        if (!child || (watched == m_stream->viewport() && child == m_emptyState))
            dismissSearchFocus();
        // The filter only watches: the press continues to its usual receiver.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
