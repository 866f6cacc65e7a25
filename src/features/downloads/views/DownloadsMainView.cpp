/*
 * Stacks the toolbar, category bar, breadcrumb, content and status bar in a column, with a
 * selection bar floating over the content and preview layers over the whole page. The view model
 * holds the state, and refresh() runs on its changed signal: it swaps the content view if the mode
 * differs from the one shown, then updates the path, the figures, the selection bar and the
 * previews. The floating parts are in no layout, so they are placed by hand on a resize and raised
 * again when a newer sibling could cover them.
 */
#include "features/downloads/views/DownloadsMainView.h"

#include "features/downloads/DownloadItemActions.h"
#include "features/downloads/views/DownloadBreadcrumbBar.h"
#include "features/downloads/views/DownloadCategoryFilterBar.h"
#include "features/downloads/views/DownloadFileGridView.h"
#include "features/downloads/views/DownloadImageGalleryView.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadListView.h"
#include "features/downloads/views/DownloadSendBar.h"
#include "features/downloads/views/DownloadToolbarView.h"
#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/CrossFade.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The folder path of the status bar: a folder symbol and the path, cut in the middle.
class StatusPath final : public QWidget
{
public:
    explicit StatusPath(QWidget *parent)
        : QWidget(parent)
    {
        // The ignored width keeps a long path from widening the window; the widget takes what the
        // status row gives it and shortens the text to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(16);
    }

    void setPath(const QString &path)
    {
        // The page calls this on each refresh, so an equal path returns before it costs a new
        // tooltip and a repaint.
        if (path == m_path)
            return;
        m_path = path;
        // The tooltip holds the full path, since the painted one may be cut.
        setToolTip(path);
        update();
    }
    const QString &path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, QRectF(0, (height() - 11) / 2.0, 11, 11),
            QStringLiteral("folder"), Theme::textTertiary());
        // The same font has to go to the painter and to the metrics, or the shortened path could
        // be wider than its space. The cut is worked out at each paint, so a resize needs no
        // further step.
        const QFont font = Fonts::monospaced(11);
        painter.setFont(font);
        painter.setPen(Theme::textSecondary());
        // The symbol takes the first 11 pixels and the text begins at 16, which leaves a gap of 5.
        const QRectF text(16, 0, width() - 16, height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(m_path, Qt::ElideMiddle, text.width()));
    }

private:
    QString m_path;
};

// A status text built as a button for its painted look and its refresh(). It is there to be read
// only, so mouse events pass through it.
PaintedButton *textItem(std::function<Painting::Capsule()> look, QWidget *parent)
{
    PaintedButton *item = PaintedButton::forCapsule(std::move(look), parent);
    item->setAttribute(Qt::WA_TransparentForMouseEvents);
    return item;
}

// The body of a stand-in: the file's name under a document symbol on a light grey ground (the
// same in both appearances).
class StandInBody final : public QWidget
{
public:
    StandInBody(const QString &name, QWidget *parent)
        : QWidget(parent)
        , m_name(name)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor::fromRgbF(0.96f, 0.96f, 0.96f));
        // Symbol and name form one block centred on the body: the symbol runs from 40 above the
        // middle to 4 below it, and the name from 16 to 40 below.
        const QRectF symbol(width() / 2.0 - 22, height() / 2.0 - 40, 44, 44);
        Painting::paintSymbol(
            painter, symbol, QStringLiteral("doc.text"), QColor(0x8A, 0x8A, 0x8A));
        const QFont font = Painting::font(13, QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor(0x44, 0x44, 0x44));
        painter.drawText(QRectF(20, symbol.bottom() + 12, width() - 40, 24), Qt::AlignCenter,
            Painting::elided(m_name, font, width() - 40, Qt::ElideMiddle));
    }

private:
    QString m_name;
};

// A preview of the page's own for a window without the previews or the binary inspector: a card
// titled with the file's name around its placeholder, over a dimmed page; its close clears the
// preview's flag.
class PreviewStandIn final : public QWidget
{
public:
    // The name is copied, so the layer does not depend on the item after construction. The close
    // function only reports the wish to close; the layer itself is removed by the page's
    // updatePreviews() once the flag is off.
    PreviewStandIn(const DownloadItem &item, std::function<void()> close, QWidget *parent)
        : QWidget(parent)
        , m_name(item.name)
        , m_close(std::move(close))
    {
        setObjectName(QStringLiteral("downloadPreviewStandIn"));
        // The layer must be able to hold the keyboard focus, or Escape would not arrive at
        // keyPressEvent().
        setFocusPolicy(Qt::StrongFocus);
        auto *closeButton = new CloseButton(this);
        connect(closeButton, &QAbstractButton::clicked, this, [this] { m_close(); });
        m_closeButton = closeButton;
        m_document = new StandInBody(item.name, this);
    }

