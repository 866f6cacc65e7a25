/*
 * Shows the event categories as rows that can be moved, edited or deleted, above a form that adds
 * a category or changes the chosen one. The form's state lives in m_form: the controls write to it
 * and showForm() brings the widgets in line, while the rows, the heading and the save button read
 * it again in each paint. Changes to the categories go to the view model at once, and its
 * dataChanged signal rebuilds the rows and the title. Code that assigns m_form therefore has to
 * call showForm() afterwards, and code that changes categories relies on the signal.
 */
#include "features/calendar/views/ManageCalendarCategoriesSheet.h"

#include "features/calendar/CalendarTexts.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/CalendarViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using CalendarViewStyle::lineHeight;
using Painting::withOpacity;

namespace {

// One line of text in a font and a colour read at paint time.
class Caption final : public QWidget
{
public:
    // The text function is already called here to measure the minimum width, so whatever it reads
    // must be ready before the caption is built. The width is not measured again: a text that
    // later outgrows the widget is elided by paintEvent().
    Caption(
        std::function<QString()> text, QFont font, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_font(std::move(font))
        , m_color(std::move(color))
    {
        setFixedHeight(qCeil(lineHeight(m_font)));
        setMinimumWidth(qCeil(Painting::textSize(m_text(), m_font).width()) + 1);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color());
        painter.drawText(
            rect(), Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_text(), m_font, width()));
    }

private:
    std::function<QString()> m_text;
    QFont m_font;
    std::function<QColor()> m_color;
};

// Wraps a painter that has no use for the button's third paint argument. The size need not be
// square: the rows' arrows are 18 by 12.
PaintedButton *squareButton(
    QSizeF size, std::function<void(QPainter &, const QRectF &)> paint, QWidget *parent)
{
    return new PaintedButton(
        size.toSize(),
        [paint](QPainter &painter, const QRectF &rect, bool) { paint(painter, rect); }, parent);
}

} // namespace

// The title asks the state for the view model because the base class is constructed before
// m_viewModel is set.
ManageCalendarCategoriesSheet::ManageCalendarCategoriesSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate(
        { .title = QStringLiteral("管理事件分类 (%1)")
                       .arg(state.viewModel<CalendarViewModel>().calendarCategories().size()),
            .icon = QStringLiteral("tag.fill"),
            .width = 480,
            .height = 540,
            .isScrollable = true,
            .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<CalendarViewModel>())
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);

    // The two sections create the members that the rest of the constructor uses: the rows' holder
    // and layout, then the name field, the cancel button and the save button. They have to be
    // built before the connections and the first rebuildRows() and showForm().
    stack->addLayout(buildListSection(content));
    stack->addWidget(new DividerLine([] { return Theme::strongBorder(); }, content));
    stack->addLayout(buildFormSection(content));
    stack->addStretch();
    setContent(content);

    // Moves, deletions and saves take effect immediately, so closing has nothing to apply or take
    // back. Both footer actions just close, and the cancel button is hidden to leave a single one.
    auto *footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("完成"), false, false, [this] { close(); },
        [this] { close(); });
    footer->cancelButton()->hide();
    setFooter(footer);
    setOnClose([this] { close(); });

    // textEdited is emitted for the user's typing but not for setText(), so showForm() can fill
    // the field without coming back here. Typing affects only the name and whether it can be
    // saved, so just the save button is refreshed.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.name = text;
        m_save->setEnabled(CalendarCategoryForm::canSave(m_form));
        m_save->update();
    });
    connect(
        m_cancelEdit, &QAbstractButton::clicked, this, &ManageCalendarCategoriesSheet::resetForm);
    connect(m_save, &QAbstractButton::clicked, this, &ManageCalendarCategoriesSheet::saveForm);
    // The signal covers changes made by this sheet as well as those made elsewhere. With this as
    // the context object, the connection ends when the sheet is destroyed.
    connect(&m_viewModel, &CalendarViewModel::dataChanged, this, [this] {
        rebuildRows();
        setTitle(QStringLiteral("管理事件分类 (%1)").arg(m_viewModel.calendarCategories().size()));
    });
    // No signal announces the categories that exist already, so the first rows are built by hand.
    // The form follows, which also hides the cancel button until a category is being edited.
    rebuildRows();
    showForm();
}

