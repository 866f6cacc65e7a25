/*
 * Builds the widgets that the sheets are put together from; the functions keep no state and hand
 * back plain pointers to widgets placed under the given parent. The larger pieces, noProjectNote
 * and sheetList, are made from label and iconButton. Colours are passed as functions, so that they
 * can be asked for again after a theme change. The pickers carry ids as item data, and selecting
 * goes by that data, not by the text or position.
 */
#include "features/requirements/views/RequirementsForm.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace RequirementsForm {

QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    return label(
        text, Painting::font(12, QFont::Bold), [] { return Theme::textSecondary(); }, parent);
}

// field must not be null, as it is always written. The edit is a child of the returned box, so the
// pointer is valid only as long as the box lives.
QWidget *outlinedLineEdit(const QString &placeholder, const QFont &font, int paddingH, int paddingV,
    qreal radius, std::function<QColor()> outline, QLineEdit **field, QWidget *parent)
{
    auto *box = new RoundedPanel(
        radius, [] { return Theme::cardBackground(); }, std::move(outline), parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(paddingH, paddingV, paddingH, paddingV);
    auto *edit = new QLineEdit(box);
    TextFieldLook::plain(edit, font);
    edit->setPlaceholderText(placeholder);
    layout->addWidget(edit);
    *field = edit;
    return box;
}

QComboBox *picker(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setFont(Painting::font(13));
    // The picker starts empty and is filled later, so its width has to follow the items.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void selectValue(QComboBox *picker, const QVariant &value)
{
    // findData returns -1 when nothing matches, and setting index -1 clears the selection.
    picker->setCurrentIndex(picker->findData(value));
}

// Appends to what the picker already holds, so a refill must clear it first. Key APP and name Web
// show as "[APP] Web".
void addProjects(QComboBox *picker, const QList<DevProject> &projects)
{
    for (const DevProject &project : projects)
        picker->addItem(
            QStringLiteral("[") + project.key + QStringLiteral("] ") + project.name, project.id);
}

// The first item is the fallback only when no id is given; an id that the picker does not hold
// leaves it without a selection. An empty picker with no id is left alone.
void selectProjectOrFirst(QComboBox *picker, const std::optional<QString> &projectId)
{
    if (projectId)
        selectValue(picker, *projectId);
    else if (picker->count() > 0)
        picker->setCurrentIndex(0);
}

QList<IssueCategory> categoriesOf(const QList<IssueCategory> &categories, const QString &projectId)
{
    QList<IssueCategory> ofProject;
    for (const IssueCategory &category : categories) {
        if (category.projectId == projectId)
            ofProject.append(category);
    }
    return ofProject;
}

// The painter keeps its own copy of the tile, so a temporary may be passed, as sheetList does.
// Both colour functions are called at every paint and must be set, since calling an empty
// std::function throws. The side is cut to a whole number.
PaintedButton *iconButton(const IconTile &tile, const QString &toolTip, QWidget *parent)
{
    auto *button = new PaintedButton(
        QSize(int(tile.side), int(tile.side)),
        [tile](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, tile.radius, tile.fill());
            // A glyph of 11 in a tile of 22 starts 5.5 from each edge.
            QRectF glyph(0, 0, tile.glyph, tile.glyph);
            glyph.moveCenter(rect.center());
            Painting::paintSymbol(painter, glyph, tile.symbol, tile.glyphColor(), tile.weight);
        },
        parent);
    button->setToolTip(toolTip);
    return button;
}

// button must not be null; it receives a child of the returned note, still without a click
// handler, so the caller connects it.
QWidget *noProjectNote(const QString &toolTip, PaintedButton **button, QWidget *parent)
{
    auto *note = new QWidget(parent);
    auto *layout = new QHBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(label(
        QStringLiteral("请先新建项目"), Painting::font(12), [] { return Theme::textSecondary(); },
        note));
    const QString text = QStringLiteral("新建项目");
    // Both lambdas copy the text and font because they run long after this function has returned.
    const QFont font = Painting::font(12, QFont::DemiBold);
    *button = new PaintedButton(
        [text, font] {
            const QSizeF size = Painting::textSize(text, font);
            // Margin 10, symbol 11, gap 5, text, margin 10: a text 48 wide gives 84. The painter
            // below uses the same numbers, so they change together.
            return QSize(int(std::ceil(10 + 11 + 5 + size.width() + 10)),
                int(std::ceil(size.height() + 10)));
        },
        [text, font](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(
                painter, rect, 5, hovered ? Theme::accent().lighter(108) : Theme::accent());
            // Chosen against the plain accent in both states, so the text keeps its colour while
            // the fill lightens on hover.
            const QColor ink = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter,
                QRectF(rect.left() + 10, rect.center().y() - 5.5, 11, 11), QStringLiteral("plus"),
                ink, QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(
                rect.adjusted(10 + 11 + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        note);
    (*button)->setToolTip(toolTip);
    layout->addWidget(*button);
    layout->addStretch(1);
    return note;
}

// The layout starts with two items, the note at index 0 and the stretch at 1, so the first row is
// inserted at index 1 and later ones at count() - 1. The note is not shown or hidden here; the
// caller does that through empty as rows come and go.
SheetList sheetList(const EmptyNote &note, QWidget *parent)
{
    SheetList sheet;
    sheet.list = new QWidget;
    sheet.scroll = transparentScrollArea(sheet.list, parent);
    sheet.layout = new QVBoxLayout(sheet.list);
    sheet.layout->setContentsMargins(20, 20, 20, 20);
    sheet.layout->setSpacing(8);
    sheet.empty = new QWidget(sheet.list);
    auto *emptyLayout = new QVBoxLayout(sheet.empty);
    emptyLayout->setContentsMargins(0, 40, 0, 0);
    emptyLayout->setSpacing(note.spacing);
    // The icon button serves as a still picture: its glyph is as large as the tile, its fill
    // colour is invalid, its tooltip is empty and no click is connected.
    emptyLayout->addWidget(
        iconButton({ QStringLiteral("folder"), note.symbolSide, note.symbolSide, 0, QFont::Normal,
                       [] { return Theme::textTertiary(); }, [] { return QColor(); } },
            QString(), sheet.empty),
        0, Qt::AlignHCenter);
    emptyLayout->addWidget(label(
                               note.text, Painting::font(note.textSize),
                               [] { return Theme::textTertiary(); }, sheet.empty),
        0, Qt::AlignHCenter);
    sheet.layout->addWidget(sheet.empty);
    // Takes up the height left over, so that a few rows stay at the top instead of spreading out.
    sheet.layout->addStretch(1);
    return sheet;
}

} // namespace RequirementsForm
