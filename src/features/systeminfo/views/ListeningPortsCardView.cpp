#include "features/systeminfo/views/ListeningPortsCardView.h"

#include "features/systeminfo/PortRowTexts.h"
#include "features/systeminfo/views/SystemInfoLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PaintedRowList.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

using Action = ListeningPortsCardView::Action;

constexpr qreal kRowGap = 3;
constexpr qreal kRowPaddingX = 4;
constexpr qreal kRowPaddingY = 3.5;
constexpr qreal kColumnGap = 8;
constexpr qreal kButton = 14; // a symbol of 10 with 2 points around it: three fit the 50 points
constexpr qreal kButtonGap = 4;
const char kTeal[] = "00897B";
const char kTealSoft[] = "E0F2F1";
const char kGreen[] = "2E7D32";

const QList<SystemInfoCardParts::Column> &columns()
{
    static const QList<SystemInfoCardParts::Column> list = {
        { QStringLiteral("协议"), 32 },
        { QStringLiteral("端口号"), 60 },
        { QStringLiteral("绑定服务 / 进程"), -1 },
        { QStringLiteral("操作"), 50, true },
    };
    return list;
}

QFont portFont()
{
    return SystemInfoLook::monospaced(12, QFont::Bold);
}

QFont nameFont()
{
    return SystemInfoLook::font(11.5, QFont::Medium);
}

QFont smallMonospaced()
{
    return SystemInfoLook::monospaced(9.5);
}

struct ButtonSpot
{
    Action action;
    QRectF rect;
    QString symbol;
    qreal symbolSize;
};

// The buttons of a row, right to left from the trailing edge of the actions column, listed in
// their order on screen.
QList<ButtonSpot> buttonSpots(const QRectF &row, const ListeningPortItem &item)
{
    const auto spans
        = SystemInfoCardParts::columnSpans(columns(), row.width(), kRowPaddingX, kColumnGap);
    const auto [x, w] = spans.at(3);
    const qreal middle = row.center().y();
    qreal right = row.left() + x + w;
    QList<ButtonSpot> spots;
    const auto place = [&](Action action, const char *symbol, qreal size) {
        spots.prepend({ action, QRectF(right - kButton, middle - kButton / 2, kButton, kButton),
            QLatin1String(symbol), size });
        right -= kButton + kButtonGap;
    };
    if (item.pid > 0)
        place(Action::terminate, "xmark.circle", 10);
    if (item.localURL())
        place(Action::open, "arrow.up.right.square", 10.5);
    place(Action::copy, "doc.on.doc", 10);
    return spots;
}

QColor buttonColor(Action action)
{
    switch (action) {
    case Action::copy:
        return Theme::textSecondary();
    case Action::open:
        return Theme::info();
    case Action::terminate:
        break;
    }
    return Theme::textTertiary();
}