    const QString &name() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Children and painting both use cardRect(), so the close button and the body stay on the
        // card at any size.
        const QRect card = cardRect();
        const QSize close = m_closeButton->sizeHint();
        m_closeButton->setGeometry(
            card.right() - 12 - close.width(), card.top() + 10, close.width(), close.height());
        // The top inset of 48 leaves room for the title, which spans 10 to 38 below the card's top
        // edge.
        m_document->setGeometry(card.adjusted(16, 48, -16, -16));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Painting::withOpacity(Qt::black, 0.4));
        const QRect card = cardRect();
        Painting::paintRoundedRect(painter, card, 12, Theme::cardBackground(), Theme::border(), 1,
            { Painting::withOpacity(Qt::black, 0.3), 20, QPointF(0, 8) });
        const QFont font = Painting::font(14, QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(Theme::textPrimary());
        // The title starts 20 from the left and is 80 narrower than the card, which keeps 60 free
        // on the right for the close button.
        const QRectF title(card.left() + 20, card.top() + 10, card.width() - 80, 28);
        painter.drawText(
            title, Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_name, font, title.width()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Escape does the same as the close button. Other keys go to the base class, which ignores
        // them and so lets the parent see them.
        if (event->key() == Qt::Key_Escape) {
            m_close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Accepting the press stops it from travelling on to the page. A click on the dimmed ground
    // therefore neither acts on the page nor closes the preview.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    // Four fifths of the page, capped at 860 × 620 and centred. A page of 1000 × 700 gives a card
    // of 800 × 560 at (100, 70); one of 1600 × 1000 reaches both caps and puts the card at (370,
    // 190).
    QRect cardRect() const
    {
        const int width = std::min(860, int(this->width() * 0.8));
        const int height = std::min(620, int(this->height() * 0.8));
        return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

    QString m_name;
    std::function<void()> m_close;
    QWidget *m_closeButton = nullptr;
    StandInBody *m_document = nullptr;
};

// The position here is also the index into m_previewLayers and m_previewItems and the stacking
// order. A further entry needs the loop bound in updatePreviews() and those arrays to grow with
// it.
constexpr DownloadPreviewModal kPageModals[2]
    = { DownloadPreviewModal::galleryImage, DownloadPreviewModal::binary };

} // namespace

// The view belongs to the given parent. Grid leaves the switch for the last return, so a value
// outside the named modes also gives a grid, and the result is never null.
QWidget *makeDownloadModeView(DownloadViewMode mode, KeloState &state, QWidget *parent)
{
    switch (mode) {
    case DownloadViewMode::list:
        return new DownloadListView(state, parent);
    case DownloadViewMode::imageGallery:
        return new DownloadImageGalleryView(state, parent);
    case DownloadViewMode::grid:
        break;
    }
    return new DownloadFileGridView(state, parent);
}

DownloadsMainView::DownloadsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadsMainView"));
    setAutoFillBackground(false);
    CrossFade::markArea(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new DownloadToolbarView(state, this);
    column->addWidget(m_toolbar);
    m_categories = new DownloadCategoryFilterBar(state, this);
    column->addWidget(m_categories);
    m_breadcrumb = new DownloadBreadcrumbBar(state, this);
    column->addWidget(m_breadcrumb);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("downloadsContent"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // m_mode records which mode m_modeView was built for. refresh() compares it with the model to
    // decide on a swap, so the two must be set together.
    m_mode = m_viewModel.downloadViewMode();
    m_modeView = makeDownloadModeView(m_mode, state, m_content);
    contentLayout->addWidget(m_modeView);
    column->addWidget(m_content, 1);

    auto *divider = new PaintedButton(
        QSize(1, 1),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(rect, Theme::border());
        },
        this);
    // Overrides the 1 × 1 size across the page: the line takes the full width and keeps its height
    // of one pixel.
    divider->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(divider);

    // The status bar.
    m_status = new QWidget(this);
    m_status->setObjectName(QStringLiteral("downloadsStatusBar"));
    m_status->setAutoFillBackground(true);
    // The background is filled from the palette's Window colour, so a theme change has to write
    // the new colour there; a repaint alone would fill with the old one.
    Painting::onThemeChange(m_status, [status = m_status] {
        QPalette palette = status->palette();
        palette.setColor(QPalette::Window, Theme::contentBackground());
        status->setPalette(palette);
    });
    auto *statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(16, 8, 16, 8);
    statusRow->setSpacing(12);
    m_statusPath = new StatusPath(m_status);
    // The stretch gives the path all the spare width and holds the figures at the right edge.
    statusRow->addWidget(m_statusPath, 1);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    m_statusCount = textItem(
        [this] {
            return Painting::textCapsule(
                statusCount(), Fonts::monospaced(11, QFont::Medium), Theme::textSecondary());
        },
        m_status);
    m_statusSize = textItem(
        [this] {
            Painting::Capsule look = Painting::textCapsule(
                statusSize(), Fonts::monospaced(11, QFont::Bold), Theme::accent());
            look.padding = QMarginsF(6, 2, 6, 2);
            look.radius = 4;
            look.fill = Theme::accentSoft();
            return look;
        },
        m_status);
    m_statusOpen = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look
                = Painting::symbolTextCapsule(QStringLiteral("arrow.up.forward.app"),
                    QStringLiteral("在文件管理器中打开"), 11, QFont::Medium, Theme::textPrimary());
            look.spacing = 3;
            look.padding = QMarginsF(8, 3, 8, 3);
            look.radius = 4;
            look.fill = Theme::mutedSurface();
            return look;
        },
        m_status);
    m_statusOpen->setObjectName(QStringLiteral("statusFileManager"));
    connect(m_statusOpen, &QAbstractButton::clicked, this,
        [this] { m_viewModel.openFolderInFileManager(); });
    figures->addWidget(m_statusCount);
    figures->addWidget(m_statusSize);
    figures->addWidget(m_statusOpen);
    statusRow->addLayout(figures);
    column->addWidget(m_status);

    // The selection bar, floating over the content.
    const QString filtered = QStringLiteral("（自动过滤不支持的文件格式）");
    // A child of m_content but in no layout: resizeEvent() has to place it, and refresh() has to
    // raise it above a mode view created later.
    m_selectionBar
        = new DownloadSendBar({ QStringLiteral("将选中的图片发送到批量处理工坊") + filtered,
                                  QStringLiteral("将选中的图片发送到多图拼接工坊") + filtered,
                                  QStringLiteral("将选中的图片发送到图片转PDF工具") + filtered },
            m_content);
    connect(m_selectionBar, &DownloadSendBar::sendRequested, this,
        [this](DownloadItemAction send) { DownloadItemBinding::sendSelection(m_state, send); });
    connect(m_selectionBar, &DownloadSendBar::clearRequested, this,
        [this] { m_viewModel.clearSelection(); });

    Painting::repaintOnThemeChange(this);
    // Connected last, since refresh() uses the breadcrumb, the status items and the selection bar
    // without null checks. The direct call then fills them for the first time.
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadsMainView::refresh);
    refresh();
}

