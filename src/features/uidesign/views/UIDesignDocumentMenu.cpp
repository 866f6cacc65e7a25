/*
 * Builds and drives the popover that switches between designs and creates new ones. A list model
 * reads the view model's designs in place, a delegate paints its rows through MenuLook, and a
 * click or Return ends in choose(), which closes the menu before it selects. Pointer and arrow
 * keys share one piece of state, the list's current index, so only one row is highlighted
 * whichever moved last. openFor() has to keep its order: current row, show, fit the height, then
 * scroll.
 */
#include "features/uidesign/views/UIDesignDocumentMenu.h"

#include "features/uidesign/UIDesignViewModel.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/MenuLook.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PaintedRowList.h"
#include "core/ui/Painting.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace UIDesignDocumentMenuDetail {

// The view model's list of designs as rows, read in place: a new list is one reset, whatever its
// length.
class Rows final : public QAbstractListModel
{
public:
    Rows(UIDesignViewModel &viewModel, QObject *parent)
        : QAbstractListModel(parent)
        , m_viewModel(viewModel)
    {
        // The model keeps no copy to compare with, so it announces a reset. A reset also makes the
        // view drop its current index, so after a list change no row is highlighted until the
        // pointer or a key picks one.
        connect(&viewModel, &UIDesignViewModel::documentsChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is itself a row, and rows have no children.
        return parent.isValid() ? 0 : int(m_viewModel.documents().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The rows are counted anew here, so an index kept from before the list shrank yields an
        // empty value instead of reading past the end.
        if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
            return {};
        return m_viewModel.documents().at(index.row()).title;
    }

    // The row must be below rowCount(), since QList::at() does not check it in release builds.
    // choose() and the delegate test the row first, and checkedTitles() loops within the count.
    QString idAt(int row) const { return m_viewModel.documents().at(row).id; }
    bool isOpen(int row) const
    {
        const std::optional<UIDesignDocument> &open = m_viewModel.selectedDocument();
        return open && open->id == idAt(row);
    }
    // The open design's row; -1 when none is open or listed.
    int openRow() const
    {
        // A linear search by id, made once per opening of the menu. With the designs a, b, c and c
        // open it gives 2; an open design that is not in the list gives -1 like no open design.
        const std::optional<UIDesignDocument> &open = m_viewModel.selectedDocument();
        if (!open)
            return -1;
        const QList<UIDesignSummary> &documents = m_viewModel.documents();
        const auto found = std::find_if(documents.cbegin(), documents.cend(),
            [&](const UIDesignSummary &document) { return document.id == open->id; });
        return found == documents.cend() ? -1 : int(found - documents.cbegin());
    }

private:
    // Held by reference and read at every call, so the view model has to outlive this model.
    UIDesignViewModel &m_viewModel;
};

} // namespace UIDesignDocumentMenuDetail

namespace {

using UIDesignDocumentMenuDetail::Rows;

// Both the heading's fixed height and the amount fitListHeight() subtracts for it, so the two
// cannot drift apart.
constexpr int kHeadingHeight = 24;

// A menu entry of the rows' look: the text (cut to the row with an ellipsis), checked when
// asked, highlighted when it is the current one.
QStyleOptionMenuItem entry(
    const QRect &rect, const QString &text, bool checkable, bool checked, bool highlighted)
{
    QStyleOptionMenuItem option;
    option.rect = rect;
    option.font = MenuLook::font();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType
        = checkable ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NotCheckable;
    option.checked = checked;
    option.state
        = QStyle::State_Enabled | (highlighted ? QStyle::State_Selected : QStyle::State_None);
    // What the row leaves for the text: itemSize of an empty entry is its padding and check.
    QStyleOptionMenuItem empty = option;
    // If an empty entry takes 40 of a row 270 wide, the title gets 230. The lower bound of 0 on
    // the next line covers rowHeight(), which passes an empty rectangle and so makes the
    // difference negative.
    const int room = rect.width() - MenuLook::itemSize(empty).width();
    option.text = QFontMetricsF(option.font).elidedText(text, Qt::ElideRight, std::max(room, 0));
    return option;
}

// Measures a checkable entry without text, so the height does not depend on a title. The rows, the
// button below them and the arithmetic in fitListHeight() rely on this one value.
int rowHeight()
{
    return MenuLook::itemSize(entry(QRect(), QString(), true, false, false)).height();
}

// Paints a design's row: its title, the check mark when it is open, the highlight when it is
// the current row (under the pointer or chosen with the keys).
class RowDelegate final : public QStyledItemDelegate
{
public:
    // The list becomes the delegate's parent and deletes it. The const_cast is there because
    // QObject needs a mutable parent; the delegate itself only reads from the list.
    RowDelegate(const Rows &rows, const QListView &list)
        : QStyledItemDelegate(const_cast<QListView *>(&list))
        , m_rows(rows)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), rowHeight());
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // rowCount() reads the live list, so a row painted before the reset has reached the view
        // is skipped rather than read past the end.
        if (index.row() >= m_rows.rowCount())
            return;
        // The highlight is taken from the current index and not from the style's hover or
        // selection state, which keeps pointer and keys from lighting two rows.
        MenuLook::paintItem(*painter,
            entry(option.rect, index.data().toString(), true, m_rows.isOpen(index.row()),
                index == m_list.currentIndex()));
    }

