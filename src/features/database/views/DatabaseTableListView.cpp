#include "features/database/views/DatabaseTableListView.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/SQLiteReaderService.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>

namespace {

constexpr qreal kRowHeight = 28;

bool fileExists(const QString &path)
{
    return QFileInfo::exists(TildePath::expand(path));
}

// One table: icon, name (shortened in the middle) and the row count in a capsule.
PaintedButton *makeRow(const DatabaseTable &table, std::function<bool()> selected, QWidget *parent)
{
    auto *row = new PaintedButton(QSize(DatabaseTableListView::listWidth - 16, int(kRowHeight)),
        [table, selected](QPainter &painter, const QRectF &rect, bool) {
            const bool isSelected = selected();
            if (isSelected)
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                    Theme::cardBackground(), Theme::border(), 1);
            const QRectF content = rect.adjusted(8, 6, -8, -6);
            Painting::paintSymbol(painter,
                QRectF(content.left(), content.center().y() - 5.5, 11, 11),
                QStringLiteral("tablecells"), isSelected ? Theme::accent() : Theme::textSecondary());
            Painting::Capsule count;
            count.text = QLocale().toString(table.rowCount);
            count.font = UniversalTableStyle::monospaced(10, QFont::Medium);
            count.textColor = isSelected ? Theme::accent() : Theme::textTertiary();
            count.fill = isSelected ? Painting::withOpacity(Theme::accent(), 0.12) : Theme::mutedSurface();
            count.padding = QMarginsF(5, 1.5, 5, 1.5);
            const QSizeF countSize = Painting::capsuleSize(count);
            const QRectF countRect(content.right() - countSize.width(),
                content.center().y() - countSize.height() / 2, countSize.width(), countSize.height());
            Painting::paintCapsule(painter, countRect, count);
            const QFont font = Painting::font(12, isSelected ? QFont::DemiBold : QFont::Normal);
            const QRectF nameRect(content.left() + 18, content.top(),
                countRect.left() - 7 - (content.left() + 18), content.height());
            painter.setFont(font);
            painter.setPen(isSelected ? Theme::textPrimary() : Theme::textSecondary());
            painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(font).elidedText(table.name, Qt::ElideMiddle, std::max<qreal>(0, nameRect.width())));
        },
        parent);
    row->setObjectName(QStringLiteral("tableRow"));
    row->setAccessibleName(table.name);
    row->setToolTip(table.name);
    return row;
}

} // namespace

QList<DatabaseTable> DatabaseTableListView::filteredTables(
    const QList<DatabaseTable> &tables, const QString &search)
{
    if (search.trimmed().isEmpty())
        return tables;
    const QString query = search.toLower();
    QList<DatabaseTable> kept;
    for (const DatabaseTable &table : tables) {
        if (table.name.toLower().contains(query))
            kept.append(table);
    }
    return kept;
}

