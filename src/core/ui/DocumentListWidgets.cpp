/*
 * Builds the search box and the row list of a document page. Entries go into a model keyed by id,
 * the delegate paints them from there, and clicks, context menus and rename edits leave as
 * signals, so the owner decides what they do. Row height, title position and row painting share
 * one set of constants and text measures, so a change to one has to fit the others. The rename
 * field is a persistent editor of the view, found through a persistent index that follows its row.
 */
#include "core/ui/DocumentListWidgets.h"

#include "core/Fonts.h"
#include "core/RelativeTime.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PaintedRowList.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kRowPadX = 10;
constexpr qreal kRowPadY = 8;
constexpr qreal kDot = 8;
constexpr qreal kTile = 22;
constexpr qreal kRowSpacing = 8;
constexpr qreal kColumnSpacing = 3;
constexpr qreal kMetaSpacing = 6;

QFont titleFont(bool selected)
{
    return Fonts::font(12, selected ? QFont::DemiBold : QFont::Medium);
}

QFont countFont()
{
    return Fonts::monospaced(10);
}

QFont bulletFont()
{
    return Fonts::font(8);
}

QFont timeFont()
{
    return Fonts::font(10);
}

// Measured in the selected, heavier font for both states, so selecting a row does not move its
// meta line. Text 17 high still gets 20, text 23 high gets 23.
qreal titleLineHeight()
{
    return std::max(Painting::textSize(QStringLiteral("导"), titleFont(true)).height(), 20.0);
}

qreal metaLineHeight()
{
    return Painting::textSize(QStringLiteral("0"), countFont()).height();
}

} // namespace

DocumentSearchField::DocumentSearchField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    // The left margin keeps the field clear of the magnifier that paintEvent() draws: 8 before it,
    // 11 for its width and 6 after it start the field at 25. Change both places together.
    row->setContentsMargins(8 + 11 + 6, 5, 8, 5);
    row->setSpacing(6);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(placeholder);
    TextFieldLook::plain(m_field, Fonts::font(12));
    m_clear = new PaintedButton(
        QSize(14, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(1.5, 1.5, -1.5, -1.5),
                QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        this);
    m_clear->hide();
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    // QLineEdit emits textEdited for the user's typing but not for setText(), so text filled in
    // from code is not reported as an edit.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(m_clearable && !text.isEmpty());
        emit textEdited(text);
    });
    // clear() emits no textEdited from the field, so hiding the button and reporting the empty
    // text both have to happen here.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->clear();
        m_clear->hide();
        emit textEdited(QString());
    });
    Painting::repaintOnThemeChange(this);
}

void DocumentSearchField::setText(const QString &text)
{
    // Setting the same text again would move the cursor to the end, which the user would notice
    // when an owner echoes each edit back.
    if (m_field->text() != text)
        m_field->setText(text);
    m_clear->setVisible(m_clearable && !text.isEmpty());
}

void DocumentSearchField::setClearable(bool clearable)
{
    m_clearable = clearable;
    m_clear->setVisible(m_clearable && !m_field->text().isEmpty());
}

void DocumentSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    Painting::paintRoundedRect(painter, box, 6, Theme::cardBackground(), Theme::border(), 1);
    Painting::paintSymbol(painter, QRectF(8, box.center().y() - 5.5, 11, 11),
        QStringLiteral("magnifyingglass"), Theme::textTertiary());
}

namespace {

constexpr int kListPadding = 8;
constexpr qreal kRowGap = 4;

// Where the title (or the rename field) lies in a row.
QRectF titleRect(const QRectF &row, const DocumentListView::Look &look)
{
    // The title starts after the dot or the wider tile: 10 + 8 + 8 = 26 with a dot, 10 + 22 + 8 =
    // 40 with a tile. In a row 200 wide with a dot it gets 200 - 26 - 10 = 164; a row too narrow
    // for that gets 0 rather than a negative width.
    const qreal left = kRowPadX + (look.tileSymbol.isEmpty() ? kDot : kTile) + kRowSpacing;
    return QRectF(row.left() + left, row.top() + kRowPadY,
        std::max<qreal>(0, row.width() - left - kRowPadX), titleLineHeight());
}

void paintRow(QPainter &painter, const QRectF &row, const DocumentListView::Look &look,
    bool selected, bool renaming)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        Painting::paintRoundedRect(painter, row, 6, Theme::mutedSurface(),
            Painting::withOpacity(Theme::accent(), 0.35), 1);

