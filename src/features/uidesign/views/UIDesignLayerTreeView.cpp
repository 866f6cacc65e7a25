/*
 * Paints the listed layers row by row and turns mouse presses into view model calls, with one line
 * edit laid over the row being renamed. reload() turns the open design into rows and a parallel
 * list of ids; partRect() and hit() map between rows and viewport points, and painting, tooltips
 * and presses share them so that they agree. Presses find their element by the stored id, while
 * painting reads the current element through the row's index. After a change of rows, scroll value
 * or viewport size placeEditor() must run, or the field stays behind.
 */
#include "features/uidesign/views/UIDesignLayerTreeView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "features/uidesign/UIDesignViewModel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr qreal kPadding = 8;
constexpr qreal kButton = 18;
constexpr qreal kSpacing = 4;

bool isContainer(const UIDesignElement &element)
{
    return element.type == UIElementType::frame || element.type == UIElementType::group;
}

QFont nameFont(const UIDesignElement &element, bool selected)
{
    if (selected)
        return Painting::font(12, QFont::Bold);
    return Painting::font(12, isContainer(element) ? QFont::DemiBold : QFont::Normal);
}

// The open lock and the eye, the buttons' resting state: quiet on the light panel; on the dark
// one the faded tertiary text would hardly show, so they take the secondary text like the type
// icons and the action bar.
QColor restingButtonColor()
{
    return Theme::isDark() ? Theme::textSecondary()
                           : Painting::withOpacity(Theme::textTertiary(), 0.6);
}

} // namespace

UIDesignLayerTreeView::UIDesignLayerTreeView(UIDesignViewModel &viewModel, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_viewModel(viewModel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    verticalScrollBar()->setSingleStep(rowHeight + rowSpacing);

    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("layerRenameField"));
    TextFieldLook::plain(m_editor, Painting::font(12));
    m_editor->setPlaceholderText(QStringLiteral("图层名称"));
    m_editor->hide();
    m_editor->installEventFilter(this);
    // textEdited comes from typing, not from setText(), so startRename() has to fill m_editingName
    // itself.
    connect(m_editor, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_editingName = text; });
    connect(m_editor, &QLineEdit::returnPressed, this, &UIDesignLayerTreeView::commitRename);
    Painting::repaintOnThemeChange(viewport());
    reload();
}

void UIDesignLayerTreeView::reload()
{
    // The rows are computed from the collapse set as it stands, so callers change m_collapsed
    // first.
    const auto &document = m_viewModel.selectedDocument();
    m_rows = document ? UIDesignLayerTree::visibleRows(document->elements, m_collapsed)
                      : QList<UIDesignLayerTree::Row>();
    m_rowIds.clear();
    for (const UIDesignLayerTree::Row &row : std::as_const(m_rows))
        m_rowIds.append(document->elements.at(row.index).id);
    // A mark of what was read, kept for comparison in ensureCurrent() and not dereferenced. A
    // count of -1 means no design, which differs from an open design with 0 elements.
    m_readElements = document ? document->elements.constData() : nullptr;
    m_readCount = document ? document->elements.size() : -1;
    // The range comes before the editor: setting it can clamp the scroll value, and partRect()
    // computes the field's place from that value.
    updateScrollRange();
    placeEditor();
    viewport()->update();
}

void UIDesignLayerTreeView::ensureCurrent()
{
    const auto &document = m_viewModel.selectedDocument();
    const UIDesignElement *elements = document ? document->elements.constData() : nullptr;
    const qsizetype count = document ? document->elements.size() : -1;
    // Detects a replaced list by its storage address and length. A new name written in place keeps
    // both and needs no new rows, because painting reads the element itself.
    if (elements != m_readElements || count != m_readCount)
        reload();
}

void UIDesignLayerTreeView::resetState()
{
    // An open rename is dropped without storing its text. Both states are cleared before reload(),
    // which would otherwise list the rows as collapsed before and show the field again.
    m_collapsed.clear();
    m_editingId.reset();
    m_editingName.clear();
    m_editor->hide();
    reload();
}

const UIDesignElement *UIDesignLayerTreeView::element(int row) const
{
    const auto &document = m_viewModel.selectedDocument();
    if (!document || row < 0 || row >= m_rows.size())
        return nullptr;
    // The index may lie past the end when the list has become shorter since the rows were read.
    // The pointer returned leads into the design, so use it before anything changes the design.
    const qsizetype index = m_rows.at(row).index;
    return index < document->elements.size() ? &document->elements.at(index) : nullptr;
}

int UIDesignLayerTreeView::rowOf(const QString &id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const UIDesignElement *e = element(row);
        if (e && e->id == id)
            return row;
    }
    return -1;
}

