/*
 * Builds the form for a calendar event and hands what was typed to CalendarEventForm. The
 * constructor fills the fields from an initial draft; after that the widgets and m_categoryId hold
 * the form's input, and draft() reads them afresh on each call. refresh() runs after a change of
 * the title, the all-day switch or the category list, and sets the time row and the confirm
 * button. submit() stores the draft and, on success, goes on to close(), which clears the view
 * model's sheet flags before the sheet is dismissed.
 */
#include "features/calendar/views/AddCalendarEventSheet.h"

#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/CalendarViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DatePickerField.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using CalendarViewStyle::lineHeight;
using Painting::withOpacity;

namespace {

// A label in the sheet's look: 12 bold, secondary text.
class SheetLabel final : public QWidget
{
public:
    // The colour is a function called at each paint, so a theme change needs a repaint and no new
    // label. The text is measured once, here; the fixed height and minimum width rely on it never
    // changing afterwards.
    SheetLabel(
        const QString &text, QWidget *parent, qreal size = 12, QFont::Weight weight = QFont::Bold,
        std::function<QColor()> color = [] { return Theme::textSecondary(); })
        : QWidget(parent)
        , m_text(text)
        , m_font(Painting::font(size, weight))
        , m_color(std::move(color))
    {
        setFixedHeight(qCeil(lineHeight(m_font)));
        setMinimumWidth(qCeil(Painting::textSize(text, m_font).width()) + 1);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    std::function<QColor()> m_color;
};

// Stacks the label 6 pixels above body and returns the block holding both. body is reparented to
// the block, so a caller may create it without a parent and leaves its deletion to the block.
QWidget *labelled(const QString &label, QWidget *body, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new SheetLabel(label, block));
    body->setParent(block);
    stack->addWidget(body);
    return block;
}

// Puts field in a bordered panel with the given padding and makes the panel its parent. Callers
// size the returned panel, not the field.
QWidget *inputBox(QWidget *field, QMargins padding, QWidget *parent)
{
    auto *frame = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(padding);
    field->setParent(frame);
    row->addWidget(field);
    return frame;
}

} // namespace

