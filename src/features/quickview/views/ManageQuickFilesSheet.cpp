/*
 * Lists the pinned files as rows whose buttons call the view model or open a further sheet, and
 * keeps the rows in step with the model. The constructor builds the fixed parts: a painted note, a
 * scrolled list and a footer. refresh then compares the model's files with m_shown, the copy the
 * rows were built from, and has rebuildRows replace all rows when the two differ. addRowActions
 * ties a row's buttons to the file and position known at that moment, so rows are right only while
 * m_shown matches the model. Edits and removals go by id, moves by position.
 */
#include "features/quickview/views/ManageQuickFilesSheet.h"

#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickViewRules.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/EditQuickFileSheet.h"
#include "features/quickview/views/QuickViewLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Paints a fixed look: symbol and text read at paint time.
class PaintedText final : public QWidget
{
public:
    using Paint = std::function<void(QPainter &, const QRectF &)>;
    PaintedText(QSize size, Paint paint, QWidget *parent)
        : QWidget(parent)
        , m_size(size)
        , m_paint(std::move(paint))
    {
        // The height stays at the hint, while the width may grow, or shrink to the 30 of
        // minimumSizeHint. A long name or path is therefore elided by its paint function and does
        // not widen the sheet. Widgets that must keep their width, such as the badges, also get
        // setFixedWidth.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return QSize(30, m_size.height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The paint function gets the widget's real rectangle, not m_size, because the layout may
        // have given it another width.
        m_paint(painter, QRectF(rect()));
    }

private:
    QSize m_size;
    Paint m_paint;
};

// Makes a 26 by 26 button with an 11 by 11 symbol in its middle: from a centre of (13, 13), taking
// off 5.5 each way puts the symbol's corner at (7.5, 7.5). Both colours are functions called at
// each paint, so a repaint is enough to pick up a new theme.
PaintedButton *rowIconButton(const QString &symbol, bool semibold,
    std::function<QColor()> foreground, std::function<QColor()> background, QWidget *parent)
{
    auto *button = new PaintedButton(
        QSize(26, 26),
        [symbol, semibold, foreground, background](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 4, background());
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), symbol, foreground(),
                semibold ? QFont::DemiBold : QFont::Normal);
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    // Clicking or tabbing never moves the focus to a row button, so the focus is not lost when a
    // rebuild deletes the row.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Black at alpha 10 of 255, about 4 percent, the same in every theme. As a plain function it can
// be passed directly as rowIconButton's background.
QColor faint()
{
    return QColor(0, 0, 0, 10);
}

// A row's name, its missing-file badge (hidden while the file exists) and its path.
QVBoxLayout *quickFileRowTexts(
    const QuickFileSource &file, QWidget *rowWidget, PaintedText *&missing)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    const QFont nameFont = Painting::font(13, QFont::Bold);
    // The width is rounded up and given one pixel more, so that a name with all the room it asks
    // for is not elided over a fraction: a text 80.2 wide asks for 82.
    auto *name = new PaintedText(
        QSize(qCeil(Painting::textSize(file.name, nameFont).width()) + 1,
            qCeil(Painting::textSize(file.name, nameFont).height())),
        [file, nameFont](QPainter &painter, const QRectF &rect) {
            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(file.name, nameFont, rect.width()));
        },
        rowWidget);
    nameRow->addWidget(name);
    const QFont missingFont = Painting::font(10, QFont::Medium);
    const QSizeF missingSize
        = Painting::capsuleSize(QStringLiteral("未找到文件"), missingFont, QMarginsF(4, 1, 4, 1));
    // Handed back through the reference parameter, because refresh shows or hides this badge
    // later. Its size was measured with the same text, font and padding that the paint function
    // uses; change them together or the capsule no longer fits.
    missing = new PaintedText(
        QSize(qCeil(missingSize.width()), qCeil(missingSize.height())),
        [missingFont](QPainter &painter, const QRectF &rect) {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("未找到文件");
            capsule.font = missingFont;
            capsule.padding = QMarginsF(4, 1, 4, 1);
            capsule.radius = 3;
            capsule.textColor = Theme::warning();
            capsule.fill = Painting::withOpacity(Theme::warning(), 0.12);
            Painting::paintCapsule(painter, rect, capsule);
        },
        rowWidget);
    missing->setFixedWidth(qCeil(missingSize.width()));
    nameRow->addWidget(missing);
    nameRow->addStretch();
    texts->addLayout(nameRow);
    const QFont pathFont = Fonts::monospaced(11);
    // The hint of 100 is only a starting width; the path fills whatever the text column gets. It
    // is elided in the middle, which keeps the start of the path and the file name readable.
    auto *path = new PaintedText(
        QSize(100, qCeil(Painting::textSize(file.filePath, pathFont).height())),
        [file, pathFont](QPainter &painter, const QRectF &rect) {
            painter.setFont(pathFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(file.filePath, pathFont, rect.width(), Qt::ElideMiddle));
        },
        rowWidget);
    texts->addWidget(path);
    return texts;
}

} // namespace

