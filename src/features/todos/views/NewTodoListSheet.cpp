/*
 * Builds and runs a modal form for a list's name, colour and icon, with a live preview. The name
 * field, swatches and icon tiles all write through the sheet's setters, and each setter ends in
 * refresh(), which updates the header symbol, the confirm button and the painted children. Those
 * children keep no copy of the choices but read them from the sheet whenever they paint. The
 * constructor must load an existing list's values before it builds the content, since the field is
 * filled from them. saveList() passes the result to the view model, which writes it and shows the
 * toasts.
 */
#include "features/todos/views/NewTodoListSheet.h"

#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoLabel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using Painting::withOpacity;

namespace {

// The card showing the list as it will look: icon tile, name (or its placeholder), caption.
class PreviewCard final : public QWidget
{
public:
    PreviewCard(const NewTodoListSheet *sheet, QWidget *parent)
        : QWidget(parent)
        , m_sheet(sheet)
    {
        // The 36 pixel icon tile plus a 12 pixel margin above and below, 60 in all; paintEvent
        // places the tile with the same numbers.
        setFixedHeight(12 + 36 + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 8, Theme::contentBackground(), Theme::border(), 1);
        // Read from the sheet at each paint, so a repaint is enough to show a new choice.
        const QColor colour = colorFromHex(m_sheet->selectedColorHex());
        const QRectF tile(12, 12, 36, 36);
        Painting::paintRoundedRect(painter, tile, 8, withOpacity(colour, 0.14));
        QRectF symbol(0, 0, 18, 18);
        symbol.moveCenter(tile.center());
        Painting::paintSymbol(
            painter, symbol, m_sheet->selectedIconName(), colour, QFont::DemiBold);
        const QString name = m_sheet->name();
        const QFont nameFont = Painting::font(14, QFont::Bold);
        const QFont captionFont = Painting::font(11);
        const qreal nameHeight = QFontMetricsF(nameFont).height();
        const qreal captionHeight = QFontMetricsF(captionFont).height();
        // Centres the two text lines, with a 2 pixel gap, on the middle of the tile. The tile's
        // centre is at y 30, so with line heights of 20 and 14 the block is 36 high and starts at
        // 30 - 18 = 12.
        const qreal top = tile.center().y() - (nameHeight + 2 + captionHeight) / 2;
        // QRectF::right() is left plus width, so this is 48 + 12 = 60. The text then keeps 12
        // pixels free at the right edge: a 420 pixel card leaves 348 for the name before it is
        // elided.
        const qreal x = tile.right() + 12;
        painter.setFont(nameFont);
        painter.setPen(name.isEmpty() ? Theme::textTertiary() : Theme::textPrimary());
        painter.drawText(QRectF(x, top, width() - x - 12, nameHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(name.isEmpty() ? QStringLiteral("清单名称预览") : name, nameFont,
                width() - x - 12));
        painter.setFont(captionFont);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(x, top + nameHeight + 2, width() - x - 12, captionHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("自定义待办分类"));
    }

private:
    // Not owned. The card sits inside the sheet's content and must not outlive the sheet.
    const NewTodoListSheet *m_sheet;
};

// One colour choice: a filled circle, with a white check when it is the selected colour.
class ColourSwatch final : public QAbstractButton
{
public:
    ColourSwatch(const QString &hex, const NewTodoListSheet *sheet, QWidget *parent)
        : QAbstractButton(parent)
        , m_hex(hex)
        , m_sheet(sheet)
    {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        // A click on a swatch leaves the keyboard focus where it was, for example in the name
        // field.
        setFocusPolicy(Qt::NoFocus);
        // Lets a swatch be found by its colour among the sheet's children.
        setObjectName(hex);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(m_hex));
        painter.drawEllipse(QRectF(rect()));
        // The comparison is exact and case-sensitive. A list whose stored colour is not in
        // availableColors(), or is written in lower case, shows no check on any swatch.
        if (m_sheet->selectedColorHex() == m_hex) {
            QRectF check(0, 0, 10, 10);
            check.moveCenter(QRectF(rect()).center());
            Painting::paintSymbol(
                painter, check, QStringLiteral("checkmark"), Qt::white, QFont::Bold);
        }
    }

private:
    QString m_hex;
    const NewTodoListSheet *m_sheet;
};

// Puts a caption above an input and returns the block for the caller's layout. The body is moved
// into the block whatever parent it had: the name frame arrives as a child of m_content, the
// colour and icon rows with no parent.
QWidget *field(const QString &label, int spacing, QWidget *body, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(new TodoLabel(
        label, Painting::font(12, QFont::Bold), [] { return Theme::textSecondary(); }, block));
    body->setParent(block);
    stack->addWidget(body);
    return block;
}

} // namespace

const QStringList &NewTodoListSheet::availableColors()
{
    // Built on the first call and kept, so the returned reference stays valid. The first entry
    // equals the default of m_selectedColorHex, so a new sheet opens with the first swatch
    // checked.
    static const QStringList colours { "D97B29", "1976D2", "2E7D32", "9C27B0", "D32F2F", "ED6C02",
        "37474F", "C2185B" };
    return colours;
}

const QStringList &NewTodoListSheet::availableIcons()
{
    // The first icon is also the default of m_selectedIconName, so a new sheet starts with a
    // selected tile.
    static const QStringList icons { "folder.fill", "briefcase.fill", "house.fill", "book.fill",
        "star.fill", "cart.fill", "hammer.fill", "checklist", "globe", "flag.fill" };
    return icons;
}

