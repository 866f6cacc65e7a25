/*
 * Puts a PDF preview together inside a card frame: a header with page, zoom and open controls, a
 * body that switches between loading, error and pages, and a footer with the file's path. The
 * constructor builds these pieces, then opens the previewed file in a session the modal owns. From
 * there the session's changed signal drives refresh, which picks the body and updates the page
 * badge. Page buttons go through the page view, zoom buttons straight to the session, and closing
 * and opening outside go through the previews view model.
 */
#include "features/previews/views/PdfPreviewModal.h"

#include "core/documents/PdfPreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/PdfPagesView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

// The session is created in the initializer list because the header's page badge and the page
// view, both built below, read from it.
PdfPreviewModal::PdfPreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_session(new PdfPreviewSession(this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_frame = PreviewCardFrame::fill(this,
        { QSize(880, 650), 0.35, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::contentBackground(); } });
    // The parts must exist before refresh runs, since it uses the stack and the error label
    // without checking them. The header comes before the page view is made, which works because
    // its page buttons touch m_pages only when clicked.
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { closePreview(); });
    PreviewPieces::closeOnEscape(this, [this] { closePreview(); });
    // Connected before open, so a change reported during the call is not missed.
    connect(m_session, &PdfPreviewSession::changed, this, [this] { refresh(); });
    if (const std::optional<PreviewFile> file = item())
        m_session->open(file->path);
    // Sets the first body even when there was no file to open or the session has reported nothing
    // yet.
    refresh();
}

std::optional<PreviewFile> PdfPreviewModal::item() const
{
    // Asked afresh on each call, so the answer can become empty or change while the modal exists.
    // Callers either test it at the moment of use or keep their own copy.
    return m_previews.previewingPdfItem();
}

void PdfPreviewModal::closePreview()
{
    // Only the view model is told; the modal neither hides nor deletes itself here. The backdrop,
    // Escape and the close button all come through this method.
    m_previews.closePreview(PreviewKind::pdf);
}

int PdfPreviewModal::shownBody() const
{
    // The number is the order in which makeBody adds the pages: 0 loading, 1 error, 2 the
    // document.
    return m_stack->currentIndex();
}