ManageQuickFilesSheet::ManageQuickFilesSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("快捷文件管理 (0)"),
                             .icon = QStringLiteral("list.number"),
                             .width = 540,
                             .height = 500,
                             .isScrollable = false,
                             .contentPadding = 0 },
        parent)
    , m_state(state)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
{
    // The sheet itself does not scroll (isScrollable is false). The note keeps its fixed height
    // and the scroll area below it takes the rest through its stretch of 1, so only the rows move.
    auto *content = new QWidget;
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const QString info = QStringLiteral(
        "在此调整顶部 Tab 栏快捷文件的排列顺序、修改编辑配置或移除不再需要的快速查看条目。");
    // The note wraps within the sheet's width (20 pt on each side, the symbol and its gap on the
    // left).
    constexpr qreal infoWidth = 540 - 37 - 20;
    const QSizeF infoSize = Painting::wrappedTextSize(info, Painting::font(12), infoWidth);
    // The text is centred vertically, so the extra 16 leaves 8 above and 8 below it. It is
    // measured and painted with the same infoWidth, 483, which keeps the line breaks equal in
    // both.
    stack->addWidget(new PaintedText(
        QSize(540, qCeil(infoSize.height()) + 16),
        [info, infoSize](QPainter &painter, const QRectF &rect) {
            painter.fillRect(rect, Painting::withOpacity(Theme::mutedSurface(), 0.6));
            Painting::paintSymbol(painter, QRectF(20, rect.center().y() - 5.5, 11, 11),
                QStringLiteral("info.circle"), Theme::textSecondary());
            Painting::paintWrappedText(painter,
                QRectF(37, rect.center().y() - infoSize.height() / 2, infoWidth, infoSize.height()),
                info, Painting::font(12), Theme::textSecondary());
        },
        content));

    auto *listHolder = new QWidget;
    auto *scroll = transparentScrollArea(listHolder, content);
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(20, 20, 20, 20);
    m_list->setSpacing(8);
    // The height adds up what is painted: 40 of space, a symbol of 28, a gap of 8 and a text line
    // of 20, together 96. The text therefore starts at 76.
    m_emptyState = new PaintedText(
        QSize(200, 40 + 28 + 8 + 20),
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, QRectF(rect.center().x() - 14, 40, 28, 28),
                QStringLiteral("doc.text"), Theme::textTertiary());
            painter.setFont(Painting::font(13));
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(0, 40 + 28 + 8, rect.width(), 20), Qt::AlignCenter,
                QStringLiteral("暂无快捷文件"));
        },
        listHolder);
    m_list->addWidget(m_emptyState);
    // Pushes the rows to the top when they do not fill the area. It must stay the last item of
    // m_list, as rebuildRows inserts each row just before it.
    m_list->addStretch();
    stack->addWidget(scroll, 1);
    setContent(content);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    m_add = QuickViewLook::chipButton(
        [] {
            QuickViewLook::ChipLook look;
            look.symbol = QStringLiteral("plus");
            look.symbolSize = 12;
            look.text = QStringLiteral("添加新文件");
            look.fontSize = 12;
            look.padding = QMarginsF(0, 4, 0, 4);
            look.foreground = Theme::accent();
            return look;
        },
        footer);
    // Only sets the view model's flag; the add sheet is not created here.
    connect(m_add, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingQuickFileSheetOpen(true); });
    footerRow->addWidget(m_add);
    footerRow->addStretch();
    // "完成" is the prominent default button (Return); there is nothing to cancel.
    auto *done = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("完成"), false, false, {}, [this] { accept(); },
        footer);
    done->cancelButton()->hide();
    footerRow->addWidget(done);
    setFooter(footer);

    connect(&m_state, &KeloState::changed, this, [this] { m_refresh.request(); });
    // The first fill. With no files pinned, the model's list equals the still empty m_shown and
    // rebuildRows is skipped, so the 0 in the title and the visible empty state must already be
    // right at this point.
    refresh();
}

