/*
 * Shows the selected table's structure: a bar with name, column count and copy button, above a
 * scrolling page with the painted column table and the CREATE statement. The view model holds the
 * data; its tableChanged signal requests refresh(), which picks between the page and a placeholder
 * and then has the parts measured and painted again. ColumnsTable keeps no copy of the columns but
 * reads them whenever it is measured, painted or asked for a tooltip. It therefore depends on
 * refresh() to announce that they changed.
 */
#include "features/database/views/DatabaseSchemaView.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/views/DatabaseDataTableView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>

namespace {

// The header and the column rows share this height, so row r starts at 34 * (r + 1): the first at
// 34, the second at 68. Size, tooltip and painting all rely on it.
constexpr qreal kRowHeight = 34;
constexpr qreal kRowPadding = 16;
// Widths of number, name, type and constraints, 564 together. The default value takes what is left
// of the widget, but at least kDefaultMinimum.
constexpr qreal kCellWidths[] = { 44, 200, 140, 180 };
constexpr qreal kDefaultMinimum = 140;

class PanelBar final : public QWidget
{
public:
    explicit PanelBar(QWidget *parent)
        : QWidget(parent)
    {
        // The colour is read while painting, so a repaint is enough to follow the theme.
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::panelBackground());
    }
};

// The column table, painted: the header row and one row per column.
class ColumnsTable final : public QWidget
{
public:
    ColumnsTable(DatabaseViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        setObjectName(QStringLiteral("schemaColumnsTable"));
        setMouseTracking(true);
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        // The least width at which all five cells fit: 32 of padding, 564 of fixed cells and 140
        // for the default value make 736.
        const qreal width = 2 * kRowPadding + kCellWidths[0] + kCellWidths[1] + kCellWidths[2]
            + kCellWidths[3] + kDefaultMinimum;
        // One row is added for the header and 2 for the frame. Three columns give 34 * 4 + 2 =
        // 138; no columns give 36.
        return QSize(
            int(width), int(kRowHeight * qreal(m_viewModel.selectedTableColumns().size() + 1) + 2));
    }
    // With the minimum equal to the hint, the layout can't squeeze the table. In a narrow window
    // the surrounding scroll area scrolls instead.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            // The cast truncates toward zero: y = 80 gives 1, the second column, but y = 10, in
            // the header, gives -0.7 and so 0 as well. The test y > kRowHeight below is what keeps
            // the header from answering for the first row.
            const int row = int((help->pos().y() - kRowHeight) / kRowHeight);
            const auto &columns = m_viewModel.selectedTableColumns();
            // The name cell reaches from x = 60 to 260. The tip of a primary key answers in the
            // whole cell, not just over the key symbol.
            const qreal nameLeft = kRowPadding + kCellWidths[0];
            if (help->pos().y() > kRowHeight && row >= 0 && row < columns.size()
                && columns[row].isPrimaryKey && help->pos().x() >= nameLeft
                && help->pos().x() < nameLeft + kCellWidths[1]) {
                QToolTip::showText(help->globalPos(), QStringLiteral("主键 Primary Key"), this);
            } else {
                QToolTip::hideText();
            }
            // Handled in both cases, so a tooltip event over another cell ends here after hiding
            // the old tip and isn't passed on to the parent.
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the 1 px border, drawn centred on this frame at the end,
        // fills whole pixels instead of smearing over two.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(frame, 8, 8);
        // Header and stripes are filled as plain rectangles; the clip is what rounds them off at
        // the table's corners.
        painter.setClipPath(clip);
        painter.fillRect(rect(), Theme::cardBackground());

        // At a width of 900 the last cell gets 900 - 32 - 564 = 304; at 736 it gets exactly the
        // minimum of 140.
        const qreal defaultWidth = std::max(kDefaultMinimum,
            width() - 2 * kRowPadding - kCellWidths[0] - kCellWidths[1] - kCellWidths[2]
                - kCellWidths[3]);
        const qreal widths[]
            = { kCellWidths[0], kCellWidths[1], kCellWidths[2], kCellWidths[3], defaultWidth };
        // Header and rows take their cells from this one function, so titles and values line up.
        // The result has one rectangle per entry of widths, in the same order.
        auto cells = [&](qreal top) {
            QList<QRectF> rects;
            qreal x = kRowPadding;
            for (qreal w : widths) {
                rects.append(QRectF(x, top, w, kRowHeight));
                x += w;
            }
            return rects;
        };

