/*
 * Builds the timer strip and its tag popover around one draft: description, project id, tags and
 * billable flag. Starting a timer hands that draft to the view model; once an entry runs,
 * dataChanged copies it back into the draft and then redraws, while clockChanged repaints the
 * clock alone. Picking a project or changing tags alters the draft first, refreshes the strip,
 * then writes a changed copy of the running entry through updateEntry. The popover holds no tags
 * of its own: it calls the strip's methods and is rebuilt from the strip's state by refresh(). The
 * controls must all exist before the first refresh(), which touches them without null checks.
 */
#include "features/timetracker/views/TimeTrackerTimerBar.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/Popover.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using Painting::withOpacity;
using TimeTrackerWidgets::TextLine;

namespace {

// One shared font for measuring and painting the project label; if the two differed, the width
// worked out for the button would no longer fit the text drawn in it.
const QFont &labelFont()
{
    static const QFont font = Painting::font(12, QFont::Medium);
    return font;
}

QFont clockFont()
{
    return Fonts::monospaced(16, QFont::Bold);
}

// A small text button of the popover: "#tag", optionally with a remove cross.
PaintedButton *chip(const QString &text, bool removable, QWidget *parent)
{
    const QFont font = Painting::font(11, QFont::Medium);
    const QString label = QStringLiteral("#") + text;
    const QSizeF textSize = Painting::textSize(label, font);
    // Left padding, text, then for a removable chip a 4 px gap and the 8 px cross, and right
    // padding. A label 40 px wide gives 7 + 40 + 12 + 7 = 66, and the cross, painted from 15 px
    // before the right edge, starts at 51, just 4 px after the text ends at 47.
    const qreal width = 7 + textSize.width() + (removable ? 4 + 8 : 0) + 7;
    return new PaintedButton(
        QSize(qCeil(width), qCeil(textSize.height() + 6)),
        [label, font, removable](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 4, Theme::accentSoft());
            painter.setFont(font);
            painter.setPen(Theme::accent());
            painter.drawText(rect.adjusted(7, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            if (removable) {
                Painting::paintSymbol(painter,
                    QRectF(rect.right() - 7 - 8, rect.center().y() - 4, 8, 8),
                    QStringLiteral("xmark"), Theme::accent());
            }
        },
        parent);
}

// The tag popover: a new tag typed in, the chosen tags and the presets.
class TagPopover final : public Popover
{
public:
    explicit TagPopover(TimeTrackerTimerBar *bar)
        : Popover(bar)
        , m_bar(bar)
    {
        setCardWidth(260);
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(14, 14, 14, 14);
        stack->setSpacing(10);
        stack->addWidget(new TextLine([] { return QStringLiteral("添加或选择标签"); },
            Painting::font(12, QFont::Bold), [] { return Theme::textPrimary(); }, this));

        auto *inputRow = new QHBoxLayout;
        inputRow->setSpacing(8);
        m_field = new QLineEdit(this);
        TextFieldLook::plain(m_field, Painting::font(12));
        m_field->setPlaceholderText(QStringLiteral("输入新标签并按回车"));
        // The typed text lives in the bar, so a tag left half typed is there again when a new
        // popover opens. It is set before textChanged is connected, so filling the field does not
        // write back to the bar.
        m_field->setText(bar->tagInputText());
        m_field->setTextMargins(6, 6, 6, 6);
        // The field must not fill its own background, or it would cover the rounded one that
        // eventFilter paints on the widget behind it.
        m_field->setAutoFillBackground(false);
        connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_bar->setTagInputText(text); });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { m_bar->addTagFromInput(); });
        m_fieldBack = new QWidget(this);
        auto *fieldLayout = new QHBoxLayout(m_fieldBack);
        fieldLayout->setContentsMargins(0, 0, 0, 0);
        fieldLayout->addWidget(m_field);
        // The backing widget is a plain QWidget without a paintEvent of its own here, so this
        // popover paints it from the event filter.
        m_fieldBack->installEventFilter(this);
        inputRow->addWidget(m_fieldBack, 1);
        const QFont addFont = Painting::font(11, QFont::DemiBold);
        const QSizeF addSize = Painting::textSize(QStringLiteral("添加"), addFont);
        auto *add = new PaintedButton(
            QSize(qCeil(addSize.width() + 16), qCeil(addSize.height() + 10)),
            [addFont](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect, 6, Theme::accent());
                painter.setFont(addFont);
                painter.setPen(Painting::textColorOn(Theme::accent()));
                painter.drawText(rect, Qt::AlignCenter, QStringLiteral("添加"));
            },
            this);
        connect(add, &QAbstractButton::clicked, this, [this] { m_bar->addTagFromInput(); });
        inputRow->addWidget(add);
        stack->addLayout(inputRow);

        m_chosenBlock = new QWidget(this);
        auto *chosen = new QVBoxLayout(m_chosenBlock);
        chosen->setContentsMargins(0, 0, 0, 0);
        chosen->setSpacing(6);
        chosen->addWidget(new TextLine([] { return QStringLiteral("已选标签:"); },
            Painting::font(11), [] { return Theme::textSecondary(); }, m_chosenBlock));
        m_chips = new QWidget(m_chosenBlock);
        // The chips sit in a flow layout of their own, so refresh() can empty and refill it
        // without touching the heading above them.
        m_chipLayout = new FlowLayout(6, m_chips);
        chosen->addWidget(m_chips);
        stack->addWidget(m_chosenBlock);
        stack->addWidget(new TextLine([] { return QStringLiteral("常用预设:"); },
            Painting::font(11), [] { return Theme::textSecondary(); }, this));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        const QFont presetFont = Painting::font(11);
        int index = 0;
        for (const QString &preset : TimeTrackerTimerBar::presetTags()) {
            auto *button = new PaintedButton(
                QSize(80, qCeil(QFontMetricsF(presetFont).height() + 8)),
                [this, preset, presetFont](QPainter &painter, const QRectF &rect, bool) {
                    // The state is read from the bar on each paint, so a preset button stores
                    // nothing and a plain update() is enough to show a change made elsewhere, such
                    // as the same tag being typed in or its chip removed.
                    const bool chosen = m_bar->selectedTags().contains(preset);
                    const QColor fill = chosen ? Theme::accent() : Theme::mutedSurface();
                    Painting::paintRoundedRect(painter, rect, 4, fill);
                    painter.setFont(presetFont);
                    painter.setPen(chosen ? Painting::textColorOn(fill) : Theme::textSecondary());
                    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("#") + preset);
                },
                this);
            button->setObjectName(preset);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The tag is looked up at the moment of the click, so the flag passed on matches the
            // bar's list and a tag already chosen is removed, not appended a second time.
            connect(button, &QAbstractButton::clicked, this, [this, preset] {
                m_bar->togglePresetTag(preset, m_bar->selectedTags().contains(preset));
            });
            // Fills two columns row by row: index 3 lands in row 1, column 1, so six presets take
            // three rows.
            grid->addWidget(button, index / 2, index % 2);
            m_presets.append(button);
            ++index;
        }
        stack->addLayout(grid);
        // Comes last because refresh() uses the field, the chip layout, the chosen block and the
        // preset list built above.
        refresh();
    }

    QLineEdit *field() const { return m_field; }

    // Brings the popover in line with the bar: the field's text, one chip for each chosen tag, the
    // presets' colours and the card's size. The bar calls it from its own refresh(), so a click in
    // the popover comes back here while that click is still being handled.
    void refresh()
    {
        // Setting the text only when it differs keeps the cursor in place while the user types, as
        // setText() moves it to the end. A real difference arises after a tag is added, when the
        // bar has emptied its input text.
        if (m_field->text() != m_bar->tagInputText())
            m_field->setText(m_bar->tagInputText());
        // takeAt() hands over the layout item but not the widget in it, so both need releasing.
        // The chip must go through deleteLater(): removing a tag arrives here from that chip's own
        // clicked signal, whose lambda also owns the tag string being passed by reference.
        while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        for (const QString &tag : m_bar->selectedTags()) {
            PaintedButton *button = chip(tag, true, m_chips);
            connect(
                button, &QAbstractButton::clicked, this, [this, tag] { m_bar->removeTag(tag); });
            m_chipLayout->addWidget(button);
        }
        // With no tags chosen the heading would stand over an empty row, so the whole block is
        // hidden and adjustSize() below lets the card shrink.
        m_chosenBlock->setVisible(!m_bar->selectedTags().isEmpty());
        for (QWidget *preset : m_presets)
            preset->update();
        adjustSize();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the widget handles its paint event, so the background is down
        // before the child field is drawn over it. Returning false lets the event go on as usual.
        if (watched == m_fieldBack && event->type() == QEvent::Paint) {
            QPainter painter(m_fieldBack);
            painter.setRenderHint(QPainter::Antialiasing);
            Painting::paintRoundedRect(
                painter, QRectF(m_fieldBack->rect()), 6, Theme::mutedSurface());
            return false;
        }
        return Popover::eventFilter(watched, event);
    }