void ManageQuickFilesSheet::refresh()
{
    // This call does the work itself, so a request still waiting is dropped.
    m_refresh.cancel();
    const QList<QuickFileSource> &files = m_viewModel.quickFiles();
    // Rows are rebuilt only when the list differs, which spares the widgets when the state changed
    // elsewhere.
    if (files != m_shown)
        rebuildRows();
    // The badges are checked at every refresh, even without a rebuild, because a file can vanish
    // from the disk or come back while the list stays the same. This has to follow the rebuild,
    // which leaves new badges without a set visibility. Rows are matched to files by id.
    for (RowButtons &row : m_rows) {
        for (const QuickFileSource &file : files) {
            if (file.id == row.fileId)
                row.missingBadge->setVisible(!QuickViewRules::pathExists(file.filePath));
        }
    }
}

void ManageQuickFilesSheet::rebuildRows()
{
    // Taken before the rows are built from it, so that the next refresh finds no difference and
    // leaves them alone.
    m_shown = m_viewModel.quickFiles();
    // The widgets are deleted at once, which also takes them out of m_list, so this must not run
    // inside a click of one of their own buttons. m_rows points to children of these widgets and
    // has to be cleared along with them.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_rows.clear();
    setTitle(QStringLiteral("快捷文件管理 (%1)").arg(m_shown.size()));
    m_emptyState->setVisible(m_shown.isEmpty());
    // Is -1 for an empty list, where the loop does not run. With a single file it is 0, so that
    // row is both first and last and neither arrow is enabled.
    const qsizetype last = m_shown.size() - 1;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // A copy, which the paint and click functions copy again, so no row holds a reference into
        // m_shown when it is replaced.
        const QuickFileSource file = m_shown[i];
        auto *rowWidget = new RoundedPanel(
            6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, nullptr);
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(12, 9, 12, 9);
        row->setSpacing(12);
        const QString position = QStringLiteral("#%1").arg(i + 1);
        auto *number = new PaintedText(
            QSize(24, 16),
            [position](QPainter &painter, const QRectF &rect) {
                painter.setFont(Fonts::monospaced(11, QFont::Bold));
                painter.setPen(Theme::textTertiary());
                painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, position);
            },
            rowWidget);
        // Needed because 24 is below the minimum width of 30 that PaintedText reports; without it
        // the layout would give the column 30.
        number->setFixedWidth(24);
        row->addWidget(number);
        const QFont badgeFont = Painting::font(10, QFont::Bold);
        const QSizeF badgeSize
            = Painting::capsuleSize(file.category, badgeFont, QMarginsF(6, 2, 6, 2));
        auto *badge = new PaintedText(
            QSize(qCeil(badgeSize.width()), qCeil(badgeSize.height())),
            [file, badgeFont](QPainter &painter, const QRectF &rect) {
                Painting::Capsule capsule;
                capsule.text = file.category;
                capsule.font = badgeFont;
                capsule.padding = QMarginsF(6, 2, 6, 2);
                capsule.radius = 4;
                capsule.textColor = colorFromHex(file.colorHex);
                // Reads the textColor set just above, so the order of these two lines matters.
                capsule.fill = Painting::withOpacity(capsule.textColor, 0.12);
                Painting::paintCapsule(painter, rect, capsule);
            },
            rowWidget);
        badge->setFixedWidth(qCeil(badgeSize.width()));
        row->addWidget(badge);

        PaintedText *missing = nullptr;
        row->addLayout(quickFileRowTexts(file, rowWidget, missing), 1);
        m_rows.append(addRowActions(row, rowWidget, file, i, last, missing));
        // The index before the last is the one in front of the stretch. With the empty state and
        // the stretch there are 2 items, so the first row goes to index 1, the next to 2, and the
        // list order is kept.
        m_list->insertWidget(m_list->count() - 1, rowWidget);
        m_rowWidgets.append(rowWidget);
    }
}