DatabaseTableListView::DatabaseTableListView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    setFixedWidth(listWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topStack = new QVBoxLayout(top);
    topStack->setContentsMargins(12, 10, 12, 10);
    topStack->setSpacing(8);
    auto *searchBox = new RoundedPanel(6, [] { return Theme::cardBackground(); },
        [] { return Theme::border(); }, top);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 6, 8, 6);
    searchRow->setSpacing(6);
    auto *magnifier = new UniversalTableCapsuleLabel(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("magnifyingglass");
            capsule.symbolSize = 11;
            capsule.textColor = Theme::textTertiary();
            return capsule;
        },
        searchBox);
    searchRow->addWidget(magnifier);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("tableSearchField"));
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索数据表..."));
    searchRow->addWidget(m_search, 1);
    auto *clear = new PaintedButton(QSize(11, 11),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        searchBox);
    clear->setObjectName(QStringLiteral("tableSearchClear"));
    connect(clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    m_clear = clear;
    searchRow->addWidget(clear);
    topStack->addWidget(searchBox);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    m_title = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(QStringLiteral("数据表 (%1)")
                                             .arg(QLocale().toString(qint64(m_viewModel.tables().size()))),
                Painting::font(11, QFont::DemiBold), Theme::textSecondary());
        },
        top);
    m_title->setObjectName(QStringLiteral("tableListTitle"));
    header->addWidget(m_title);
    header->addStretch(1);
    m_status = new UniversalTableCapsuleLabel(
        [this] {
            const QString text = statusText();
            return Painting::textCapsule(text, Painting::font(10, QFont::Medium),
                text == QLatin1String("就绪") ? Theme::success() : Theme::warning());
        },
        top);
    m_status->setObjectName(QStringLiteral("tableListStatus"));
    header->addWidget(m_status);
    topStack->addLayout(header);
    layout->addWidget(top);
    layout->addWidget(new DividerLine(this));

    m_state = new EmptyStateView(
        [this] {
            EmptyStateView::Look look;
            switch (content()) {
            case Content::loading:
                look.title = QStringLiteral("正在读取数据库结构...");
                look.titleFont = Painting::font(12);
                look.titleColor = Theme::textSecondary();
                break;
            case Content::noTables: {
                look.symbol = QStringLiteral("tray");
                look.symbolSize = 28;
                look.symbolColor = Theme::textTertiary();
                look.title = QStringLiteral("当前数据库无可见表");
                look.titleFont = Painting::font(13, QFont::Medium);
                look.titleColor = Theme::textSecondary();
                const auto source = m_viewModel.selectedSource();
                if (source && !fileExists(source->filePath))
                    look.subtitle = QStringLiteral("指定文件路径不存在:\n") + source->filePath;
                else if (source && m_viewModel.tablesError())
                    look.subtitle = m_viewModel.tablesError()->message;
                look.subtitleFont = Painting::font(11);
                look.subtitleColor = Theme::textTertiary();
                look.subtitleFit = EmptyStateView::Look::Fit::wrap;
                look.subtitleInset = 16;
                break;
            }
            case Content::noMatch:
            case Content::list:
                look.title = QStringLiteral("无匹配的数据表");
                look.titleFont = Painting::font(12);
                look.titleColor = Theme::textTertiary();
                break;
            }
            return look;
        },
        this);
    m_state->setObjectName(QStringLiteral("tableListState"));
    m_state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_state, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    m_rowsLayout = new QVBoxLayout(list);
    m_rowsLayout->setContentsMargins(8, 6, 8, 6);
    m_rowsLayout->setSpacing(2);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(list);
    // setWidget turns the list's own fill on: the column paints the background.
    list->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(&m_viewModel, &DatabaseViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

DatabaseTableListView::Content DatabaseTableListView::content() const
{
    if (m_viewModel.isDatabaseLoading())
        return Content::loading;
    if (m_viewModel.tables().isEmpty())
        return Content::noTables;
    if (filteredTables(m_viewModel.tables(), m_search->text()).isEmpty())
        return Content::noMatch;
    return Content::list;
}

QString DatabaseTableListView::statusText() const
{
    const auto source = m_viewModel.selectedSource();
    if (!source)
        return {};
    if (!fileExists(source->filePath))
        return QStringLiteral("文件不存在");
    if (m_viewModel.tablesError() && !m_viewModel.isDatabaseLoading())
        return QStringLiteral("无法读取");
    return QStringLiteral("就绪");
}

void DatabaseTableListView::rebuildRows()
{
    const QList<DatabaseTable> shown = filteredTables(m_viewModel.tables(), m_search->text());
    if (shown == m_shownTables) {
        for (QWidget *row : std::as_const(m_rows))
            row->update();
        return;
    }
    m_shownTables = shown;
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget *list = m_scroll->widget();
    for (const DatabaseTable &table : shown) {
        auto *row = makeRow(table,
            [this, name = table.name] { return m_viewModel.selectedTableName() == name; }, list);
        connect(row, &QAbstractButton::clicked, this,
            [this, name = table.name] { m_viewModel.selectTable(name); });
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
}

void DatabaseTableListView::refresh()
{
    m_refresh.cancel();
    m_clear->setVisible(!m_search->text().isEmpty());
    const Content shown = content();
    m_state->setVisible(shown != Content::list);
    m_scroll->setVisible(shown == Content::list);
    m_status->setVisible(!statusText().isEmpty());
    if (shown == Content::list)
        rebuildRows();
    m_title->refresh();
    m_status->refresh();
    m_state->refresh();
    update();
}

void DatabaseTableListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(QRectF(listWidth - 1, 0, 1, height()), Theme::border());
}