QRectF UIDesignLayerTreeView::partRect(int row, Part part) const
{
    // A row takes 28 points, 27 of its own and 1 of gap. Row 2 with a scroll value of 10 starts at
    // 4 + 2 * 28 - 10 = 50.
    const qreal top = verticalInset + row * (rowHeight + rowSpacing) - verticalScrollBar()->value();
    const QRectF rowRect(0, top, viewport()->width(), rowHeight);
    if (row < 0 || row >= m_rows.size())
        return {};
    const UIDesignLayerTree::Row &r = m_rows.at(row);
    const qreal middle = rowRect.center().y();
    const qreal chevronX = kPadding + r.level * indentPerLevel;
    // The buttons are laid out from the right edge and the name gets what remains. In a viewport
    // 240 wide the eye starts at 214 and the lock at 192; at level 1 the name starts at 22 + 14 +
    // 4 + 16 + 4 = 60 and is 188 - 60 = 128 wide.
    const QRectF visibility(
        rowRect.right() - kPadding - kButton, middle - kButton / 2, kButton, kButton);
    const QRectF lock(visibility.left() - kSpacing - kButton, visibility.top(), kButton, kButton);
    switch (part) {
    case Part::row:
        return rowRect;
    case Part::chevron:
        return r.hasChildren ? QRectF(chevronX, middle - 9, 14, 18) : QRectF();
    case Part::name: {
        // The 16 is the type icon's column, which paintEvent() finds by counting back from this
        // left edge; change the two together.
        const qreal left = chevronX + 14 + kSpacing + 16 + kSpacing;
        return QRectF(left, middle - 9, std::max<qreal>(0, lock.left() - kSpacing - left), 18);
    }
    case Part::lock:
        return lock;
    case Part::visibility:
        return visibility;
    case Part::none:
        break;
    }
    return {};
}

std::pair<int, UIDesignLayerTreeView::Part> UIDesignLayerTreeView::hit(QPointF point) const
{
    const qreal y = point.y() + verticalScrollBar()->value() - verticalInset;
    if (y < 0)
        return { -1, Part::none };
    // Undoes the sum in partRect(). At scroll 0 a point at 60 gives y = 56 and row 2; a point at
    // 31.5 gives y = 27.5, which lies in the gap below row 0 and hits nothing.
    const int row = int(y / (rowHeight + rowSpacing));
    if (row >= m_rows.size() || y - row * (rowHeight + rowSpacing) >= rowHeight)
        return { -1, Part::none };
    // The first match wins, so a deeply indented chevron that runs into the buttons takes the
    // press. An empty rectangle contains no point: a leaf's chevron area counts as the row.
    for (const Part part : { Part::chevron, Part::lock, Part::visibility, Part::name }) {
        if (partRect(row, part).contains(point))
            return { row, part };
    }
    return { row, Part::row };
}

void UIDesignLayerTreeView::toggleCollapsed(const QString &id)
{
    if (m_collapsed.contains(id))
        m_collapsed.remove(id);
    else
        m_collapsed.insert(id);
    reload();
}

void UIDesignLayerTreeView::startRename(const QString &id)
{
    const auto &document = m_viewModel.selectedDocument();
    const UIDesignElement *e = document ? document->element(id) : nullptr;
    if (!e)
        return;
    // One rename at a time: a field open on another row goes without storing its text.
    m_editingId = id;
    m_editingName = e->name;
    m_editor->setText(m_editingName);
    m_editor->selectAll();
    // Needs m_editingId set. It hides the field when the row is not listed or is scrolled out of
    // view, and then the focus stays where it was.
    placeEditor();
    viewport()->update();
    if (m_editor->isVisible())
        m_editor->setFocus(Qt::MouseFocusReason);
}

void UIDesignLayerTreeView::commitRename()
{
    if (!m_editingId)
        return;
    const QString id = *m_editingId;
    // The text exactly as typed: not trimmed, and empty stays empty.
    const QString name = m_editingName;
    // Ended before the view model is called, so a reload set off by that call would find no rename
    // and not show the field again.
    m_editingId.reset();
    m_editor->hide();
    m_viewModel.renameElement(id, name);
    viewport()->update();
}

void UIDesignLayerTreeView::click(int row, Part part)
{
    const auto &document = m_viewModel.selectedDocument();
    // Looked up by the id stored with the row, not by index: if the design changed since the last
    // reading, the press acts on the element shown or, when that is gone, on nothing.
    const UIDesignElement *e = document ? document->element(m_rowIds.value(row)) : nullptr;
    if (!e)
        return;
    const QString id = e->id;
    switch (part) {
    case Part::chevron:
        toggleCollapsed(id);
        return;
    case Part::lock:
        m_viewModel.toggleElementLock(id);
        return;
    case Part::visibility:
        m_viewModel.toggleElementVisibility(id);
        return;
    default:
        // A locked layer cannot be selected from the list; there is no multiple selection here.
        if (!e->isLocked)
            m_viewModel.setSelectedElementIds({ id });
        return;
    }
}

void UIDesignLayerTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto [row, part] = hit(event->position());
    // A press in a gap or below the rows does nothing but is still accepted, so it does not pass
    // on to the parent.
    if (row >= 0)
        click(row, part);
    event->accept();
}

void UIDesignLayerTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto [row, part] = hit(event->position());
    // Qt delivers the first press of a double click as an ordinary press, so the layer has already
    // been selected unless it is locked. A locked layer can still be renamed.
    if (row >= 0 && part == Part::name) {
        startRename(m_rowIds.value(row));
    } else if (row >= 0) {
        // The second press of a quick double click on a button or the row acts as a press.
        click(row, part);
    }
    event->accept();
}

