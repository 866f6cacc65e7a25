/*
 * Lays out the database page once and afterwards just shows, hides and repaints its parts. Clicks
 * don't touch the widgets: they set state in the view model, whose changed signal requests a
 * refresh, and refresh() reads that state back. The path label and the mode buttons also read the
 * view model when they draw, so they hold no copy that could go stale but do need a refresh or
 * update to show a change. The build methods run inside the constructor, before the first
 * refresh(), which dereferences the widgets they create.
 */
#include "features/database/views/DatabaseMainView.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/views/DatabaseDataTableView.h"
#include "features/database/views/DatabaseSchemaView.h"
#include "features/database/views/DatabaseSelectionFade.h"
#include "features/database/views/DatabaseSourceTabBar.h"
#include "features/database/views/DatabaseTableListView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPainter>

namespace {

class PanelStrip final : public QWidget
{
public:
    // The colour is looked up in paintEvent, so a theme change needs nothing but a repaint.
    explicit PanelStrip(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::panelBackground());
    }
};

// Width is left padding 10, symbol 11, gap 5, the label and right padding 10, rounded up: a label
// 40.3 wide gives 76.3, so 77. The label is measured in DemiBold, the weight of the selected
// state, so the button keeps one size when the selection moves. The painter in buildModeSwitch()
// uses the same offsets; change them together.
QSize modeSize(DatabaseViewMode mode)
{
    const qreal text
        = Painting::textSize(EnumText::label(mode), Painting::font(12, QFont::DemiBold)).width();
    return QSize(int(std::ceil(10 + 11 + 5 + text + 10)), 26);
}

} // namespace

DatabaseMainView::DatabaseMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabBar = new DatabaseSourceTabBar(state, this);
    layout->addWidget(m_tabBar);
    // The empty state and m_body both have stretch 1. refresh() shows exactly one of them, and
    // that one fills the page below the tabs.
    layout->addWidget(buildEmptyState(), 1);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_header = new PanelStrip(m_body);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(12);
    header->addWidget(buildSourceLine(), 1);
    // Takes up the free width while the source line is hidden, which keeps the mode switch at the
    // right edge. With the source line shown, its stretch of 1 wins and this spacer gets nothing.
    header->addStretch(0);
    header->addWidget(buildModeSwitch());
    body->addWidget(m_header);
    body->addWidget(new DividerLine(m_body));

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_tableList = new DatabaseTableListView(state, m_body);
    columns->addWidget(m_tableList);
    // Data view and schema view share the place beside the table list; refresh() shows one at a
    // time, so both can have stretch 1.
    m_dataView = new DatabaseDataTableView(state, m_body);
    columns->addWidget(m_dataView, 1);
    m_schemaView = new DatabaseSchemaView(state, m_body);
    columns->addWidget(m_schemaView, 1);
    body->addLayout(columns, 1);
    layout->addWidget(m_body, 1);

    // Goes through m_refresh instead of calling refresh() directly, so that a burst of changes
    // need not refresh the page once per signal.
    connect(&m_viewModel, &DatabaseViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // The signal reports later changes only. Without this call the empty state and the body would
    // both start out visible.
    refresh();
}