// The base class is built before m_viewModel, so the title fetches the view model from state
// itself. Editing or creating is read from editingCalendarEvent(), which therefore has to be set
// before the sheet is constructed.
AddCalendarEventSheet::AddCalendarEventSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = state.viewModel<CalendarViewModel>().editingCalendarEvent()
                                 ? QStringLiteral("编辑日历事件")
                                 : QStringLiteral("新建日历事件"),
                             .icon = QStringLiteral("calendar.badge.clock"),
                             .width = 480,
                             .height = 520,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<CalendarViewModel>())
{
    // The category has to be known before rebuildCategoryChips() runs below, since that call
    // checks it against the stored categories and the chips paint themselves by it.
    const CalendarEventDraft initial = CalendarEventForm::initialDraft(m_viewModel);
    m_categoryId = initial.categoryId;

    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    // 1. The title.
    m_title = new QLineEdit;
    TextFieldLook::plain(m_title, Painting::font(13));
    m_title->setPlaceholderText(QStringLiteral("例如: Kelo v2.1 正式发版、核心需求评审..."));
    m_title->setText(initial.title);
    stack->addWidget(labelled(
        QStringLiteral("事件标题 *"), inputBox(m_title, QMargins(10, 8, 10, 8), content), content));

    // 2. The category chips.
    auto *chipRow = new CalendarViewStyle::Backdrop(
        [] { return Theme::cardBackground(); }, std::nullopt, nullptr);
    // Kept as a member because rebuildCategoryChips() empties and refills this layout whenever the
    // data changes.
    m_chipLayout = new QHBoxLayout(chipRow);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setSpacing(8);
    rebuildCategoryChips();
    auto *chipScroll = transparentScrollArea(chipRow, nullptr, ScrollBars::hidden);
    chipScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // As high as a chip, or as the "分类管理" button shown while there is none.
    chipScroll->setFixedHeight(
        std::max(qCeil(5 + lineHeight(Painting::font(11, QFont::Bold)) + 5), 26) + 2);
    stack->addWidget(labelled(QStringLiteral("事件分类"), chipScroll, content));

    // 3. The day and the all-day switch.
    auto *dayRow = new QHBoxLayout();
    dayRow->setSpacing(16);
    m_date = new QDateEdit;
    giveChineseCalendarPopup(m_date);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The range is set before the date. Qt's date field starts out with a minimum in 1752 and
    // would pull an earlier date up to it, so an event of the year 1200 would lose its day if the
    // two calls were swapped.
    m_date->setDateRange(
        QDate(CalendarViewModel::minimumYear, 1, 1), QDate(CalendarViewModel::maximumYear, 12, 31));
    m_date->setDate(initial.date);
    // Qt returns a calendar widget only for a field whose pop-up is on, so this has to stay after
    // giveChineseCalendarPopup(). Monday first matches the month grid.
    m_date->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    m_date->setFont(Painting::font(12));
    m_date->setMinimumWidth(130);
    dayRow->addWidget(labelled(QStringLiteral("所属日期"), m_date, content));
    m_allDay = new PaintedButton(
        QSize(38, 22),
        [this](QPainter &painter, const QRectF &rect, bool) {
            // Read when painting, by which time m_allDay points to this button.
            const bool on = m_allDay->isChecked();
            // In the 38 x 22 button the track is 36 x 20 and the knob 16 wide; the knob's left
            // edge is at 3 when off and at 19 when on.
            const QRectF track = rect.adjusted(1, 1, -1, -1);
            Painting::paintRoundedRect(painter, track, track.height() / 2,
                on ? Theme::accent() : Theme::mutedSurface(), on ? QColor() : Theme::strongBorder(),
                1);
            const qreal knob = track.height() - 4;
            const QRectF dot(
                on ? track.right() - 2 - knob : track.left() + 2, track.top() + 2, knob, knob);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(dot);
        },
        content);
    m_allDay->setCheckable(true);
    m_allDay->setChecked(initial.isAllDay);
    // The holder's stretch takes the spare width, so the switch stays at the left under its label.
    auto *switchHolder = new QWidget;
    auto *switchRow = new QHBoxLayout(switchHolder);
    switchRow->setContentsMargins(0, 2, 0, 2);
    switchRow->addWidget(m_allDay);
    switchRow->addStretch();
    dayRow->addWidget(labelled(QStringLiteral("全天事件"), switchHolder, content));
    dayRow->addStretch();
    stack->addLayout(dayRow);

    // 4. The times, free text.
    m_timeRow = new QWidget(content);
    // Both fields share one parent widget so that refresh() can hide the times as a whole. Hidden
    // fields keep their text: turning all-day on and off again brings back what was typed.
    auto *times = new QHBoxLayout(m_timeRow);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(14);
    // There is no validator or input mask: the text reaches draft() as typed, and the placeholder
    // merely suggests a format.
    const auto timeField = [&](const QString &text, const QString &placeholder) {
        auto *field = new QLineEdit;
        TextFieldLook::plain(field, Fonts::monospaced(12));
        field->setPlaceholderText(placeholder);
        field->setText(text);
        return field;
    };
    m_start = timeField(initial.startTime, QStringLiteral("09:00"));
    m_end = timeField(initial.endTime, QStringLiteral("10:00"));
    auto *startBox = inputBox(m_start, QMargins(8, 6, 8, 6), m_timeRow);
    startBox->setFixedWidth(80);
    auto *endBox = inputBox(m_end, QMargins(8, 6, 8, 6), m_timeRow);
    endBox->setFixedWidth(80);
    times->addWidget(labelled(QStringLiteral("开始时间"), startBox, m_timeRow));
    auto *to = new SheetLabel(
        QStringLiteral("至"), m_timeRow, 12, QFont::Normal, [] { return Theme::textTertiary(); });
    auto *toHolder = new QWidget(m_timeRow);
    auto *toColumn = new QVBoxLayout(toHolder);
    // The 20 pixels on top push the word down past the labels of the two time fields, level with
    // their boxes.
    toColumn->setContentsMargins(0, 20, 0, 0);
    toColumn->addWidget(to);
    times->addWidget(toHolder);
    times->addWidget(labelled(QStringLiteral("结束时间"), endBox, m_timeRow));
    times->addStretch();
    stack->addWidget(m_timeRow);

    // 5. The link.
    m_url = new QLineEdit;
    TextFieldLook::plain(m_url, Fonts::monospaced(12));
    m_url->setPlaceholderText(QStringLiteral("https://github.com/..."));
    m_url->setText(initial.url);
    stack->addWidget(labelled(QStringLiteral("关联网址 / 文档链接 (可选)"),
        inputBox(m_url, QMargins(10, 8, 10, 8), content), content));

    // 6. The detail.
    m_detail = new QPlainTextEdit;
    TextFieldLook::plain(m_detail, Painting::font(12));
    // Plain text here and in draft(), so markup typed into a detail stays literal characters.
    m_detail->setPlainText(initial.detail);
    auto *detailBox = inputBox(m_detail, QMargins(8, 8, 8, 8), content);
    detailBox->setMinimumHeight(100);
    detailBox->setFixedHeight(120);
    stack->addWidget(labelled(QStringLiteral("事件详情 / 发版更新日志"), detailBox, content));
    stack->addStretch();
    setContent(content);

    // The footer has to exist before the first refresh(), which sets its confirm button. Its
    // wording is settled once, here.
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"),
        isEditing() ? QStringLiteral("保存修改") : QStringLiteral("确认添加"), true, false,
        [this] { close(); }, [this] { submit(); });
    setFooter(m_footer);
    // Closing through the template takes the same path as the cancel button; otherwise a sheet
    // flag would stay set in the view model.
    setOnClose([this] { close(); });
    // Only the title and the switch report edits. A submit rule that comes to depend on the date,
    // times, link or detail needs a connection here too.
    connect(m_title, &QLineEdit::textChanged, this, &AddCalendarEventSheet::refresh);
    connect(m_allDay, &QAbstractButton::toggled, this, &AddCalendarEventSheet::refresh);
    // Chips first: rebuilding may replace m_categoryId, and refresh() then judges the draft with
    // the new one.
    connect(&m_viewModel, &CalendarViewModel::dataChanged, this, [this] {
        rebuildCategoryChips();
        refresh();
    });
    refresh();
    m_title->setFocus();
}

