/*
 * Lays out a document list under a header and a search box, and keeps it in step with the page's
 * data. refresh() is the centre: it pulls the search text, entries, open document and count
 * through the virtual functions, stores what the badge and empty state paint, and picks which of
 * the list, empty state and loading notice shows. Clicks and renames travel the other way, from
 * the list's signals to openDocument() and renameDocument(). The constructor calls none of the
 * virtual functions, so the first refresh() has to come once the derived class is ready.
 */
#include "core/ui/DocumentListSidebar.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

QSize ceilListSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

Painting::Capsule countCapsule(int count)
{
    Painting::Capsule capsule;
    capsule.text = QString::number(count);
    capsule.font = Fonts::monospaced(10, QFont::Bold);
    capsule.padding = QMarginsF(6, 1, 6, 1);
    capsule.radius = 8;
    capsule.textColor = Theme::accent();
    capsule.fill = Theme::accentSoft();
    return capsule;
}

// "新建": a size smaller under a panel tab's caption.
Painting::Capsule newCapsule(bool small)
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("新建");
    capsule.font = Fonts::font(11, QFont::DemiBold);
    capsule.padding = small ? QMarginsF(8, 3, 8, 3) : QMarginsF(8, 4, 8, 4);
    capsule.symbol = QStringLiteral("plus");
    capsule.symbolSize = small ? 10 : 11;
    capsule.symbolWeight = QFont::Bold;
    capsule.spacing = 4;
    capsule.radius = small ? 5 : 6;
    // Derived from the fill, so the caption stays readable when the theme's accent changes.
    capsule.textColor = Painting::textColorOn(Theme::accent());
    capsule.fill = Theme::accent();
    return capsule;
}

// A painted button made a label: it takes no clicks.
PaintedButton *inert(PaintedButton *button)
{
    button->setEnabled(false);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

DocumentListSidebar::DocumentListSidebar(const Texts &texts, QWidget *parent, Placement placement)
    : QWidget(parent)
    , m_placement(placement)
{
    const bool inTab = placement == Placement::panelTab;
    if (!inTab)
        setFixedWidth(kWidth);
    m_column = new QVBoxLayout(this);
    // The right margin of 1 keeps the children off x = 229, where paintEvent() draws the edge
    // line; a panel tab has no such line and uses the full width.
    m_column->setContentsMargins(0, 0, inTab ? 0 : 1, 0);
    m_column->setSpacing(0);

    // Header: the title and the count badge (or a tab's caption alone), "新建".
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, inTab ? 10 : 14, 12, inTab ? 6 : 10);
    headerRow->setSpacing(6);
    // Copied because the button's lambdas outlive the constructor, while texts is a reference that
    // may not.
    const QString titleText = texts.title;
    const QFont titleFont = inTab ? Fonts::font(11, QFont::Bold) : Fonts::font(13, QFont::Bold);
    auto *title = inert(new PaintedButton(
        [titleText, titleFont] { return ceilListSize(Painting::textSize(titleText, titleFont)); },
        [titleText, titleFont, inTab](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(titleFont);
            painter.setPen(inTab ? Theme::textTertiary() : Theme::textPrimary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, titleText);
        },
        header));
    headerRow->addWidget(title);
    // In a panel tab m_count stays null, so code that uses it must check first, as refresh() does.
    if (!inTab) {
        // The badge and the empty state show what the last refresh() read (the page's list is
        // not built yet while this constructor runs).
        m_count = inert(
            PaintedButton::forCapsule([this] { return countCapsule(m_shownCount); }, header));
        m_count->setObjectName(QStringLiteral("count"));
        headerRow->addWidget(m_count);
    }
    m_new = PaintedButton::forCapsule([inTab] { return newCapsule(inTab); }, header);
    m_new->setObjectName(QStringLiteral("createDocument"));
    m_new->setToolTip(texts.newToolTip);
    headerRow->addStretch(1);
    headerRow->addWidget(m_new);
    m_column->addWidget(header);

    // Search.
    auto *searchHolder = new QWidget(this);
    auto *searchRow = new QHBoxLayout(searchHolder);
    searchRow->setContentsMargins(12, 0, 12, inTab ? 8 : 10);
    m_search = new DocumentSearchField(texts.searchPlaceholder, searchHolder);
    m_search->field()->setObjectName(QStringLiteral("documentSearch"));
    searchRow->addWidget(m_search);
    m_column->addWidget(searchHolder);

    m_column->addWidget(new DividerLine(this));

    // The list, or in its place the empty state.
    m_list = new DocumentListView(texts.renamePlaceholder, this);
    m_list->setObjectName(QStringLiteral("documentList"));
    // m_renamingId is an optional: while no rename is open it is unequal to any id, so the click
    // opens the document.
    connect(m_list, &DocumentListView::rowClicked, this, [this](const QString &id) {
        // A click on the row being renamed (beside its field) opens nothing.
        if (m_renamingId != id)
            openDocument(id);
    });
    // popup() returns at once instead of waiting for a choice, so the menu has to outlive this
    // lambda.
    connect(m_list, &DocumentListView::contextMenuRequested, this,
        [this](
            const QString &id, const QPoint &position) { buildMenu(id, this)->popup(position); });
    // Keeps a copy of the typed text outside the field, so that it is still there when the field
    // goes away with its row.
    connect(m_list, &DocumentListView::renameEdited, this,
        [this](const QString &text) { m_renamingText = text; });
    connect(m_list, &DocumentListView::renameCommitted, this, [this](const QString &text) {
        m_renamingText = text;
        commitRename();
    });
    // The list takes the spare height through its stretch of 1. When it is hidden, m_emptySpace
    // takes over with the same stretch and holds the notice and any footer in place.
    m_column->addWidget(m_list, 1);
    const QString emptySymbol = texts.emptySymbol;
    // The look is built from m_emptyText when asked for, which is why refresh() sets that text
    // before calling m_empty->refresh().
    m_empty = new EmptyStateView(
        [this, emptySymbol] {
            EmptyStateView::Look look
                = EmptyStateView::noticeLook(emptySymbol, 24, 8, m_emptyText, Fonts::font(12));
            look.titleColor = Theme::textTertiary();
            return look;
        },
        this);
    m_empty->setInsets(40);
    m_empty->hide();
    m_column->addWidget(m_empty);
    m_loading = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.title = QStringLiteral("正在加载…");
            look.titleFont = Fonts::font(12);
            look.titleColor = Theme::textTertiary();
            return look;
        },
        this);
    m_loading->setObjectName(QStringLiteral("documentsLoading"));
    m_loading->setInsets(40);
    m_loading->setAccessory(new ActivitySpinner(1, m_loading), 10);
    m_loading->hide();
    m_column->addWidget(m_loading);
    m_emptySpace = new QWidget(this);
    m_emptySpace->hide();
    m_column->addWidget(m_emptySpace, 1);

    Painting::repaintOnThemeChange(this);
}