private:
    TimeTrackerTimerBar *m_bar;
    QLineEdit *m_field = nullptr;
    QWidget *m_fieldBack = nullptr;
    QWidget *m_chosenBlock = nullptr;
    QWidget *m_chips = nullptr;
    FlowLayout *m_chipLayout = nullptr;
    QList<QWidget *> m_presets;
};

} // namespace

// The presets in the order the popover's grid shows them. They are stored without the "#", which
// is added only when painting, so they compare equal to the entries of the selected tags.
const QStringList &TimeTrackerTimerBar::presetTags()
{
    static const QStringList tags { QStringLiteral("Feature"), QStringLiteral("Bugfix"),
        QStringLiteral("Meeting"), QStringLiteral("Design"), QStringLiteral("CodeReview"),
        QStringLiteral("Research") };
    return tags;
}

TimeTrackerTimerBar::TimeTrackerTimerBar(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    row->addLayout(buildInput(), 1);
    row->addWidget(TimeTrackerWidgets::divider(Qt::Vertical, 20, this));
    row->addWidget(buildProjectButton());
    row->addWidget(buildTagButton());
    row->addWidget(TimeTrackerWidgets::divider(Qt::Vertical, 20, this));

    // The text and colour are functions called at paint time, so the clock needs no setter:
    // repainting it is enough to show the current duration, or zero in the paler colour when
    // nothing runs.
    m_clock = new TextLine([this] { return clockText(); }, clockFont(),
        [this] { return isRunning() ? Theme::textPrimary() : Theme::textTertiary(); }, this,
        Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the neighbouring buttons still as the digits change, and lets
    // refreshClock() get by with a repaint and no new layout.
    m_clock->setFixedWidth(82);
    row->addWidget(m_clock);
    row->addLayout(buildActions());

    m_manualButton = new PaintedButton(
        QSize(27, 27),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::mutedSurface());
            painter.drawEllipse(rect);
            Painting::paintSymbol(painter, rect.adjusted(7, 7, -7, -7),
                QStringLiteral("calendar.badge.plus"), Theme::textSecondary());
        },
        this);
    m_manualButton->setToolTip(QStringLiteral("手动补录以往工时记录"));
    connect(m_manualButton, &QAbstractButton::clicked, this,
        &TimeTrackerTimerBar::openManualEntrySheet);
    row->addWidget(m_manualButton);

    Painting::repaintOnThemeChange(this);
    // The draft must be synced before the refresh, since the refresh reads the project and tags
    // that the sync copies in. Ticks come through the separate clockChanged signal below and leave
    // the draft alone.
    connect(&m_viewModel, &TimeTrackerViewModel::dataChanged, this, [this] {
        syncWithRunningEntry();
        refresh();
    });
    connect(&m_viewModel, &TimeTrackerViewModel::clockChanged, this,
        &TimeTrackerTimerBar::refreshClock);
    // Picks up an entry that is already running when the bar is created. This has to follow the
    // building of all controls, because setting the description fires textChanged and with it
    // refresh(). The explicit refresh() is still needed: an unchanged description emits no signal.
    syncWithRunningEntry();
    refresh();
}

