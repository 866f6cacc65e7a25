#include "core/ui/DocumentListSidebar.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/TransparentScrollArea.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

QSize ceilSize(QSizeF size)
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
    , m_renamePlaceholder(texts.renamePlaceholder)
{
    const bool inTab = placement == Placement::panelTab;
    if (!inTab)
        setFixedWidth(kWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, inTab ? 0 : 1, 0);
    m_column->setSpacing(0);

    // Header: the title and the count badge (or a tab's caption alone), "新建".
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, inTab ? 10 : 14, 12, inTab ? 6 : 10);
    headerRow->setSpacing(6);
    const QString titleText = texts.title;
    const QFont titleFont = inTab ? Fonts::font(11, QFont::Bold) : Fonts::font(13, QFont::Bold);
    auto *title = inert(new PaintedButton(
        [titleText, titleFont] { return ceilSize(Painting::textSize(titleText, titleFont)); },
        [titleText, titleFont, inTab](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(titleFont);
            painter.setPen(inTab ? Theme::textTertiary() : Theme::textPrimary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, titleText);
        },
        header));
    headerRow->addWidget(title);
    if (!inTab) {
        // The badge and the empty state show what the last refresh() read (the page's list is
        // not built yet while this constructor runs).
        m_count = inert(PaintedButton::forCapsule([this] { return countCapsule(m_shownCount); }, header));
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

    // The list.
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 8, 8, 8);
    m_listLayout->setSpacing(4);
    const QString emptySymbol = texts.emptySymbol;
    m_empty = new EmptyStateView(
        [this, emptySymbol] {
            EmptyStateView::Look look;
            look.symbol = emptySymbol;
            look.symbolSize = 24;
            look.symbolColor = Theme::textTertiary();
            look.symbolSpacing = 8;
            look.title = m_emptyText;
            look.titleFont = Fonts::font(12);
            look.titleColor = Theme::textTertiary();
            return look;
        },
        m_list);
    m_empty->setInsets(40 - 8);
    m_listLayout->addWidget(m_empty);
    m_listLayout->addStretch(1);
    m_column->addWidget(transparentScrollArea(m_list, this), 1);

    Painting::repaintOnThemeChange(this);
}

DocumentListRow *DocumentListSidebar::row(const QString &id) const
{
    for (DocumentListRow *row : m_rows) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

bool DocumentListSidebar::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

QString DocumentListSidebar::countText() const
{
    return QString::number(documentCount());
}

void DocumentListSidebar::refresh()
{
    m_search->setText(searchText());
    const QList<Entry> shown = shownEntries();

    QHash<QString, DocumentListRow *> previous;
    for (DocumentListRow *row : std::as_const(m_rows))
        previous.insert(row->id(), row);
    QList<DocumentListRow *> rows;
    for (const Entry &entry : shown) {
        DocumentListRow *row = previous.take(entry.id);
        if (!row) {
            row = new DocumentListRow(entry.id, m_renamePlaceholder, m_list);
            row->setObjectName(QStringLiteral("row:") + entry.id);
            row->renameField()->setObjectName(QStringLiteral("renameField"));
            const QString id = entry.id;
            connect(row, &DocumentListRow::clicked, this, [this, id, row] {
                if (!row->isRenaming())
                    openDocument(id);
            });
            connect(row, &DocumentListRow::contextMenuRequested, this,
                [this, id, row](const QPoint &position) { buildMenu(id, row)->popup(position); });
            connect(row->renameField(), &QLineEdit::textEdited, this,
                [this](const QString &text) { m_renamingText = text; });
            connect(row, &DocumentListRow::renameCommitted, this, [this](const QString &text) {
                m_renamingText = text;
                commitRename();
            });
        }
        if (!(row->look() == entry.look))
            row->setLook(entry.look);
        if (m_renamingId == entry.id) {
            // A row listed again (after a search hid it) shows what was typed in it.
            if (!row->isRenaming())
                row->startRename(m_renamingText);
        } else if (row->isRenaming()) {
            row->endRename();
        }
        rows.append(row);
    }
    for (DocumentListRow *gone : std::as_const(previous)) {
        gone->hide();
        gone->deleteLater();
    }
    // Lay the rows out in order, before the empty state and the stretch; the same rows in the
    // same order (a refresh that changed only their looks) keep their layout.
    if (rows != m_rows) {
        for (DocumentListRow *row : std::as_const(rows))
            m_listLayout->removeWidget(row);
        for (int i = 0; i < rows.size(); ++i) {
            m_listLayout->insertWidget(i, rows[i]);
            rows[i]->show();
        }
        m_rows = rows;
    }
    m_shownCount = documentCount();
    m_emptyText = emptyStateText();
    m_empty->setVisible(rows.isEmpty() && !m_emptyText.isEmpty());
    m_empty->refresh();
    if (m_count)
        m_count->refresh();
    update();
}

QLineEdit *DocumentListSidebar::renameField() const
{
    DocumentListRow *shown = m_renamingId ? row(*m_renamingId) : nullptr;
    return shown && shown->isRenaming() ? shown->renameField() : nullptr;
}

void DocumentListSidebar::startRename(const QString &id)
{
    // A rename open on another row is dropped with what was typed in it.
    if (m_renamingId) {
        if (DocumentListRow *open = row(*m_renamingId))
            open->endRename();
    }
    m_renamingText.clear();
    for (const Entry &entry : shownEntries()) {
        if (entry.id == id)
            m_renamingText = entry.name;
    }
    m_renamingId = id;
    refresh();
}

void DocumentListSidebar::commitRename()
{
    if (QLineEdit *field = renameField())
        m_renamingText = field->text();
    const std::optional<QString> id = std::exchange(m_renamingId, std::nullopt);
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