        // Header.
        painter.fillRect(QRectF(0, 0, width(), kRowHeight), Theme::contentBackground());
        painter.setFont(Painting::font(11, QFont::Bold));
        painter.setPen(Theme::textSecondary());
        const QStringList titles { QStringLiteral("#"), QStringLiteral("字段名"),
            QStringLiteral("数据类型"), QStringLiteral("约束属性"), QStringLiteral("默认值") };
        const QList<QRectF> header = cells(0);
        // Indexes header by title, so titles and widths must stay equally long, five each. A new
        // column needs an entry in both, and its width in sizeHint() too.
        for (int i = 0; i < titles.size(); ++i)
            painter.drawText(header[i], Qt::AlignLeft | Qt::AlignVCenter, titles[i]);
        painter.fillRect(QRectF(0, kRowHeight - 1, width(), 1), Theme::border());

        const QFont numberFont = UniversalTableStyle::monospaced(11);
        const QFont nameFont = UniversalTableStyle::monospaced(12, QFont::DemiBold);
        const QFont typeFont = UniversalTableStyle::monospaced(11, QFont::Medium);
        const QFont plainFont = UniversalTableStyle::monospaced(10);
        const QFont defaultFont = UniversalTableStyle::monospaced(11);
        const auto &columns = m_viewModel.selectedTableColumns();
        for (qsizetype r = 0; r < columns.size(); ++r) {
            const TableColumn &column = columns[r];
            const qreal top = kRowHeight * qreal(r + 1);
            // The stripe follows cid, the number shown in the "#" cell, not the position r. Even
            // numbers get the card colour, odd ones the tint.
            painter.fillRect(QRectF(0, top, width(), kRowHeight),
                column.cid % 2 == 0 ? Theme::cardBackground()
                                    : Painting::withOpacity(Theme::panelBackground(), 0.35));
            const QList<QRectF> row = cells(top);
            painter.setFont(numberFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(
                row[0], Qt::AlignLeft | Qt::AlignVCenter, QLocale().toString(column.cid));

            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            // 14 is the gap of 5 plus the key symbol of 9. With 8 kept free at the right, a key's
            // name may use 178 of the cell's 200 and another name 192, so the symbol never runs
            // into the type.
            const qreal keyRoom = column.isPrimaryKey ? 14 : 0;
            const QString name
                = Painting::elided(column.name, nameFont, row[1].width() - 8 - keyRoom);
            painter.drawText(row[1], Qt::AlignLeft | Qt::AlignVCenter, name);
            if (column.isPrimaryKey) {
                // Measured on the elided name, so the symbol sits right behind the text that was
                // really drawn.
                const qreal x = row[1].left() + QFontMetricsF(nameFont).horizontalAdvance(name) + 5;
                Painting::paintSymbol(painter, QRectF(x, row[1].center().y() - 4.5, 9, 9),
                    QStringLiteral("key.fill"), Theme::accent());
            }

            painter.setFont(typeFont);
            painter.setPen(Theme::info());
            painter.drawText(row[2].adjusted(0, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(
                    DatabaseSchemaView::typeText(column.type), typeFont, row[2].width() - 8));

            const QStringList badges
                = DatabaseSchemaView::constraintBadges(column.isPrimaryKey, column.notNull);
            // No badge means the column is neither a key nor NOT NULL, which the table states as a
            // plain "NULL".
            if (badges.isEmpty()) {
                painter.setFont(plainFont);
                painter.setPen(Theme::textTertiary());
                painter.drawText(row[3], Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("NULL"));
            } else {
                qreal x = row[3].left();
                for (const QString &badge : badges) {
                    Painting::Capsule capsule;
                    capsule.text = badge;
                    capsule.font = Painting::font(9, QFont::Bold);
                    // The colour is chosen by the badge's text. It must match the string in
                    // constraintBadges() exactly, or the badge falls back to the accent colour.
                    const QColor color
                        = badge == QLatin1String("NOT NULL") ? Theme::warning() : Theme::accent();
                    capsule.textColor = color;
                    capsule.fill = Painting::withOpacity(color, 0.12);
                    capsule.padding = QMarginsF(5, 2, 5, 2);
                    capsule.radius = 4;
                    const QSizeF size = Painting::capsuleSize(capsule);
                    Painting::paintCapsule(painter,
                        QRectF(QPointF(x, row[3].center().y() - size.height() / 2), size), capsule);
                    // Badges are laid out from left to right by their measured width with a gap of
                    // 4, so a key that is also NOT NULL shows both side by side.
                    x += size.width() + 4;
                }
            }

            painter.setFont(defaultFont);
            // "-" stands for a column without a default. A default that is set is drawn as its own
            // text, so the text NULL appears as NULL and not as "-".
            if (column.defaultValue) {
                painter.setPen(Theme::textPrimary());
                painter.drawText(row[4], Qt::AlignLeft | Qt::AlignVCenter,
                    Painting::elided(*column.defaultValue, defaultFont, row[4].width()));
            } else {
                painter.setPen(Theme::textTertiary());
                painter.drawText(row[4], Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-"));
            }
            painter.fillRect(QRectF(0, top + kRowHeight - 1, width(), 1),
                Painting::withOpacity(Theme::border(), 0.5));
        }
        // The clip runs along the middle of the border's stroke. Left on, it would cut away the
        // outer half of the line.
        painter.setClipping(false);
        painter.setPen(QPen(Theme::border(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 8, 8);
    }

private:
    DatabaseViewModel &m_viewModel;
};

// A section title: "字段定义 (COLUMNS)", "原始建表 SQL (DDL)".
UniversalTableCapsuleLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return new UniversalTableCapsuleLabel(
        [text] {
            return Painting::textCapsule(
                text, Painting::font(11, QFont::Bold), Theme::textSecondary());
        },
        parent);
}

} // namespace

// SQLite lets a column be declared without a type; such a column shows "ANY". Other types are put
// in upper case, so "varchar(20)" becomes "VARCHAR(20)".
QString DatabaseSchemaView::typeText(const QString &type)
{
    return type.isEmpty() ? QStringLiteral("ANY") : type.toUpper();
}

// The flags are taken as they come: a key without notNull gets just "PRIMARY KEY", as nothing is
// inferred from being a key. The key's badge comes first, and the list is empty when neither flag
// is set.
QStringList DatabaseSchemaView::constraintBadges(bool isPrimaryKey, bool notNull)
{
    QStringList badges;
    if (isPrimaryKey)
        badges.append(QStringLiteral("PRIMARY KEY"));
    if (notNull)
        badges.append(QStringLiteral("NOT NULL"));
    return badges;
}

DatabaseSchemaView::DatabaseSchemaView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new PanelBar(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    barRow->setSpacing(12);
    m_title = new UniversalTableCapsuleLabel(
        [this] {
            // The name is optional, and without one the bar says that no table is selected. The
            // lambda runs again on m_title->refresh(), which refresh() calls.
            const auto &name = m_viewModel.selectedTableName();
            if (!name)
                return Painting::textCapsule(
                    QStringLiteral("未选择数据表"), Painting::font(13), Theme::textSecondary());
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("doc.text.below.ecg");
            capsule.symbolSize = 13;
            capsule.symbolColor = Theme::accent();
            capsule.spacing = 6;
            capsule.text = *name;
            capsule.font = Painting::font(14, QFont::DemiBold);
            capsule.textColor = Theme::textPrimary();
            return capsule;
        },
        bar);
    m_title->setObjectName(QStringLiteral("schemaTitle"));
    barRow->addWidget(m_title);
    m_count = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(
                QStringLiteral("共 %1 个字段定义")
                    .arg(QLocale().toString(qint64(m_viewModel.selectedTableColumns().size()))),
                Painting::font(11), Theme::textTertiary());
        },
        bar);
    m_count->setObjectName(QStringLiteral("schemaColumnCount"));
    barRow->addWidget(m_count);
    barRow->addStretch(1);
    m_copy = new UniversalTableCapsuleButton(
        [](bool pressed, bool) {
            return DatabaseDataTableView::barButtonCapsule(
                QStringLiteral("doc.on.doc"), QStringLiteral("复制建表 DDL"), 9, pressed);
        },
        bar);
    m_copy->setObjectName(QStringLiteral("copyDDLButton"));
    connect(m_copy, &QAbstractButton::clicked, this, &DatabaseSchemaView::copyDDL);
    barRow->addWidget(m_copy);
    layout->addWidget(bar);
    layout->addWidget(new DividerLine(this));