// Shown while no database is configured, with the button that adds the first.
QWidget *DatabaseMainView::buildEmptyState()
{
    m_emptyState = new EmptyStateView(
        [] {
            return EmptyStateView::pageLook(QStringLiteral("cylinder.split.1x2"),
                QStringLiteral("暂未配置任何 SQLite 数据库来源"),
                QStringLiteral("您可以添加本地 SQLite 数据库文件（如 ~/Kelo/kelo.sqlite "
                               "或其它本地库），\nKelo "
                               "将以只读安全模式实时解析其中的表结构与数据。"));
        },
        this);
    m_emptyState->setObjectName(QStringLiteral("databaseEmptyState"));
    m_emptyState->setBackground([] { return Theme::panelBackground(); });
    m_emptyState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *addFirst = new PaintedButton(
        QSize(196, 32),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 6, Theme::accent(), QColor(), 0);
            Painting::paintSymbol(painter, QRectF(rect.left() + 16, rect.center().y() - 6, 12, 12),
                QStringLiteral("plus"), Qt::white, QFont::Bold);
            painter.setFont(Painting::font(13, QFont::DemiBold));
            painter.setPen(Qt::white);
            // The text starts at 34: padding 16, symbol 12, gap 6. With 12 kept free on the right,
            // 150 of the 196 remain for it.
            painter.drawText(rect.adjusted(34, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("立即添加 SQLite 数据库"));
        },
        this);
    addFirst->setObjectName(QStringLiteral("addFirstSourceButton"));
    // Sets the flag and no more. The add sheet in DatabaseFeatureViews derives its key "add" from
    // it.
    connect(addFirst, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingDatabaseSourceSheetOpen(true); });
    m_emptyState->setAccessory(addFirst, 16);
    return m_emptyState;
}

// The selected source's path, a note when its file is missing, and its edit button.
QWidget *DatabaseMainView::buildSourceLine()
{
    m_sourceLine = new QWidget(m_header);
    auto *line = new QHBoxLayout(m_sourceLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_path = new UniversalTableCapsuleLabel(
        [this] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("folder");
            capsule.symbolSize = 11;
            capsule.symbolColor = Theme::textTertiary();
            capsule.spacing = 6;
            // Read each time the capsule is built, so m_path->refresh() in refresh() is what
            // brings a newly selected source's path on screen.
            const auto source = m_viewModel.selectedSource();
            capsule.text = source ? source->filePath : QString();
            capsule.font = UniversalTableStyle::monospaced(11);
            capsule.textColor = Theme::textSecondary();
            return capsule;
        },
        m_sourceLine);
    m_path->setObjectName(QStringLiteral("sourcePath"));
    m_path->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->addWidget(m_path, 1);
    m_missing = new UniversalTableCapsuleLabel(
        [] {
            return Painting::textCapsule(QStringLiteral("(文件未找到)"),
                Painting::font(11, QFont::Medium), Theme::warning());
        },
        m_sourceLine);
    m_missing->setObjectName(QStringLiteral("sourceMissing"));
    line->addWidget(m_missing);
    m_edit = new PaintedButton(
        QSize(50, 18),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 4, Painting::withOpacity(Theme::accent(), 0.10), QColor(), 0);
            Painting::paintSymbol(painter, QRectF(rect.left() + 6, rect.center().y() - 5, 10, 10),
                QStringLiteral("pencil"), Theme::accent());
            painter.setFont(Painting::font(11, QFont::Medium));
            painter.setPen(Theme::accent());
            // 19 is padding 6, symbol 10 and gap 3, which leaves 27 of the 50 for the text.
            painter.drawText(rect.adjusted(19, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("编辑"));
        },
        m_sourceLine);
    m_edit->setObjectName(QStringLiteral("editSourceButton"));
    m_edit->setToolTip(QStringLiteral("修改编辑当前数据库来源配置 (名称、文件路径、标签颜色)"));
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // The selection is looked up at the click, and without one the click does nothing. Setting
        // the edited source gives the edit sheet its key.
        if (const auto source = m_viewModel.selectedSource())
            m_viewModel.setEditingDatabaseSource(*source);
    });
    line->addWidget(m_edit);
    return m_sourceLine;
}

