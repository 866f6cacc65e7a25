#include "features/previews/views/PdfPreviewModal.h"

#include "features/previews/PdfPreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/documents/OfficeDocumentConverter.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kMargin = 16;
constexpr int kSpacing = 12;

// One converter for the program: LibreOffice's profile is shared, so one conversion runs at a time.
OfficeDocumentConverter &converter()
{
    static OfficeDocumentConverter *const shared = new OfficeDocumentConverter(qApp);
    return *shared;
}

QColor pagesGround()
{
    return QColor::fromRgbF(0.95, 0.95, 0.95);
}

} // namespace

// The pages one under the other, each drawn when it comes into view.
class PdfPreviewModal::PagesColumn final : public QWidget
{
public:
    explicit PagesColumn(PdfPreviewSession &session, QWidget *parent)
        : QWidget(parent)
        , m_session(session)
    {
        connect(&session, &PdfPreviewSession::pageRendered, this, [this] { update(); });
    }

    QRect pageRect(int page) const
    {
        int top = kMargin;
        for (int index = 0; index < page; ++index)
            top += pagePixels(index).height() + kSpacing;
        const QSize size = pagePixels(page);
        return QRect((width() - size.width()) / 2, top, size.width(), size.height());
    }

    // The page under the point y of the column.
    int pageAt(int y) const
    {
        int top = kMargin;
        for (int page = 0; page < m_session.pageCount(); ++page) {
            top += pagePixels(page).height() + kSpacing;
            if (y < top)
                return page;
        }
        return std::max(0, m_session.pageCount() - 1);
    }

    QSize contentSize() const
    {
        int height = kMargin;
        int width = 0;
        for (int page = 0; page < m_session.pageCount(); ++page) {
            const QSize size = pagePixels(page);
            height += size.height() + kSpacing;
            width = std::max(width, size.width());
        }
        return QSize(width + 2 * kMargin, height - kSpacing + kMargin);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), pagesGround());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int page = 0; page < m_session.pageCount(); ++page) {
            const QRect target = pageRect(page);
            if (target.bottom() < event->rect().top())
                continue;
            if (target.top() > event->rect().bottom())
                break;
            painter.fillRect(target.adjusted(0, 1, 1, 2), QColor(0, 0, 0, 30));
            const QImage image = m_session.pageImage(page);
            if (image.isNull())
                painter.fillRect(target, Qt::white);
            else
                painter.drawImage(target, image);
        }
    }

private:
    QSize pagePixels(int page) const
    {
        const QSizeF size = m_session.pageSize(page) * m_session.zoom();
        return QSize(std::max(1, int(std::floor(size.width()))),
            std::max(1, int(std::floor(size.height()))));
    }

    PdfPreviewSession &m_session;
};

PdfPreviewModal::PdfPreviewModal(KeloState &state, QWidget *parent)
    : PdfPreviewModal(state, PreviewKind::pdf, parent)
{ }

PdfPreviewModal::PdfPreviewModal(KeloState &state, PreviewKind kind, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_kind(kind)
    , m_session(new PdfPreviewSession(this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new PreviewCardFrame({ QSize(900, 700), 0.30, 0.65,
                                       [] { return Theme::contentBackground(); },
                                       [] { return Theme::contentBackground(); } },
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(new QWidget);
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { closePreview(); });
    connect(m_session, &PdfPreviewSession::changed, this, [this] { refresh(); });
    if (const std::optional<PreviewFile> file = item()) {
        if (m_kind == PreviewKind::pdf) {
            m_session->open(file->path);
        } else {
            m_isConverting = true;
            converter().convert(file->path, this, [this](const OfficeDocumentConverter::Result &result) {
                m_isConverting = false;
                if (result.error.isEmpty())
                    m_session->open(result.pdfPath);
                else
                    m_conversionError = result.error;
                refresh();
            });
        }
    }
    refresh();
}

PdfPreviewModal::~PdfPreviewModal()
{
    // A conversion still running for this preview is stopped with it.
    converter().cancel(this);
}

std::optional<PreviewFile> PdfPreviewModal::item() const
{
    return m_previews.previewItem(m_kind);
}

void PdfPreviewModal::closePreview()
{
    m_previews.closePreview(m_kind);
}

int PdfPreviewModal::shownBody() const
{
    return m_stack->currentIndex();
}

void PdfPreviewModal::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closePreview();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PdfPreviewModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

QWidget *PdfPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 16, 12);
    row->setSpacing(8);
    const std::optional<PreviewFile> item = this->item();
    if (item) {
        row->addWidget(PreviewPieces::fileIcon(item->path, 22, header));
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(14, QFont::Bold), [] { return Theme::textPrimary(); }, header);
        name->setMinimumWidth(40);
        row->addWidget(name, 1);
    } else {
        row->addStretch(1);
    }
    const auto secondary = [] { return Theme::textSecondary(); };
    m_previous = PreviewPieces::mutedButton(
        QStringLiteral("chevron.left"), QString(), 11, 0, secondary, header);
    m_previous->setToolTip(QStringLiteral("上一页"));
    connect(m_previous, &PaintedButton::clicked, this,
        [this] { showPage(m_session->currentPage() - 1); });
    row->addWidget(m_previous);
    m_pageLabel = PreviewPieces::label(QString(), Painting::font(12), secondary, header);
    row->addWidget(m_pageLabel);
    m_next = PreviewPieces::mutedButton(
        QStringLiteral("chevron.right"), QString(), 11, 0, secondary, header);
    m_next->setToolTip(QStringLiteral("下一页"));
    connect(m_next, &PaintedButton::clicked, this,
        [this] { showPage(m_session->currentPage() + 1); });
    row->addWidget(m_next);
    row->addSpacing(8);

    PaintedButton *zoomOut
        = PreviewPieces::mutedButton(QStringLiteral("minus"), QString(), 11, 0, secondary, header);
    zoomOut->setToolTip(QStringLiteral("缩小"));
    connect(zoomOut, &PaintedButton::clicked, m_session, &PdfPreviewSession::zoomOut);
    row->addWidget(zoomOut);
    m_zoomLabel = PreviewPieces::label(QString(), Painting::font(12), secondary, header);
    row->addWidget(m_zoomLabel);
    PaintedButton *zoomIn
        = PreviewPieces::mutedButton(QStringLiteral("plus"), QString(), 11, 0, secondary, header);
    zoomIn->setToolTip(QStringLiteral("放大"));
    connect(zoomIn, &PaintedButton::clicked, m_session, &PdfPreviewSession::zoomIn);
    row->addWidget(zoomIn);
    PaintedButton *fit = PreviewPieces::mutedButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
        QStringLiteral("自适应"), 11, 4, secondary, header);
    connect(fit, &PaintedButton::clicked, m_session, &PdfPreviewSession::fitToWidth);
    row->addWidget(fit);
    row->addSpacing(8);

    if (item) {
        PaintedButton *reveal = PreviewPieces::mutedButton(
            QStringLiteral("folder"), QStringLiteral("文件管理器"), 11, 4, secondary, header);
        reveal->setToolTip(QStringLiteral("文件管理器中显示"));
        connect(reveal, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.revealInFinder(file); });
        row->addWidget(reveal);
        PaintedButton *open = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
            QStringLiteral("外部打开"), 11, 4, secondary, header);
        open->setToolTip(m_kind == PreviewKind::pdf ? QStringLiteral("使用默认的 PDF 阅读器打开")
                                                    : QStringLiteral("使用系统默认程序 (如 LibreOffice) 打开"));
        connect(open, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.openInDefaultApp(file); });
        row->addWidget(open);
    }
    auto *close = new CloseButton(header);
    connect(close, &CloseButton::clicked, this, [this] { closePreview(); });
    row->addWidget(close);
    return header;
}