void paintRow(QPainter &painter, const QRectF &rect, const ListeningPortItem &item)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const auto spans
        = SystemInfoCardParts::columnSpans(columns(), rect.width(), kRowPaddingX, kColumnGap);
    const qreal top = rect.top();
    const qreal h = rect.height();
    const qreal middle = top + h / 2;

    {
        const auto [x, w] = spans.at(0);
        Painting::Capsule protocol;
        protocol.text = item.protocolType;
        protocol.font = SystemInfoLook::font(9, QFont::Bold);
        protocol.padding = QMarginsF(4, 1, 4, 1);
        protocol.radius = 4;
        protocol.textColor = colorFromHex(QLatin1String(kTeal));
        protocol.fill = colorFromHex(QLatin1String(kTealSoft));
        QSizeF size = Painting::capsuleSize(protocol);
        size.setWidth(std::min(size.width(), w));
        Painting::paintCapsule(
            painter, QRectF(QPointF(rect.left() + x, middle - size.height() / 2), size), protocol);
    }
    {
        const auto [x, w] = spans.at(1);
        painter.setFont(portFont());
        painter.setPen(Theme::accent());
        painter.drawText(QRectF(rect.left() + x, top, w, h), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(item.port));
    }
    {
        // Name, PID and address, 6 apart; the name and the address give way when narrow.
        const auto [x, w] = spans.at(2);
        const QString pid = PortRowTexts::pidText(item);
        const qreal pidWidth = Painting::textSize(pid, smallMonospaced()).width();
        const qreal nameNatural = Painting::textSize(item.processName, nameFont()).width();
        const qreal nameWidth = std::max<qreal>(0, std::min(nameNatural, w - pidWidth - 12 - 24));
        qreal left = rect.left() + x;
        painter.setFont(nameFont());
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(left, top, nameWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(item.processName, nameFont(), nameWidth + 1));
        left += nameWidth + 6;
        painter.setFont(smallMonospaced());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(left, top, pidWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter, pid);
        left += pidWidth + 6;
        const qreal addressWidth = std::max<qreal>(0, rect.left() + x + w - left);
        painter.setPen(
            item.isLocalAddress() ? colorFromHex(QLatin1String(kGreen)) : Theme::textTertiary());
        painter.drawText(QRectF(left, top, addressWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(item.address, smallMonospaced(), addressWidth));
    }
    for (const ButtonSpot &spot : buttonSpots(rect, item)) {
        const QPointF centre = spot.rect.center();
        const qreal half = spot.symbolSize / 2;
        Painting::paintSymbol(painter,
            QRectF(centre.x() - half, centre.y() - half, spot.symbolSize, spot.symbolSize),
            spot.symbol, buttonColor(spot.action));
    }
}

QString tooltipOf(Action action, const ListeningPortItem &item)
{
    switch (action) {
    case Action::copy:
        return PortRowTexts::copyTooltip(item);
    case Action::open:
        return PortRowTexts::openTooltip(item);
    case Action::terminate:
        break;
    }
    return PortRowTexts::terminateTooltip(item);
}

// The search field's frame: white with the border colour, in both appearances.
class SearchFrame final : public QWidget
{
public:
    explicit SearchFrame(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), 6, Qt::white, Theme::border(), 1);
        const qreal middle = height() / 2.0;
        Painting::paintSymbol(painter, QRectF(6, middle - 4.5, 9, 9),
            QStringLiteral("magnifyingglass"), Theme::textTertiary());
    }
};

// The field's text and placeholder in the light appearance's colours: dark on the white frame
// whatever the appearance.
void keepDarkText(QLineEdit *field)
{
    const auto apply = [field] {
        const Theme::AppearanceScope light(false);
        field->setPalette(TextFieldLook::palette(field->palette(), Theme::textPrimary()));
    };
    apply();
    Painting::onThemeChange(field, apply);
}

} // namespace

ListeningPortsCardView::ListeningPortsCardView(QWidget *parent)
    : ListCard(parent)
    , m_model(new Model([](const ListeningPortItem &item) { return item.id(); }, this))
{
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = new SystemInfoCardParts::CardTitle(
        { QStringLiteral("network.badge.shield.half.filled"),
            [] { return colorFromHex(QLatin1String(kTeal)); }, QLatin1String(kTealSoft),
            QStringLiteral("监听端口 (Listening Ports)"), true },
        this);
    header->addWidget(m_title);
    header->addStretch(1);

    auto *search = new SearchFrame(this);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(6 + 9 + 4, 3, 6, 3);
    searchRow->setSpacing(4);
    m_search = new QLineEdit(search);
    TextFieldLook::plain(m_search, SystemInfoLook::font(10.5));
    keepDarkText(m_search);
    m_search->setPlaceholderText(QStringLiteral("搜索端口/服务..."));
    m_search->setFixedWidth(100);
    searchRow->addWidget(m_search);
    m_clear = new PaintedButton(
        QSize(9, 9),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        search);
    searchRow->addWidget(m_clear);
    m_clear->hide();
    header->addWidget(search);
    column()->addLayout(header);
    column()->addWidget(new SystemInfoCardParts::ColumnTitles(columns(), this));
    column()->addWidget(SystemInfoCardParts::divider(this));

    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RowDelegate(*m_model, &rowHeight, kRowGap, &paintRow, m_list));
    PaintedRowList::setUp(*m_list);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->installEventFilter(this);
    m_list->viewport()->setMouseTracking(true);
    column()->addWidget(m_list, 1);
    m_empty = new SystemInfoCardParts::EmptyBody(false, this);
    column()->addWidget(m_empty, 1);
    m_list->hide();
    m_empty->setText(PortRowTexts::emptyText(false, false));
    Painting::onThemeChange(this, [this] { m_list->viewport()->update(); });

    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        emit searchTextEdited(text);
    });
    connect(m_clear, &PaintedButton::clicked, this, [this] {
        m_search->clear();
        m_clear->hide();
        emit searchTextEdited(QString());
    });
}