// The switch between the data and the schema.
QWidget *DatabaseMainView::buildModeSwitch()
{
    // Created before the buttons because their painters ask it for amount(). Its callback repaints
    // both buttons, since one fades in while the other fades out.
    m_modeFade = new DatabaseSelectionFade(
        120,
        [this] {
            m_dataMode->update();
            m_schemaMode->update();
        },
        this);
    // The fade knows the modes by EnumText::text(mode). follow() here and in refresh() and
    // amount() in the painter must use this same key.
    m_modeFade->follow(EnumText::text(m_viewModel.databaseViewMode()));

    auto *modeSwitch = new RoundedPanel(
        6, [] { return Theme::mutedSurface(); }, [] { return Theme::border(); }, m_header);
    auto *modes = new QHBoxLayout(modeSwitch);
    modes->setContentsMargins(2, 2, 2, 2);
    modes->setSpacing(2);
    for (DatabaseViewMode mode : EnumText::values<DatabaseViewMode>()) {
        auto *button = new PaintedButton(
            modeSize(mode),
            [this, mode](QPainter &painter, const QRectF &rect, bool hovered) {
                // selected flips at once with the view model, while amount lags behind it during
                // the fade; the look below combines the two.
                const bool selected = m_viewModel.databaseViewMode() == mode;
                // The selected look moves between the buttons in 0.12 s.
                const qreal amount = m_modeFade->amount(EnumText::text(mode));
                if (amount > 0) {
                    Painting::Shadow shadow;
                    // The shadow fades along with the selection: at amount 0.5 its opacity is
                    // 0.03.
                    shadow.color = Painting::withOpacity(Qt::black, 0.06 * amount);
                    shadow.blurRadius = 2;
                    shadow.offset = QPointF(0, 1);
                    Painting::paintShadow(painter, rect, 5, shadow);
                }
                // The stronger of fade and hover wins, so they don't add up. An unselected button
                // under the mouse has 0.55 at amount 0, but 0.8 while it is still fading out at
                // amount 0.8. A selected button ignores the hover and follows amount alone.
                const qreal fill = std::max(amount, hovered && !selected ? 0.55 : 0.0);
                if (fill > 0)
                    Painting::paintRoundedRect(painter, rect, 5,
                        Painting::withOpacity(Theme::cardBackground(), fill), QColor(), 0);
                // Selected or hovered text takes the primary colour at once. Just the button that
                // is neither gets the mixed colour, so text eases back after losing the selection.
                const QColor color = selected || hovered
                    ? Theme::textPrimary()
                    : DatabaseSelectionFade::mixed(
                        Theme::textSecondary(), Theme::textPrimary(), amount);
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 10, rect.center().y() - 5.5, 11, 11), EnumText::icon(mode),
                    color);
                painter.setFont(Painting::font(12, selected ? QFont::DemiBold : QFont::Medium));
                painter.setPen(color);
                painter.drawText(rect.adjusted(26, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    EnumText::label(mode));
            },
            modeSwitch);
        button->setObjectName(EnumText::text(mode) + QStringLiteral("ModeButton"));
        connect(button, &QAbstractButton::clicked, this,
            [this, mode] { m_viewModel.setDatabaseViewMode(mode); });
        // The assignment below sorts by "data or not": a further enum value would replace the
        // pointer in m_schemaMode, and the earlier button would no longer be repainted by
        // refresh() or the fade.
        modes->addWidget(button);
        (mode == DatabaseViewMode::data ? m_dataMode : m_schemaMode) = button;
    }
    return modeSwitch;
}

void DatabaseMainView::refresh()
{
    // This run already covers whatever a pending request would do, so the request is dropped.
    m_refresh.cancel();
    const bool empty = m_viewModel.databaseSources().isEmpty();
    m_emptyState->setVisible(empty);
    m_body->setVisible(!empty);
    const auto source = m_viewModel.selectedSource();
    m_sourceLine->setVisible(source.has_value());
    // The file is looked up anew at each refresh, after the path's tilde is expanded. Without a
    // source the check stops before the dereference and the note stays hidden.
    m_missing->setVisible(source && !QFileInfo::exists(TildePath::expand(source->filePath)));
    const bool schema = m_viewModel.databaseViewMode() == DatabaseViewMode::schema;
    m_dataView->setVisible(!schema);
    m_schemaView->setVisible(schema);
    m_path->refresh();
    m_modeFade->follow(EnumText::text(m_viewModel.databaseViewMode()));
    // The painters take the mode from the view model, so both buttons are repainted here: the one
    // that gained the selection and the one that lost it.
    m_dataMode->update();
    m_schemaMode->update();
}

void DatabaseMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}
