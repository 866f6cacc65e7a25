#include "features/whiteboard/views/WhiteboardCardAttachments.h"

#include "features/whiteboard/WhiteboardViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kRemoveSide = 17;

// The largest rectangle of the image's aspect centred in target's aspect: the part that fills it.
QRectF cropFor(QSizeF image, QSizeF target)
{
    if (image.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), image);
    const qreal scale = std::max(target.width() / image.width(), target.height() / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
        shown);
}

void paintRemoveButton(QPainter &painter, const QRectF &rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = 13 * 1.2;
    const QRectF circle(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::withOpacity(QColor(Qt::black), 0.65));
    painter.drawEllipse(circle);
    Painting::paintSymbol(painter, circle, QStringLiteral("xmark.circle.fill"), QColor(Qt::white));
}

} // namespace

// MARK: WhiteboardAttachmentThumbnail

WhiteboardAttachmentThumbnail::WhiteboardAttachmentThumbnail(
    const QString &fileName, const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_fileName(fileName)
    , m_path(path)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());

    // Opening a card costs a placeholder per picture: the file is looked at once and decoded
    // off the main thread.
    const std::optional<QImage> cached = ImageLoader::shared().cachedOrRequest(
        path, decodeSize(), this, [this](const QImage &image) {
            m_image = image;
            m_rendered = QPixmap();
            if (image.isNull())
                emit unreadable();
            update();
        });
    if (cached)
        m_image = *cached;
}

void WhiteboardAttachmentThumbnail::setRemovable(bool removable)
{
    // The remove button is made the first time edit mode shows it.
    if (!removable && !m_remove)
        return;
    if (!m_remove) {
        m_remove = new PaintedButton(QSize(kRemoveSide, kRemoveSide),
            [](QPainter &painter, const QRectF &rect, bool) { paintRemoveButton(painter, rect); },
            this);
        m_remove->setToolTip(QStringLiteral("移除此图片附件"));
        m_remove->move(kThumbnailSize.width() + kOverhang - kRemoveSide, 0);
        connect(m_remove, &QAbstractButton::clicked, this, [this] { emit removeRequested(); });
    }
    m_remove->setVisible(removable);
}

QSize WhiteboardAttachmentThumbnail::sizeHint() const
{
    return kThumbnailSize + QSize(kOverhang, kOverhang);
}

namespace {

// The 88 × 62 frame with its content (the picture cropped to fill it, or the placeholder's
// fill) and its outline, radius 6, at a pixel ratio.
QPixmap renderedFrame(const QImage &image, const QColor &placeholder, qreal ratio)
{
    const QSize size = WhiteboardAttachmentThumbnail::kThumbnailSize;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    if (image.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(placeholder);
        painter.drawRoundedRect(frame, 6, 6);
    } else {
        QPainterPath clip;
        clip.addRoundedRect(frame, 6, 6);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(frame, image, cropFor(image.size(), frame.size()));
        painter.restore();
    }
    painter.setPen(QPen(Painting::withOpacity(QColor(Qt::black), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return pixmap;
}

// One placeholder picture for every thumbnail still decoding (per colour and pixel ratio).
QPixmap placeholderFrame(qreal ratio)
{
    static QHash<QPair<QRgb, qreal>, QPixmap> pictures;
    const QColor fill = Theme::mutedSurface();
    const QPair<QRgb, qreal> key(fill.rgba(), ratio);
    auto found = pictures.find(key);
    if (found == pictures.end())
        found = pictures.insert(key, renderedFrame(QImage(), fill, ratio));
    return *found;
}

} // namespace

void WhiteboardAttachmentThumbnail::paintEvent(QPaintEvent *)
{
    // Drawn from pictures made once: opening a card with many images paints each frame as a
    // copy, not as antialiased shapes.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPointF topLeft(0, kOverhang);
    if (m_image.isNull()) {
        painter.drawPixmap(topLeft, placeholderFrame(ratio));
        return;
    }
    if (m_rendered.isNull() || m_rendered.devicePixelRatio() != ratio)
        m_rendered = renderedFrame(m_image, QColor(), ratio);
    painter.drawPixmap(topLeft, m_rendered);
}

void WhiteboardAttachmentThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    const QRectF frame(QPointF(0, kOverhang), QSizeF(kThumbnailSize));
    if (event->button() == Qt::LeftButton && frame.contains(event->position()))
        emit clicked();
}

// MARK: WhiteboardAttachmentStrip

WhiteboardAttachmentStrip::WhiteboardAttachmentStrip(WhiteboardViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new DividerLine(this));

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(20, 4, 20, 0);
    headerRow->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setFixedSize(14, 14);
    m_header = new QLabel(this);
    m_header->setFont(Fonts::font(11, QFont::DemiBold));
    headerRow->addWidget(icon);
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    column->addLayout(headerRow);
    Painting::onThemeChange(this, [this, icon] {
        QPalette palette = m_header->palette();
        palette.setColor(QPalette::WindowText, Theme::textSecondary());
        m_header->setPalette(palette);
        QPixmap pixmap(28, 28);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        Painting::paintSymbol(
            painter, QRectF(0, 0, 14, 14), QStringLiteral("photo.stack"), Theme::textSecondary());
        painter.end();
        icon->setPixmap(pixmap);
    });

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    m_row = new QWidget(scroll);
    m_row->setAutoFillBackground(false);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(20, 0, 20, 8);
    m_rowLayout->setSpacing(10);
    m_rowLayout->addStretch(1);
    scroll->setWidget(m_row);
    scroll->setFixedHeight(WhiteboardAttachmentThumbnail::kThumbnailSize.height()
        + WhiteboardAttachmentThumbnail::kOverhang + 8);
    column->addWidget(scroll);
}

QString WhiteboardAttachmentStrip::headerText() const
{
    return m_header->text();
}

void WhiteboardAttachmentStrip::setAttachments(
    const QString &cardId, const QStringList &fileNames, bool removable)
{
    m_header->setText(
        QStringLiteral("关联图片附件 (") + QString::number(fileNames.size()) + QStringLiteral(")"));
    if (cardId != m_cardId || fileNames != m_fileNames) {
        m_cardId = cardId;
        m_fileNames = fileNames;
        qDeleteAll(m_thumbnails);
        m_thumbnails.clear();
        int index = 0;
        const QList<std::optional<QString>> paths = m_viewModel.resourcePaths(fileNames);
        for (qsizetype i = 0; i < fileNames.size(); ++i) {
            // A name whose file is gone shows nothing (the header still counts it).
            const QString &fileName = fileNames[i];
            const std::optional<QString> &path = paths[i];
            if (!path)
                continue;
            auto *thumbnail = new WhiteboardAttachmentThumbnail(fileName, *path, m_row);
            connect(thumbnail, &WhiteboardAttachmentThumbnail::clicked, this,
                [this, fileName] { emit previewRequested(fileName); });
            connect(thumbnail, &WhiteboardAttachmentThumbnail::removeRequested, this,
                [this, fileName] { m_viewModel.removeCardAttachment(m_cardId, fileName); });
            connect(thumbnail, &WhiteboardAttachmentThumbnail::unreadable, thumbnail,
                [thumbnail] { thumbnail->hide(); });
            m_rowLayout->insertWidget(index++, thumbnail);
            m_thumbnails.append(thumbnail);
        }
    }
    for (WhiteboardAttachmentThumbnail *thumbnail : std::as_const(m_thumbnails))
        thumbnail->setRemovable(removable);
}

void WhiteboardAttachmentStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::cardBackground());
}