// The description field between its icon and its clear button.
QHBoxLayout *TimeTrackerTimerBar::buildInput()
{
    auto *input = new QHBoxLayout;
    input->setSpacing(8);
    m_icon = new PaintedButton(
        QSize(15, 15),
        [this](QPainter &painter, const QRectF &rect, bool) {
            const bool running = isRunning();
            // Runs at paint time, after the description field below has been created, so the
            // pointer is set by then although the icon is built first.
            const bool active = running || m_description->hasFocus();
            Painting::paintSymbol(painter, rect,
                running ? QStringLiteral("play.circle.fill") : QStringLiteral("stopwatch"),
                active ? Theme::accent() : Theme::textTertiary());
        },
        this);
    // The icon is a button only for its painting; presses pass through it to the widget
    // underneath.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    input->addWidget(m_icon);
    m_description = new QLineEdit(this);
    TextFieldLook::plain(m_description, Painting::font(13, QFont::Medium));
    m_description->installEventFilter(this);
    // Return starts a timer only while none is running; during a running entry the key has no
    // effect here.
    connect(m_description, &QLineEdit::returnPressed, this, [this] {
        if (!isRunning())
            startTimerFromInput();
    });
    // The clear button's visibility depends on the text, so each change runs refresh(). Nothing
    // may therefore set this field's text until the constructor has built the other controls.
    connect(m_description, &QLineEdit::textChanged, this, [this] { refresh(); });
    input->addWidget(m_description, 1);
    m_clear = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        this);
    connect(m_clear, &QAbstractButton::clicked, m_description, &QLineEdit::clear);
    input->addWidget(m_clear);
    return input;
}