    const QRectF title = titleRect(row, look);
    const qreal contentTop = row.top() + kRowPadY;
    // Height of the two text lines without the row's padding. The dot or tile is centred on this
    // block, not on the title alone.
    const qreal contentHeight = title.height() + kColumnSpacing + metaLineHeight();
    if (look.tileSymbol.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.dot);
        painter.drawEllipse(
            QRectF(row.left() + kRowPadX, contentTop + contentHeight / 2 - kDot / 2, kDot, kDot));
    } else {
        const QRectF tile(
            row.left() + kRowPadX, contentTop + contentHeight / 2 - kTile / 2, kTile, kTile);
        Painting::paintRoundedRect(painter, tile, 4,
            selected ? Painting::withOpacity(Theme::accent(), 0.15)
                     : Painting::withOpacity(QColor(Qt::black), 0.04));
        // The symbol at type size 10: about 12 points.
        Painting::paintSymbol(painter, QRectF(tile.center() - QPointF(6, 6), QSizeF(12, 12)),
            look.tileSymbol, selected ? Theme::accent() : Theme::textSecondary(), QFont::DemiBold);
    }

    // The title is left out while its field is open, and the card colour is painted where the
    // field lies, as the field is given a plain look.
    if (renaming) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::cardBackground());
        painter.drawRoundedRect(title, 4, 4);
    } else {
        const QFont font = titleFont(selected);
        painter.setFont(font);
        painter.setPen(selected ? Theme::accent() : Theme::textPrimary());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(look.title, font, title.width()));
    }

    qreal x = title.left();
    const QRectF meta(x, title.bottom() + kColumnSpacing, title.width(), metaLineHeight());
    painter.setPen(Theme::textTertiary());
    // Draws one piece of the meta line and moves x past it, so pieces must be called in reading
    // order. The rectangle is one wider than the measured text because drawText() clips to it and
    // a rounded width could cut the last glyph.
    const auto part = [&](const QString &text, const QFont &font) {
        const qreal width = Painting::textSize(text, font).width();
        painter.setFont(font);
        painter.drawText(QRectF(x, meta.top(), width + 1, meta.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + kMetaSpacing;
    };
    part(look.count, countFont());
    for (const QString &more : look.moreCounts) {
        part(QStringLiteral("•"), bulletFont());
        part(more, countFont());
    }
    if (look.updatedAt) {
        part(QStringLiteral("•"), bulletFont());
        part(relativeTimeText(*look.updatedAt), timeFont());
    }
}

// Paints the rows and places the rename field, an editor the list opens and closes itself: the
// delegate neither fills it from the model nor commits or closes it on a key or a lost focus.
class RowDelegate final : public KeyedRowDelegate<DocumentListView::Entry, QString>
{
public:
    RowDelegate(const DocumentListView::Model &model, QString renamePlaceholder, QObject *parent)
        : KeyedRowDelegate(model, &DocumentListView::rowHeight, kRowGap, nullptr, parent)
        , m_renamePlaceholder(std::move(renamePlaceholder))
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (index.row() >= model().rowCount())
            return;
        // Selection and renaming are the view's state, not the entry's. Painted for some other
        // widget, the cast gives null and the row is drawn plain.
        const auto *view = qobject_cast<const DocumentListView *>(option.widget);
        const DocumentListView::Entry &entry = model().item(index.row());
        // paintRow() changes the pen, brush, font and render hints and restores none of them, so
        // the painter is saved around it.
        painter->save();
        paintRow(*painter, rowRect(option), entry.look, view && entry.id == view->selectedId(),
            view && view->isPersistentEditorOpen(index));
        painter->restore();
    }

    // Makes an empty field; openRenameField() supplies its text, connections and focus once the
    // view has placed it.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("renameField"));
        field->setPlaceholderText(m_renamePlaceholder);
        TextFieldLook::plain(field, Fonts::font(12, QFont::Bold));
        field->setTextMargins(4, 2, 4, 2);
        return field;
    }

    // Uses the same titleRect() as paintRow(), so the field covers the patch painted for it, also
    // after a resize or when the row moves. toAlignedRect() rounds outwards to whole pixels.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (index.row() < model().rowCount())
            editor->setGeometry(
                titleRect(rowRect(option), model().item(index.row()).look).toAlignedRect());
    }

    // The view asks the delegate to refill open editors when their row's data changes. Doing
    // nothing here keeps such an update from overwriting what the user has typed.
    void setEditorData(QWidget *, const QModelIndex &) const override { }
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }

protected:
    // The inherited filter would act on Return, Tab, Escape and focus loss. Returning false lets
    // those events reach the field, whose returnPressed signal the list relies on.
    bool eventFilter(QObject *, QEvent *) override { return false; }

private:
    QString m_renamePlaceholder;
};

} // namespace