void ListeningPortsCardView::setPorts(const QList<ListeningPortItem> &all,
    const QList<ListeningPortItem> &filtered, const QString &searchText, bool listingDone)
{
    if (m_search->text() != searchText)
        m_search->setText(searchText);
    m_clear->setVisible(!searchText.isEmpty());
    m_title->setCount(int(all.size()));
    m_model->setItems(filtered);
    m_list->setVisible(!filtered.isEmpty());
    m_empty->setVisible(filtered.isEmpty());
    m_empty->setText(PortRowTexts::emptyText(!all.isEmpty(), listingDone));
}

bool ListeningPortsCardView::isEmptyShown() const
{
    return !m_empty->isHidden();
}

QString ListeningPortsCardView::emptyText() const
{
    return m_empty->text();
}

QRect ListeningPortsCardView::actionRect(int row, Action action) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QRectF rowRect
        = QRectF(m_list->visualRect(m_model->index(row))).adjusted(0, 0, 0, -kRowGap);
    for (const ButtonSpot &spot : buttonSpots(rowRect, m_model->item(row))) {
        if (spot.action == action)
            return spot.rect.toAlignedRect();
    }
    return {};
}

std::optional<Action> ListeningPortsCardView::actionAt(int row, QPoint viewportPoint) const
{
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    const QRectF rowRect
        = QRectF(m_list->visualRect(m_model->index(row))).adjusted(0, 0, 0, -kRowGap);
    for (const ButtonSpot &spot : buttonSpots(rowRect, m_model->item(row))) {
        // A little slack around the small symbols.
        if (spot.rect.adjusted(-2, -3, 2, 3).contains(viewportPoint))
            return spot.action;
    }
    return std::nullopt;
}

int ListeningPortsCardView::rowHeight()
{
    const qreal content
        = std::max(QFontMetricsF(portFont()).height(), QFontMetricsF(nameFont()).height());
    return int(std::ceil(content + 2 * kRowPaddingY + kRowGap));
}

bool ListeningPortsCardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return ListCard::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        const int row = m_list->indexAt(point).row();
        m_pressedRow = mouse->button() == Qt::LeftButton && actionAt(row, point) ? row : -1;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        const int row = m_list->indexAt(point).row();
        const int pressed = std::exchange(m_pressedRow, -1);
        if (mouse->button() == Qt::LeftButton && row >= 0 && row == pressed) {
            if (const std::optional<Action> action = actionAt(row, point)) {
                const ListeningPortItem item = m_model->item(row);
                emit actionRequested(*action, item);
            }
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        const bool onButton = bool(actionAt(m_list->indexAt(point).row(), point));
        m_list->viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = m_list->indexAt(help->pos()).row();
        if (const std::optional<Action> action = actionAt(row, help->pos()))
            QToolTip::showText(
                help->globalPos(), tooltipOf(*action, m_model->item(row)), m_list->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    default:
        break;
    }
    return ListCard::eventFilter(watched, event);
}
