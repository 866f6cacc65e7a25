/*
 * Shows the model's extracted strings as a scrolled list painted by hand, with a header above it
 * and a loading or empty page in its place when needed. The model's changed signal runs refresh,
 * which sets the count, picks the page and lets Rows fit its scroll range. Rows creates no widget
 * per string: band, copyRect and locateRect compute each place from the row number and the scroll
 * value. Painting, hit testing and the public rectangle getters share these functions, so a change
 * to the geometry reaches all of them together.
 */
#include "features/binary/views/BinaryStringsList.h"

#include "features/binary/BinaryInspectorText.h"
#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "platform/Symbols.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolTip>

#include <optional>

namespace {

using M = BinaryStringsList::Metrics;

// Built anew on each call so that it takes the current accent colour. locateRect measures this
// same look and paintEvent draws it, which keeps the clickable area equal to the visible button.
Painting::Capsule locateLook()
{
    Painting::Capsule look;
    look.text = QStringLiteral("定位");
    look.font = Painting::font(10, QFont::DemiBold);
    look.symbol = QStringLiteral("arrow.right.circle");
    look.symbolSize = 11;
    look.symbolWeight = QFont::DemiBold;
    look.spacing = 3;
    look.padding = QMarginsF(6, 2, 6, 2);
    look.radius = 4;
    look.textColor = Theme::accent();
    look.fill = Painting::withOpacity(Theme::accent(), 0.12);
    return look;
}

// The colour comes as a function, not a value, so that it can be asked again after a theme change.
QLabel *label(const QString &text, qreal size, QFont::Weight weight, std::function<QColor()> color,
    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(size, weight));
    Painting::followThemeColor(label, std::move(color));
    return label;
}

} // namespace