// The project menu's button: the project's colour dot and name.
PaintedButton *TimeTrackerTimerBar::buildProjectButton()
{
    // The size is a function because the label changes with the project. Both functions look the
    // project up by id each time, so an id the view model no longer knows gets the list icon and
    // the placeholder text.
    m_projectButton = new PaintedButton(
        [this] {
            const bool hasProject = m_viewModel.project(m_selectedProjectId).has_value();
            // The label is capped at 180 px. With a project, a name 250 px wide gives 8 + 7 + 4 +
            // 180 + 4 + 9 + 8 = 220, and painting leaves 220 - 19 - 21 = 180 for the text, which
            // is then elided. These numbers and the offsets in the painter below have to change
            // together.
            const qreal label
                = std::min<qreal>(Painting::textSize(projectLabel(), labelFont()).width(), 180);
            return QSize(qCeil(8 + (hasProject ? 7 : 11) + 4 + label + 4 + 9 + 8), 26);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 5,
                Theme::cardBackground(), Theme::border(), 1);
            qreal x = rect.left() + 8;
            const qreal mid = rect.center().y();
            const auto project = m_viewModel.project(m_selectedProjectId);
            if (project) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(TimeTrackerWidgets::projectColor(project->colorHex));
                painter.drawEllipse(QRectF(x, mid - 3.5, 7, 7));
                x += 7 + 4;
            } else {
                Painting::paintSymbol(painter, QRectF(x, mid - 5.5, 11, 11),
                    QStringLiteral("list.bullet.rectangle"), Theme::textTertiary());
                x += 11 + 4;
            }
            const qreal textRight = rect.right() - 8 - 9 - 4;
            painter.setFont(labelFont());
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(x, rect.top(), textRight - x, rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft,
                Painting::elided(projectLabel(), labelFont(), textRight - x));
            Painting::paintSymbol(painter, QRectF(rect.right() - 8 - 9, mid - 4.5, 9, 9),
                QStringLiteral("chevron.down"), Theme::textPrimary());
        },
        this);
    connect(
        m_projectButton, &QAbstractButton::clicked, this, &TimeTrackerTimerBar::showProjectMenu);
    return m_projectButton;
}