// Discards the chips and builds them anew from the view model's categories, or shows a note and a
// button when there are none. It runs once in the constructor and again on each dataChanged.
void AddCalendarEventSheet::rebuildCategoryChips()
{
    // The chips follow the categories while the sheet is open (the category sheet can change them
    // meanwhile); the chosen one stays chosen while it exists.
    m_categoryId
        = CalendarEventForm::categoryAfterChange(m_categoryId, m_viewModel.calendarCategories());
    auto *chipRow = m_chipLayout->parentWidget();
    // takeAt() gives null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted; the trailing stretch has no widget, and deleting null
    // does nothing.
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The widgets behind these members are gone and the accessors hand the members out, so they
    // are reset before refilling.
    m_chips.clear();
    m_noCategories = nullptr;
    m_manageCategories = nullptr;
    for (const CalendarEventCategory &category : m_viewModel.calendarCategories()) {
        const QFont bold = Painting::font(11, QFont::Bold);
        // Padding 10, symbol 10, gap 5, name, padding 10: a name 40 wide gives 75. The name is
        // measured in bold even on a chip that is not chosen, so choosing it needs no resize.
        const QSize size(qCeil(10 + 10 + 5 + Painting::textSize(category.name, bold).width() + 10),
            qCeil(5 + lineHeight(bold) + 5));
        auto *chip = new PaintedButton(
            size,
            [this, category](QPainter &painter, const QRectF &rect, bool) {
                // Chosen or not is decided at each paint from m_categoryId. The category is
                // captured as a copy, because a reload replaces the list it came from.
                const bool selected = m_categoryId == category.id;
                const QColor color = colorFromHex(category.colorHex);
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                    selected ? withOpacity(color, 0.14) : Theme::cardBackground(),
                    selected ? color : Theme::border(), 1);
                const QColor ink = selected ? color : Theme::textSecondary();
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 10, rect.center().y() - 5, 10, 10), category.iconName,
                    ink);
                painter.setFont(Painting::font(11, selected ? QFont::Bold : QFont::Normal));
                painter.setPen(ink);
                painter.drawText(
                    rect.adjusted(25, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, category.name);
            },
            chipRow);
        chip->setObjectName(category.id);
        // The choice lives in m_categoryId alone. All chips repaint, so the one chosen before
        // loses its highlight.
        connect(chip, &QAbstractButton::clicked, this, [this, id = category.id] {
            m_categoryId = id;
            for (PaintedButton *each : std::as_const(m_chips))
                each->update();
        });
        m_chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    if (m_chips.isEmpty()) {
        // Nothing to file an event under: say where categories come from, and go there from here
        // (the category sheet opens over this one, which keeps what was typed).
        m_noCategories = new SheetLabel(QStringLiteral("暂无分类，请先在「分类管理」中添加"),
            chipRow, 11, QFont::Normal, [] { return Theme::textTertiary(); });
        m_chipLayout->addWidget(m_noCategories);
        m_manageCategories = CalendarViewStyle::manageCategoriesButton(chipRow);
        // Just sets the flag; a category added over there comes back through dataChanged, which
        // replaces this note with chips.
        connect(m_manageCategories, &QAbstractButton::clicked, this,
            [this] { m_viewModel.setManageCalendarCategoriesSheetOpen(true); });
        m_chipLayout->addWidget(m_manageCategories);
    }
    // Keeps the chips together at the left; the next rebuild removes this stretch with the rest.
    m_chipLayout->addStretch();
}