QWidget *PdfPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    const QColor pdfRed = colorFromHex(QStringLiteral("D32F2F"));
    auto *icon = new PaintedButton(
        QSize(24, 24),
        [pdfRed](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::withOpacity(pdfRed, 0.12));
            painter.drawEllipse(rect);
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(6.5, 6.5), QSizeF(13, 13)),
                QStringLiteral("doc.richtext.fill"), pdfRed, QFont::DemiBold);
        },
        header);
    // The painted button serves as a plain picture here; letting the mouse through keeps it from
    // reacting to hovering or clicks.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);

    // Read once while the header is built. The name, the size and the open button stay with this
    // file, and without one they are left out along with the page badge.
    const std::optional<PreviewFile> item = this->item();
    if (item) {
        auto *title = new QVBoxLayout;
        title->setSpacing(2);
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); },
            header);
        // An explicit minimum replaces the label's own size hint as the layout's lower limit, so a
        // long name can shrink to 40 points instead of pushing the buttons aside.
        name->setMinimumWidth(40);
        title->addWidget(name);
        auto *badges = new QHBoxLayout;
        badges->setSpacing(6);
        // Badges take a function rather than a finished capsule, so theme colours and the page
        // text are read when the look is asked for, not fixed at construction.
        const auto badge = [header](std::function<Painting::Capsule()> look) {
            PaintedButton *badge = PaintedButton::forCapsule(std::move(look), header);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            return badge;
        };
        badges->addWidget(badge([pdfRed] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral("PDF"), PreviewPieces::monospaced(10, QFont::Bold), pdfRed);
            capsule.padding = QMarginsF(5, 1.5, 5, 1.5);
            capsule.radius = 4;
            capsule.fill = Painting::withOpacity(pdfRed, 0.12);
            return capsule;
        }));
        const auto secondaryBadge = [](const QString &text) {
            Painting::Capsule capsule = Painting::textCapsule(
                text, PreviewPieces::monospaced(10, QFont::DemiBold), Theme::textSecondary());
            capsule.padding = QMarginsF(5, 1.5, 5, 1.5);
            capsule.radius = 4;
            capsule.fill = Theme::mutedSurface();
            return capsule;
        };
        // The one badge kept in a member, because its text changes with the session. It stays null
        // when there is no item, which refresh has to allow for. secondaryBadge is captured by
        // copy, as the look is used after this method has returned.
        m_pageIndicator
            = badge([this, secondaryBadge] { return secondaryBadge(pageIndicatorText()); });
        badges->addWidget(m_pageIndicator);
        const QString size = item->formattedSize();
        badges->addWidget(badge([secondaryBadge, size] { return secondaryBadge(size); }));
        badges->addStretch(1);
        title->addLayout(badges);
        row->addLayout(title, 1);
    } else {
        row->addStretch(1);
    }

    // Small square buttons on the muted surface; never disabled (at the first or last page they
    // leave the page where it is).
    const auto square = [header](const QString &symbol, qreal side, const QString &tip) {
        auto *button = new PaintedButton(
            QSize(24, 24),
            [symbol, side](QPainter &painter, const QRectF &rect, bool hovered) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(hovered ? Theme::hoverBackground() : Theme::mutedSurface());
                painter.drawRoundedRect(rect, 4, 4);
                // The symbol's square is centred: a side of 10 in the 24-point button leaves 7 on
                // each edge.
                Painting::paintSymbol(painter,
                    QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), symbol,
                    Theme::textPrimary(), QFont::DemiBold);
            },
            header);
        button->setToolTip(tip);
        return button;
    };
    auto *pages = new QHBoxLayout;
    pages->setSpacing(2);
    m_previous = square(QStringLiteral("chevron.up"), 10, QStringLiteral("上一页"));
    // The current page is read at the click, not when the button is made, so the step starts from
    // wherever scrolling has led the session.
    connect(m_previous, &PaintedButton::clicked, this,
        [this] { showPage(m_session->currentPage() - 1); });
    pages->addWidget(m_previous);
    m_next = square(QStringLiteral("chevron.down"), 10, QStringLiteral("下一页"));
    connect(
        m_next, &PaintedButton::clicked, this, [this] { showPage(m_session->currentPage() + 1); });
    pages->addWidget(m_next);
    row->addLayout(pages);

    auto *zoom = new QHBoxLayout;
    zoom->setSpacing(2);
    PaintedButton *zoomOut
        = square(QStringLiteral("minus.magnifyingglass"), 11, QStringLiteral("缩小"));
    // Zooming needs nothing from the modal, so the buttons are wired directly to the session that
    // the page view was built on.
    connect(zoomOut, &PaintedButton::clicked, m_session, &PdfPreviewSession::zoomOut);
    zoom->addWidget(zoomOut);
    PaintedButton *fit = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral("自适应"), Painting::font(11, QFont::Medium), Theme::textPrimary());
            capsule.padding = QMarginsF(6, 4, 6, 4);
            capsule.radius = 4;
            capsule.fill = Theme::mutedSurface();
            return capsule;
        },
        header);
    fit->setToolTip(QStringLiteral("自适应视口宽度"));
    connect(fit, &PaintedButton::clicked, m_session, &PdfPreviewSession::fitToWidth);
    zoom->addWidget(fit);
    PaintedButton *zoomIn
        = square(QStringLiteral("plus.magnifyingglass"), 11, QStringLiteral("放大"));
    connect(zoomIn, &PaintedButton::clicked, m_session, &PdfPreviewSession::zoomIn);
    zoom->addWidget(zoomIn);
    row->addLayout(zoom);

    if (item) {
        PaintedButton *open = PaintedButton::forCapsule(
            [] {
                Painting::Capsule capsule
                    = Painting::symbolTextCapsule(QStringLiteral("arrow.up.forward.app"),
                        QStringLiteral("外部打开"), 11, QFont::Medium, Theme::textPrimary());
                capsule.spacing = 3;
                capsule.padding = QMarginsF(7, 4, 7, 4);
                capsule.radius = 5;
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            header);
        open->setToolTip(QStringLiteral("使用默认的 PDF 阅读器打开"));
        // The file is captured by value, so this button still opens the one named in the header
        // after item() has become empty.
        connect(open, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.openInDefaultApp(file); });
        row->addWidget(open);
    }
    auto *close = new CloseButton(header);
    connect(close, &CloseButton::clicked, this, [this] { closePreview(); });
    row->addWidget(close);
    return header;
}

