/*
 * Builds the window that shows one page large, with painted header, image and footer bands and
 * capsule buttons laid over them. The dialog keeps no copy of the page: texts, picture and button
 * looks come from shownPage(), which reads the view model afresh at each call. Clicks write only
 * to the view model, and refresh() then brings the enabled states and the painted bands up to
 * date. The paint functions capture the dialog itself, which works because the bands are its
 * children and do not outlive it.
 */
#include "features/pdftools/views/PdfPagePreviewDialog.h"

#include "features/pdftools/PdfPageToolTexts.h"
#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A widget that paints with a function: the preview's bars and image area.
class PaintedArea final : public QWidget
{
public:
    // The function is kept and run at each paint, so it must read its data when called and not
    // rely on values captured at construction. That is also why a theme change needs no more than
    // a repaint.
    PaintedArea(std::function<void(QPainter &, const QRectF &)> paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter &, const QRectF &)> m_paint;
};

// The look is passed as a function rather than a finished capsule, so that theme colours and the
// page's selection are read when the look is asked for.
PaintedButton *labelButton(std::function<Painting::Capsule()> look, QWidget *parent)
{
    return PdfToolPieces::capsuleButton(std::move(look), false, parent);
}

// Common base for the labelled buttons. The symbol is drawn at the text's size, and callers
// overwrite single fields afterwards, as the select button does with font, text colour and fill.
Painting::Capsule mutedCapsule(
    const QString &symbol, const QString &text, qreal size, const QMarginsF &padding)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Painting::font(size);
    capsule.padding = padding;
    capsule.symbol = symbol;
    capsule.symbolSize = size;
    capsule.spacing = 4;
    capsule.radius = 6;
    capsule.textColor = Theme::textPrimary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

} // namespace