private:
    const Rows &m_rows;
    const QListView &m_list;
};

} // namespace

UIDesignDocumentMenu::UIDesignDocumentMenu(UIDesignViewModel &viewModel, QWidget *parent)
    : Popover(parent)
    , m_viewModel(viewModel)
{
    setCardWidth(cardWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        MenuLook::kPadding, MenuLook::kPadding, MenuLook::kPadding, MenuLook::kPadding);
    layout->setSpacing(0);

    auto *heading = new QLabel(QStringLiteral("切换设计稿"), this);
    heading->setFont(Painting::font(11, QFont::DemiBold));
    heading->setFixedHeight(kHeadingHeight);
    heading->setContentsMargins(10, 0, 10, 0);
    Painting::onThemeChange(heading, [heading] {
        heading->setStyleSheet(
            QStringLiteral("color: %1;").arg(Theme::textSecondary().name(QColor::HexArgb)));
    });
    layout->addWidget(heading);

    m_rows = new Rows(viewModel, this);
    m_list = new QListView(this);
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new RowDelegate(*m_rows, *m_list));
    PaintedRowList::setUp(*m_list);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without mouse tracking the view emits entered only while a button is held down, and the
    // highlight would not follow the pointer.
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        m_list->setCurrentIndex(index);
        // The row that was left changes its look as well as the one entered, so the whole viewport
        // is repainted.
        m_list->viewport()->update();
    });
    connect(m_list, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { choose(index.row()); });
    // The open design changes its row's check mark.
    connect(&viewModel, &UIDesignViewModel::documentChanged, m_list->viewport(),
        qOverload<>(&QWidget::update));
    // A hidden menu needs no fitting here, because openFor() fits the list each time it shows the
    // menu.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        if (isVisible())
            fitListHeight();
    });
    Painting::onThemeChange(m_list, [this] { m_list->viewport()->update(); });
    layout->addWidget(m_list);

    // The gap and line of a menu's separator.
    auto *divider = new DividerLine(this);
    divider->setInset(10);
    layout->addSpacing(4);
    layout->addWidget(divider);
    layout->addSpacing(4);
    // The width inside the card's padding and the height of a design row, so the button lines up
    // with the list above it.
    auto *create
        = new PaintedButton([] { return QSize(cardWidth - 2 * MenuLook::kPadding, rowHeight()); },
            [](QPainter &painter, const QRectF &rect, bool hovered) {
                MenuLook::paintItem(painter,
                    entry(rect.toRect(), QStringLiteral("新建设计稿"), false, false, hovered));
            },
            this);
    create->setText(QStringLiteral("新建设计稿"));
    create->setCursor(Qt::PointingHandCursor);
    // The menu closes first, so it is already closed when the new design changes the list and the
    // open design.
    connect(create, &QAbstractButton::clicked, this, [this] {
        close();
        m_viewModel.createDocument(QStringLiteral("未命名设计稿"));
    });
    m_newDocument = create;
    layout->addWidget(create);
}