QWidget *PdfPreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);

    auto *loading = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new ActivitySpinner(1.5, loading), 0, Qt::AlignCenter);
    m_loadingLabel = PreviewPieces::label(
        QString(), Painting::font(12), [] { return Theme::textSecondary(); }, loading);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(m_loadingLabel);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto *error = new QWidget(body);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    errorLayout->addWidget(PreviewPieces::symbol(QStringLiteral("exclamationmark.triangle"), 36,
                               [] { return Theme::warning(); }, error),
        0, Qt::AlignCenter);
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(13), [] { return Theme::textSecondary(); }, error);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = PreviewPieces::mutedButton(QStringLiteral("arrow.up.forward.app"),
        QStringLiteral("外部打开"), 12, 4, [] { return Theme::textSecondary(); }, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        if (const std::optional<PreviewFile> file = item())
            m_previews.openInDefaultApp(*file);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(error);

    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->viewport()->setAutoFillBackground(true);
    QPalette palette = m_scroll->viewport()->palette();
    palette.setColor(QPalette::Window, pagesGround());
    m_scroll->viewport()->setPalette(palette);
    m_column = new PagesColumn(*m_session, m_scroll);
    m_scroll->setWidget(m_column);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { followScroll(); });
    m_stack->addWidget(m_scroll);
    return body;
}

void PdfPreviewModal::refresh()
{
    const QString error
        = m_conversionError.isEmpty() ? m_session->errorMessage() : m_conversionError;
    if (!error.isEmpty())
        m_stack->setCurrentIndex(1);
    else if (m_isConverting || m_session->isLoading())
        m_stack->setCurrentIndex(0);
    else
        m_stack->setCurrentIndex(2);
    m_errorLabel->setText(error);
    m_loadingLabel->setText(m_isConverting ? QStringLiteral("正在生成文档预览...") : QString());
    m_pageLabel->setText(m_session->pageIndicator());
    m_previous->setEnabled(m_session->canGoPrevious());
    m_next->setEnabled(m_session->canGoNext());

    // Fitted: the widest page fills the viewport's width.
    double widest = 0;
    for (int page = 0; page < m_session->pageCount(); ++page)
        widest = std::max(widest, m_session->pageSize(page).width());
    if (widest > 0) {
        const int available = m_scroll->viewport()->width() - 2 * kMargin;
        if (available > 0)
            m_session->setFittedZoom(available / widest);
    }
    m_zoomLabel->setText(m_session->pageCount() > 0
            ? QStringLiteral("%1%").arg(std::lround(m_session->zoom() * 100))
            : QString());
    const QSize content = m_column->contentSize();
    m_column->resize(std::max(content.width(), m_scroll->viewport()->width()), content.height());
    m_column->update();
}

void PdfPreviewModal::showPage(int page)
{
    m_session->setCurrentPage(page);
    m_isScrollingToPage = true;
    m_scroll->verticalScrollBar()->setValue(
        m_column->pageRect(m_session->currentPage()).top() - kMargin / 2);
    m_isScrollingToPage = false;
}

void PdfPreviewModal::followScroll()
{
    if (m_isScrollingToPage)
        return;
    // The page under the upper third of the viewport is the one being read.
    const int y = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    m_session->setCurrentPage(m_column->pageAt(y));
}