// Joins the parts in the order paintRow() draws them: count "21 节点", one further count "4 连线" and
// a time three minutes back give "21 节点 • 4 连线 • 3分钟前". Keep the two in step.
QString DocumentListView::metaText(const Look &look, Date now)
{
    QStringList parts { look.count };
    parts << look.moreCounts;
    if (look.updatedAt)
        parts << relativeTimeText(*look.updatedAt, now);
    return parts.join(QStringLiteral(" • "));
}

// Rounded up so the whole-pixel row is not shorter than its content: with a title line of 20 and a
// meta line of 12.4 the sum is 8 + 20 + 3 + 12.4 + 8 + 4 = 55.4, giving 56.
int DocumentListView::rowHeight()
{
    return int(std::ceil(
        kRowPadY + titleLineHeight() + kColumnSpacing + metaLineHeight() + kRowPadY + kRowGap));
}

DocumentListView::DocumentListView(const QString &renamePlaceholder, QWidget *parent)
    : QListView(parent)
    , m_model(new Model([](const Entry &entry) { return entry.id; }, this))
{
    setModel(m_model);
    // The view does not take ownership of a delegate, so this is passed as its parent. The
    // delegate reads the model directly, hence the model is created first.
    setItemDelegate(new RowDelegate(*m_model, renamePlaceholder, this));
    PaintedRowList::setUp(*this);
    setResizeMode(QListView::Adjust);
    // Each row already ends in its gap of 4, so the bottom margin is 8 - 4 = 4 and the space under
    // the last row comes to 8, as on the other sides.
    setViewportMargins(kListPadding, kListPadding, kListPadding, kListPadding - int(kRowGap));
    // Without tracking, move events come only while a button is held, and mouseMoveEvent() could
    // not update the cursor on hover.
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() < m_model->rowCount())
            emit rowClicked(m_model->item(index.row()).id);
    });
    Painting::onThemeChange(this, [this] { viewport()->update(); });
}

void DocumentListView::setEntries(const QList<Entry> &entries)
{
    m_model->setItems(entries);
}

void DocumentListView::setSelectedId(const QString &id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // The rows in view repaint (where a row lies is not asked: that would lay out every row).
    viewport()->update();
}

const QList<DocumentListView::Entry> &DocumentListView::entries() const
{
    return m_model->items();
}

const DocumentListView::Entry *DocumentListView::entry(const QString &id) const
{
    const int row = m_model->rowOf(id);
    // The pointer leads into the model's own items, so look the entry up again after setEntries()
    // instead of keeping it.
    return row < 0 ? nullptr : &m_model->item(row);
}

QRect DocumentListView::rowRect(const QString &id) const
{
    const int row = m_model->rowOf(id);
    return row < 0 ? QRect() : visualRect(m_model->index(row));
}

void DocumentListView::openRenameField(const QString &id, const QString &text)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return;
    // Done after the lookup, so an unknown id leaves an open field alone. It also matters when the
    // same row is reopened: the view would hand back the existing editor and the connections below
    // would be made twice.
    closeRenameField();
    m_renaming = m_model->index(row);
    openPersistentEditor(m_renaming);
    QLineEdit *field = renameField();
    if (!field)
        return;
    field->setText(text);
    connect(field, &QLineEdit::textEdited, this, &DocumentListView::renameEdited);
    // Return only reports the text. The field stays open until closeRenameField() is called, so
    // the owner can refuse a name.
    connect(field, &QLineEdit::returnPressed, this,
        [this, field] { emit renameCommitted(field->text()); });
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // The field changes how the row is painted, so the row needs a repaint to drop its title.
    update(m_renaming);
}

void DocumentListView::closeRenameField()
{
    if (!m_renaming.isValid())
        return;
    // The index is copied and m_renaming cleared before the editor closes, so code that runs as
    // the field loses focus finds no open rename, and a nested call returns at once.
    const QModelIndex row = m_renaming;
    m_renaming = QPersistentModelIndex();
    closePersistentEditor(row);
    update(row);
}

QLineEdit *DocumentListView::renameField() const
{
    // The persistent index turns invalid when its row is removed, so a rename whose entry has gone
    // reads as closed.
    return m_renaming.isValid() ? qobject_cast<QLineEdit *>(indexWidget(m_renaming)) : nullptr;
}

QString DocumentListView::renamingId() const
{
    // The row is read from the index at each call, since new entries may have moved it since the
    // field opened.
    return renameField() ? m_model->item(m_renaming.row()).id : QString();
}

void DocumentListView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.row() < m_model->rowCount())
        emit contextMenuRequested(m_model->item(index.row()).id, event->globalPos());
    // Accepted even below the last row, where no signal is sent, so the request does not go on to
    // the parent widget.
    event->accept();
}

void DocumentListView::mouseMoveEvent(QMouseEvent *event)
{
    // The rows take clicks; the room below them does not.
    viewport()->setCursor(
        indexAt(event->position().toPoint()).isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}