// Decided by the event the view model holds, not by which sheet flag is set.
bool AddCalendarEventSheet::isEditing() const
{
    return m_viewModel.editingCalendarEvent().has_value();
}

// A snapshot of the fields as they stand, nothing trimmed or checked. The times are included even
// when all-day is on and their row is hidden.
CalendarEventDraft AddCalendarEventSheet::draft() const
{
    CalendarEventDraft draft;
    draft.title = m_title->text();
    draft.categoryId = m_categoryId;
    draft.date = m_date->date();
    draft.isAllDay = m_allDay->isChecked();
    draft.startTime = m_start->text();
    draft.endTime = m_end->text();
    draft.url = m_url->text();
    draft.detail = m_detail->toPlainText();
    return draft;
}

// Safe to repeat, as it only derives from the current input: the time row shows while all-day is
// off, and confirm is enabled when the form accepts the draft.
void AddCalendarEventSheet::refresh()
{
    m_timeRow->setVisible(!m_allDay->isChecked());
    m_allDay->update();
    m_footer->setConfirmDisabled(!CalendarEventForm::canSubmit(draft(), m_viewModel));
}

void AddCalendarEventSheet::submit()
{
    if (!CalendarEventForm::submit(m_viewModel, draft()))
        return; // refused or failed (toasted): what was typed stays
    close();
}

// Clears the flags first, then dismisses the sheet. Each flag is touched only if set, so the view
// model is not asked to change what is already closed.
void AddCalendarEventSheet::close()
{
    // One event sheet is open at a time, whichever flag presented it.
    if (m_viewModel.isEditingCalendarEventSheetOpen())
        m_viewModel.setEditingCalendarEventSheetOpen(false);
    if (m_viewModel.isAddingCalendarEventSheetOpen())
        m_viewModel.setAddingCalendarEventSheetOpen(false);
    reject();
}