QString DownloadsMainView::statusPath() const
{
    // StatusPath is known only inside this source, so the member is used through a cast. The
    // constructor stores exactly that type there, which is what makes the static cast valid.
    return static_cast<StatusPath *>(m_statusPath)->path();
}

QString DownloadsMainView::statusCount() const
{
    return QStringLiteral("共 ") + QString::number(m_viewModel.downloadFiles().size())
        + QStringLiteral(" 个文件");
}

QString DownloadsMainView::statusSize() const
{
    return QStringLiteral("占用 ") + m_viewModel.totalSizeText();
}

QString DownloadsMainView::selectionCountText() const
{
    return m_selectionBar->countText();
}

PaintedButton *DownloadsMainView::sendButton(DownloadItemAction action) const
{
    return m_selectionBar->button(action);
}

PaintedButton *DownloadsMainView::clearSelectionButton() const
{
    return m_selectionBar->clearButton();
}

bool DownloadsMainView::isSelectionBarShown() const
{
    return m_selectionBar->isShown();
}

// The open layers in the order of kPageModals, lowest first. Closed ones are null and left out, so
// the list is empty when no preview is open.
QList<QWidget *> DownloadsMainView::previewLayers() const
{
    QList<QWidget *> layers;
    for (QWidget *layer : m_previewLayers) {
        if (layer)
            layers.append(layer);
    }
    return layers;
}