// The button of the tag popover, naming the chosen tags.
PaintedButton *TimeTrackerTimerBar::buildTagButton()
{
    m_tagButton = new PaintedButton(
        [this] {
            // The font depends on whether tags are chosen, and the painter makes the same choice;
            // measuring with the other one would leave the label too wide or too narrow for the
            // button.
            const QFont font
                = m_selectedTags.isEmpty() ? Painting::font(12) : Painting::font(11, QFont::Medium);
            return QSize(qCeil(8 + 11 + 4 + Painting::textSize(tagLabel(), font).width() + 8), 26);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            const bool empty = m_selectedTags.isEmpty();
            Painting::paintRoundedRect(painter, rect, 6,
                empty ? withOpacity(Theme::mutedSurface(), 0.6) : Theme::accentSoft());
            const QColor colour = empty ? Theme::textTertiary() : Theme::accent();
            const qreal mid = rect.center().y();
            Painting::paintSymbol(
                painter, QRectF(rect.left() + 8, mid - 5.5, 11, 11), QStringLiteral("tag"), colour);
            painter.setFont(empty ? Painting::font(12) : Painting::font(11, QFont::Medium));
            painter.setPen(colour);
            painter.drawText(
                rect.adjusted(8 + 11 + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, tagLabel());
        },
        this);
    // The button toggles: the open state is read at the click from the guarded popover pointer.
    connect(m_tagButton, &QAbstractButton::clicked, this,
        [this] { setTagPopoverOpen(!isTagPopoverOpen()); });
    return m_tagButton;
}

// Discard, stop and start.
QHBoxLayout *TimeTrackerTimerBar::buildActions()
{
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_discardButton = new PaintedButton(
        QSize(22, 22),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::mutedSurface());
            painter.drawEllipse(rect);
            Painting::paintSymbol(painter, rect.adjusted(6, 6, -6, -6), QStringLiteral("xmark"),
                Theme::textTertiary(), QFont::Bold);
        },
        this);
    m_discardButton->setToolTip(QStringLiteral("放弃并丢弃当前本次计时"));
    connect(m_discardButton, &QAbstractButton::clicked, this, &TimeTrackerTimerBar::discard);
    actions->addWidget(m_discardButton);
    m_stopButton = new PaintedButton(
        QSize(40, 40),
        [](QPainter &painter, const QRectF &rect, bool) {
            // A 32 px circle in a 40 px button leaves 4 px on each side for the shadow, which
            // would otherwise be cut off at the widget's edge. The start button uses the same
            // measures, so swapping the two does not move the row.
            const QRectF circle(rect.center().x() - 16, rect.center().y() - 16, 32, 32);
            Painting::paintRoundedRect(painter, circle, 16, Theme::danger(), QColor(), 0,
                { withOpacity(Theme::danger(), 0.3), 4, QPointF(0, 1) });
            QRectF square(0, 0, 12, 12);
            square.moveCenter(circle.center());
            Painting::paintRoundedRect(painter, square, 2, Qt::white);
        },
        this);
    m_stopButton->setToolTip(QStringLiteral("停止并保存本次工时记录"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &TimeTrackerTimerBar::stop);
    actions->addWidget(m_stopButton);
    m_startButton = new PaintedButton(
        QSize(40, 40),
        [](QPainter &painter, const QRectF &rect, bool) {
            const QRectF circle(rect.center().x() - 16, rect.center().y() - 16, 32, 32);
            Painting::paintRoundedRect(painter, circle, 16, Theme::accent(), QColor(), 0,
                { withOpacity(Theme::accent(), 0.35), 4, QPointF(0, 1) });
            QRectF play(0, 0, 13, 13);
            // The triangle is moved 1 px to the right because its visual weight lies to the left,
            // so exact centring would look off.
            play.moveCenter(circle.center() + QPointF(1, 0));
            Painting::paintSymbol(painter, play, QStringLiteral("play.fill"),
                Painting::textColorOn(Theme::accent()), QFont::Bold);
        },
        this);
    m_startButton->setToolTip(QStringLiteral("开始计时"));
    connect(
        m_startButton, &QAbstractButton::clicked, this, &TimeTrackerTimerBar::startTimerFromInput);
    actions->addWidget(m_startButton);
    return actions;
}