// The list of categories with its count.
QVBoxLayout *ManageCalendarCategoriesSheet::buildListSection(QWidget *content)
{
    auto *listSection = new QVBoxLayout();
    listSection->setSpacing(8);
    auto *listHeader = new QHBoxLayout();
    listHeader->addWidget(
        new Caption([] { return QStringLiteral("当前分类列表 (可通过左侧箭头上下调整次序)"); },
            Painting::font(12, QFont::Bold), [] { return Theme::textSecondary(); }, content));
    listHeader->addStretch();
    // The count is read from the view model in each paint, so the caption needs no stored number.
    // m_viewModel is set in the initialiser list and is ready when the caption measures this text.
    listHeader->addWidget(new Caption(
        [this] { return QStringLiteral("共 %1 个").arg(m_viewModel.calendarCategories().size()); },
        Painting::font(11), [] { return Theme::textTertiary(); }, content));
    listSection->addLayout(listHeader);
    // The rows get a holder of their own so that rebuildRows() can replace them without touching
    // the header, and so that rows() finds them as its direct children.
    m_rowsHolder = new QWidget(content);
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    listSection->addWidget(m_rowsHolder);
    return listSection;
}

// The form that adds a category or edits the chosen one.
QVBoxLayout *ManageCalendarCategoriesSheet::buildFormSection(QWidget *content)
{
    auto *formSection = new QVBoxLayout();
    formSection->setSpacing(12);
    auto *headingRow = new QHBoxLayout();
    // The heading keeps a reference to the sheet and reads the form only when it paints, so it can
    // be created while the sheet is still under construction.
    m_formHeading = new CalendarCategorySheet::FormHeading(*this, content);
    headingRow->addWidget(m_formHeading, 1);
    const QFont cancelFont = Painting::font(11);
    m_cancelEdit = new PaintedButton(
        QSize(qCeil(Painting::textSize(QStringLiteral("取消编辑"), cancelFont).width()) + 2,
            qCeil(lineHeight(cancelFont))),
        [cancelFont](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(cancelFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("取消编辑"));
        },
        content);
    headingRow->addWidget(m_cancelEdit);
    formSection->addLayout(headingRow);

    auto *nameBlock = new QVBoxLayout();
    nameBlock->setSpacing(4);
    nameBlock->addWidget(new Caption([] { return QStringLiteral("分类名称"); }, Painting::font(11),
        [] { return Theme::textSecondary(); }, content));
    auto *nameBox = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, content);
    auto *nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(7, 7, 7, 7);
    m_name = new QLineEdit(nameBox);
    TextFieldLook::plain(m_name, Painting::font(12));
    m_name->setPlaceholderText(QStringLiteral("输入分类名称..."));
    nameRow->addWidget(m_name);
    nameBlock->addWidget(nameBox);
    formSection->addLayout(nameBlock);
    formSection->addLayout(buildColourBlock(content));
    formSection->addLayout(buildIconBlock(content));

    const QFont saveFont = Painting::font(12, QFont::DemiBold);
    // The 200 is only a starting width: the expanding size policy below lets the button fill the
    // row while its height stays fixed.
    m_save = new PaintedButton(
        QSize(200, qCeil(lineHeight(saveFont) + 14)),
        [this, saveFont](QPainter &painter, const QRectF &rect, bool) {
            // Colour, words and symbol are chosen from m_form in each paint, so one button serves
            // both adding and editing. It has to be updated whenever the form changes.
            const bool enabled = CalendarCategoryForm::canSave(m_form);
            const QColor fill = enabled ? Theme::accent() : QColor(0x9E, 0x9E, 0x9E);
            Painting::paintRoundedRect(painter, rect, 6, fill);
            const QString words = m_form.editingCategory ? QStringLiteral("保存分类修改")
                                                         : QStringLiteral("确认添加分类");
            const QString symbol
                = m_form.editingCategory ? QStringLiteral("checkmark") : QStringLiteral("plus");
            const qreal textWidth = Painting::textSize(words, saveFont).width();
            // Centres symbol, gap and words as one group. With words 72 wide the group measures 12
            // + 5 + 72 = 89 and starts 44.5 left of the centre; the words begin 17 further on,
            // after the symbol and the gap.
            const qreal left = rect.center().x() - (12 + 5 + textWidth) / 2;
            const QColor ink = Painting::textColorOn(fill);
            Painting::paintSymbol(
                painter, QRectF(left, rect.center().y() - 6, 12, 12), symbol, ink, QFont::DemiBold);
            painter.setFont(saveFont);
            painter.setPen(ink);
            painter.drawText(QRectF(left + 17, rect.top(), textWidth + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, words);
        },
        content);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    formSection->addWidget(m_save);
    return formSection;
}

