#include "core/ui/UniversalDataTableView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "core/ui/UniversalTableFooter.h"
#include "core/ui/UniversalTableGrid.h"
#include "core/ui/UniversalTableTopBar.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// Shown instead of header, rows and footer when the table has no columns.
class EmptyColumnsState final : public QWidget
{
public:
    explicit EmptyColumnsState(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyColumnsState"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal symbol = 34;
        constexpr qreal spacing = 12;
        const QFont titleFont = Painting::font(14, QFont::DemiBold);
        const QFont lineFont = Painting::font(12);
        const QString title = QStringLiteral("暂无数据列结构");
        const QString line = QStringLiteral("无法解析该表格文件的字段列定义");
        const qreal titleHeight = Painting::textSize(title, titleFont).height();
        const qreal lineHeight = Painting::wrappedTextSize(line, lineFont, width() - 32).height();
        const qreal total = symbol + spacing + titleHeight + spacing + lineHeight;
        qreal y = (height() - total) / 2;
        Painting::paintSymbol(painter, QRectF((width() - symbol) / 2, y, symbol, symbol),
            QStringLiteral("tablecells.badge.ellipsis"), Theme::textTertiary());
        y += symbol + spacing;
        painter.setFont(titleFont);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, y, width(), titleHeight), Qt::AlignCenter, title);
        y += titleHeight + spacing;
        Painting::paintWrappedText(painter, QRectF(16, y, width() - 32, lineHeight), line, lineFont,
            Theme::textTertiary(), Qt::AlignHCenter);
    }
};

} // namespace

UniversalDataTableView::UniversalDataTableView(const std::optional<QString> &title,
    const QStringList &columns, const QList<UniversalTableRow> &rows, bool showSearchBar,
    bool showTopBar, int defaultPageSize, std::function<void(const QString &)> onShowToast,
    QWidget *customActions, QWidget *parent)
    : QWidget(parent)
    , m_model(defaultPageSize)
    , m_showTopBar(showTopBar)
{
    m_model.setTitle(title);
    m_model.setColumns(columns);
    m_model.setRows(rows);
    m_model.setOnShowToast(std::move(onShowToast));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topBar = new UniversalTableTopBar(m_model, showSearchBar, this);
    m_topBar->setCustomActions(customActions);
    m_topDivider = new DividerLine(this);
    layout->addWidget(m_topBar);
    layout->addWidget(m_topDivider);
    m_topBar->setVisible(showTopBar);
    m_topDivider->setVisible(showTopBar);

    m_emptyColumns = new EmptyColumnsState(this);
    layout->addWidget(m_emptyColumns, 1);
    m_grid = new UniversalTableGrid(m_model, this);
    layout->addWidget(m_grid, 1);
    m_footerDivider = new DividerLine(this);
    layout->addWidget(m_footerDivider);
    m_footer = new UniversalTableFooter(m_model, this);
    layout->addWidget(m_footer);

    connect(&m_model, &UniversalTableModel::changed, this, [this] { scheduleRefresh(); });
    connect(&m_model, &UniversalTableModel::activeDetailCellChanged, this,
        [this] { presentDetailSheet(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

UniversalDataTableView::~UniversalDataTableView() = default;

UniversalCellDetailSheet *UniversalDataTableView::detailSheet() const
{
    return m_sheet;
}

void UniversalDataTableView::scheduleRefresh()
{
    m_refresh.request();
}

void UniversalDataTableView::refresh()
{
    m_refresh.cancel();
    const bool hasColumns = !m_model.columns().isEmpty();
    m_emptyColumns->setVisible(!hasColumns);
    m_grid->setVisible(hasColumns);
    m_footerDivider->setVisible(hasColumns);
    m_footer->setVisible(hasColumns);
    if (m_showTopBar)
        m_topBar->refresh();
    if (hasColumns) {
        m_grid->refresh();
        m_footer->refresh();
    }
}

void UniversalDataTableView::presentDetailSheet()
{
    const std::optional<UniversalCellDetailInfo> &cell = m_model.activeDetailCell();
    if (!cell) {
        if (m_sheet)
            m_sheet->reject();
        return;
    }
    if (m_sheet)
        return;
    m_sheet = new UniversalCellDetailSheet(
        *cell, [this](const QString &message) { m_model.showToast(message); }, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &QDialog::finished, this, [this] { m_model.closeCellDetail(); });
    m_sheet->open();
}

void UniversalDataTableView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}