    m_placeholder = new EmptyStateView(
        [this] {
            // refresh() shows the placeholder without a table or without columns. Past this test a
            // table is selected, so the text below is about columns that could not be read.
            if (!m_viewModel.selectedTableName())
                return DatabaseDataTableView::placeholderLook(QStringLiteral("sidebar.left"),
                    QStringLiteral("请选择左侧的数据表"),
                    QStringLiteral("点击任意数据表查看其字段类型、主键与建表 DDL"));
            return DatabaseDataTableView::placeholderLook(QStringLiteral("questionmark.folder"),
                QStringLiteral("无法读取字段定义"), QStringLiteral("可能该表为系统表或已损坏"));
        },
        this);
    m_placeholder->setObjectName(QStringLiteral("schemaPlaceholder"));
    m_placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_placeholder, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is how the table's default value cell gets
    // to grow with the window.
    m_scroll->setWidgetResizable(true);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(20);
    auto *columnsSection = new QVBoxLayout;
    columnsSection->setSpacing(8);
    columnsSection->addWidget(sectionTitle(QStringLiteral("字段定义 (COLUMNS)"), content));
    m_columns = new ColumnsTable(m_viewModel, content);
    columnsSection->addWidget(m_columns);
    stack->addLayout(columnsSection);
    m_ddlSection = new QWidget(content);
    auto *ddlSection = new QVBoxLayout(m_ddlSection);
    ddlSection->setContentsMargins(0, 0, 0, 0);
    ddlSection->setSpacing(8);
    ddlSection->addWidget(sectionTitle(QStringLiteral("原始建表 SQL (DDL)"), m_ddlSection));
    m_ddl = new QLabel(m_ddlSection);
    m_ddl->setObjectName(QStringLiteral("schemaDDL"));
    // Keeps QLabel from guessing the format, so characters such as "<" in the statement show as
    // written and aren't taken for rich text.
    m_ddl->setTextFormat(Qt::PlainText);
    m_ddl->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_ddl->setFont(UniversalTableStyle::monospaced(12));
    m_ddl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ddl->setContentsMargins(14, 14, 14, 14);
    ddlSection->addWidget(m_ddl);
    stack->addWidget(m_ddlSection);
    stack->addStretch(1);
    m_scroll->setWidget(content);
    // Repeated on purpose: QScrollArea::setWidget() turns the widget's autoFillBackground on,
    // which would cover the card colour painted by paintEvent().
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    connect(&m_viewModel, &DatabaseViewModel::tableChanged, this, [this] { m_refresh.request(); });
    // A repaint would not do here: the DDL label's colours are written into its style sheet as
    // text, so refresh() has to build the sheet again.
    Painting::onThemeChange(this, [this] { refresh(); });
    // Last, because refresh() uses all the widgets built above.
    refresh();
}