// The form's preset colours.
QVBoxLayout *ManageCalendarCategoriesSheet::buildColourBlock(QWidget *content)
{
    auto *colourBlock = new QVBoxLayout();
    colourBlock->setSpacing(4);
    colourBlock->addWidget(new Caption([] { return QStringLiteral("标签颜色"); },
        Painting::font(11), [] { return Theme::textSecondary(); }, content));
    auto *swatchRow = new QHBoxLayout();
    swatchRow->setSpacing(8);
    for (const QString &hex : CalendarCategoryForm::presetColors()) {
        // The lambdas copy the colour, since they are called long after the loop variable is gone.
        auto *swatch = squareButton(
            QSizeF(24, 24),
            [this, hex](QPainter &painter, const QRectF &rect) {
                const QRectF circle = rect.adjusted(1, 1, -1, -1);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(hex));
                painter.drawEllipse(circle);
                // The selected swatch gets two rings. The circle has radius 11; the white pen, 2
                // wide at radius 10, covers 9 to 11, and the text-coloured pen, 1.5 wide at radius
                // 10.75, covers 10 to 11.5. That leaves a white gap from 9 to 10, and the outer
                // ring still fits the 24-point button. The order matters, because the second ring
                // paints over half of the first.
                if (CalendarCategoryForm::swatchMatches(hex, m_form.colorHex)) {
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(Qt::white, 2));
                    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
                    painter.setPen(QPen(Theme::textPrimary(), 1.5));
                    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
                }
            },
            content);
        swatch->setObjectName(hex);
        // The click only records the colour. The ring moves because showForm() repaints all
        // swatches, the one that loses it included.
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] {
            m_form.colorHex = hex;
            showForm();
        });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatchRow->addStretch();
    colourBlock->addLayout(swatchRow);
    return colourBlock;
}

// The form's preset icons.
QVBoxLayout *ManageCalendarCategoriesSheet::buildIconBlock(QWidget *content)
{
    auto *iconBlock = new QVBoxLayout();
    iconBlock->setSpacing(4);
    iconBlock->addWidget(new Caption([] { return QStringLiteral("分类图标"); }, Painting::font(11),
        [] { return Theme::textSecondary(); }, content));
    auto *iconRow = new QHBoxLayout();
    iconRow->setSpacing(8);
    for (const QString &icon : CalendarCategoryForm::presetIcons()) {
        auto *button = squareButton(
            QSizeF(28, 28),
            [this, icon](QPainter &painter, const QRectF &rect) {
                const bool selected = m_form.iconName == icon;
                // The half-point inset keeps the whole 1-point border inside the button; centred
                // on the edge itself, half of it would be cut off.
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                    selected ? Theme::accentSoft() : Theme::cardBackground(),
                    selected ? Theme::accent() : Theme::strongBorder(), 1);
                Painting::paintSymbol(painter, rect.adjusted(8, 8, -8, -8), icon,
                    selected ? Theme::accent() : Theme::textSecondary());
            },
            content);
        button->setObjectName(icon);
        // Works like the swatches: the choice goes into m_form, and showForm() repaints the old
        // and the new selection.
        connect(button, &QAbstractButton::clicked, this, [this, icon] {
            m_form.iconName = icon;
            showForm();
        });
        iconRow->addWidget(button);
        m_icons.append(button);
    }
    iconRow->addStretch();
    iconBlock->addLayout(iconRow);
    return iconBlock;
}

