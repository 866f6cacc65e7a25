#include "features/systeminfo/views/SystemReportSearchResults.h"

#include "features/systeminfo/SystemReportSheetState.h"
#include "features/systeminfo/views/SystemReportLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

struct SearchResultsMetrics
{
    static constexpr qreal headerSpacing = 8;
    static constexpr qreal searchIcon = 14;
    static constexpr qreal headingSize = 16;
    static constexpr qreal chipTextSize = 11;
    static constexpr qreal blockSpacing = 14;
    static constexpr qreal noMatchPadding = 60;
    static constexpr qreal noMatchIcon = 40;
    static constexpr qreal noMatchTextSize = 13;
    static constexpr qreal noMatchSpacing = 12;
    static constexpr qreal radius = 10;
    static constexpr qreal rowPaddingH = 16;
    static constexpr qreal rowPaddingV = 9;
    static constexpr qreal spacing = 12;
    static constexpr qreal categorySlot = 90;
    static constexpr qreal labelSlot = 170;
    static constexpr qreal categorySize = 10;
    static constexpr qreal labelSize = 12;
    static constexpr qreal valueSize = 12;
    static constexpr qreal secondarySize = 10.5;
    static constexpr qreal copySymbol = 11;
};

QFont valueFont(const ReportItem &item)
{
    return SystemReportLook::font(
        SearchResultsMetrics::valueSize, QFont::DemiBold, item.isMonospaced);
}

Painting::Capsule categoryChip(ReportCategory category)
{
    Painting::Capsule chip;
    chip.text = EnumText::label(category);
    chip.font = Painting::font(SearchResultsMetrics::categorySize, QFont::DemiBold);
    chip.padding = QMarginsF(6, 2, 6, 2);
    chip.radius = 4;
    chip.textColor = color(category);
    chip.fill = Painting::withOpacity(color(category), 0.12);
    return chip;
}

Painting::Capsule countChip(qsizetype count)
{
    Painting::Capsule chip;
    chip.text = SystemReportSheetState::matchCountText(count);
    chip.font = SystemReportLook::font(SearchResultsMetrics::chipTextSize, QFont::Normal, true);
    chip.padding = QMarginsF(6, 2, 6, 2);
    chip.radius = 4;
    chip.textColor = Theme::textTertiary();
    chip.fill = Theme::mutedSurface();
    return chip;
}

// The lines of a value: a value may hold line breaks (IPv6 addresses).
qreal valueHeight(const ReportItem &item)
{
    const QFontMetricsF metrics(valueFont(item));
    return metrics.height() * (item.value.count(QLatin1Char('\n')) + 1);
}

qreal rowHeight(const ReportItem &item)
{
    qreal value = valueHeight(item);
    if (item.secondaryValue)
        value += 2 + QFontMetricsF(Painting::font(SearchResultsMetrics::secondarySize)).height();
    const qreal chip = Painting::capsuleSize(QStringLiteral("类"),
        Painting::font(SearchResultsMetrics::categorySize, QFont::DemiBold), QMarginsF(6, 2, 6, 2))
                           .height();
    const qreal label
        = QFontMetricsF(Painting::font(SearchResultsMetrics::labelSize, QFont::Medium)).height();
    return std::ceil(std::max({ value, chip, label }) + 2 * SearchResultsMetrics::rowPaddingV);
}

} // namespace