bool TimeTrackerTimerBar::isRunning() const
{
    return m_viewModel.runningTimeEntry().has_value();
}

// Asks for the active duration only while an entry runs and formats 0 otherwise, so the idle clock
// shows the formatter's zero.
QString TimeTrackerTimerBar::clockText() const
{
    return TimeTrackerFormat::formatClockDuration(
        isRunning() ? m_viewModel.activeTimerDuration() : 0);
}

// Falls back to the prompt text both when no project is chosen and when the chosen id is not
// found.
QString TimeTrackerTimerBar::projectLabel() const
{
    const auto project = m_viewModel.project(m_selectedProjectId);
    return project ? project->name : QStringLiteral("选择项目");
}

// Shows the number of tags, not their names: three chosen tags read "3 标签", and an empty list
// shows the bare word.
QString TimeTrackerTimerBar::tagLabel() const
{
    if (m_selectedTags.isEmpty())
        return QStringLiteral("标签");
    return QString::number(m_selectedTags.size()) + QStringLiteral(" 标签");
}

// Recomputes what each control shows from the view model and the draft. It changes neither, so it
// can be called after any change and more than once in a row.
void TimeTrackerTimerBar::refresh()
{
    const bool running = isRunning();
    m_description->setPlaceholderText(running ? QStringLiteral("正在专注中...")
                                              : QStringLiteral("你在做什么？(按回车快速开始计时)"));
    // Clearing is offered only for a draft with text in it; while an entry runs the button stays
    // hidden whatever the field holds.
    m_clear->setVisible(!running && !m_description->text().isEmpty());
    m_discardButton->setVisible(running);
    m_stopButton->setVisible(running);
    m_startButton->setVisible(!running);

    // These two buttons are refreshed and not just repainted, because their width follows the
    // label. The icon and the clock have fixed sizes and need only a repaint.
    m_projectButton->refresh();
    m_tagButton->refresh();
    m_icon->update();
    m_clock->update();
    // The cast holds because setTagPopoverOpen() is the one place that fills this pointer, and it
    // stores a TagPopover. The pointer becomes null when the popover is destroyed, so a closed one
    // is skipped.
    if (auto *popover = static_cast<TagPopover *>(m_tagPopover.data()))
        popover->refresh();
    update();
}

void TimeTrackerTimerBar::refreshClock()
{
    m_clock->update();
}

// Copies the running entry into the draft, but only when it differs from the one copied last. A
// dataChanged about something else thus leaves the description being typed alone, whereas a
// changed entry overwrites all four draft fields.
void TimeTrackerTimerBar::syncWithRunningEntry()
{
    const std::optional<TimeEntry> &running = m_viewModel.runningTimeEntry();
    if (running == m_mirrored)
        return;
    // Remembered also when nothing runs, so that the next entry counts as a change. In that case
    // the draft is kept as it is; stop() and discard() empty it themselves.
    m_mirrored = running;
    if (!running)
        return;
    m_description->setText(running->description);
    m_selectedProjectId = running->projectId;
    m_selectedTags = running->tags;
    m_isBillable = running->isBillable;
}