NewTodoListSheet::NewTodoListSheet(
    KeloState &state, const std::optional<TodoList> &existingList, QWidget *parent)
    : SheetModalTemplate(
        { .title = existingList ? QStringLiteral("编辑分类清单") : QStringLiteral("新建分类清单"),
            .icon = existingList ? existingList->iconName : QStringLiteral("folder.fill"),
            .width = 460,
            .height = 480,
            .isScrollable = true,
            .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<TodosViewModel>())
    , m_existingList(existingList)
{
    // The existing list's values, as the sheet shows itself.
    if (m_existingList) {
        // Set directly rather than through the setters, since there is no field, footer or content
        // to refresh yet.
        m_name = m_existingList->name;
        m_selectedColorHex = m_existingList->colorHex;
        m_selectedIconName = m_existingList->iconName;
    }
    setContent(buildContent());
    // Confirm starts disabled for a new list, whose name is empty, and enabled for an existing
    // list with a non-blank name.
    m_footer = new StandardModalFooter(QStringLiteral("取消"),
        isEditMode() ? QStringLiteral("保存修改") : QStringLiteral("确认创建"), !canConfirm(),
        false, {}, [this] { saveList(); });
    setFooter(m_footer);
    refresh();
}

QWidget *NewTodoListSheet::buildContent()
{
    m_content = new QWidget;
    auto *stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(new PreviewCard(this, m_content));

    auto *frame = RoundedPanel::card(6, m_content);
    auto *frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(10, 8, 10, 8);
    m_nameField = new QLineEdit(frame);
    TextFieldLook::plain(m_nameField, Painting::font(13));
    m_nameField->setPlaceholderText(QStringLiteral("例如: 工作协同、日常备忘、读书计划"));
    // Filled before textChanged is connected, so the initial text does not call setName while the
    // content is still being built.
    m_nameField->setText(m_name);
    connect(m_nameField, &QLineEdit::textChanged, this, &NewTodoListSheet::setName);
    frameRow->addWidget(m_nameField);
    stack->addWidget(field(QStringLiteral("清单名称"), 6, frame, m_content));

    auto *colours = new QWidget;
    auto *colourRow = new QHBoxLayout(colours);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(12);
    for (const QString &hex : availableColors()) {
        auto *swatch = new ColourSwatch(hex, this, colours);
        // The colour is captured by value, because the handler runs long after the loop has ended.
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { setSelectedColorHex(hex); });
        colourRow->addWidget(swatch);
    }
    colourRow->addStretch();
    stack->addWidget(field(QStringLiteral("主题色彩"), 8, colours, m_content));

    auto *icons = new QWidget;
    auto *iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->setSpacing(10);
    for (const QString &icon : availableIcons()) {
        // The look is computed from the sheet's current choices each time it is asked for, so a
        // tile also follows a change of colour. Selected and unselected tiles differ only in
        // colours; the symbol and minimum size are the same, so the row does not shift.
        auto *tile = new TodoChipButton(
            [this, icon](const TodoChipButton &) {
                const bool selected = m_selectedIconName == icon;
                const QColor colour = colorFromHex(m_selectedColorHex);
                TodoChipLook look;
                look.symbol = icon;
                look.symbolSize = 14;
                look.symbolColor = selected ? colour : Theme::textSecondary();
                look.fill = selected ? withOpacity(colour, 0.15) : Theme::mutedSurface();
                // An invalid colour makes paintTodoChip use an outline width of 0.
                look.border = selected ? colour : QColor();
                look.radius = 6;
                look.minimumSize = QSizeF(30, 30);
                return look;
            },
            icons);
        tile->setObjectName(icon);
        connect(tile, &QAbstractButton::clicked, this, [this, icon] { setSelectedIconName(icon); });
        iconRow->addWidget(tile);
    }
    iconRow->addStretch();
    stack->addWidget(field(QStringLiteral("专属图标"), 8, icons, m_content));
    stack->addStretch();
    return m_content;
}

void NewTodoListSheet::setName(const QString &name)
{
    // Stored before the field is touched. If code sets "A" while the field is empty, setText emits
    // textChanged and calls setName("A") again; this time the texts match and the recursion ends.
    // When the user types, the field already holds the text and is left alone, which keeps the
    // cursor in place.
    m_name = name;
    if (m_nameField && m_nameField->text() != name)
        m_nameField->setText(name);
    refresh();
}

void NewTodoListSheet::setSelectedColorHex(const QString &hex)
{
    m_selectedColorHex = hex;
    refresh();
}

void NewTodoListSheet::setSelectedIconName(const QString &icon)
{
    m_selectedIconName = icon;
    refresh();
}

void NewTodoListSheet::refresh()
{
    setIcon(m_selectedIconName); // the header symbol follows the icon choice
    // The guards let refresh() run before the footer or the content exists.
    if (m_footer)
        m_footer->setConfirmDisabled(!canConfirm());
    if (m_content) {
        // The search is recursive, so it reaches the swatches and tiles inside their field blocks.
        // update() only schedules a paint, so repeated refreshes before the next paint cost
        // little.
        for (QWidget *child : m_content->findChildren<QWidget *>())
            child->update();
    }
}

void NewTodoListSheet::saveList()
{
    // Checked again because saveList() is public and can be called without the confirm button,
    // which canConfirm() keeps disabled for a blank name.
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty())
        return;
    TodosViewModel &vm = m_viewModel;
    bool saved = false;
    if (m_existingList) {
        // Starts from the whole existing list, so its id, sort order and the fields this sheet
        // does not edit are kept. updateTodoList sets updatedAt.
        TodoList copy = *m_existingList;
        copy.name = trimmed;
        copy.colorHex = m_selectedColorHex;
        copy.iconName = m_selectedIconName;
        saved = vm.updateTodoList(copy);
    } else {
        saved = vm.createTodoList(trimmed, m_selectedColorHex, m_selectedIconName);
    }
    // A failure was toasted by the view model; the sheet stays open so nothing typed is lost.
    if (saved)
        accept();
}