PdfPagePreviewDialog::PdfPagePreviewDialog(PdfToolsViewModel &viewModel, QWidget *parent)
    : QDialog(parent)
    , m_viewModel(viewModel)
{
    setWindowModality(Qt::WindowModal);
    setMinimumSize(600, 700);
    resize(720, 820);
    setWindowTitle(QStringLiteral("全屏大图预览"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new PaintedArea(
        [this](QPainter &painter, const QRectF &rect) {
            painter.fillRect(rect, Theme::cardBackground());
            Painting::paintSymbol(painter, QRectF(16, rect.center().y() - 8, 16, 16),
                QStringLiteral("doc.text.magnifyingglass"), Theme::accent());
            const QFont font = Painting::font(13, QFont::Bold);
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            // The title starts at 38: the 16 inset, the 16 wide symbol and a gap of 6. It gets
            // half the header's width, since the buttons share the same band on the right.
            painter.drawText(QRectF(16 + 16 + 6, 0, rect.width() / 2, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, titleText());
        },
        this);
    m_header->setFixedHeight(48);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(8);
    // The stretch comes before the buttons and pushes them to the right edge, leaving the left
    // side free for the painted title.
    headerRow->addStretch(1);
    m_select = labelButton(
        [this] {
            // With no page shown this gives false, so the button falls back to its unselected look
            // instead of reading an empty optional.
            const bool selected = shownPage() && shownPage()->isSelected;
            Painting::Capsule capsule = mutedCapsule(
                selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                selected ? QStringLiteral("已选中此页") : QStringLiteral("未选中此页"), 11.5,
                QMarginsF(10, 4, 10, 4));
            capsule.font = Painting::font(11.5, QFont::Medium);
            capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
            capsule.fill = selected ? Theme::accentSoft() : Theme::mutedSurface();
            return capsule;
        },
        m_header);
    m_rotate = labelButton(
        [] {
            Painting::Capsule capsule = mutedCapsule(QStringLiteral("rotate.right"),
                QStringLiteral("旋转 90°"), 11.5, QMarginsF(10, 4, 10, 4));
            capsule.font = Painting::font(11.5, QFont::Medium);
            return capsule;
        },
        m_header);
    m_close = labelButton(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("xmark.circle.fill");
            capsule.symbolSize = 16;
            capsule.padding = QMarginsF(8, 0, 0, 0);
            capsule.textColor = Theme::textTertiary();
            return capsule;
        },
        m_header);
    headerRow->addWidget(m_select);
    headerRow->addWidget(m_rotate);
    headerRow->addWidget(m_close);
    column->addWidget(m_header);
    column->addWidget(new DividerLine(this));

    m_image = new PaintedArea(
        [this](QPainter &painter, const QRectF &rect) {
            painter.fillRect(rect, Theme::panelBackground());
            const std::optional<PdfPageItem> page = shownPage();
            if (!page)
                return;
            // A null image is treated like one that has not arrived. This check must come before
            // the scaling below, which divides by the image's width and height.
            if (!page->thumbnail || page->thumbnail->isNull()) {
                painter.setFont(Painting::font(12));
                painter.setPen(Theme::textSecondary());
                painter.drawText(rect, Qt::AlignCenter, QStringLiteral("加载高清页面..."));
                return;
            }
            const QRectF area = rect.adjusted(24, 24, -24, -24);
            // The device independent size is used so that an image with a device pixel ratio of 2
            // is measured in the same units as the area around it.
            const QSizeF image = page->thumbnail->deviceIndependentSize();
            const qreal scale
                = std::min(area.width() / image.width(), area.height() / image.height());
            const QSizeF shown = image * scale;
            painter.save();
            // The origin moves to the middle of the area before the turn, and the target is laid
            // out around that origin, so the picture turns about its own centre and stays in
            // place. Swapping the two calls would turn the axes first and change only how the
            // offset is applied, sending the picture off centre.
            painter.translate(area.center());
            painter.rotate(qreal(page->rotation));
            const QRectF target(
                -shown.width() / 2, -shown.height() / 2, shown.width(), shown.height());
            Painting::paintShadow(
                painter, target, 0, Painting::Shadow { QColor(0, 0, 0, 31), 10, QPointF(0, 4) });
            painter.drawImage(target, *page->thumbnail);
            painter.restore();
        },
        this);
    // The only stretch in the column, so the image band takes all the height left over. At the
    // minimum height of 700 that is 700 - 48 - 44 = 608, less the two divider lines.
    column->addWidget(m_image, 1);
    column->addWidget(new DividerLine(this));

    m_footer = new PaintedArea(
        [this](QPainter &painter, const QRectF &rect) {
            painter.fillRect(rect, Theme::cardBackground());
            QFont font = Fonts::monospaced(11);
            painter.setFont(font);
            painter.setPen(Theme::textTertiary());
            painter.drawText(rect, Qt::AlignCenter, sizeText());
        },
        this);
    m_footer->setFixedHeight(44);
    auto *footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(16, 0, 16, 0);
    m_previous = labelButton(
        [] {
            return mutedCapsule(QStringLiteral("chevron.left"), QStringLiteral("上一页"), 12,
                QMarginsF(12, 6, 12, 6));
        },
        m_footer);
    m_next = labelButton(
        [] {
            return mutedCapsule(QStringLiteral("chevron.right"), QStringLiteral("下一页"), 12,
                QMarginsF(12, 6, 12, 6));
        },
        m_footer);
    footerRow->addWidget(m_previous);
    footerRow->addStretch(1);
    footerRow->addWidget(m_next);
    column->addWidget(m_footer);

    // The page is looked up at the time of the click and only its id is passed on, so the button
    // acts on whatever page is shown then, and does nothing when there is none.
    connect(m_select, &QAbstractButton::clicked, this, [this] {
        if (const auto page = shownPage())
            m_viewModel.togglePageSelection(page->id);
    });
    connect(m_rotate, &QAbstractButton::clicked, this, [this] {
        if (const auto page = shownPage())
            m_viewModel.rotatePage(page->id, true);
    });
    // Closing by this button only clears the previewed page in the view model; the handler does
    // not close the window itself.
    connect(m_close, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setPreviewPageItem(std::nullopt); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    // Any dismissal (Escape, the window's close) writes no page back.
    connect(this, &QDialog::finished, this, [this] {
        // The close button may already have cleared the page by the time the dialog finishes. The
        // check avoids writing the same empty value a second time.
        if (m_viewModel.previewPageItem())
            m_viewModel.setPreviewPageItem(std::nullopt);
    });
    // Comes last because refresh() uses the buttons and bands created above without checking them
    // for null.
    refresh();
}

// The view model's previewed item serves mainly as a key: its id is searched in the page list, and
// the list's entry wins because it carries the current selection, rotation and thumbnail. If the
// list no longer holds that id, the previewed item itself is returned. The result is a copy, so it
// stays valid when the list changes.
std::optional<PdfPageItem> PdfPagePreviewDialog::shownPage() const
{
    const std::optional<PdfPageItem> &previewed = m_viewModel.previewPageItem();
    if (!previewed)
        return std::nullopt;
    for (const PdfPageItem &page : m_viewModel.splitPages()) {
        if (page.id == previewed->id)
            return page;
    }
    return previewed;
}

QString PdfPagePreviewDialog::titleText() const
{
    const auto page = shownPage();
    return page ? PdfPageToolTexts::previewTitle(page->pageNumber, m_viewModel.splitPages().size())
                : QString();
}

QString PdfPagePreviewDialog::sizeText() const
{
    const auto page = shownPage();
    return page ? PdfPageToolTexts::pageSizeText(page->pageSize) : QString();
}

// Uses the same condition as the image band's loading text, and the two must change together. With
// no page at all it is false, as the band is then left blank.
bool PdfPagePreviewDialog::isShowingSpinner() const
{
    const auto page = shownPage();
    return page && (!page->thumbnail || page->thumbnail->isNull());
}

// To be called after the previewed page or the page list changes, as this class makes no
// connection to the view model's signals itself.
void PdfPagePreviewDialog::refresh()
{
    const auto page = shownPage();
    const qsizetype pages = m_viewModel.splitPages().size();
    // With 5 pages, index 0 disables previous and index 4 disables next; with no page both are
    // disabled. These limits use pageIndex while step() uses the position in the list, so the two
    // agree only as long as pageIndex is the page's place in the list.
    m_previous->setEnabled(page && page->pageIndex > 0);
    m_next->setEnabled(page && page->pageIndex < pages - 1);
    m_select->refresh();
    m_header->update();
    m_image->update();
    m_footer->update();
}

// Moves the preview by a number of places in the page list, finding the current page by id.
// Outside the list nothing happens; there is no wrapping from the last page to the first.
void PdfPagePreviewDialog::step(int by)
{
    const auto page = shownPage();
    if (!page)
        return;
    const QList<PdfPageItem> &pages = m_viewModel.splitPages();
    qsizetype index = -1;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages.at(i).id == page->id) {
            index = i;
            break;
        }
    }
    const qsizetype target = index + by;
    // The test for index < 0 is needed besides the range of the target: for a page not in the
    // list, index is -1 and a step of 1 gives target 0, which would otherwise jump to the first
    // page.
    if (index < 0 || target < 0 || target >= pages.size())
        return;
    m_viewModel.setPreviewPageItem(pages.at(target));
}