SystemReportSearchResults::SystemReportSearchResults(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void SystemReportSearchResults::setResults(
    const QString &searchText, const QList<ReportSearchMatch> &matches)
{
    m_searchText = searchText;
    m_matches = matches;
    m_rowTops.clear();
    qreal y = listTop();
    for (const ReportSearchMatch &match : m_matches) {
        m_rowTops.append(y);
        y += rowHeight(match.item);
    }
    m_rowTops.append(y);
    setFixedHeight(heightForWidth(width()));
    update();
}

qreal SystemReportSearchResults::headerHeight() const
{
    const qreal heading = Painting::textSize(
        m_searchText, Painting::font(SearchResultsMetrics::headingSize, QFont::Bold))
                              .height();
    return std::ceil(std::max({ heading, SearchResultsMetrics::searchIcon,
        Painting::capsuleSize(countChip(0)).height() }));
}

qreal SystemReportSearchResults::listTop() const
{
    return headerHeight() + SearchResultsMetrics::blockSpacing;
}

int SystemReportSearchResults::heightForWidth(int) const
{
    if (m_matches.isEmpty()) {
        const qreal text = Painting::textSize(
            m_searchText, Painting::font(SearchResultsMetrics::noMatchTextSize))
                               .height();
        return int(std::ceil(listTop() + 2 * SearchResultsMetrics::noMatchPadding
            + SearchResultsMetrics::noMatchIcon + SearchResultsMetrics::noMatchSpacing + text));
    }
    return int(std::ceil(m_rowTops.last()));
}

QSize SystemReportSearchResults::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

QRect SystemReportSearchResults::copyRect(qsizetype index) const
{
    if (index < 0 || index >= m_matches.size())
        return {};
    const qreal top = m_rowTops.at(index);
    const qreal height = m_rowTops.at(index + 1) - top;
    const qreal side = SearchResultsMetrics::copySymbol;
    return QRectF(
        width() - SearchResultsMetrics::rowPaddingH - side, top + (height - side) / 2, side, side)
        .toAlignedRect();
}

std::optional<qsizetype> SystemReportSearchResults::copyAt(const QPoint &point) const
{
    // Only the rows at that height can hold it.
    const auto after = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), qreal(point.y()));
    const qsizetype index = qsizetype(after - m_rowTops.begin()) - 1;
    if (index >= 0 && index < m_matches.size()
        && copyRect(index).adjusted(-4, -4, 4, 4).contains(point))
        return index;
    return std::nullopt;
}

void SystemReportSearchResults::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(copyAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SystemReportSearchResults::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto index = copyAt(event->position().toPoint()))
        emit copyRequested(m_matches.at(*index).item);
}