QString PdfPreviewModal::pageIndicatorText() const
{
    // Until the page count is known there is nothing to show, and refresh hides the badge on the
    // same condition.
    if (m_session->pageCount() < 1)
        return {};
    // The session counts pages from 0 and the text from 1: current page 2 of 12 reads "第 3 / 12
    // 页".
    return QStringLiteral("第 %1 / %2 页")
        .arg(m_session->currentPage() + 1)
        .arg(m_session->pageCount());
}

QWidget *PdfPreviewModal::makeFooter()
{
    const PreviewPieces::PathFooterLook look { .pathFont = PreviewPieces::monospaced(11),
        .revealFont = Painting::font(11, QFont::Medium),
        .revealToolTip = QStringLiteral("在文件管理器中定位此文件") };
    // The footer takes the item at build time, like the header, so it does not follow a later
    // change of file.
    return PreviewPieces::pathFooter(item(), look, m_previews).widget;
}

QWidget *PdfPreviewModal::makeBody()
{
    auto *body = new QWidget;
    // The order of the addWidget calls below fixes the indexes that refresh sets and shownBody
    // returns; moving one means changing both.
    m_stack = new QStackedLayout(body);

    auto *loading = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    // The stretches above and below, here and in the error page, keep the content in the vertical
    // middle at any height.
    loadingLayout->addWidget(new ActivitySpinner(1.5, loading), 0, Qt::AlignCenter);
    loadingLayout->addSpacing(12);
    QLabel *loadingText = PreviewPieces::label(
        QStringLiteral("正在加载 PDF 文档..."), Painting::font(12),
        [] { return Theme::textSecondary(); }, loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loading);

    auto *error = new QWidget(body);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    errorLayout->addWidget(
        PreviewPieces::symbol(
            QStringLiteral("exclamationmark.triangle"), 36, [] { return Theme::warning(); }, error),
        0, Qt::AlignCenter);
    // Starts empty; refresh fills it with the session's message. Word wrap lets a long message
    // break over several lines instead of widening the card.
    m_errorLabel = PreviewPieces::label(
        QString(), Painting::font(13), [] { return Theme::textSecondary(); }, error);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorLabel);
    PaintedButton *openOutside = PreviewPieces::mutedButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 12, 4,
        [] { return Theme::textSecondary(); }, error);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        // Unlike the header's button, this one asks for the item at the click and does nothing if
        // the preview has none by then.
        if (const std::optional<PreviewFile> file = item())
            m_previews.openInDefaultApp(*file);
    });
    errorLayout->addWidget(openOutside, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(error);

    // The page view works on the same session as the header, which is how the buttons and the page
    // badge stay in step with it.
    m_pages = new PdfPagesView(*m_session, body);
    m_stack->addWidget(m_pages);
    return body;
}

void PdfPreviewModal::refresh()
{
    const QString &error = m_session->errorMessage();
    // An error wins over loading, so a message is shown even if the session still reports that it
    // is loading. The pages appear only when neither holds.
    if (!error.isEmpty())
        m_stack->setCurrentIndex(1);
    else if (m_session->isLoading())
        m_stack->setCurrentIndex(0);
    else
        m_stack->setCurrentIndex(2);
    // Set on every change, also to an empty text, so an old message does not linger on the hidden
    // error page.
    m_errorLabel->setText(error);
    // Null when the header was built without an item.
    if (m_pageIndicator) {
        m_pageIndicator->setVisible(m_session->pageCount() >= 1);
        // The badge stores no text of its own; refreshing it is what brings in the new page
        // number.
        m_pageIndicator->refresh();
    }
}

void PdfPreviewModal::showPage(int page)
{
    // No range check is made here: the previous button on the first page passes -1, and the next
    // button on the last of 12 pages passes 12.
    m_pages->showPage(page);
}