// Reads the rows from the widget tree instead of keeping a second list, so a row that has been
// detached from the holder is no longer returned.
QList<CalendarCategorySheet::CategoryRow *> ManageCalendarCategoriesSheet::rows() const
{
    return m_rowsHolder->findChildren<CalendarCategorySheet::CategoryRow *>(
        Qt::FindDirectChildrenOnly);
}

// Replaces all rows instead of adjusting them, since a move changes the numbers and the enabled
// arrows of its neighbours too.
void ManageCalendarCategoriesSheet::rebuildRows()
{
    for (CalendarCategorySheet::CategoryRow *row : rows()) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        // A rebuild may run while one of the row's own buttons is still emitting clicked, so the
        // row must not be deleted on the spot. deleteLater() waits for the event loop, and
        // clearing the parent takes the row out of rows() right away.
        row->deleteLater();
        row->setParent(nullptr);
    }
    const auto &categories = m_viewModel.calendarCategories();
    for (int i = 0; i < categories.size(); ++i) {
        // A copy, because the click handlers below keep the category after this loop has ended and
        // the view model's list may have changed by then.
        const CalendarEventCategory category = categories[i];
        auto *row = new CalendarCategorySheet::CategoryRow(category, i, int(categories.size()),
            m_viewModel.eventCount(category.id), *this, m_rowsHolder);
        connect(row->upButton(), &QAbstractButton::clicked, this,
            [this, category] { m_viewModel.moveCategoryUp(category); });
        connect(row->downButton(), &QAbstractButton::clicked, this,
            [this, category] { m_viewModel.moveCategoryDown(category); });
        connect(row->editButton(), &QAbstractButton::clicked, this,
            [this, category] { startEdit(category); });
        connect(row->deleteButton(), &QAbstractButton::clicked, this,
            [this, category] { requestDelete(category); });
        m_rowsLayout->addWidget(row);
    }
}

// Brings every widget that depends on m_form in line with it. It changes no form state itself, so
// it can be called at any time once the sections are built.
void ManageCalendarCategoriesSheet::showForm()
{
    // setText() moves the cursor to the end and clears the undo history, so the field is left
    // alone when it already holds the name, as after a click on a colour in the middle of typing.
    if (m_name->text() != m_form.name)
        m_name->setText(m_form.name);
    m_cancelEdit->setVisible(m_form.editingCategory.has_value());
    m_save->setEnabled(CalendarCategoryForm::canSave(m_form));
    m_formHeading->update();
    m_save->update();
    for (PaintedButton *button : std::as_const(m_swatches))
        button->update();
    for (PaintedButton *button : std::as_const(m_icons))
        button->update();
    // The rows show which category is being edited. Their pencil buttons are child widgets and are
    // repainted along with them.
    for (CalendarCategorySheet::CategoryRow *row : rows())
        row->update();
}

// Replaces the whole form state, so input that was not saved is dropped, also when another
// category was being edited.
void ManageCalendarCategoriesSheet::startEdit(const CalendarEventCategory &category)
{
    m_form = CalendarCategoryForm::startEdit(category);
    showForm();
}

void ManageCalendarCategoriesSheet::resetForm()
{
    m_form = CalendarCategoryForm::resetForm();
    showForm();
}

void ManageCalendarCategoriesSheet::saveForm()
{
    // Text put into the field by setText() does not pass through the textEdited handler, so the
    // name is taken from the field once more before saving.
    m_form.name = m_name->text();
    CalendarCategoryForm::save(m_viewModel, m_form);
    // Shows whatever state the save has left in m_form.
    showForm();
}