// The rows: painted only while in view, each with its two buttons.
class BinaryStringsList::Rows final : public QAbstractScrollArea
{
public:
    Rows(BinaryPreviewModel &model, QWidget *parent)
        : QAbstractScrollArea(parent)
        , m_model(model)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalScrollBar()->setSingleStep(M::rowHeight);
        // Without tracking, move events arrive only while a button is held, and the cursor would
        // not change on hovering.
        viewport()->setMouseTracking(true);
        Painting::repaintOnThemeChange(viewport());
    }

    // Fits the scroll bar to the list and must run after the list or the viewport height changes.
    // 100 strings make 2800 pixels; a viewport 600 high gives the range 0 to 2200. A list that
    // fits gives 0, so it can't scroll, and setRange pulls a value beyond the new end back into
    // range.
    void sync()
    {
        const int content = int(m_model.extractedStrings().size()) * M::rowHeight;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
        viewport()->update();
    }

    // The row's strip in viewport coordinates. Row 10 at scroll value 100 starts at 280 - 100 =
    // 180; a row partly scrolled out at the top starts below zero.
    QRectF band(int row) const
    {
        return QRectF(0, row * M::rowHeight - verticalScrollBar()->value(), viewport()->width(),
            M::rowHeight);
    }

    // The symbol's 12 pixels plus 2 on each side, ending at the right inset. In a viewport 800
    // wide it spans 770 to 786; in row 0 at scroll value 0 it spans 6 to 22 vertically.
    QRectF copyRect(int row) const
    {
        const QRectF b = band(row);
        return QRectF(b.right() - M::inset - M::copySymbol - 4,
            b.center().y() - M::copySymbol / 2 - 2, M::copySymbol + 4, M::copySymbol + 4);
    }

    // Placed from the copy button leftwards. The added 2 makes up for that button's margin, so the
    // visible gap to the symbol is the full spacing of 12: with the copy area starting at 770,
    // this one ends at 760 and the symbol is drawn from 772.
    QRectF locateRect(int row) const
    {
        const QSizeF size = Painting::capsuleSize(locateLook());
        const QRectF copy = copyRect(row);
        return QRectF(QPointF(copy.left() - M::spacing + 2 - size.width(),
                          band(row).center().y() - size.height() / 2),
            size);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), Theme::panelBackground());
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<ExtractedStringItem> &items = m_model.extractedStrings();
        const QFont offsetFont = Fonts::monospaced(11, QFont::Bold);
        const QFont lengthFont = Fonts::monospaced(10);
        const QFont textFont = Fonts::monospaced(12);
        // Whole division gives the row cut by the top edge: scroll value 100 gives row 3, whose
        // strip starts at 84 - 100 = -16. The loop ends at the first strip below the viewport, so
        // the cost depends on the height and not on the number of strings.
        const int first = verticalScrollBar()->value() / M::rowHeight;
        for (int row = first; row < items.size(); ++row) {
            const QRectF b = band(row);
            if (b.top() >= viewport()->height())
                break;
            const ExtractedStringItem &item = items[row];
            qreal x = M::inset;
            painter.setFont(offsetFont);
            painter.setPen(Theme::accent());
            painter.drawText(QRectF(x, b.top(), M::offsetBox, b.height()),
                Qt::AlignVCenter | Qt::AlignLeft, BinaryInspectorText::hexOffset(item.offset));
            x += M::offsetBox + M::spacing;
            painter.setFont(lengthFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(x, b.top(), M::lengthBox, b.height()),
                Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("%1 字节").arg(item.length));
            x += M::lengthBox + M::spacing;

            // The text gets what is left between the fixed columns, which end at 14 + 90 + 12 + 50
            // + 12 = 178, and the locate button. In a narrow viewport that would turn negative,
            // hence the floor of 0.
            const QRectF locate = locateRect(row);
            const qreal textWidth = std::max<qreal>(0, locate.left() - M::spacing - x);
            painter.setFont(textFont);
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(x, b.top(), textWidth, b.height()),
                Qt::AlignVCenter | Qt::AlignLeft, Painting::elided(item.text, textFont, textWidth));
            Painting::paintCapsule(painter, locate, locateLook());
            // Takes off the margin of 2 that copyRect added, back to the 12 pixel symbol.
            Painting::paintSymbol(painter, copyRect(row).adjusted(2, 2, -2, -2),
                QStringLiteral("doc.on.doc"), Theme::textSecondary());
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const bool onButton = buttonAt(event->position()).has_value();
        viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const auto hit = buttonAt(event->position());
        if (!hit)
            return;
        // Copied before acting: the jump may replace the list.
        const ExtractedStringItem item = m_model.extractedStrings().at(hit->first);
        if (hit->second)
            m_model.jumpToOffset(item.offset);
        else
            m_model.copyToPasteboard(item.text, QStringLiteral("已复制字符串"));
    }

    // Help events for the viewport arrive here, with positions in its coordinates, as buttonAt
    // expects. Only the copy button has a tip; anywhere else an open tip is hidden. Returning true
    // ends the handling of the event.
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const auto hit = buttonAt(help->pos());
            if (hit && !hit->second)
                QToolTip::showText(help->globalPos(), QStringLiteral("复制此文本"), viewport());
            else
                QToolTip::hideText();
            return true;
        }
        return QAbstractScrollArea::viewportEvent(event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // The range depends on the viewport height, so it is worked out again at each new size.
        sync();
    }

    // No child widgets have to move: the next paint places the rows from the new scroll value.
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    // The row and whether the button hit is "定位" (else copy).
    std::optional<std::pair<int, bool>> buttonAt(const QPointF &point) const
    {
        // The inverse of band: y 30 at scroll value 100 gives 130 / 28, row 4. The check for
        // negative y is needed because int() cuts towards zero, so a point just above the viewport
        // would count as row 0. The upper check covers the blank space below the last row and an
        // empty list, so a row returned here is a valid index.
        const int row = int((point.y() + verticalScrollBar()->value()) / M::rowHeight);
        if (point.y() < 0 || row >= m_model.extractedStrings().size())
            return std::nullopt;
        if (locateRect(row).contains(point))
            return std::pair { row, true };
        if (copyRect(row).contains(point))
            return std::pair { row, false };
        return std::nullopt;
    }

    BinaryPreviewModel &m_model;
};

