#include "features/previews/views/DocumentPreviewModal.h"

#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/DocumentPreviewView.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/RegularFile.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kCopiedMs = 1500;

QLinearGradient badgeGradient(const QRectF &rect, const DocumentPreviewModal::Look &look)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, look.accent);
    gradient.setColorAt(1, look.gradientEnd);
    return gradient;
}

void paintGradientRect(
    QPainter &painter, const QRectF &rect, qreal radius, const DocumentPreviewModal::Look &look)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeGradient(rect, look));
    painter.drawRoundedRect(rect, radius, radius);
}

// A text badge: font in colour on fill, padded 6 or 5 by 1.5, corner radius 4; not clickable.
PaintedButton *badge(std::function<Painting::Capsule()> capsule, QWidget *parent)
{
    PaintedButton *badge = PaintedButton::forCapsule(std::move(capsule), parent);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return badge;
}

Painting::Capsule badgeCapsule(const QString &text, const QFont &font, const QColor &color,
    const QColor &fill, qreal horizontal)
{
    Painting::Capsule capsule = Painting::textCapsule(text, font, color);
    capsule.padding = QMarginsF(horizontal, 1.5, horizontal, 1.5);
    capsule.fill = fill;
    capsule.radius = 4;
    return capsule;
}

} // namespace

DocumentPreviewModal::Look DocumentPreviewModal::documentLook()
{
    return { PreviewKind::document, colorFromHex(QStringLiteral("2B579A")),
        colorFromHex(QStringLiteral("185ABD")), QStringLiteral("doc.text.fill"), 14,
        QStringLiteral("Word 文档预览"), QStringLiteral("拷贝此 Word 文档在磁盘上的完整绝对路径"),
        QStringLiteral("Word 文档不存在或已被移动") };
}

DocumentPreviewModal::Look DocumentPreviewModal::presentationLook()
{
    return { PreviewKind::presentation, colorFromHex(QStringLiteral("D24726")),
        colorFromHex(QStringLiteral("C43E1C")), QStringLiteral("rectangle.on.rectangle.angled"), 13,
        QStringLiteral("PPT 演示文稿预览"), QStringLiteral("拷贝此演示文稿在磁盘上的完整绝对路径"),
        QStringLiteral("PPT 演示文稿不存在或已被移动") };
}

DocumentPreviewModal::Look DocumentPreviewModal::look(PreviewKind kind)
{
    return kind == PreviewKind::presentation ? presentationLook() : documentLook();
}

DocumentPreviewModal::DocumentPreviewModal(KeloState &state, PreviewKind kind, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
    , m_look(look(kind))
{
    m_frame = PreviewCardFrame::fill(this,
        { QSize(900, 680), 0.35, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::contentBackground(); } });
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { closePreview(); });
    // Whether the file is on disk is asked again at every change the window publishes.
    connect(&state, &KeloState::changed, this, [this] { refreshContent(); });
    m_keys = PreviewPieces::closeOnEscape(this, [this] { closePreview(); });
    refreshContent();
}

std::optional<PreviewFile> DocumentPreviewModal::item() const
{
    return m_previews.previewItem(m_look.kind);
}

DocumentPreviewView *DocumentPreviewModal::documentView() const
{
    return m_content->currentWidget() == m_document ? m_document : nullptr;
}

void DocumentPreviewModal::closePreview()
{
    m_previews.closePreview(m_look.kind);
}

void DocumentPreviewModal::copyFilePath()
{
    const std::optional<PreviewFile> file = item();
    if (!file)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(RegularFile::displayText(file->path));
    m_isCopied = true;
    m_copy->refresh();
    m_state.showToast(QStringLiteral("已复制文件路径"));
    // Each click's reset runs: the earliest one ends the copied look.
    QTimer::singleShot(kCopiedMs, this, [this] {
        m_isCopied = false;
        m_copy->refresh();
    });
}