void UIDesignDocumentMenu::openFor(QWidget *anchor)
{
    const int open = m_rows->openRow();
    m_list->setCurrentIndex(m_rows->index(std::max(open, 0)));
    // Without an open row nothing is highlighted, and the first Up or Down then lands on row 0.
    if (open < 0)
        m_list->setCurrentIndex(QModelIndex());
    showFor(anchor);
    // Scrolling comes after the fitting, because centring a row depends on the list's final
    // height.
    fitListHeight();
    if (open >= 0)
        m_list->scrollTo(m_rows->index(open), QAbstractItemView::PositionAtCenter);
    else
        m_list->scrollToTop();
}

// As many rows as there are, up to maxVisibleRows and what the window leaves below the anchor;
// the rest scroll.
void UIDesignDocumentMenu::fitListHeight()
{
    int rows = std::min(m_rows->rowCount(), maxVisibleRows);
    if (QWidget *at = anchor()) {
        // The space between the anchor's lower edge, plus the gap, and the bottom of its window.
        // It becomes negative when the anchor sits at the very bottom.
        const int below = at->window()->height() - at->mapTo(at->window(), QPoint(0, 0)).y()
            - at->height() - kAnchorGap;
        const int room = below - kHeadingHeight - rowHeight() - 2 * MenuLook::kPadding - 20;
        // With a room of 318 and rows 28 high, 11 rows fit. However little room there is, 3 are
        // allowed, but never more than the list has: two designs still give 2.
        rows = std::min(rows, std::max(room / rowHeight(), 3));
    }
    m_list->setFixedHeight(rows * rowHeight());
    // A list without rows is hidden, so it takes no place between the heading and the divider.
    m_list->setVisible(rows > 0);
    adjustSize();
}

// Reads through data(), so these are the full titles and not the ones cut with an ellipsis for
// painting.
QStringList UIDesignDocumentMenu::rowTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        titles << m_rows->index(row).data().toString();
    return titles;
}

QStringList UIDesignDocumentMenu::checkedTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->isOpen(row))
            titles << m_rows->index(row).data().toString();
    }
    return titles;
}

void UIDesignDocumentMenu::choose(int row)
{
    // Also catches the -1 that keyPressEvent() passes when Return is pressed without a current
    // row; the menu then stays open.
    if (row < 0 || row >= m_rows->rowCount())
        return;
    // The id is copied before closing and selecting, because a row number is only good for the
    // list as it is now.
    const QString id = m_rows->idAt(row);
    close();
    m_viewModel.selectDocument(id);
}

void UIDesignDocumentMenu::keyPressEvent(QKeyEvent *event)
{
    const int count = m_rows->rowCount();
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (count > 0) {
            // The ends do not wrap: with 5 rows, Down on row 4 stays at 4 and Up on row 0 stays at
            // 0. Without a current row either key picks row 0. The test for count > 0 is needed
            // because std::clamp requires an upper bound that is not below the lower one.
            const int next = std::clamp(
                current < 0 ? 0 : current + (event->key() == Qt::Key_Down ? 1 : -1), 0, count - 1);
            m_list->setCurrentIndex(m_rows->index(next));
            m_list->scrollTo(m_rows->index(next));
            m_list->viewport()->update();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(current);
        return;
    default:
        Popover::keyPressEvent(event);
    }
}