// A row's buttons: reveal, move up and down, edit, and remove.
ManageQuickFilesSheet::RowButtons ManageQuickFilesSheet::addRowActions(QHBoxLayout *row,
    QWidget *rowWidget, const QuickFileSource &file, qsizetype i, qsizetype last, QWidget *missing)
{
    RowButtons buttons;
    // refresh uses this id to find the file whose path decides about the badge.
    buttons.fileId = file.id;
    buttons.missingBadge = missing;
    const bool first = i == 0;
    const bool lastRow = i == last;
    buttons.reveal = rowIconButton(
        QStringLiteral("folder"), false, [] { return Theme::textSecondary(); }, faint, rowWidget);
    buttons.reveal->setToolTip(QStringLiteral("在文件管理器中定位该文件"));
    connect(buttons.reveal, &QAbstractButton::clicked, this,
        [this, path = file.filePath] { m_viewModel.revealInFileManager(path); });
    buttons.up = rowIconButton(
        QStringLiteral("arrow.up"), true,
        [first] {
            return first ? Painting::withOpacity(Theme::textTertiary(), 0.4) : Theme::textPrimary();
        },
        faint, rowWidget);
    buttons.up->setToolTip(QStringLiteral("向上移动"));
    // With three files, row 0 cannot move up and row 2 cannot move down. The same flags pale the
    // arrow, since the paint function ignores the button's own state.
    buttons.up->setEnabled(!first);
    // The position is fixed when the row is built. It stays valid because a new order differs from
    // m_shown and makes refresh build the rows again.
    connect(
        buttons.up, &QAbstractButton::clicked, this, [this, i] { m_viewModel.moveQuickFileUp(i); });
    buttons.down = rowIconButton(
        QStringLiteral("arrow.down"), true,
        [lastRow] {
            return lastRow ? Painting::withOpacity(Theme::textTertiary(), 0.4)
                           : Theme::textPrimary();
        },
        faint, rowWidget);
    buttons.down->setToolTip(QStringLiteral("向下移动"));
    buttons.down->setEnabled(!lastRow);
    connect(buttons.down, &QAbstractButton::clicked, this,
        [this, i] { m_viewModel.moveQuickFileDown(i); });
    buttons.edit = rowIconButton(
        QStringLiteral("pencil"), true, [] { return Theme::textPrimary(); }, faint, rowWidget);
    buttons.edit->setToolTip(QStringLiteral("修改编辑此快捷文件配置"));
    // The edit sheet gets the fields as they were when this row was built.
    connect(buttons.edit, &QAbstractButton::clicked, this, [this, file] { openEditSheet(file); });
    buttons.remove = rowIconButton(
        QStringLiteral("trash"), false, [] { return Theme::danger(); },
        [] { return Painting::withOpacity(Theme::danger(), 0.08); }, rowWidget);
    buttons.remove->setToolTip(QStringLiteral("从列表中移除该文件"));
    connect(buttons.remove, &QAbstractButton::clicked, this, [this, file] { askToRemove(file); });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(6);
    actions->addWidget(buttons.reveal);
    actions->addWidget(buttons.up);
    actions->addWidget(buttons.down);
    actions->addWidget(buttons.edit);
    auto *divider = new DividerLine(rowWidget, Qt::Vertical);
    divider->setFixedHeight(16);
    actions->addWidget(divider);
    actions->addWidget(buttons.remove);
    row->addLayout(actions);
    return buttons;
}

ConfirmationSheet *ManageQuickFilesSheet::askToRemove(const QuickFileSource &file)
{
    // An earlier question may be about another file, so it is closed and replaced, not reused.
    if (m_question)
        m_question->close();
    m_question = new ConfirmationSheet(
        { .title = QStringLiteral("确定移除该快捷文件吗？"),
            .message = QStringLiteral("移除「") + file.name
                + QStringLiteral(
                    "」只会从 Kelo 的快捷列表中清除该条目，绝对不会删除您磁盘上的实际文件。"),
            .confirmTitle = QStringLiteral("确认移除") },
        this);
    // Only the id is kept: the order may change while the question is open, and an id still names
    // the same file. The rows are not touched here; they follow through refresh.
    connect(m_question, &ConfirmationSheet::confirmed, this,
        [this, id = file.id] { m_viewModel.deleteQuickFile(id); });
    m_question->open();
    return m_question;
}

void ManageQuickFilesSheet::openEditSheet(const QuickFileSource &file)
{
    if (m_editSheet)
        m_editSheet->close();
    m_editSheet = new EditQuickFileSheet(m_state, file, this);
    // Once closed, by saving, removing or cancelling, the sheet deletes itself, so they do not
    // pile up as children of this one. open() returns at once without waiting for an answer.
    m_editSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet->setWindowModality(Qt::WindowModal);
    m_editSheet->open();
}