BinaryStringsList::BinaryStringsList(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new RoundedPanel(
        0, [] { return Painting::withOpacity(Theme::contentBackground(), 0.6); },
        [] { return QColor(); }, this, 0);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 8, 14, 8);
    headerRow->setSpacing(8);
    auto *info = new QLabel(header);
    // A pixmap has its colour fixed when made, so it is made again on each theme change, at the
    // label's pixel ratio to stay sharp.
    const auto paintInfo = [info] {
        info->setPixmap(Symbols::pixmap(QStringLiteral("info.circle"), 12, Theme::textSecondary(),
            QFont::Normal, info->devicePixelRatioF()));
    };
    paintInfo();
    Painting::onThemeChange(info, paintInfo);
    headerRow->addWidget(info);
    headerRow->addWidget(label(
        QStringLiteral("已提取当前分页中长度 ≥ 4 的可读 ASCII 纯文本字符串 "
                       "(点击任意条目可快速定位对应 Hex 字节):"),
        11, QFont::Normal, [] { return Theme::textSecondary(); }, header));
    headerRow->addStretch();
    m_count = label(
        QString(), 11, QFont::Medium, [] { return Theme::accent(); }, header);
    headerRow->addWidget(m_count);
    column->addWidget(header);
    column->addWidget(new DividerLine(this));

    auto *body = new QWidget(this);
    // The three pages share one place and the stack shows one at a time. Its current page is also
    // the only record of the state, which body() reads back.
    m_stack = new QStackedLayout(body);
    m_loading = new QWidget(body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->setSpacing(8);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new ActivitySpinner(1, m_loading), 0, Qt::AlignHCenter);
    loadingColumn->addWidget(label(
                                 QStringLiteral("正在扫描提取文本字符串..."), 11, QFont::Normal,
                                 [] { return Theme::textSecondary(); }, m_loading),
        0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    m_stack->addWidget(m_loading);
    m_rows = new Rows(m_model, body);
    m_stack->addWidget(m_rows);
    m_empty = new EmptyStateView(
        [] {
            return EmptyStateView::noticeLook(QStringLiteral("doc.text.magnifyingglass"), 28, 8,
                QStringLiteral("当前分页未发现长度 ≥ 4 的连续 ASCII 文本"), Painting::font(12));
        },
        body);
    m_stack->addWidget(m_empty);
    // The stretch gives the body all the height the header and divider leave.
    column->addWidget(body, 1);

    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryStringsList::refresh);
    refresh();
}

BinaryStringsList::Body BinaryStringsList::body() const
{
    if (m_stack->currentWidget() == m_loading)
        return Body::loading;
    return m_stack->currentWidget() == m_rows ? Body::list : Body::empty;
}

QString BinaryStringsList::countText() const
{
    return m_count->text();
}

QAbstractScrollArea *BinaryStringsList::rows() const
{
    return m_rows;
}

// toAlignedRect rounds outwards, so the whole button lies within the result. The row is not
// checked against the list, and the place follows the current scroll value.
QRect BinaryStringsList::locateButtonRect(int row) const
{
    return m_rows->locateRect(row).toAlignedRect();
}

QRect BinaryStringsList::copyButtonRect(int row) const
{
    return m_rows->copyRect(row).toAlignedRect();
}

// Loading is asked first, so rows still held from before stay hidden while a new extraction runs.
// The rows are synced whichever page is shown, so their scroll range already fits when they come
// into view.
void BinaryStringsList::refresh()
{
    m_count->setText(QStringLiteral("共提取 %1 条字符串").arg(m_model.extractedStrings().size()));
    if (m_model.isStringsLoading())
        m_stack->setCurrentWidget(m_loading);
    else if (!m_model.extractedStrings().isEmpty())
        m_stack->setCurrentWidget(m_rows);
    else
        m_stack->setCurrentWidget(m_empty);
    m_rows->sync();
}