// Asks first and deletes nothing until the confirmation arrives. The number of events in the
// message is the one at the time of the request.
void ManageCalendarCategoriesSheet::requestDelete(const CalendarEventCategory &category)
{
    // A new alert is created for each request because its message names the category; the previous
    // one is released here, so they do not pile up under the sheet.
    if (m_deleteAlert)
        m_deleteAlert->deleteLater();
    m_deleteAlert
        = new ConfirmationSheet({ .title = QStringLiteral("确认删除分类"),
                                    .message = CalendarTexts::deleteCategoryMessage(
                                        category.name, m_viewModel.eventCount(category.id)),
                                    .confirmTitle = QStringLiteral("删除") },
            this);
    // The category is captured by value: the argument belongs to a row's click handler, and that
    // row may be rebuilt while the question is open. The form is handed over together with the
    // view model, so it is shown again afterwards.
    connect(m_deleteAlert, &ConfirmationSheet::confirmed, this, [this, category] {
        CalendarCategoryForm::confirmDelete(m_viewModel, m_form, category);
        showForm();
    });
    m_deleteAlert->open();
}

// The footer and the template's close handler all end here. The view model's flag is cleared along
// with the dialog, so that it does not go on reporting an open sheet.
void ManageCalendarCategoriesSheet::close()
{
    m_viewModel.setManageCalendarCategoriesSheetOpen(false);
    reject();
}

namespace CalendarCategorySheet {

// The row keeps a reference to the sheet to learn what is being edited, so the sheet has to
// outlive it. Position and count are fixed for the row's lifetime; a changed order needs new rows.
CategoryRow::CategoryRow(const CalendarEventCategory &category, int position, int count,
    int eventCount, const ManageCalendarCategoriesSheet &sheet, QWidget *parent)
    : QWidget(parent)
    , m_category(category)
    , m_position(position)
    , m_eventCount(eventCount)
    , m_sheet(sheet)
{
    // With a text line of at most 26 the row is 7 + 26 + 7 = 40 high; a taller font makes it grow.
    setFixedHeight(
        qCeil(7 + std::max<qreal>(26, lineHeight(Painting::font(12, QFont::Medium))) + 7));
    // The first row cannot go up and the last cannot go down. A single category has position 0 and
    // count 1, so it is both and has both arrows disabled.
    const bool first = position == 0;
    const bool last = position == count - 1;
    const auto arrow = [this](const QString &symbol, bool enabled, const QString &tip) {
        auto *button = squareButton(
            QSizeF(18, 12),
            [symbol, enabled](QPainter &painter, const QRectF &rect) {
                Painting::paintSymbol(painter,
                    QRectF(rect.center().x() - 4.5, rect.center().y() - 4.5, 9, 9), symbol,
                    enabled ? Theme::textSecondary() : withOpacity(Theme::textTertiary(), 0.4),
                    QFont::Bold);
            },
            this);
        button->setEnabled(enabled);
        button->setToolTip(tip);
        return button;
    };
    m_up = arrow(QStringLiteral("chevron.up"), !first, QStringLiteral("上移次序"));
    m_down = arrow(QStringLiteral("chevron.down"), !last, QStringLiteral("下移次序"));
    m_edit = squareButton(
        QSizeF(21, 21),
        [this](QPainter &painter, const QRectF &rect) {
            // Read in each paint, not at construction, because editing can start or end while the
            // row exists.
            const bool edited = isEdited();
            Painting::paintRoundedRect(
                painter, rect, 4, edited ? Theme::accentSoft() : Theme::mutedSurface());
            Painting::paintSymbol(painter, rect.adjusted(5, 5, -5, -5), QStringLiteral("pencil"),
                edited ? Theme::accent() : Theme::textSecondary());
        },
        this);
    m_edit->setToolTip(QStringLiteral("重命名 / 修改此分类"));
    m_delete = squareButton(
        QSizeF(21, 21),
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintRoundedRect(painter, rect, 4, withOpacity(Theme::danger(), 0.08));
            Painting::paintSymbol(painter, rect.adjusted(5, 5, -5, -5), QStringLiteral("trash"),
                withOpacity(Theme::danger(), 0.85));
        },
        this);
    m_delete->setToolTip(QStringLiteral("删除分类“") + category.name + QStringLiteral("”"));
    Painting::repaintOnThemeChange(this);
}

// Compares ids, not whole categories, so the row still matches when its copy and the form's copy
// differ in name, colour or icon.
bool CategoryRow::isEdited() const
{
    const auto &editing = m_sheet.form().editingCategory;
    return editing && editing->id == m_category.id;
}

