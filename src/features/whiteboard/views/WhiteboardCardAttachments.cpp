/*
 * Shows a card's picture attachments as a row of thumbnails, and one of them enlarged in a sheet.
 * The strip turns stored file names into paths through the view model and hands the pairs to the
 * row, which asks the shared image loader for each picture and repaints as answers arrive. Clicks
 * travel back as signals carrying the stored name: the strip passes a removal to the view model
 * and re-emits a preview request. The sheet works in two steps, the image's size first and its
 * pixels second, because its dimensions are fixed at construction. In both places a null image
 * means "not decoded", and a separate flag tells a failed picture from a pending one.
 */
#include "features/whiteboard/views/WhiteboardCardAttachments.h"

#include "features/whiteboard/WhiteboardViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The largest rectangle of the image's aspect centred in target's aspect: the part that fills it.
QRectF cropFor(QSizeF image, QSizeF target)
{
    // An empty side would make the divisions below meaningless, so the whole image is returned
    // instead.
    if (image.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), image);
    // The larger of the two ratios makes the image cover the target, with the excess cut evenly
    // from both ends. A 400 × 400 image for 88 × 62 gives max(0.22, 0.155) = 0.22, so the part
    // shown is 400 × 281.8, starting about 59 down.
    const qreal scale = std::max(target.width() / image.width(), target.height() / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(
        QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

// Draws a translucent black disc, 15.6 across, centred in rect, with the symbol on top. The
// painter's pen, brush and antialiasing hint stay changed afterwards; the row's paint loop only
// copies pixmaps between buttons, so it does not depend on them.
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

namespace {

// The 88 × 62 frame with its content (the picture cropped to fill it, or the placeholder's
// fill) and its outline, radius 6, at a pixel ratio.
QPixmap renderedFrame(const QImage &image, const QColor &placeholder, qreal ratio)
{
    const QSize size = WhiteboardAttachmentRow::kThumbnailSize;
    // The pixmap is sized in device pixels, 176 × 124 at ratio 2. Setting its ratio before the
    // painter starts lets all the drawing below keep to 88 × 62 logical units.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    // The placeholder colour is used only here; with a real image the caller may pass an invalid
    // colour.
    if (image.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(placeholder);
        painter.drawRoundedRect(frame, 6, 6);
    } else {
        QPainterPath clip;
        clip.addRoundedRect(frame, 6, 6);
        // The rounded clip must be gone before the outline is stroked, hence the save and restore
        // around the picture.
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(frame, image, cropFor(image.size(), frame.size()));
        painter.restore();
    }
    painter.setPen(QPen(Painting::withOpacity(QColor(Qt::black), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half-unit inset keeps the whole stroke inside
    // the pixmap instead of losing its outer half.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return pixmap;
}

// One placeholder picture for every thumbnail still decoding (per colour and pixel ratio).
QPixmap placeholderFrame(qreal ratio)
{
    // Entries live as long as the process. The fill colour is part of the key, so a theme with
    // another colour gets its own picture and no invalidation is needed.
    static QHash<QPair<QRgb, qreal>, QPixmap> pictures;
    const QColor fill = Theme::mutedSurface();
    const QPair<QRgb, qreal> key(fill.rgba(), ratio);
    auto found = pictures.find(key);
    if (found == pictures.end())
        found = pictures.insert(key, renderedFrame(QImage(), fill, ratio));
    return *found;
}

} // namespace

WhiteboardAttachmentRow::WhiteboardAttachmentRow(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

// Replaces the whole set and starts loading each picture. Raising the generation first makes
// answers still on their way for the previous set fail the check in the callback, which would
// otherwise put them on whatever picture now has that index.
void WhiteboardAttachmentRow::setPictures(const QList<std::pair<QString, QString>> &pictures)
{
    ++m_generation;
    m_pictures.clear();
    for (const auto &[fileName, path] : pictures) {
        Picture picture { fileName, path, QImage(), QPixmap(), false };
        // One look at the file; a picture decoded before shows at once.
        const int generation = m_generation;
        // Taken before the append, so it is the position this picture is about to get. It stays
        // right for the life of the set because unreadable pictures are flagged, not removed from
        // the list.
        const int index = int(m_pictures.size());
        const std::optional<QImage> cached = ImageLoader::shared().cachedOrRequest(
            path, decodeSize(), this, [this, generation, index](const QImage &image) {
                if (generation != m_generation || index >= m_pictures.size())
                    return;
                Picture &answered = m_pictures[index];
                answered.image = image;
                // Drops the drawn frame so that the next paint builds one from the new image.
                answered.rendered = QPixmap();
                answered.unreadable = image.isNull();
                // A picture that failed takes no space, so the size hint shrinks and the layout
                // has to be told.
                if (answered.unreadable)
                    updateGeometry();
                update();
            });
        // The loader may already know the outcome: a null image here marks the picture unreadable
        // at once, while no value at all means the answer comes through the callback.
        if (cached) {
            picture.image = *cached;
            picture.unreadable = cached->isNull();
        }
        m_pictures.append(picture);
    }
    updateGeometry();
    update();
}

void WhiteboardAttachmentRow::setRemovable(bool removable)
{
    if (removable == m_removable)
        return;
    m_removable = removable;
    update();
}

// Maps positions in the visible row to indexes in m_pictures. If the second of three pictures is
// unreadable the result is 0, 2, so visible position 1 is the third picture. The index taken or
// returned by the row's other methods is such a visible position, and it can shift when a decode
// fails.
QList<int> WhiteboardAttachmentRow::shown() const
{
    QList<int> indexes;
    for (int i = 0; i < m_pictures.size(); ++i) {
        if (!m_pictures[i].unreadable)
            indexes << i;
    }
    return indexes;
}

int WhiteboardAttachmentRow::count() const
{
    return int(shown().size());
}

// Out of range gives a null string rather than an error.
QString WhiteboardAttachmentRow::fileName(int index) const
{
    const QList<int> indexes = shown();
    return index >= 0 && index < indexes.size() ? m_pictures[indexes[index]].fileName : QString();
}

bool WhiteboardAttachmentRow::isLoaded(int index) const
{
    const QList<int> indexes = shown();
    return index >= 0 && index < indexes.size() && !m_pictures[indexes[index]].image.isNull();
}

// Frames step by 88 + 4 + 10 = 102 from the left margin: position 0 starts at x = 20, position 1
// at x = 122, both at y = 4 to leave room for the button's overhang. The index is not checked
// against count().
QRect WhiteboardAttachmentRow::frameRect(int index) const
{
    const int x = kMargins.left() + index * (kThumbnailSize.width() + kOverhang + kSpacing);
    return QRect(QPoint(x, kMargins.top() + kOverhang), kThumbnailSize);
}

QRect WhiteboardAttachmentRow::removeRect(int index) const
{
    constexpr int side = 17;
    const QRect frame = frameRect(index);
    // QRect::right() is the last column inside the rectangle, hence the + 1. For position 0 it is
    // 107, so the button starts at 107 + 1 + 4 - 17 = 95 and ends 4 past the frame, with its top
    // at 0.
    return QRect(frame.right() + 1 + kOverhang - side, frame.top() - kOverhang, side, side);
}

QSize WhiteboardAttachmentRow::sizeHint() const
{
    const int n = count();
    // Each item counts its overhang, and gaps lie only between items: three pictures take 3 × 92 +
    // 2 × 10 = 296, or 336 with the margins. The max keeps an empty row from subtracting a gap.
    // The height is 74 whatever the count.
    const int items = n * (kThumbnailSize.width() + kOverhang) + std::max(0, n - 1) * kSpacing;
    return { kMargins.left() + items + kMargins.right(),
        kMargins.top() + kThumbnailSize.height() + kOverhang + kMargins.bottom() };
}

int WhiteboardAttachmentRow::frameAt(QPoint position) const
{
    for (int i = 0; i < count(); ++i) {
        if (frameRect(i).contains(position))
            return i;
    }
    return -1;
}

int WhiteboardAttachmentRow::removeAt(QPoint position) const
{
    // Outside edit mode the corner belongs to the picture, so a click there falls through to the
    // preview.
    if (!m_removable)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (removeRect(i).contains(position))
            return i;
    }
    return -1;
}

void WhiteboardAttachmentRow::paintEvent(QPaintEvent *event)
{
    // Drawn from pictures made once: each frame is a copy, not antialiased shapes.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QList<int> indexes = shown();
    for (int i = 0; i < indexes.size(); ++i) {
        const QRect frame = frameRect(i);
        // The frame is widened by the overhang at the top and right, so that a repaint touching
        // only the button's outer part still draws it.
        if (!event->rect().intersects(frame.adjusted(0, -kOverhang, kOverhang, 0)))
            continue;
        Picture &picture = m_pictures[indexes[i]];
        if (picture.image.isNull()) {
            painter.drawPixmap(frame.topLeft(), placeholderFrame(ratio));
        } else {
            // Built on first paint and again when the pixel ratio differs, as after a move to
            // another screen; a frame made for the old ratio would be scaled.
            if (picture.rendered.isNull() || picture.rendered.devicePixelRatio() != ratio)
                picture.rendered = renderedFrame(picture.image, QColor(), ratio);
            painter.drawPixmap(frame.topLeft(), picture.rendered);
        }
        if (m_removable)
            paintRemoveButton(painter, QRectF(removeRect(i)));
    }
}

void WhiteboardAttachmentRow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    // Both areas are tested because the button reaches beyond the frame.
    setCursor(frameAt(position) >= 0 || removeAt(position) >= 0 ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
}

void WhiteboardAttachmentRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    // The button overlaps the frame's corner, so it is tested first; the other way round, a click
    // on the overlap would open the preview instead of removing.
    if (const int remove = removeAt(position); remove >= 0) {
        emit removeRequested(fileName(remove));
        return;
    }
    if (const int frame = frameAt(position); frame >= 0)
        emit previewRequested(fileName(frame));
}

bool WhiteboardAttachmentRow::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (removeAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), QStringLiteral("移除此图片附件"), this);
        else
            QToolTip::hideText();
        // Tooltip events end here, with or without a button under the pointer; everything else
        // goes on to QWidget, which dispatches the paint and mouse handlers.
        return true;
    }
    return QWidget::event(event);
}

WhiteboardAttachmentStrip::WhiteboardAttachmentStrip(
    WhiteboardViewModel &viewModel, QWidget *parent)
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
    Painting::followThemeColor(m_header, [] { return Theme::textSecondary(); });
    // Draws 14 × 14 logical units at a fixed ratio of 2. The symbol's colour is baked into the
    // pixmap, so this runs once now and again on each theme change.
    const auto paintIcon = [icon] {
        QPixmap pixmap(28, 28);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        Painting::paintSymbol(
            painter, QRectF(0, 0, 14, 14), QStringLiteral("photo.stack"), Theme::textSecondary());
        // Painting must finish before the label takes its copy of the pixmap.
        painter.end();
        icon->setPixmap(pixmap);
    };
    paintIcon();
    Painting::onThemeChange(icon, paintIcon);

    // On the strip's own fill.
    m_row = new WhiteboardAttachmentRow(this);
    connect(m_row, &WhiteboardAttachmentRow::previewRequested, this,
        &WhiteboardAttachmentStrip::previewRequested);
    // m_cardId is read when the signal arrives, so the removal applies to the card shown then. The
    // row itself is left as it is until setAttachments() brings a changed list.
    connect(m_row, &WhiteboardAttachmentRow::removeRequested, this,
        [this](const QString &fileName) { m_viewModel.removeCardAttachment(m_cardId, fileName); });
    QScrollArea *scroll = transparentScrollArea(m_row, this, ScrollBars::hidden);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The row is still empty here, which is fine: its hinted height does not depend on the number
    // of pictures.
    scroll->setFixedHeight(m_row->sizeHint().height());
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
    // The row is rebuilt only for another card or another list. Switching edit mode alone reaches
    // just setRemovable() below and keeps the decoded pictures, with no flash of placeholders.
    if (cardId != m_cardId || fileNames != m_fileNames) {
        m_cardId = cardId;
        m_fileNames = fileNames;
        QList<std::pair<QString, QString>> pictures;
        // Paths are matched to names by position, so the two lists must stay parallel; with three
        // names and one path absent, the header says 3 and the row gets two pictures.
        const QList<std::optional<QString>> paths = m_viewModel.resourcePaths(fileNames);
        for (qsizetype i = 0; i < fileNames.size(); ++i) {
            // A name whose file is gone shows nothing (the header still counts it).
            if (paths[i])
                pictures.append({ fileNames[i], *paths[i] });
        }
        m_row->setPictures(pictures);
    }
    m_row->setRemovable(removable);
}

void WhiteboardAttachmentStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::cardBackground());
}

// Draws the sheet's image, or a plain fill until there is one. It reads m_image and m_fitted
// straight from the sheet, which owns it through the content widget, so the sheet must have set
// m_fitted before creating it.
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
    // Bounding the box by the image's own size means small pictures are not enlarged: 300 × 200
    // stays, 1600 × 1000 becomes 800 × 500. Very thin images can round to zero, as 10000 × 5 gives
    // 800 × 0, and the last step lifts that to 800 × 1.
    return pixelSize.scaled(pixelSize.boundedTo(kMaxImage), Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

namespace {

constexpr int kHeaderHeight = 53; // the sheet's header and divider
constexpr int kPadding = 16;

SheetModalTemplate::Options previewOptions(const QString &path, QSize fitted)
{
    // The extra space must match the margins the constructor gives its column: 16 at each side and
    // below, 12 above. A picture of 800 × 500 makes a sheet of 834 × 583; an invalid size falls
    // back to the minimum sheet.
    const QSize content
        = fitted.isValid() ? fitted + QSize(2 * kPadding, kPadding + 12) : QSize(0, 0);
    return { .title = QFileInfo(path).fileName(),
        .icon = QString(),
        .width = std::max(WhiteboardImageQuickPreview::kMinSheet.width(), content.width() + 2),
        .height = std::max(
            WhiteboardImageQuickPreview::kMinSheet.height(), kHeaderHeight + content.height() + 2),
        .isScrollable = false,
        .contentPadding = 0 };
}

} // namespace

// The fitted size is computed twice because the base class needs its options before m_fitted is
// initialised.
WhiteboardImageQuickPreview::WhiteboardImageQuickPreview(
    const QString &path, QSize pixelSize, QWidget *parent)
    : SheetModalTemplate(previewOptions(path, fittedSize(pixelSize)), parent)
    , m_path(path)
    , m_fitted(fittedSize(pixelSize))
{
    // The sheet deletes itself when closed, so a pointer kept from present() needs a guard such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(content);
    // No usable size means no picture widget and no decode request, only the message.
    if (!m_fitted.isValid()) {
        m_unreadable = true;
        column->setContentsMargins(40, 40, 40, 40);
        m_message = new QLabel(QStringLiteral("无法加载图片资源"), content);
        m_message->setFont(Fonts::font(13));
        m_message->setAlignment(Qt::AlignCenter);
        Painting::followThemeColor(m_message, [] { return Theme::textSecondary(); });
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
            // The size could be read but the pixels could not. The message goes in at index 1,
            // after the leading stretch, where the hidden picture stood.
            if (image.isNull()) {
                m_unreadable = true;
                m_picture->hide();
                m_message
                    = new QLabel(QStringLiteral("无法加载图片资源"), m_picture->parentWidget());
                m_message->setAlignment(Qt::AlignCenter);
                m_message->setFont(Fonts::font(13));
                static_cast<QVBoxLayout *>(m_picture->parentWidget()->layout())
                    ->insertWidget(1, m_message);
            }
            m_picture->update();
        });
    }
    setContent(content);
}

void WhiteboardImageQuickPreview::present(
    const QString &path, QWidget *parent, std::function<void(WhiteboardImageQuickPreview *)> done)
{
    // The size arrives later, when the parent may already be destroyed; the guarded pointer turns
    // that into a silent return, and done is then not called.
    QPointer<QWidget> owner = parent;
    ImageLoader::shared().requestImageSize(path, parent, [path, owner, done](const QSize &size) {
        if (!owner)
            return;
        // An invalid size still opens a sheet, which then shows the message.
        auto *sheet = new WhiteboardImageQuickPreview(path, size, owner->window());
        // Names QDialog's own open() explicitly, so no override runs. It returns at once, so done
        // receives a sheet that is already open.
        sheet->QDialog::open();
        if (done)
            done(sheet);
    });
}