void DatabaseSchemaView::refresh()
{
    m_refresh.cancel();
    const bool hasTable = m_viewModel.selectedTableName().has_value();
    // A selected table without columns counts as unreadable and gets the placeholder, though its
    // name and a count of 0 stay in the bar.
    const bool showsSchema = hasTable && !m_viewModel.selectedTableColumns().isEmpty();
    m_count->setVisible(hasTable);
    // Depends on the DDL alone. The button sits in the bar, so the statement can still be copied
    // when the columns are missing and the DDL section is hidden along with the scroll area.
    m_copy->setVisible(!m_viewModel.selectedTableDDL().isEmpty());
    m_placeholder->setVisible(!showsSchema);
    m_scroll->setVisible(showsSchema);
    m_ddlSection->setVisible(!m_viewModel.selectedTableDDL().isEmpty());
    m_ddl->setText(m_viewModel.selectedTableDDL());
    // HexArgb writes #AARRGGBB, which keeps the alpha of translucent theme colours; the default
    // name() would drop it.
    m_ddl->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                                        "border-radius: 8px; }")
                             .arg(Theme::textPrimary().name(QColor::HexArgb),
                                 Theme::panelBackground().name(QColor::HexArgb),
                                 Theme::border().name(QColor::HexArgb)));
    m_scroll->viewport()->setAutoFillBackground(false);
    // The table's size hint depends on the number of columns, and the layout asks again only when
    // told. The repaint after it is needed too: another table with equally many columns keeps the
    // size but not the content.
    m_columns->updateGeometry();
    m_columns->update();
    // The labels' texts come from lambdas over the view model, so they are refreshed to pick up
    // the new name and count.
    for (UniversalTableCapsuleLabel *label : { m_title, m_count })
        label->refresh();
    m_placeholder->refresh();
}

void DatabaseSchemaView::copyDDL()
{
    // Copies the text from the view model, not from the label, so a selection made in the label
    // has no influence and the whole statement is copied.
    QGuiApplication::clipboard()->setText(m_viewModel.selectedTableDDL());
    m_state.showToast(QStringLiteral("已复制建表 DDL 到剪贴板"));
}

void DatabaseSchemaView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}