QString CategoryRow::countText() const
{
    return QStringLiteral("%1 个事件").arg(m_eventCount);
}

// Places the buttons by hand, as the row has no layout. In a row 40 high mid is 20, so the up
// arrow covers y 8 to 20 and the down arrow 21 to 33. The right-hand buttons are placed from the
// edge inwards: delete first, then edit, whose position depends on it.
void CategoryRow::resizeEvent(QResizeEvent *)
{
    const int mid = height() / 2;
    m_up->move(10 + 1, mid - 12 - 1 + 1);
    m_down->move(10 + 1, mid + 1);
    m_delete->move(width() - 10 - m_delete->width(), mid - m_delete->height() / 2);
    m_edit->move(m_delete->x() - 8 - m_edit->width(), mid - m_edit->height() / 2);
}

void CategoryRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool edited = isEdited();
    Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6,
        edited ? withOpacity(Theme::accentSoft(), 0.35) : Theme::cardBackground(),
        edited ? withOpacity(Theme::accent(), 0.5) : Theme::strongBorder(), 1);
    const qreal mid = height() / 2.0;
    // Skips the arrow column: a margin of 10, a column of 20 and a gap of 8 put the number at x
    // 38. From there the dot lands at 62, the icon's cell at 78 and the name at 104. A change to
    // the arrows' place in resizeEvent() has to be matched here.
    qreal x = 10 + 20 + 8;
    const QFont positionFont = Fonts::monospaced(10, QFont::Bold);
    painter.setFont(positionFont);
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(x, 0, 16, height()), Qt::AlignLeft | Qt::AlignVCenter,
        QString::number(m_position + 1));
    x += 16 + 8;
    const QColor color = colorFromHex(m_category.colorHex);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, mid - 4, 8, 8));
    x += 8 + 8;
    Painting::paintSymbol(painter, QRectF(x + 3, mid - 6, 12, 12), m_category.iconName, color);
    x += 18 + 8;
    const QFont nameFont = Painting::font(12, QFont::Medium);
    const QFont countFont = Painting::font(11);
    const QString count = countText();
    const qreal countWidth = Painting::textSize(count, countFont).width();
    // The text ends 8 before the edit button, so this relies on resizeEvent() having placed that
    // button.
    const qreal limit = m_edit->x() - 8;
    // The count keeps its full width and the name gives way. In a row 440 wide the edit button is
    // at 380 and the limit at 372; with a count 50 wide the name gets at most 372 - 104 - 8 - 50 =
    // 210 and is elided beyond that. The lower bound of 0 keeps a very narrow row from producing a
    // negative width.
    const qreal nameWidth = std::max<qreal>(0,
        std::min(
            Painting::textSize(m_category.name, nameFont).width(), limit - x - 8 - countWidth));
    painter.setFont(nameFont);
    painter.setPen(edited ? Theme::accent() : Theme::textPrimary());
    painter.drawText(QRectF(x, 0, nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_category.name, nameFont, nameWidth + 1));
    x += nameWidth + 8;
    painter.setFont(countFont);
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(x, 0, countWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, count);
}

// Holds no text of its own, only the sheet it reads from, so it has to be updated when editing
// starts or ends; showForm() does that.
FormHeading::FormHeading(const ManageCalendarCategoriesSheet &sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setFixedHeight(qCeil(lineHeight(Painting::font(12, QFont::Bold))));
    Painting::repaintOnThemeChange(this);
}

QString FormHeading::text() const
{
    // The name comes from the category being edited, not from the input field, so the heading
    // stays the same while a new name is typed.
    const auto &editing = m_sheet.form().editingCategory;
    return editing ? QStringLiteral("重命名 / 编辑分类: ") + editing->name
                   : QStringLiteral("添加新分类");
}

void FormHeading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = Painting::font(12, QFont::Bold);
    painter.setFont(font);
    painter.setPen(m_sheet.form().editingCategory ? Theme::accent() : Theme::textSecondary());
    // A long category name is shortened to the heading's current width instead of widening the
    // form.
    painter.drawText(
        rect(), Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(text(), font, width()));
}

} // namespace CalendarCategorySheet