// MARK: WhiteboardImageQuickPreview

class WhiteboardImageQuickPreview::Picture final : public QWidget
{
public:
    Picture(WhiteboardImageQuickPreview &sheet, QWidget *parent)
        : QWidget(parent)
        , m_sheet(sheet)
    {
        setFixedSize(sheet.m_fitted);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        if (m_sheet.m_image.isNull())
            painter.fillRect(rect(), Theme::mutedSurface());
        else
            painter.drawImage(QRectF(rect()), m_sheet.m_image);
    }

private:
    WhiteboardImageQuickPreview &m_sheet;
};

QSize WhiteboardImageQuickPreview::fittedSize(QSize pixelSize)
{
    if (!pixelSize.isValid() || pixelSize.isEmpty())
        return QSize();
    return pixelSize.scaled(pixelSize.boundedTo(kMaxImage), Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

namespace {

constexpr int kHeaderHeight = 53; // the sheet's header and divider
constexpr int kPadding = 16;

SheetModalTemplate::Options previewOptions(const QString &path, QSize fitted)
{
    const QSize content = fitted.isValid() ? fitted + QSize(2 * kPadding, kPadding + 12)
                                           : QSize(0, 0);
    return { .title = QFileInfo(path).fileName(),
        .icon = QString(),
        .width = std::max(WhiteboardImageQuickPreview::kMinSheet.width(), content.width() + 2),
        .height = std::max(WhiteboardImageQuickPreview::kMinSheet.height(),
            kHeaderHeight + content.height() + 2),
        .isScrollable = false,
        .contentPadding = 0 };
}

} // namespace

WhiteboardImageQuickPreview::WhiteboardImageQuickPreview(
    const QString &path, QSize pixelSize, QWidget *parent)
    : SheetModalTemplate(previewOptions(path, fittedSize(pixelSize)), parent)
    , m_path(path)
    , m_fitted(fittedSize(pixelSize))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(content);
    if (!m_fitted.isValid()) {
        m_unreadable = true;
        column->setContentsMargins(40, 40, 40, 40);
        m_message = new QLabel(QStringLiteral("无法加载图片资源"), content);
        m_message->setFont(Fonts::font(13));
        m_message->setAlignment(Qt::AlignCenter);
        Painting::onThemeChange(m_message, [this] {
            QPalette palette = m_message->palette();
            palette.setColor(QPalette::WindowText, Theme::textSecondary());
            m_message->setPalette(palette);
        });
        column->addWidget(m_message, 1);
    } else {
        column->setContentsMargins(kPadding, 12, kPadding, kPadding);
        m_picture = new Picture(*this, content);
        column->addStretch(1);
        column->addWidget(m_picture, 0, Qt::AlignHCenter);
        column->addStretch(1);
        // Decoded off the main thread at the pixels the sheet shows.
        const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
        ImageLoader::shared().request(path, m_fitted * ratio, this, [this](const QImage &image) {
            m_image = image;
            if (image.isNull()) {
                m_unreadable = true;
                m_picture->hide();
                m_message = new QLabel(QStringLiteral("无法加载图片资源"), m_picture->parentWidget());
                m_message->setAlignment(Qt::AlignCenter);
                m_message->setFont(Fonts::font(13));
                static_cast<QVBoxLayout *>(m_picture->parentWidget()->layout())->insertWidget(1, m_message);
            }
            m_picture->update();
        });
    }
    setContent(content);
}

void WhiteboardImageQuickPreview::present(const QString &path, QWidget *parent,
    std::function<void(WhiteboardImageQuickPreview *)> done)
{
    QPointer<QWidget> owner = parent;
    ImageLoader::shared().requestImageSize(path, parent, [path, owner, done](const QSize &size) {
        if (!owner)
            return;
        auto *sheet = new WhiteboardImageQuickPreview(path, size, owner->window());
        sheet->QDialog::open();
        if (done)
            done(sheet);
    });
}