bool UIDesignLayerTreeView::eventFilter(QObject *watched, QEvent *event)
{
    // Escape does not end a rename, and does not reach the page either.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool UIDesignLayerTreeView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto [row, part] = hit(help->pos());
        const UIDesignElement *e = element(row);
        QString tip;
        if (e && part == Part::lock)
            tip = e->isLocked ? QStringLiteral("点击解锁图层") : QStringLiteral("点击锁定图层");
        else if (e && part == Part::visibility)
            tip = e->isVisible ? QStringLiteral("隐藏图层") : QStringLiteral("显示图层");
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(
                help->globalPos(), tip, viewport(), partRect(row, part).toAlignedRect());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void UIDesignLayerTreeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeEditor();
}

void UIDesignLayerTreeView::scrollContentsBy(int, int)
{
    // The deltas are not used: rows are painted from the scroll value, but the field is a real
    // widget and has to be moved.
    placeEditor();
    viewport()->update();
}

void UIDesignLayerTreeView::updateScrollRange()
{
    const int count = int(m_rows.size());
    // Gaps lie between rows only. Ten rows give 2 * 4 + 270 + 9 = 287; in a viewport 200 high the
    // range is 0 to 87.
    const int total = 2 * verticalInset + count * rowHeight + std::max(0, count - 1) * rowSpacing;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, total - viewport()->height()));
}

void UIDesignLayerTreeView::placeEditor()
{
    // A row that is not listed hides the field but keeps m_editingId and the typed text, so
    // expanding its container again brings the field back as it was.
    const int row = m_editingId ? rowOf(*m_editingId) : -1;
    if (row < 0) {
        m_editor->hide();
        return;
    }
    const QRectF name = partRect(row, Part::name);
    m_editor->setGeometry(name.adjusted(2, 0, -2, 0).toAlignedRect());
    m_editor->setVisible(name.bottom() > 0 && name.top() < viewport()->height());
}

void UIDesignLayerTreeView::paintEvent(QPaintEvent *)
{
    // Runs before anything is measured: it may replace m_rows and clamp the scroll value, both
    // read below.
    ensureCurrent();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    m_paintedRows = 0;
    const int pitch = rowHeight + rowSpacing;
    const int scroll = verticalScrollBar()->value();
    // With 10 rows, scroll 100 and a height of 200, first is 96 / 28 = 3 and last is 296 / 28 =
    // 10, cut to 9. An empty list gives last = -1 and the loop does not run.
    const int first = std::max(0, (scroll - verticalInset) / pitch);
    const int last
        = std::min(int(m_rows.size()) - 1, (scroll + viewport()->height() - verticalInset) / pitch);
    const QSet<QString> &selection = m_viewModel.selectedElementIds();
    for (int row = first; row <= last; ++row) {
        const UIDesignElement *e = element(row);
        if (!e)
            continue;
        ++m_paintedRows;
        const UIDesignLayerTree::Row &r = m_rows.at(row);
        const bool selected = selection.contains(e->id);
        const QRectF rowRect = partRect(row, Part::row);
        if (selected)
            Painting::paintRoundedRect(painter, rowRect, 4, Theme::accentSoft());
        if (r.hasChildren) {
            const QRectF chevron = partRect(row, Part::chevron);
            Painting::paintSymbol(painter,
                QRectF(chevron.center() - QPointF(4.25, 4.25), QSizeF(8.5, 8.5)),
                r.isCollapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"),
                Theme::textTertiary(), QFont::Bold);
        }
        const QRectF name = partRect(row, Part::name);
        const QRectF icon(name.left() - kSpacing - 16, rowRect.center().y() - 8, 16, 16);
        Painting::paintSymbol(painter, icon.adjusted(2.5, 2.5, -2.5, -2.5), EnumText::icon(e->type),
            selected || isContainer(*e) ? Theme::accent() : Theme::textSecondary());
        const bool editing = m_editingId && *m_editingId == e->id;
        if (editing) {
            Painting::paintRoundedRect(painter, name, 3, Theme::cardBackground());
        } else {
            const QFont font = nameFont(*e, selected);
            painter.setFont(font);
            // Selection outranks visibility: a hidden layer's name is faded unless the layer is
            // selected.
            painter.setPen(selected ? Theme::accent()
                    : e->isVisible  ? Theme::textPrimary()
                                    : Theme::textTertiary());
            painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(e->name, font, name.width()));
        }
        const QRectF lock = partRect(row, Part::lock);
        Painting::paintSymbol(painter, lock.adjusted(4, 4, -4, -4),
            e->isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open"),
            e->isLocked ? Theme::accent() : restingButtonColor());
        const QRectF eye = partRect(row, Part::visibility);
        Painting::paintSymbol(painter, eye.adjusted(4, 4, -4, -4),
            e->isVisible ? QStringLiteral("eye") : QStringLiteral("eye.slash.fill"),
            e->isVisible ? restingButtonColor() : Theme::danger());
    }
}