void SystemReportSearchResults::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The header line: symbol, quoted heading, count chip.
    const qreal header = headerHeight();
    qreal x = 0;
    Painting::paintSymbol(painter,
        QRectF(x, (header - SearchResultsMetrics::searchIcon) / 2, SearchResultsMetrics::searchIcon,
            SearchResultsMetrics::searchIcon),
        QStringLiteral("magnifyingglass"), SystemReportLook::blue(), QFont::DemiBold);
    x += SearchResultsMetrics::searchIcon + SearchResultsMetrics::headerSpacing;
    const QString heading = SystemReportSheetState::searchHeading(m_searchText);
    const QFont headingFont = Painting::font(SearchResultsMetrics::headingSize, QFont::Bold);
    const Painting::Capsule chip = countChip(m_matches.size());
    const QSizeF chipSize = Painting::capsuleSize(chip);
    const qreal headingRoom
        = std::max<qreal>(0, width() - x - SearchResultsMetrics::headerSpacing - chipSize.width());
    const qreal headingWidth
        = std::min(Painting::textSize(heading, headingFont).width(), headingRoom);
    painter.setFont(headingFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, 0, headingWidth + 1, header), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(heading, headingFont, headingRoom));
    x += headingWidth + SearchResultsMetrics::headerSpacing;
    Painting::paintCapsule(
        painter, QRectF(QPointF(x, (header - chipSize.height()) / 2), chipSize), chip);

    const qreal top = listTop();
    if (m_matches.isEmpty()) {
        const qreal iconTop = top + SearchResultsMetrics::noMatchPadding;
        const qreal icon = SearchResultsMetrics::noMatchIcon;
        Painting::paintSymbol(painter, QRectF(width() / 2.0 - icon / 2, iconTop, icon, icon),
            QStringLiteral("doc.text.magnifyingglass"),
            Painting::withOpacity(Theme::textTertiary(), 0.5));
        const QFont font = Painting::font(SearchResultsMetrics::noMatchTextSize);
        const QString text = SystemReportSheetState::noMatchText(m_searchText);
        painter.setFont(font);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, iconTop + icon + SearchResultsMetrics::noMatchSpacing, width(),
                             Painting::textSize(text, font).height()),
            Qt::AlignHCenter | Qt::AlignVCenter, Painting::elided(text, font, width()));
        return;
    }

    // The list in the card frame; only the rows in the area to paint are drawn.
    const QRectF frame(0, top, width(), m_rowTops.last() - top);
    QPainterPath shape;
    shape.addRoundedRect(frame, SearchResultsMetrics::radius, SearchResultsMetrics::radius);
    painter.fillPath(shape, Theme::cardBackground());
    const QRectF dirty = event->rect();
    const auto first = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), dirty.top());
    const qsizetype start = std::max<qsizetype>(0, qsizetype(first - m_rowTops.begin()) - 1);
    const QFont labelFont = Painting::font(SearchResultsMetrics::labelSize, QFont::Medium);
    const QFont secondaryFont = Painting::font(SearchResultsMetrics::secondarySize);
    for (qsizetype i = start; i < m_matches.size() && m_rowTops.at(i) <= dirty.bottom(); ++i) {
        const ReportSearchMatch &match = m_matches.at(i);
        const ReportItem &item = match.item;
        const qreal rowTop = m_rowTops.at(i);
        const qreal rowBottom = m_rowTops.at(i + 1);
        const qreal contentTop = rowTop + SearchResultsMetrics::rowPaddingV;
        const qreal firstLine = QFontMetricsF(valueFont(item)).height();
        qreal cx = SearchResultsMetrics::rowPaddingH;

        const Painting::Capsule category = categoryChip(match.category);
        const QSizeF categorySize = Painting::capsuleSize(category);
        const qreal chipWidth = std::min(categorySize.width(), SearchResultsMetrics::categorySlot);
        Painting::paintCapsule(painter,
            QRectF(QPointF(cx, contentTop + (firstLine - categorySize.height()) / 2),
                QSizeF(chipWidth, categorySize.height())),
            category);
        cx += SearchResultsMetrics::categorySlot + SearchResultsMetrics::spacing;

        painter.setFont(labelFont);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(cx, contentTop, SearchResultsMetrics::labelSlot, firstLine),
            Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(item.label, labelFont, SearchResultsMetrics::labelSlot));
        cx += SearchResultsMetrics::labelSlot + SearchResultsMetrics::spacing;

        const qreal copyLeft
            = width() - SearchResultsMetrics::rowPaddingH - SearchResultsMetrics::copySymbol;
        qreal room = std::max<qreal>(0, copyLeft - SearchResultsMetrics::spacing - cx);
        const QFont value = valueFont(item);
        const QStringList lines = item.value.split(QLatin1Char('\n'));
        qreal badgeRoom = 0;
        std::optional<Painting::Capsule> badge;
        if (item.badge) {
            badge = SystemReportLook::badge(*item.badge, item.badgeColor, 5);
            badgeRoom = Painting::capsuleSize(*badge).width() + 8;
        }
        qreal firstWidth = 0;
        painter.setFont(value);
        painter.setPen(Theme::textPrimary());
        for (qsizetype line = 0; line < lines.size(); ++line) {
            const qreal lineRoom = line == 0 ? std::max<qreal>(0, room - badgeRoom) : room;
            const QString text = Painting::elided(lines.at(line), value, lineRoom);
            const qreal lineWidth = std::min(Painting::textSize(text, value).width(), lineRoom);
            if (line == 0)
                firstWidth = lineWidth;
            painter.drawText(QRectF(cx, contentTop + line * firstLine, lineWidth + 1, firstLine),
                Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        if (badge) {
            const QSizeF size = Painting::capsuleSize(*badge);
            Painting::paintCapsule(painter,
                QRectF(QPointF(cx + firstWidth + 8, contentTop + (firstLine - size.height()) / 2),
                    size),
                *badge);
        }
        if (item.secondaryValue) {
            const qreal y = contentTop + lines.size() * firstLine + 2;
            painter.setFont(secondaryFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(cx, y, room, QFontMetricsF(secondaryFont).height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(*item.secondaryValue, secondaryFont, room));
        }
        Painting::paintSymbol(
            painter, copyRect(i), QStringLiteral("doc.on.doc"), Theme::textTertiary());
        if (i < m_matches.size() - 1)
            painter.fillRect(QRectF(SearchResultsMetrics::rowPaddingH, rowBottom - 1,
                                 width() - SearchResultsMetrics::rowPaddingH - 1, 1),
                Painting::withOpacity(Theme::border(), 0.5));
    }
    painter.setPen(QPen(Theme::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), SearchResultsMetrics::radius,
        SearchResultsMetrics::radius);
}