QWidget *DocumentPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    const Look look = m_look;
    auto *icon = new PaintedButton(
        QSize(28, 28),
        [look](QPainter &painter, const QRectF &rect, bool) {
            paintGradientRect(painter, rect, 6, look);
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(look.symbolSize / 2, look.symbolSize / 2),
                    QSizeF(look.symbolSize, look.symbolSize)),
                look.symbol, Qt::white, QFont::Bold);
        },
        header);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);

    const std::optional<PreviewFile> file = item();
    if (file) {
        auto *title = new QHBoxLayout;
        title->setSpacing(6);
        QLabel *name = PreviewPieces::label(
            file->name, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); },
            header);
        name->setToolTip(RegularFile::displayText(file->path));
        // Cut to what room is left, never pushing the buttons off.
        name->setMinimumWidth(40);
        title->addWidget(name);
        const QString extension = file->fileExtension.toUpper();
        title->addWidget(badge(
            [look, extension] {
                QColor fill = look.accent;
                fill.setAlphaF(0.12f);
                return badgeCapsule(
                    extension, PreviewPieces::monospaced(10, QFont::Bold), look.accent, fill, 6);
            },
            header));
        const QString size = file->formattedSize();
        title->addWidget(badge(
            [size] {
                return badgeCapsule(size, PreviewPieces::monospaced(10, QFont::DemiBold),
                    Theme::textSecondary(), Theme::mutedSurface(), 5);
            },
            header));
        const QString date = file->formattedDate();
        title->addWidget(badge(
            [date] {
                return badgeCapsule(date, PreviewPieces::monospaced(10, QFont::Medium),
                    Theme::textTertiary(), Theme::mutedSurface(), 5);
            },
            header));
        row->addLayout(title);
        row->addStretch(1);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);

        m_copy = PaintedButton::forCapsule(
            [this] {
                Painting::Capsule capsule = Painting::symbolTextCapsule(
                    m_isCopied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                    m_isCopied ? QStringLiteral("已复制") : QStringLiteral("复制路径"), 11,
                    QFont::Medium, m_isCopied ? Theme::success() : Theme::textPrimary());
                capsule.spacing = 4;
                capsule.padding = QMarginsF(8, 4, 8, 4);
                capsule.radius = 5;
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            header);
        m_copy->setToolTip(m_look.copyTooltip);
        connect(m_copy, &PaintedButton::clicked, this, [this] { copyFilePath(); });
        buttons->addWidget(m_copy);

        const auto openLook = [] {
            Painting::Capsule capsule
                = Painting::symbolTextCapsule(QStringLiteral("arrow.up.forward.app"),
                    QStringLiteral("外部打开"), 11, QFont::DemiBold, Qt::white);
            capsule.spacing = 4;
            capsule.padding = QMarginsF(9, 4, 9, 4);
            return capsule;
        };
        const QSizeF openSize = Painting::capsuleSize(openLook());
        auto *open = new PaintedButton(
            QSize(int(std::ceil(openSize.width())), int(std::ceil(openSize.height()))),
            [look, openLook](QPainter &painter, const QRectF &rect, bool) {
                paintGradientRect(painter, rect, 5, look);
                Painting::paintCapsule(painter, rect, openLook());
            },
            header);
        open->setToolTip(QStringLiteral("使用系统默认应用打开"));
        connect(open, &PaintedButton::clicked, this,
            [this, path = *file] { m_previews.openInDefaultApp(path); });
        buttons->addWidget(open);
        row->addLayout(buttons);
    } else {
        row->addWidget(PreviewPieces::label(
            m_look.untitled, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); },
            header));
        row->addStretch(1);
    }
    auto *close = new CloseButton(header);
    connect(close, &CloseButton::clicked, this, [this] { closePreview(); });
    row->addWidget(close);
    return header;
}

QWidget *DocumentPreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_content = new QStackedLayout(body);
    m_document = new DocumentPreviewView(body);
    m_content->addWidget(m_document);

    m_missing = new QWidget(body);
    auto *notice = new QVBoxLayout(m_missing);
    notice->setContentsMargins(32, 0, 32, 0);
    notice->setSpacing(12);
    notice->addStretch(1);
    notice->addWidget(PreviewPieces::symbol(
                          QStringLiteral("exclamationmark.triangle"), 36,
                          [] { return Theme::warning(); }, m_missing),
        0, Qt::AlignCenter);
    QLabel *message = PreviewPieces::label(
        m_look.missingMessage, Painting::font(14, QFont::DemiBold),
        [] { return Theme::textPrimary(); }, m_missing);
    message->setAlignment(Qt::AlignCenter);
    notice->addWidget(message);
    if (const std::optional<PreviewFile> file = item()) {
        QLabel *path = PreviewPieces::label(
            RegularFile::displayText(file->path), PreviewPieces::monospaced(11),
            [] { return Theme::textSecondary(); }, m_missing);
        path->setAlignment(Qt::AlignCenter);
        path->setWordWrap(true);
        // At most two lines.
        path->setMaximumHeight(2 * path->fontMetrics().lineSpacing() + 2);
        notice->addWidget(path);
    }
    notice->addStretch(1);
    m_content->addWidget(m_missing);
    return body;
}

QWidget *DocumentPreviewModal::makeFooter()
{
    const std::optional<PreviewFile> file = item();
    const QColor accent = m_look.accent;
    const PreviewPieces::PathFooterLook look { .pathFont = PreviewPieces::monospaced(11),
        .spacing = 10,
        .revealFont = Painting::font(11, QFont::Medium),
        .revealColor = [accent] { return accent; },
        .revealToolTip = QStringLiteral("在文件管理器中定位此文件") };
    QWidget *footer = PreviewPieces::pathFooter(file, look, m_previews).widget;
    if (!file)
        footer->setFixedHeight(16 + 16);
    return footer;
}

void DocumentPreviewModal::refreshContent()
{
    const std::optional<PreviewFile> file = item();
    if (file && RegularFile::status(file->path).exists) {
        m_document->setUrl(RegularFile::fileUrl(file->path));
        m_content->setCurrentWidget(m_document);
    } else {
        m_content->setCurrentWidget(m_missing);
    }
}