// Passes the draft on without emptying it, so it stays on view as the running entry's data. The
// billable flag has no control in this bar: it is either copied from a running entry or false.
void TimeTrackerTimerBar::startTimerFromInput()
{
    m_viewModel.startTimer(
        m_description->text(), m_selectedProjectId, m_selectedTags, m_isBillable);
}

// Clearing the description may already run refresh() through textChanged, at a time when project
// and tags still hold old values. The call at the end shows the final state, and also covers a
// description that was empty before.
void TimeTrackerTimerBar::emptyDraft()
{
    m_description->clear();
    m_selectedProjectId.reset();
    m_selectedTags.clear();
    m_isBillable = false;
    refresh();
}

// The timer is ended first, so the refresh() in emptyDraft() reads the view model's state after
// the stop and can swap the buttons accordingly.
void TimeTrackerTimerBar::stop()
{
    m_viewModel.stopTimer(true);
    emptyDraft();
}

void TimeTrackerTimerBar::discard()
{
    m_viewModel.discardTimer();
    emptyDraft();
}

// Works on a copy of the running entry. The entry carries the project's name, colour and client
// beside its id, so all four are reset together; leaving one would keep showing a project the
// entry no longer has.
void TimeTrackerTimerBar::clearProject()
{
    m_selectedProjectId.reset();
    refresh();
    if (auto running = m_viewModel.runningTimeEntry()) {
        running->projectId.reset();
        running->projectName.reset();
        running->projectColorHex.reset();
        running->clientName.reset();
        m_viewModel.updateEntry(*running);
    }
}

void TimeTrackerTimerBar::selectProject(const TimeProject &project)
{
    m_selectedProjectId = project.id;
    refresh();
    if (auto running = m_viewModel.runningTimeEntry()) {
        running->projectId = project.id;
        // Name, colour and client are taken from the view model's current record, not from the
        // argument, which the menu copied when it opened. If the project is gone by then, the id
        // is still stored but the three copies are left empty.
        const auto known = m_viewModel.project(project.id);
        running->projectName = known ? std::optional<QString>(known->name) : std::nullopt;
        running->projectColorHex = known ? std::optional<QString>(known->colorHex) : std::nullopt;
        running->clientName = known ? std::optional<QString>(known->client) : std::nullopt;
        m_viewModel.updateEntry(*running);
    }
}

// Shared last step of adding, removing and toggling tags. Callers change the selected tags first;
// the whole list then replaces the running entry's tags, and with no running entry only the draft
// changes.
void TimeTrackerTimerBar::applyTagsToRunningEntry()
{
    refresh();
    if (auto running = m_viewModel.runningTimeEntry()) {
        running->tags = m_selectedTags;
        m_viewModel.updateEntry(*running);
    }
}

// Trims the input, so " Design " is added as "Design". Blank text and a tag already in the list
// are ignored and stay in the field. The comparison is case-sensitive: "design" can stand beside
// "Design".
void TimeTrackerTimerBar::addTagFromInput()
{
    const QString tag = m_tagInputText.trimmed();
    if (tag.isEmpty() || m_selectedTags.contains(tag))
        return;
    m_selectedTags.append(tag);
    // Must come before the refresh inside the next call, because the popover copies this text into
    // its field; cleared later, the added tag would remain there.
    m_tagInputText.clear();
    applyTagsToRunningEntry();
}

void TimeTrackerTimerBar::removeTag(const QString &tag)
{
    m_selectedTags.removeAll(tag);
    applyTagsToRunningEntry();
}