// isHidden() tells whether the notice itself was hidden; isVisible() would also be false whenever
// the sidebar or its window is not showing.
bool DocumentListSidebar::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

bool DocumentListSidebar::isLoadingShown() const
{
    return !m_loading->isHidden();
}

// Asks for the current number, whereas the badge paints m_shownCount; the two can differ until the
// next refresh().
QString DocumentListSidebar::countText() const
{
    return QString::number(documentCount());
}

void DocumentListSidebar::refresh()
{
    // Remembered so that refreshIfSearchChanged() can tell whether the list is out of date.
    m_shownSearch = searchText();
    m_search->setText(m_shownSearch);
    const QList<Entry> shown = shownEntries();
    // The entries go in before the selection and the rename field, as both refer to rows by id. A
    // field already open on the right row is left alone below, so a refresh does not disturb
    // typing.
    m_list->setEntries(shown);
    showOpenDocument();
    // The rename field follows its row: a row listed again (after a search hid it) shows what
    // was typed in it.
    if (!m_renamingId) {
        m_list->closeRenameField();
    } else if (m_list->renamingId() != *m_renamingId) {
        m_list->closeRenameField();
        m_list->openRenameField(*m_renamingId, m_renamingText);
    }
    m_shownCount = documentCount();
    m_emptyText = emptyStateText();
    const bool loading = isLoading();
    // Loading wins over empty: with no entries yet, only the loading notice shows. With no entries
    // after loading, the empty state shows if it has a text; otherwise the blank list stays.
    const bool empty = !loading && shown.isEmpty() && !m_emptyText.isEmpty();
    m_list->setVisible(!empty && !loading);
    m_empty->setVisible(empty);
    m_loading->setVisible(loading);
    m_emptySpace->setVisible(empty || loading);
    m_empty->refresh();
    if (m_count) {
        m_count->setVisible(!loading);
        m_count->refresh();
    }
    update();
}

void DocumentListSidebar::refreshIfSearchChanged()
{
    if (searchText() != m_shownSearch)
        requestRefresh();
}

void DocumentListSidebar::showOpenDocument()
{
    m_list->setSelectedId(openDocumentId());
}

// The name is copied before refresh(), which replaces the entries that shown points into. Closing
// the field first lets refresh() open a new one with this name. An id that is not listed starts
// with an empty text.
void DocumentListSidebar::startRename(const QString &id)
{
    // A rename open on another row is dropped with what was typed in it.
    const Entry *shown = row(id);
    m_renamingText = shown ? shown->name : QString();
    m_renamingId = id;
    m_list->closeRenameField();
    refresh();
}

// Ends rename mode before calling renameDocument(), so a refresh or a second commit set off by the
// rename finds no id and cannot rename twice. With no rename open it merely refreshes.
void DocumentListSidebar::commitRename()
{
    // There is no field while a search hides the row; the text last typed is used then.
    if (QLineEdit *field = renameField())
        m_renamingText = field->text();
    const std::optional<QString> id = std::exchange(m_renamingId, std::nullopt);
    // Trimming serves only the blank test: "   " renames nothing, but " A " is passed on with its
    // spaces.
    if (id && !m_renamingText.trimmed().isEmpty())
        renameDocument(*id, m_renamingText);
    refresh();
}

void DocumentListSidebar::paintEvent(QPaintEvent *)
{
    if (m_placement == Placement::panelTab)
        return; // the panel draws the frame
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(QRectF(kWidth - 1, 0, 1, height()), Theme::border());
}