void DownloadsMainView::refresh()
{
    const DownloadViewMode mode = m_viewModel.downloadViewMode();
    // The content view is replaced only on a real mode change; other changes reach this point too,
    // and a rebuild would throw away the view's own state each time.
    if (mode != m_mode) {
        // The new mode's view starts from its defaults.
        m_mode = mode;
        QWidget *old = m_modeView;
        m_modeView = makeDownloadModeView(mode, m_state, m_content);
        m_content->layout()->replaceWidget(old, m_modeView);
        // replaceWidget() takes the old view out of the layout but leaves it a child of m_content,
        // so it is hidden at once. deleteLater() waits for the event loop, in case a handler of
        // that view is still running further up the call stack.
        old->hide();
        old->deleteLater();
        // A widget created under a parent already on screen starts hidden. Being the newest child
        // it also lies on top, so the selection bar is raised after it.
        m_modeView->show();
        m_selectionBar->raise();
    }
    m_breadcrumb->setVisible(!m_viewModel.isAtRootFolder());
    static_cast<StatusPath *>(m_statusPath)->setPath(m_viewModel.shownFolder());
    m_statusCount->refresh();
    m_statusSize->refresh();
    updateSelectionBar();
    updatePreviews();
}

void DownloadsMainView::updateSelectionBar()
{
    // The gallery never shows the bar, even if entries are still selected from another mode.
    const bool show = m_viewModel.downloadViewMode() != DownloadViewMode::imageGallery
        && !m_viewModel.selectedDownloadURLs().isEmpty();
    // A bar on its way out keeps the count it showed. It counts every selected entry, also one
    // the search or a filter hides now; a send hands on only the shown ones.
    if (show)
        m_selectionBar->setCountText(QStringLiteral("已选 ")
            + QString::number(m_viewModel.selectedDownloadURLs().size())
            + QStringLiteral(" 个文件"));
    // isVisible() is false during the constructor's own refresh(), as the page is not on screen
    // yet.
    m_selectionBar->setShown(show, isVisible());
}

// Compares each modal's flag and item with the layer now shown, then keeps, removes or rebuilds
// that layer. Running it again with nothing changed builds nothing.
void DownloadsMainView::updatePreviews()
{
    for (int i = 0; i < 2; ++i) {
        const DownloadPreviewModal modal = kPageModals[i];
        const bool open = m_viewModel.isPreviewOpen(modal);
        const std::optional<DownloadItem> &item = m_viewModel.previewItem(modal);
        // The same item means the same id, not equal contents. With the preview open on A, a
        // change elsewhere keeps the layer and its focus; if the model moves on to B, the layer
        // for A goes and a new one is built.
        const bool same
            = m_previewLayers[i] && item && m_previewItems[i] && item->id == m_previewItems[i]->id;
        if (open && item && same)
            continue;
        if (m_previewLayers[i]) {
            m_previewLayers[i]->hide();
            // Closing starts in the layer's own click or key handler, which may still be running
            // here, so the layer must not be deleted on the spot.
            m_previewLayers[i]->deleteLater();
            m_previewLayers[i] = nullptr;
            m_previewItems[i].reset();
        }
        if (!open || !item)
            continue;
        // Each opening starts from the modal's defaults.
        m_previewLayers[i] = new PreviewStandIn(
            *item, [vm = &m_viewModel, modal] { vm->setPreviewOpen(modal, false); }, this);
        // Kept for the id comparison in the next pass.
        m_previewItems[i] = item;
        m_previewLayers[i]->setGeometry(rect());
        m_previewLayers[i]->show();
        // Gives the new layer the keyboard, so Escape works without a click first. If both open in
        // one pass, the second gets the focus and also lies on top.
        m_previewLayers[i]->setFocus();
    }
    // The later in the table lies on top.
    for (QWidget *layer : m_previewLayers) {
        // Done on each pass, because a rebuilt first layer would otherwise cover a second one that
        // was kept.
        if (layer)
            layer->raise();
    }
}

void DownloadsMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *layer : m_previewLayers) {
        // The layers are in no layout, so each is stretched over the page here; its own
        // resizeEvent() then moves the card's children.
        if (layer)
            layer->setGeometry(rect());
    }
    m_selectionBar->place();
}