// The caller says whether the tag was chosen, and appending does not check for duplicates, so the
// flag has to reflect the list as it is at the time of the call.
void TimeTrackerTimerBar::togglePresetTag(const QString &tag, bool wasChosen)
{
    if (wasChosen)
        m_selectedTags.removeAll(tag);
    else
        m_selectedTags.append(tag);
    applyTagsToRunningEntry();
}

void TimeTrackerTimerBar::setTagPopoverOpen(bool open)
{
    if (open == isTagPopoverOpen())
        return;
    if (!open) {
        m_tagPopover->close();
        return;
    }
    // A new popover is made for each opening and deletes itself on closing. The guarded pointer
    // then turns null, which is what isTagPopoverOpen() reports, so no separate flag can get out
    // of step.
    auto *popover = new TagPopover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_tagPopover = popover;
    popover->showFor(m_tagButton);
    popover->field()->setFocus();
}

void TimeTrackerTimerBar::openNewProjectSheet()
{
    // Clears the project being edited before the sheet opens, so the sheet does not start with one
    // left from an earlier edit.
    m_viewModel.setEditingTimeProject(std::nullopt);
    m_viewModel.setNewTimeProjectSheetOpen(true);
}

void TimeTrackerTimerBar::openManualEntrySheet()
{
    m_viewModel.setManualTimeEntrySheetOpen(true);
}

void TimeTrackerTimerBar::showProjectMenu()
{
    // popup() returns at once, so the menu has to outlive this method: it is allocated on the heap
    // and deletes itself when closed.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(TimeTrackerWidgets::addMenuAction(
                *menu, QStringLiteral("无项目 (独立事项)"), QString(), !m_selectedProjectId),
        &QAction::triggered, this, &TimeTrackerTimerBar::clearProject);
    menu->addSeparator();
    for (const TimeProject &project : m_viewModel.timeProjects()) {
        QString text = project.name;
        // The client is added in brackets only if there is one, so a project "Site" for "Client"
        // reads "Site (Client)" and one without a client just "Site".
        if (!project.client.isEmpty())
            text += QStringLiteral(" (") + project.client + QStringLiteral(")");
        QAction *action = TimeTrackerWidgets::addMenuAction(
            *menu, text, QString(), m_selectedProjectId == project.id);
        // The project is captured by value, as the loop's reference would not be valid by the time
        // an item is chosen.
        connect(action, &QAction::triggered, this, [this, project] { selectProject(project); });
    }
    menu->addSeparator();
    connect(TimeTrackerWidgets::addMenuAction(
                *menu, QStringLiteral("新建项目..."), QStringLiteral("plus")),
        &QAction::triggered, this, &TimeTrackerTimerBar::openNewProjectSheet);
    menu->popup(m_projectButton->mapToGlobal(QPoint(0, m_projectButton->height() + 4)));
}

bool TimeTrackerTimerBar::eventFilter(QObject *watched, QEvent *event)
{
    // The icon's colour and the bar's border depend on the field's focus, but a focus change
    // repaints only the field itself, so both are repainted from here. The event is not consumed.
    if (watched == m_description
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_icon->update();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeTrackerTimerBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool running = isRunning();
    const bool focused = m_description->hasFocus();
    // Running takes precedence over focus: a running entry gives the strong accent border whether
    // or not the field is focused, and the weaker accent is for a focused, idle bar. The 0.75 px
    // inset below is half of the widest stroke, 1.5, which keeps the border inside the widget.
    const QColor stroke = running ? withOpacity(Theme::accent(), 0.8)
        : focused                 ? withOpacity(Theme::accent(), 0.4)
                                  : Theme::strongBorder();
    const qreal width = running ? 1.5 : 1.0;
    const QColor shadow
        = running ? withOpacity(Theme::accent(), 0.08) : withOpacity(Qt::black, 0.03);
    // The shadow is drawn by the page behind the bar's rectangle; here fill and stroke.
    Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10,
        Theme::cardBackground(), stroke, width, { shadow, 6, QPointF(0, 2) });
}
