/*
 * Shows one task in a drawer and edits it: the selected entry together with the segments that
 * punchRecords groups with it. m_entry holds the entry as stored, while m_description,
 * m_projectId, m_tags, m_isBillable and m_notes are a working copy that loadFromEntry fills when
 * another entry is selected. Project, billing and tag changes are saved at once, and such a save
 * writes the whole working copy; title and notes otherwise wait for the save button or
 * commitPendingEdits. Segment blocks are rebuilt after changes, whereas clock ticks pass through
 * refreshClock, which only repaints.
 */
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"

#include "features/timetracker/TimeEntryDrawerRules.h"
#include "features/timetracker/TimeEntryForms.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DatePickerField.h"
#include "core/ui/DetailDrawerParts.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace TimeTrackerFormat;
using Painting::withOpacity;
using TimeTrackerWidgets::TextLine;

namespace {

// Text on the fields and segment cards: the role's colour, or a legible one where it would vanish.
QColor onCard(const QColor &preferred)
{
    return Painting::legibleOn(preferred, drawerCardFill());
}

// Times are kept as seconds since the epoch with a fraction; anything below a millisecond is cut
// off, so 12.3456 becomes 12345 ms.
QDateTime localTime(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0));
}
// The way back from localTime, exact to the millisecond: 12345 ms gives 12.345.
double secondsOf(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

// A capsule button sized to its look; the look is read again at every measure and paint (call
// refresh() when its size may have changed).
PaintedButton *capsuleButton(std::function<Painting::Capsule()> look, QWidget *parent)
{
    // Both functions hold their own copy of look, so the caller's may go out of scope. The extra
    // point in the size makes up for the half-point inset on each side: a capsule of 80 by 20 gets
    // a widget of 81 by 21 and is painted at 80 by 20.
    return new PaintedButton(
        [look] { return Painting::capsuleSize(look()).toSize() + QSize(1, 1); },
        [look](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), look());
        },
        parent);
}

Painting::Capsule capsule(const QString &text, const QFont &font, QMarginsF padding,
    const QColor &textColor, const QColor &fill, qreal radius, const QString &symbol = QString(),
    qreal symbolSize = 0)
{
    Painting::Capsule look;
    look.text = text;
    look.font = font;
    look.padding = padding;
    look.textColor = textColor;
    look.fill = fill;
    look.radius = radius;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    // Without a symbol there is no gap to reserve, so plain text is not measured too wide.
    look.spacing = symbol.isEmpty() ? 0 : 4;
    return look;
}

// A widget painting a rounded card behind its layout.
class Card final : public QWidget
{
public:
    using Look = std::function<void(QPainter &, const QRectF &)>;
    Card(Look look, QWidget *parent)
        : QWidget(parent)
        , m_look(std::move(look))
    {
        // The look fetches its theme colours while painting, so a repaint is all a theme change
        // needs.
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-point inset puts lines one point wide onto whole pixels. A 12 by 12 card hands
        // its look a rectangle of 11 by 11, still centred on (6, 6).
        m_look(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    Look m_look;
};

// Fill and border are functions rather than fixed colours, so the card can ask for them anew after
// a theme change.
QWidget *roundedCard(
    qreal radius, RoundedPanel::ColorRole fill, RoundedPanel::ColorRole border, QWidget *parent)
{
    return new RoundedPanel(radius, std::move(fill), std::move(border), parent);
}

QLabel *caption(const QString &text, qreal size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(size, QFont::Bold));
    Painting::followThemeColor(label, [] { return Theme::textTertiary(); });
    return label;
}

// The format ends at minutes, so the seconds of a value set here are not visible to the user.
QDateTimeEdit *dateTimeField(QWidget *parent)
{
    auto *field = new QDateTimeEdit(parent);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    giveChineseCalendarPopup(field);
    field->setFont(Painting::font(12));
    return field;
}

// The start and end of a segment side by side, each field under its caption and named
// <name>Start / <name>End. A change is kept in start or end (so the stored seconds stay while
// the field still shows the given minute) and then told to changed.
void addStartEndFields(QHBoxLayout *row, QWidget *parent, QDateTime &start, QDateTime &end,
    const QString &name, const std::function<void()> &changed)
{
    for (const bool isStart : { true, false }) {
        auto *column = new QVBoxLayout;
        column->setSpacing(3);
        auto *label = caption(
            isStart ? QStringLiteral("开始时间") : QStringLiteral("结束时间"), 10.5, parent);
        label->setFont(Painting::font(10.5));
        column->addWidget(label);
        QDateTimeEdit *field = dateTimeField(parent);
        field->setObjectName(name + (isStart ? QStringLiteral("Start") : QStringLiteral("End")));
        // The handler below keeps this reference, so start and end must outlive the field. The
        // drawer passes its own members for that reason; a local variable would dangle.
        QDateTime &kept = isStart ? start : end;
        // Set before the signal is connected, so the first value does not count as a change and
        // the kept time stays as it was stored.
        field->setDateTime(kept);
        QObject::connect(
            field, &QDateTimeEdit::dateTimeChanged, field, [&kept, changed](const QDateTime &time) {
                kept = time;
                changed();
            });
        column->addWidget(field);
        row->addLayout(column);
    }
}

// A segment's start and end fields (named as addStartEndFields names them), a stretch, and at the
// right a column whose first line, <name>Preview, shows prefix and the time between them, following
// every change. The column is returned for the form's buttons.
QVBoxLayout *addTimeRangeEditor(QHBoxLayout *row, QWidget *parent, QDateTime &start, QDateTime &end,
    const QString &name, const QString &prefix, const QFont &font)
{
    // Reads both times through references whenever the text is asked for. An end before the start
    // shows as a duration of zero rather than a negative one: 10:00 to 9:30 gives 0.
    auto *preview = new TextLine(
        [&start, &end, prefix] {
            return prefix + formatDurationText(std::max(0.0, secondsOf(end) - secondsOf(start)));
        },
        font, [] { return Theme::accent(); }, parent, Qt::AlignRight | Qt::AlignVCenter);
    preview->setObjectName(name + QStringLiteral("Preview"));
    // The preview has to exist before the fields, because their change handler refreshes it.
    addStartEndFields(row, parent, start, end, name, [preview] { preview->refresh(); });
    row->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(preview, 0, Qt::AlignRight);
    row->addLayout(column);
    return column;
}

} // namespace

TimeEntryDetailDrawerView::TimeEntryDetailDrawerView(
    KeloState &state, int drawerWidth, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
    , m_drawerWidth(drawerWidth)
{
    const QDateTime now = localTime(m_viewModel.now());
    // The times get valid values here because the forms bind to these members by reference;
    // opening a form sets them afresh.
    m_manualStart = now.addSecs(-3600);
    m_manualEnd = now;
    m_recordEditStart = now;
    m_recordEditEnd = now;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0); // the 1-point line at the left edge
    column->setSpacing(0);
    column->addWidget(buildHeader());

    const DrawerBody body(this);
    m_scroll = body.scroll;
    m_column = body.column;
    QVBoxLayout *sections = body.sections;
    sections->addWidget(buildTitle(m_column));
    sections->addWidget(buildFieldsCard(m_column));
    sections->addWidget(buildSegments(m_column));
    sections->addWidget(buildNotes(m_column));
    sections->addSpacing(4);
    sections->addWidget(buildFooter(m_column));
    sections->addSpacing(12);
    column->addWidget(m_scroll, 1);

    connect(&m_viewModel, &TimeTrackerViewModel::clockChanged, this,
        &TimeEntryDetailDrawerView::refreshClock);
    Painting::repaintOnThemeChange(this);
    // Both calls need the finished widgets: applyWidth reaches into the column, the tag box, the
    // project button and the header, and refresh() fills the sections with the selected entry.
    applyWidth();
    refresh();
}

TimeEntryDetailDrawerView::~TimeEntryDetailDrawerView() = default;

void TimeEntryDetailDrawerView::setDrawerWidth(int width)
{
    // The same width again changes nothing, so repeated calls cause no new layout.
    if (width == m_drawerWidth)
        return;
    m_drawerWidth = width;
    applyWidth();
}

void TimeEntryDetailDrawerView::applyWidth()
{
    const int content = TimeEntryDrawerRules::contentWidth(m_drawerWidth);
    m_column->setFixedWidth(content);
    // The control column is what the fields card leaves: 28 are its left and right margins of 14
    // each, and 92 are the label's 82 plus the row spacing of 10. A content width of 400 leaves
    // 280. projectButtonWidth uses the same sum, so both have to change together.
    m_tagBox->setMaximumWidth(content - 28 - 92);
    m_projectButton->refresh(); // its width is capped by the content's
    fitHeader();
}

void TimeEntryDetailDrawerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    // Fills the column that the layout's left margin of 1 keeps free of child widgets.
    painter.fillRect(QRect(0, 0, 1, height()), Theme::border());
}

// Working copy, figures and operations

QList<TimeEntry> TimeEntryDetailDrawerView::segments() const
{
    // Asks the view model each time and groups by the stored entry, not the working copy, so
    // typing a new title does not change which segments are listed before it is saved.
    return m_viewModel.punchRecords(m_entry);
}

double TimeEntryDetailDrawerView::taskTotalDuration() const
{
    return TimeEntryDrawerRules::taskTotalDuration(segments(), m_viewModel.activeTimerDuration());
}

// Hands over the edited title and project along with the stored entry, so the answer may change
// while the user types. That is why the title field's handler ends in refreshTitle, which asks
// again.
bool TimeEntryDetailDrawerView::isTaskRunning() const
{
    return TimeEntryDrawerRules::isTaskRunning(
        m_viewModel.runningTimeEntry(), m_entry, m_description, m_projectId);
}

void TimeEntryDetailDrawerView::refresh()
{
    const std::optional<TimeEntry> &selected = m_viewModel.selectedTimeEntry();
    if (selected) {
        // The id decides whether the working copy is replaced. When the same entry comes back
        // after a reload, m_entry takes the stored values but the edited fields stay, so typed
        // text survives. With nothing selected, the last entry remains in place.
        const bool newEntry = !m_loaded || selected->id != m_entry.id;
        m_entry = *selected;
        if (newEntry) {
            m_loaded = true;
            loadFromEntry();
            return;
        }
    }
    refreshTitle();
    rebuildTags();
    rebuildSegments();
    refreshNotes();
    m_createdAt->refresh();
    update();
}

// Replaces the working copy and closes the open segment forms, so edits not yet saved are lost
// here. commitPendingEdits therefore has to run before refresh() meets another selected entry.
void TimeEntryDetailDrawerView::loadFromEntry()
{
    m_description = m_entry.description;
    m_projectId = m_entry.projectId;
    m_isBillable = m_entry.isBillable;
    m_tags = m_entry.tags;
    m_notes = m_entry.notes;
    m_tagField->clear();
    m_isAddingManualRecord = false;
    m_editingRecordId.reset();
    // Neither call comes back as an edit: the title field listens to textEdited, which setText
    // does not emit, and the notes handler finds its text equal to m_notes, which was set above.
    // Setting m_notes after the editor would break that.
    m_titleField->setText(m_description);
    m_notesEditor->setPlainText(m_notes);
    refreshTitle();
    rebuildTags();
    rebuildSegments();
    refreshNotes();
    m_createdAt->refresh();
    update();
}

void TimeEntryDetailDrawerView::setDescription(const QString &description)
{
    m_description = description;
    // Setting the text would move the cursor to the end, so it is skipped when the field already
    // shows it.
    if (m_titleField->text() != description)
        m_titleField->setText(description);
    refreshTitle();
}

void TimeEntryDetailDrawerView::setNotes(const QString &notes)
{
    m_notes = notes;
    // setPlainText drops the undo history and the cursor position, so the editor is touched only
    // when its text differs. m_notes is assigned first, so that the textChanged handler finds
    // nothing to do.
    if (m_notesEditor->toPlainText() != notes)
        m_notesEditor->setPlainText(notes);
    refreshNotes();
}

// Serves as the slot of the mode switch and as a direct setter, hence the mode is also written
// back to the switch. The title and the notes change between preview and editor together.
void TimeEntryDetailDrawerView::setPreviewMode(bool preview)
{
    m_isPreviewMode = preview;
    m_modeSwitch->setPreviewMode(preview);
    refreshTitle();
    refreshNotes();
}

// Gives saveTask the stored entry to find the segments by and the working copy as the new values.
// m_entry is not changed here; it follows when refresh() next reads the selected entry.
bool TimeEntryDetailDrawerView::saveChanges(bool silent)
{
    return m_viewModel.saveTask(
        m_entry, { m_description, m_projectId, m_tags, m_isBillable, m_notes }, silent);
}

// Applies the same title rule as saveTask, so only what a save would change counts. With "Review"
// stored, typing "Review " or clearing the field is no edit, while "Reviews" is one. Before the
// first entry is loaded there is nothing to compare.
bool TimeEntryDetailDrawerView::hasUnsavedEdits() const
{
    if (!m_loaded)
        return false;
    const QString trimmed = m_description.trimmed();
    const QString title = trimmed.isEmpty() ? m_entry.description : trimmed;
    return title != m_entry.description || m_projectId != m_entry.projectId
        || m_isBillable != m_entry.isBillable || m_tags != m_entry.tags || m_notes != m_entry.notes;
}

// Returns true when there was nothing to save or the save worked. False means the save failed and
// was toasted, so a caller can keep the drawer open with the edits still in it.
bool TimeEntryDetailDrawerView::commitPendingEdits()
{
    return !hasUnsavedEdits() || saveChanges(true);
}

// Starts from the working copy, so a title that was typed but not yet saved is the one the new
// timer gets.
void TimeEntryDetailDrawerView::continueTimer()
{
    m_viewModel.startTimer(m_description, m_projectId, m_tags, m_isBillable);
}

void TimeEntryDetailDrawerView::stopTimer()
{
    m_viewModel.stopTimer(true);
}

void TimeEntryDetailDrawerView::closeDrawer()
{
    m_viewModel.closeDetailDrawer();
}

// Saves the whole working copy at once, pending title and notes included. If the save fails, the
// choice stays in m_projectId and counts as an unsaved edit, so commitPendingEdits tries it again.
void TimeEntryDetailDrawerView::selectProject(const std::optional<QString> &projectId)
{
    m_projectId = projectId;
    saveChanges(true);
    m_projectButton->refresh();
}

// Saves at once in the same way as selectProject, even when the value did not change.
void TimeEntryDetailDrawerView::setBillable(bool billable)
{
    m_isBillable = billable;
    saveChanges(true);
    m_billingButton->refresh();
}

void TimeEntryDetailDrawerView::addTag()
{
    QString input = m_tagField->text();
    if (!TimeEntryForms::addTag(m_tags, input))
        return; // blank or already there: the field keeps its text
    m_tagField->clear();
    rebuildTags();
    // Comes after the chips were rebuilt, so the new tag is visible whether or not saving works.
    saveChanges(true);
}

void TimeEntryDetailDrawerView::removeTag(const QString &tag)
{
    TimeEntryForms::removeTag(m_tags, tag);
    rebuildTags();
    saveChanges(true);
}

// One id is remembered, so at most one segment is being edited: a second click on the same segment
// closes its editor, and a click on another moves the editor there and drops the times picked so
// far.
void TimeEntryDetailDrawerView::togglePunchRecordEditing(const TimeEntry &segment)
{
    if (m_editingRecordId == segment.id) {
        m_editingRecordId.reset();
    } else {
        m_recordEditStart = localTime(segment.startTime);
        // A segment without an end starts the editor with an empty range, its start standing in
        // for both times.
        m_recordEditEnd = localTime(segment.endTime.value_or(segment.startTime));
        m_editingRecordId = segment.id;
    }
    rebuildSegments();
}

void TimeEntryDetailDrawerView::cancelPunchRecordEdit()
{
    m_editingRecordId.reset();
    rebuildSegments();
}

QDateTime TimeEntryDetailDrawerView::recordEditStart() const
{
    return m_recordEditStart;
}
QDateTime TimeEntryDetailDrawerView::recordEditEnd() const
{
    return m_recordEditEnd;
}

// The fields copy their values into the members but do not follow them, so times set from outside
// show only after a rebuild creates new fields. setManualTimes rebuilds for the same reason.
void TimeEntryDetailDrawerView::setRecordEditTimes(const QDateTime &start, const QDateTime &end)
{
    m_recordEditStart = start;
    m_recordEditEnd = end;
    rebuildSegments();
}

void TimeEntryDetailDrawerView::setManualTimes(const QDateTime &start, const QDateTime &end)
{
    m_manualStart = start;
    m_manualEnd = end;
    rebuildSegments();
}

void TimeEntryDetailDrawerView::savePunchRecordEdit(const TimeEntry &segment)
{
    // Refused or failed (toasted): the editor stays open with the picked times.
    if (!m_viewModel.updatePunchRecord(
            segment.id, secondsOf(m_recordEditStart), secondsOf(m_recordEditEnd)))
        return;
    m_editingRecordId.reset();
    rebuildSegments();
}

// Each opening offers the hour that has just passed, so times picked in an earlier form do not
// come back: opened at 10:00, it starts with 9:00 to 10:00.
void TimeEntryDetailDrawerView::openManualPunchRecordForm()
{
    const QDateTime now = localTime(m_viewModel.now());
    m_manualStart = now.addSecs(-3600);
    m_manualEnd = now;
    m_isAddingManualRecord = true;
    rebuildSegments();
}

void TimeEntryDetailDrawerView::closeManualPunchRecordForm()
{
    m_isAddingManualRecord = false;
    rebuildSegments();
}

void TimeEntryDetailDrawerView::submitManualPunchRecord()
{
    if (!m_viewModel.addPunchRecord(m_entry, secondsOf(m_manualStart), secondsOf(m_manualEnd)))
        return; // refused or failed (toasted): the form stays with the picked times
    m_isAddingManualRecord = false;
    rebuildSegments();
}

void TimeEntryDetailDrawerView::copyNotesToPasteboard()
{
    // Copies the source text of the working copy, including notes that are not saved yet.
    MarkdownContentView::copyToPasteboard(m_notes);
    m_state.showToast(QStringLiteral("已复制 Markdown 原文"));
}

void TimeEntryDetailDrawerView::requestDeleteAll()
{
    // While a confirmation is still around, another request is ignored, so two sheets cannot stack
    // up.
    if (m_deleteAll)
        return;
    const TimeEntryDrawerRules::DeleteAllTexts texts
        = TimeEntryDrawerRules::deleteAllTexts(m_entry, int(segments().size()));
    m_deleteAll = new ConfirmationSheet(
        { .title = texts.title, .message = texts.message, .confirmTitle = texts.confirm },
        window());
    // The entry is copied and the connection hangs on the view model instead of the drawer. The
    // confirmed delete thus hits the task that was asked about, even if the drawer has since
    // switched to another entry or is gone.
    const TimeEntry entry = m_entry;
    TimeTrackerViewModel *viewModel = &m_viewModel;
    connect(m_deleteAll, &ConfirmationSheet::confirmed, viewModel,
        [viewModel, entry] { viewModel->deleteAllPunchRecords(entry); });
    m_deleteAll->open();
}

// Header

QString TimeEntryDetailDrawerView::capsuleText() const
{
    return (isTaskRunning() ? QStringLiteral("计时中 ") : QStringLiteral("已投入 "))
        + capsuleFigure();
}

// While the task runs this is the clock of the current timer, not the total of the task; the total
// appears once the task is not running.
QString TimeEntryDetailDrawerView::capsuleFigure() const
{
    return isTaskRunning() ? formatClockDuration(m_viewModel.activeTimerDuration())
                           : formatDurationText(taskTotalDuration());
}

QWidget *TimeEntryDetailDrawerView::header() const
{
    return m_header;
}

QWidget *TimeEntryDetailDrawerView::buildHeader()
{
    auto *header = new DrawerHeader(this);
    m_header = header;
    QHBoxLayout *row = header->row();
    m_headerTitle = capsuleButton(
        [this] {
            // Looks at the compact level on every measure, so fitHeader only has to change the
            // level and refresh. Without the words, the symbol remains.
            Painting::Capsule look
                = capsule(m_headerCompact ? QString() : QStringLiteral("工时详情"),
                    Painting::font(13, QFont::Bold), QMarginsF(), Theme::textPrimary(), QColor(), 0,
                    QStringLiteral("sidebar.right"), 13);
            look.symbolColor = Theme::accent();
            look.symbolWeight = QFont::DemiBold;
            look.spacing = 8;
            return look;
        },
        header);
    // A capsule button that serves as a label: the mouse passes through to the header below, so it
    // neither reacts nor looks clickable.
    m_headerTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_headerTitle);
    m_headerBullet = new TextLine([] { return QStringLiteral("•"); }, Painting::font(13),
        [] { return Theme::textTertiary(); }, header);
    row->addWidget(m_headerBullet);

    const auto statusLook = [this](const QString &text) {
        // The running figure uses a monospaced font so that changing digits keep their width,
        // which lets fitHeader ignore ticks.
        if (isTaskRunning())
            return capsule(text, Fonts::monospaced(11, QFont::Bold), QMarginsF(6, 2, 6, 2),
                Theme::success(), withOpacity(Theme::success(), 0.12), 4,
                QStringLiteral("circle.fill"), 6);
        return capsule(text, Painting::font(11, QFont::Bold), QMarginsF(6, 2, 6, 2),
            Theme::accent(), Theme::accentSoft(), 4, QStringLiteral("clock"), 9);
    };
    m_capsule = capsuleButton(
        [this, statusLook] {
            // From level 2 on only the figure is left; at levels 0 and 1 the status words stand in
            // front of it.
            return statusLook(m_headerCompact >= 2 ? capsuleFigure() : capsuleText());
        },
        header);
    m_capsule->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Should even the figure alone not fit, it is shortened rather than pushing the controls out.
    m_capsule->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The smallest useful width is one digit and an ellipsis, plus one point for the inset that
    // capsuleButton paints with.
    m_capsule->setMinimumWidth(
        int(Painting::capsuleSize(statusLook(QStringLiteral("0…"))).width()) + 1);
    row->addWidget(m_capsule);
    header->addModeSwitchAndClose();
    m_modeSwitch = header->modeSwitch();
    connect(m_modeSwitch, &DetailModeSwitchPicker::previewModeChanged, this,
        &TimeEntryDetailDrawerView::setPreviewMode);
    m_close = header->closeButton();
    connect(m_close, &QAbstractButton::clicked, this, &TimeEntryDetailDrawerView::closeDrawer);
    return header;
}

// Called on every tick as well, where fitHeader mostly returns early because its key has not
// changed.
void TimeEntryDetailDrawerView::refreshCapsule()
{
    m_capsule->refresh();
    fitHeader();
}

void TimeEntryDetailDrawerView::fitHeader()
{
    // The narrowest drawers have no room for the whole header. First the title's words "工时详情"
    // and the bullet give way (the symbol stays), then the status's words "已投入" / "计时中"
    // (its symbol and colour still tell which), so the figure, the mode switch and the close
    // button stay whole.
    // A tick changes the clock's digits, not its length: only a new width or length fits again.
    const QSize fitFor(m_drawerWidth, int(capsuleText().size()) * (isTaskRunning() ? -1 : 1));
    // The QSize is just a key of two numbers: the drawer width and the text length, negative while
    // the task runs. At width 420 a running text of 12 characters gives (420, -12) and a finished
    // one (420, 12), so starting or stopping fits the header again even when the length happens to
    // match.
    if (fitFor == m_headerFitFor)
        return;
    m_headerFitFor = fitFor;
    // The drawer's edge line takes a point.
    m_header->fit(m_drawerWidth - 1, 2, [this](int level) {
        // Nothing is refreshed when the level stays the same.
        if (level == m_headerCompact)
            return;
        m_headerCompact = level;
        m_headerBullet->setVisible(level == 0);
        m_headerTitle->refresh();
        m_capsule->refresh();
    });
}

// Rebuilds no widgets. A rebuild on each tick would destroy the date fields of an open segment
// editor while the user is working in them.
void TimeEntryDetailDrawerView::refreshClock()
{
    // A tick: only the capsule and the running segment's clock repaint.
    refreshCapsule();
    // A repaint without a new layout is enough, because buildSegmentBlock reserves the width of a
    // long clock.
    for (QWidget *clock : std::as_const(m_runningClocks))
        clock->update();
    if (m_runningBlock)
        m_runningBlock->update();
    emit clockRepainted();
}

// Title

QString TimeEntryDetailDrawerView::titleText() const
{
    return m_description.isEmpty() ? QStringLiteral("未命名工时事项") : m_description;
}

// Gives the button that refreshTitle leaves visible, picked by the same running test.
QWidget *TimeEntryDetailDrawerView::timerButton() const
{
    return isTaskRunning() ? static_cast<QWidget *>(m_stopButton) : m_continueButton;
}

// Builds the preview row and the edit field once, side by side in one stack. refreshTitle shows
// one of them, so switching modes keeps the field with its cursor and undo history.
QWidget *TimeEntryDetailDrawerView::buildTitle(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_titlePreview = new QWidget(box);
    auto *row = new QHBoxLayout(m_titlePreview);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(10);
    m_titleLabel = new QLabel(m_titlePreview);
    m_titleLabel->setWordWrap(true);
    // The title is the user's text: without this, QLabel would guess the format and render
    // something like <b>x</b> as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_titleLabel->setFont(Painting::font(17, QFont::Bold));
    Painting::followThemeColor(m_titleLabel, [] { return Theme::textPrimary(); });
    row->addWidget(m_titleLabel, 1, Qt::AlignTop);
    m_stopButton = capsuleButton(
        [] {
            return capsule(QStringLiteral("结束打卡"), Painting::font(11, QFont::DemiBold),
                QMarginsF(8, 4, 8, 4), Qt::white, Theme::danger(), 5, QStringLiteral("stop.fill"),
                8);
        },
        m_titlePreview);
    m_stopButton->setToolTip(QStringLiteral("停止并保存本次打卡计时"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &TimeEntryDetailDrawerView::stopTimer);
    row->addWidget(m_stopButton, 0, Qt::AlignTop);
    m_continueButton = capsuleButton(
        [] {
            Painting::Capsule look = capsule(QStringLiteral("继续打卡"),
                Painting::font(11, QFont::DemiBold), QMarginsF(8, 4, 8, 4), Theme::accent(),
                Theme::accentSoft(), 5, QStringLiteral("play.fill"), 8);
            look.border = withOpacity(Theme::accent(), 0.4);
            look.borderWidth = 1;
            return look;
        },
        m_titlePreview);
    m_continueButton->setToolTip(QStringLiteral("以此事项开启新的打卡计时"));
    connect(m_continueButton, &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::continueTimer);
    row->addWidget(m_continueButton, 0, Qt::AlignTop);
    stack->addWidget(m_titlePreview);

    m_titleEdit = new QWidget(box);
    auto *edit = new QVBoxLayout(m_titleEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(6);
    edit->addWidget(caption(QStringLiteral("事项描述"), 11, m_titleEdit));
    auto *fieldBox = roundedCard(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, m_titleEdit);
    auto *fieldRow = new QHBoxLayout(fieldBox);
    fieldRow->setContentsMargins(12, 9, 12, 9);
    m_titleField = new QLineEdit(fieldBox);
    TextFieldLook::plain(m_titleField, Painting::font(14, QFont::Bold));
    m_titleField->setPlaceholderText(QStringLiteral("输入事项/任务描述..."));
    // textEdited reports typing only, so setText from setDescription or loadFromEntry does not
    // loop back. The text goes into the working copy and is not saved here.
    connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_description = text;
        refreshTitle();
    });
    fieldRow->addWidget(m_titleField);
    edit->addWidget(fieldBox);
    stack->addWidget(m_titleEdit);
    return box;
}

void TimeEntryDetailDrawerView::refreshTitle()
{
    m_titlePreview->setVisible(m_isPreviewMode);
    m_titleEdit->setVisible(!m_isPreviewMode);
    m_titleLabel->setText(titleText());
    // Asked once for both buttons, so exactly one of them shows. The capsule depends on the same
    // state and is therefore refreshed at the end.
    const bool running = isTaskRunning();
    m_stopButton->setVisible(running);
    m_continueButton->setVisible(!running);
    refreshCapsule();
}

// Fields card

namespace {

QWidget *fieldLabel(const QString &symbol, const QString &title, QWidget *parent)
{
    auto *label = capsuleButton(
        [symbol, title] {
            Painting::Capsule look = capsule(title, Painting::font(12), QMarginsF(),
                onCard(Theme::textSecondary()), QColor(), 0, symbol, 12);
            look.spacing = 6;
            return look;
        },
        parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *box = new QWidget(parent);
    // A fixed width lines up the controls of all rows. It is part of the 92 that applyWidth and
    // projectButtonWidth subtract, so changing it means changing them.
    box->setFixedWidth(82);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

// The divider has no height of its own; the caller has to fix it to 1.
QWidget *cardDivider(QWidget *parent)
{
    return new Card(
        [](QPainter &painter, const QRectF &rect) {
            painter.fillRect(QRectF(rect.left(), rect.center().y(), rect.width(), 1),
                withOpacity(Theme::border(), 0.6));
        },
        parent);
}

} // namespace

QWidget *TimeEntryDetailDrawerView::buildFieldsCard(QWidget *parent)
{
    m_fieldsCard = roundedCard(
        8, [] { return drawerCardFill(); }, [] { return Theme::border(); }, parent);
    auto *stack = new QVBoxLayout(m_fieldsCard);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(9);
    // The trailing stretch keeps each control at its own width on the left instead of spreading it
    // across the card.
    auto addRow
        = [&](QWidget *label, QWidget *control, Qt::Alignment alignment = Qt::AlignVCenter) {
              auto *row = new QHBoxLayout;
              row->setSpacing(10);
              row->addWidget(label, 0, alignment);
              row->addWidget(control, 0, alignment);
              row->addStretch(1);
              stack->addLayout(row);
          };
    auto addDivider = [&] {
        QWidget *line = cardDivider(m_fieldsCard);
        line->setFixedHeight(1);
        stack->addWidget(line);
    };

    // Dot, name, "· client" and chevron in a box 4 above and below the name's line, 1 more for its
    // border.
    const int projectButtonHeight
        = int(std::ceil(QFontMetricsF(Painting::font(12, QFont::Medium)).height() + 4 + 4)) + 1;
    // The width is a function because it depends on the project's name, the height a constant
    // because it depends only on the font. Since the function runs on refresh(), each change of
    // project must be followed by one.
    m_projectButton = new PaintedButton(
        [this, projectButtonHeight] { return QSize(projectButtonWidth(), projectButtonHeight); },
        [this](QPainter &painter, const QRectF &rect, bool) {
            // Looked up at each paint, so the button does not hold a copy of the project that
            // could become outdated.
            const auto project = m_viewModel.project(m_projectId);
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 5,
                Theme::cardBackground(), Theme::border(), 1);
            const QRectF dot(rect.left() + 8, rect.center().y() - 4, 8, 8);
            painter.setPen(Qt::NoPen);
            if (project) {
                painter.setBrush(TimeTrackerWidgets::projectColor(project->colorHex));
                painter.drawEllipse(dot);
            } else {
                // Without a project a hollow ring takes the place of the filled dot; its inset
                // keeps the pen inside the same 8 points.
                painter.setPen(QPen(Theme::textTertiary(), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
            }
            // The dot starts at 8 and is 8 wide, so the name begins 21 points from the left edge.
            // projectButtonWidth adds up the same steps and must change along with them.
            qreal x = dot.right() + 5;
            const QFont nameFont = Painting::font(12, QFont::Medium);
            const QString name = project ? project->name : QStringLiteral("未指定项目");
            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            const qreal nameWidth = Painting::textSize(name, nameFont).width();
            painter.drawText(
                QRectF(x, rect.top(), nameWidth + 1, rect.height()), Qt::AlignVCenter, name);
            x += nameWidth + 5;
            if (project && !project->client.isEmpty()) {
                const QFont clientFont = Painting::font(11);
                const QString client = QStringLiteral("· ") + project->client;
                painter.setFont(clientFont);
                painter.setPen(Theme::textTertiary());
                // The client's text ends 20 points before the right edge. The chevron starts at
                // 16, so 4 points stay free, and a client that is too long is cut off instead of
                // running into it.
                painter.drawText(QRectF(x, rect.top(), rect.right() - 20 - x, rect.height()),
                    Qt::AlignVCenter, client);
            }
            Painting::paintSymbol(painter, QRectF(rect.right() - 16, rect.center().y() - 4, 8, 8),
                QStringLiteral("chevron.up.chevron.down"), Theme::textTertiary());
        },
        m_fieldsCard);
    connect(m_projectButton, &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::showProjectMenu);
    addRow(fieldLabel(QStringLiteral("folder"), QStringLiteral("所属项目"), m_fieldsCard),
        m_projectButton);
    addDivider();

    m_billingButton = capsuleButton(
        [this] {
            // All parts of the look follow m_isBillable, read when measuring and painting, so
            // setBillable only needs to refresh the button.
            Painting::Capsule look = capsule(
                m_isBillable ? QStringLiteral("计费工时 (Billable)") : QStringLiteral("非计费工时"),
                Painting::font(12, m_isBillable ? QFont::Medium : QFont::Normal),
                QMarginsF(8, 4, 22, 4), m_isBillable ? Theme::success() : Theme::textPrimary(),
                Theme::cardBackground(), 5,
                m_isBillable ? QStringLiteral("dollarsign.circle.fill")
                             : QStringLiteral("dollarsign.circle"),
                11);
            look.symbolColor = m_isBillable ? Theme::success() : Theme::textTertiary();
            look.spacing = 5;
            look.border = Theme::border();
            look.borderWidth = 1;
            return look;
        },
        m_fieldsCard);
    connect(m_billingButton, &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::showBillingMenu);
    addRow(
        fieldLabel(QStringLiteral("dollarsign.circle"), QStringLiteral("计费工时"), m_fieldsCard),
        m_billingButton);
    addDivider();

    // Two chips: the task's total and its number of segments, read at every paint.
    auto *summary = new QWidget(m_fieldsCard);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(8);
    // The value line is created under summary and moves into its chip here, so each chip owns both
    // its caption and its figure.
    auto addChip = [&](const QString &caption, TextLine *value) {
        QWidget *chip = roundedCard(
            5, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, summary);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 3, 8, 3);
        row->setSpacing(4);
        row->addWidget(new TextLine([caption] { return caption; }, Painting::font(11),
            [] { return Theme::textTertiary(); }, chip));
        value->setParent(chip);
        row->addWidget(value);
        summaryRow->addWidget(chip);
    };
    m_summary = new TextLine([this] { return formatDurationText(taskTotalDuration()); },
        Fonts::monospaced(12, QFont::Bold), [] { return Theme::accent(); }, summary);
    m_summary->setObjectName(QStringLiteral("summaryTotal"));
    addChip(QStringLiteral("累计:"), m_summary);
    m_summaryCount = new TextLine([this] { return QStringLiteral("%1 次").arg(segments().size()); },
        Fonts::monospaced(12, QFont::DemiBold), [] { return Theme::textPrimary(); }, summary);
    addChip(QStringLiteral("打卡:"), m_summaryCount);
    addRow(fieldLabel(QStringLiteral("sum"), QStringLiteral("工时汇总"), m_fieldsCard), summary);
    addDivider();

    m_tagBox = new QWidget(m_fieldsCard);
    auto *tagColumn = new QVBoxLayout(m_tagBox);
    tagColumn->setContentsMargins(0, 0, 0, 0);
    tagColumn->setSpacing(6);
    auto *chips = new QWidget(m_tagBox);
    // rebuildTags finds this widget again by its object name, so the two strings must stay the
    // same.
    chips->setObjectName(QStringLiteral("tagChips"));
    new FlowLayout(6, chips);
    tagColumn->addWidget(chips);
    auto *inputBox = roundedCard(
        5, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, m_tagBox);
    inputBox->setMaximumWidth(160);
    auto *inputRow = new QHBoxLayout(inputBox);
    inputRow->setContentsMargins(8, 4, 8, 4);
    inputRow->setSpacing(6);
    auto *plus = new TextLine([] { return QStringLiteral("+"); }, Painting::font(11, QFont::Bold),
        [] { return Theme::textTertiary(); }, inputBox);
    inputRow->addWidget(plus);
    m_tagField = new QLineEdit(inputBox);
    TextFieldLook::plain(m_tagField, Painting::font(11.5));
    m_tagField->setPlaceholderText(QStringLiteral("回车新增标签..."));
    connect(m_tagField, &QLineEdit::returnPressed, this, &TimeEntryDetailDrawerView::addTag);
    inputRow->addWidget(m_tagField);
    tagColumn->addWidget(inputBox, 0, Qt::AlignLeft);
    QWidget *tagLabel = fieldLabel(QStringLiteral("number"), QStringLiteral("标签"), m_fieldsCard);
    tagLabel->setContentsMargins(0, 4, 0, 0);
    // The tag box grows downward with every line of chips, so this row aligns at the top, and the
    // label's top margin of 4 sets it level with the first line.
    addRow(tagLabel, m_tagBox, Qt::AlignTop);
    return m_fieldsCard;
}

int TimeEntryDetailDrawerView::projectButtonWidth() const
{
    // Dot, name, "· client" when there is one, chevron, in the field box's padding.
    const auto project = m_viewModel.project(m_projectId);
    const QString name = project ? project->name : QStringLiteral("未指定项目");
    // Adds up what the button paints: dot, gaps and name, then the client, then 8 for the chevron
    // and 8 for padding. A name 60 wide and a client 40 wide give 86, then 131, then 147. The cap
    // for a content width of 400 is 280, so a long name cannot push the card wider than the
    // drawer.
    qreal width
        = 8 + 8 + 5 + Painting::textSize(name, Painting::font(12, QFont::Medium)).width() + 5;
    if (project && !project->client.isEmpty())
        width += Painting::textSize(QStringLiteral("· ") + project->client, Painting::font(11))
                     .width()
            + 5;
    return int(std::ceil(std::min<qreal>(
        width + 8 + 8, TimeEntryDrawerRules::contentWidth(m_drawerWidth) - 28 - 92)));
}

void TimeEntryDetailDrawerView::rebuildTags()
{
    auto *chips = m_tagBox->findChild<QWidget *>(QStringLiteral("tagChips"));
    // The cast is unchecked: buildFieldsCard has to keep giving this widget a FlowLayout.
    auto *flow = static_cast<FlowLayout *>(chips->layout());
    for (QWidget *chip : std::as_const(m_tagChips)) {
        flow->removeWidget(chip);
        // Deleted later because the click on a chip's own remove button leads here. Deleting at
        // once would destroy the button, and the tag held by its handler, in the middle of that
        // call.
        chip->deleteLater();
    }
    m_tagChips.clear();
    for (const QString &tag : std::as_const(m_tags)) {
        auto *chip = roundedCard(
            4, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, chips);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(7, 3, 7, 3);
        row->setSpacing(4);
        row->addWidget(new TextLine([tag] { return QStringLiteral("#") + tag; },
            Painting::font(11.5), [] { return Theme::textPrimary(); }, chip));
        auto *remove = new PaintedButton(
            QSize(10, 10),
            [](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintSymbol(
                    painter, rect, QStringLiteral("xmark"), Theme::textTertiary(), QFont::Bold);
            },
            chip);
        connect(remove, &QAbstractButton::clicked, this, [this, tag] { removeTag(tag); });
        row->addWidget(remove);
        flow->addWidget(chip);
        m_tagChips.append(chip);
    }
    // Hidden when there are no tags, so the layout leaves no gap above the input field.
    chips->setVisible(!m_tags.isEmpty());
    // refresh() and loadFromEntry rely on this method to bring the rest of the card up to date as
    // well, so these calls belong here even though they have nothing to do with tags.
    m_summary->refresh();
    m_summaryCount->refresh();
    m_projectButton->refresh();
    m_billingButton->refresh();
}

// exec() blocks until the menu closes and the chosen action fires during that time, so the menu
// can live on the stack.
void TimeEntryDetailDrawerView::showProjectMenu()
{
    QMenu menu(this);
    QAction *none = TimeTrackerWidgets::addMenuAction(
        menu, QStringLiteral("未指定项目"), QString(), !m_projectId);
    connect(none, &QAction::triggered, this, [this] { selectProject(std::nullopt); });
    if (!m_viewModel.timeProjects().isEmpty())
        menu.addSeparator();
    for (const TimeProject &project : m_viewModel.timeProjects()) {
        QString text = project.name;
        if (!project.client.isEmpty())
            text += QStringLiteral(" (") + project.client + u')';
        QAction *action
            = TimeTrackerWidgets::addMenuAction(menu, text, QString(), m_projectId == project.id);
        // The handler takes a copy, since the loop's reference to the project is gone by the time
        // the action fires.
        const QString id = project.id;
        connect(action, &QAction::triggered, this, [this, id] { selectProject(id); });
    }
    // Opens the menu 2 points below the button's lower left corner, in the global coordinates that
    // exec() expects.
    menu.exec(m_projectButton->mapToGlobal(QPoint(0, m_projectButton->height() + 2)));
}

// Offers the two states with the current one marked. Picking the marked one again still goes
// through setBillable and saves.
void TimeEntryDetailDrawerView::showBillingMenu()
{
    QMenu menu(this);
    QAction *billable
        = TimeTrackerWidgets::addMenuAction(menu, QStringLiteral("计费工时 (Billable)"),
            QStringLiteral("dollarsign.circle.fill"), m_isBillable);
    connect(billable, &QAction::triggered, this, [this] { setBillable(true); });
    QAction *unbillable = TimeTrackerWidgets::addMenuAction(
        menu, QStringLiteral("非计费工时"), QStringLiteral("dollarsign.circle"), !m_isBillable);
    connect(unbillable, &QAction::triggered, this, [this] { setBillable(false); });
    menu.exec(m_billingButton->mapToGlobal(QPoint(0, m_billingButton->height() + 2)));
}

// Segments

QWidget *TimeEntryDetailDrawerView::buildSegments(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(caption(QStringLiteral("打卡时间明细"), 11, section));
    header->addStretch(1);
    // Counts the segments each time the text is asked for, but its width changes only with the
    // refresh() in rebuildSegments.
    m_countBadge
        = new TextLine([this] { return QStringLiteral("共 %1 段打卡").arg(segments().size()); },
            Fonts::monospaced(11, QFont::Bold), [] { return Theme::accent(); }, section);
    auto *badge = roundedCard(
        4, [] { return Theme::accentSoft(); }, [] { return QColor(); }, section);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(6, 2, 6, 2);
    badgeRow->addWidget(m_countBadge);
    header->addWidget(badge);
    stack->addLayout(header);

    m_segmentCard = roundedCard(
        8, [] { return drawerCardFill(); }, [] { return Theme::border(); }, section);
    m_segmentLayout = new QVBoxLayout(m_segmentCard);
    m_segmentLayout->setContentsMargins(12, 12, 12, 12);
    m_segmentLayout->setSpacing(8);
    stack->addWidget(m_segmentCard);
    return section;
}

// One label per segment in the order the blocks are shown, made by the same call as the day chip
// in each block.
QStringList TimeEntryDetailDrawerView::dayLabels() const
{
    QStringList labels;
    for (const TimeEntry &segment : segments())
        labels.append(TimeEntryDrawerRules::dayLabel(segment.startTime, m_viewModel.now()));
    return labels;
}

// Throws away the card's content and builds it again from segments(), with the working times and
// flags deciding which form is open. Because picked times live in members and not in the fields,
// an open form comes back with them.
void TimeEntryDetailDrawerView::rebuildSegments()
{
    // Counts rebuilds; clock ticks do not pass through here and leave it unchanged.
    ++m_segmentRebuilds;
    while (QLayoutItem *item = m_segmentLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater takes effect only back in the event loop, so the old block is hidden now
            // to keep it from showing beside the new ones. Deleting at once is not possible, since
            // the click that led here may come from a button inside it.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which does not own the widget, so the two are freed
        // separately.
        delete item;
    }
    // These pointers lead into the blocks just discarded. They are cleared before those are
    // destroyed, so that a later clock tick does not reach a deleted widget.
    m_segmentBlocks.clear();
    m_runningBlock = nullptr;
    m_runningClocks.clear();
    m_addButton = nullptr;
    m_manualForm = nullptr;
    for (const TimeEntry &segment : segments()) {
        QWidget *block = buildSegmentBlock(segment, m_segmentCard);
        m_segmentLayout->addWidget(block);
        m_segmentBlocks.append(block);
    }
    // The card ends in either the form or the button that opens it, so one of m_manualForm and
    // m_addButton is always null.
    if (m_isAddingManualRecord) {
        m_manualForm = buildManualForm(m_segmentCard);
        m_segmentLayout->addWidget(m_manualForm);
    } else {
        auto *add = new PaintedButton(
            QSize(10, 30),
            [](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                    Theme::cardBackground(), Theme::border(), 1);
                Painting::Capsule look = capsule(QStringLiteral("补录一段打卡记录"),
                    Painting::font(12, QFont::Medium), QMarginsF(), Theme::accent(), QColor(), 0,
                    QStringLiteral("plus.circle"), 12);
                look.spacing = 6;
                Painting::paintCapsule(painter, rect, look);
            },
            m_segmentCard);
        // The width of 10 given above is only a starting size; this policy lets the button fill
        // the card, while its height stays at 30.
        add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(add, &QAbstractButton::clicked, this,
            &TimeEntryDetailDrawerView::openManualPunchRecordForm);
        m_segmentLayout->addWidget(add);
        m_addButton = add;
    }
    // These figures depend on the list of segments, so they are measured again after each rebuild.
    m_countBadge->refresh();
    m_summary->refresh();
    m_summaryCount->refresh();
    refreshCapsule();
}

QWidget *TimeEntryDetailDrawerView::buildSegmentBlock(const TimeEntry &segment, QWidget *parent)
{
    // A missing end is what marks a segment as running, and it is fixed for the life of the block;
    // stopping the timer shows only after a rebuild.
    const bool running = !segment.endTime;
    auto *block = roundedCard(
        6,
        [running] {
            return running ? withOpacity(Theme::accentSoft(), 0.4) : Theme::cardBackground();
        },
        [running] {
            return running ? withOpacity(Theme::accent(), 0.4) : withOpacity(Theme::border(), 0.8);
        },
        parent);
    if (running)
        m_runningBlock = block;
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(10, 8, 10, 8);
    stack->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);

    auto *dot = new Card(
        [running](QPainter &painter, const QRectF &rect) {
            const QPointF centre = rect.center();
            painter.setPen(Qt::NoPen);
            if (running) {
                painter.setBrush(Theme::success());
                painter.drawEllipse(centre, 3.5, 3.5);
                painter.setPen(QPen(withOpacity(Theme::success(), 0.4), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(centre, 4.2, 4.2);
            } else {
                painter.setBrush(withOpacity(Theme::accent(), 0.7));
                painter.drawEllipse(centre, 3, 3);
            }
        },
        block);
    // The ring of a running segment has radius 4.2 and a pen of 2, so it reaches 5.2 from the
    // centre and fits within the 6 available.
    dot->setFixedSize(12, 12);
    row->addWidget(dot);
    // Worked out once per build, so the label changes at midnight only with the next rebuild.
    const QString day = TimeEntryDrawerRules::dayLabel(segment.startTime, m_viewModel.now());
    // The running block is a tint on the card: its texts stay legible on it.
    const auto onBlock = [running](const QColor &color) { return running ? onCard(color) : color; };
    auto *chip = capsuleButton(
        [day, onBlock] {
            return capsule(day, Painting::font(11, QFont::Medium), QMarginsF(5, 2, 5, 2),
                onBlock(Theme::textSecondary()), withOpacity(Theme::mutedSurface(), 0.6), 4);
        },
        block);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip->setObjectName(QStringLiteral("dayChip"));
    // The text is painted and not held by the button, so it is passed on here for assistive tools.
    chip->setAccessibleName(day);
    row->addWidget(chip);
    const QString range = segment.timeRangeText();
    row->addWidget(new TextLine([range] { return range; }, Fonts::monospaced(12),
        [onBlock] { return onBlock(Theme::textPrimary()); }, block));
    row->addStretch(1);
    // Derived from the two times rather than the stored duration, and never negative. It is fixed
    // at build time, as a finished segment does not change until the next rebuild.
    const double finished
        = segment.endTime ? std::max(0.0, *segment.endTime - segment.startTime) : 0;
    // A running segment reads the live timer at each paint, while a finished one shows the number
    // captured above.
    auto *duration = new TextLine(
        [this, running, finished] {
            return running ? formatClockDuration(m_viewModel.activeTimerDuration())
                           : formatDurationText(finished);
        },
        Fonts::monospaced(12, QFont::Bold),
        [running] { return running ? Theme::success() : Theme::textPrimary(); }, block);
    duration->setObjectName(QStringLiteral("duration"));
    if (running) {
        // Reserves room for a clock with three digits of hours. Ticks only repaint, so a text
        // outgrowing its width would be cut off, for instance on going from 99:59:59 to 100:00:00.
        duration->setMinimumWidth(
            int(Painting::textSize(QStringLiteral("000:00:00"), Fonts::monospaced(12, QFont::Bold))
                    .width())
            + 2);
        m_runningClocks.append(duration);
    }
    row->addWidget(duration);

    auto smallButton = [block](const QString &symbol, std::function<QColor()> color, qreal size) {
        return new PaintedButton(
            QSize(22, 22),
            [symbol, color, size](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(
                    painter, rect, 4, withOpacity(Theme::mutedSurface(), 0.6));
                // Centres the glyph in the button: with 22 and a glyph of 11 it spans 5.5 to 16.5
                // both ways.
                const QRectF glyph(
                    rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
                Painting::paintSymbol(painter, glyph, symbol, color(), QFont::Bold);
            },
            block);
    };
    // False for all segments while no id is set, because an empty optional equals no string.
    const bool editing = m_editingRecordId == segment.id;
    // A running segment has no end to adjust, so it gets no edit button. It can be deleted, and
    // deletePunchRecord then clears the timer too.
    if (!running) {
        auto *edit = smallButton(
            editing ? QStringLiteral("pencil.circle.fill") : QStringLiteral("pencil"),
            [editing] { return editing ? Theme::accent() : Theme::textTertiary(); }, 11);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setToolTip(editing ? QStringLiteral("关闭微调") : QStringLiteral("微调起止时间"));
        // The handler holds its own copy of the segment, as the one passed in belongs to the loop
        // in rebuildSegments.
        connect(edit, &QAbstractButton::clicked, this,
            [this, segment] { togglePunchRecordEditing(segment); });
        row->addWidget(edit);
    }
    auto *remove = smallButton(
        QStringLiteral("xmark"), [] { return Theme::textTertiary(); }, 9);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setToolTip(QStringLiteral("删除该条打卡记录"));
    // Copied for the handler, so the id stays valid until the button is clicked.
    const QString id = segment.id;
    connect(
        remove, &QAbstractButton::clicked, this, [this, id] { m_viewModel.deletePunchRecord(id); });
    row->addWidget(remove);
    stack->addLayout(row);

    if (editing) {
        stack->addSpacing(4);
        QWidget *line = cardDivider(block);
        line->setFixedHeight(1);
        stack->addWidget(line);
        auto *editor = new QHBoxLayout;
        editor->setSpacing(12);
        // The fields write straight into m_recordEditStart and m_recordEditEnd, which
        // savePunchRecordEdit then reads. The name makes them editStart, editEnd and editPreview.
        QVBoxLayout *right = addTimeRangeEditor(editor, block, m_recordEditStart, m_recordEditEnd,
            QStringLiteral("edit"), QStringLiteral("修改为 "), Painting::font(10.5, QFont::Medium));
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        auto *cancel = capsuleButton(
            [] {
                return capsule(QStringLiteral("取消"), Painting::font(11), QMarginsF(4, 4, 4, 4),
                    Theme::textSecondary(), QColor(), 4);
            },
            block);
        // Cancelling only forgets the id. The picked times stay in the members but are overwritten
        // when an editor opens again.
        connect(cancel, &QAbstractButton::clicked, this,
            &TimeEntryDetailDrawerView::cancelPunchRecordEdit);
        auto *save = capsuleButton(
            [] {
                return capsule(QStringLiteral("保存修改"), Painting::font(11, QFont::DemiBold),
                    QMarginsF(8, 4, 8, 4), Qt::white, Theme::accent(), 4);
            },
            block);
        save->setObjectName(QStringLiteral("saveEdit"));
        connect(save, &QAbstractButton::clicked, this,
            [this, segment] { savePunchRecordEdit(segment); });
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        right->addLayout(buttons);
        stack->addLayout(editor);
    }
    return block;
}

// Builds the form for an added segment on m_manualStart and m_manualEnd, with fields named
// manualStart, manualEnd and manualPreview. Closing it discards nothing stored; submitting hands
// the times to addPunchRecord.
QWidget *TimeEntryDetailDrawerView::buildManualForm(QWidget *parent)
{
    auto *form = roundedCard(
        6, [] { return Theme::cardBackground(); }, [] { return withOpacity(Theme::accent(), 0.4); },
        parent);
    auto *stack = new QVBoxLayout(form);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(new TextLine([] { return QStringLiteral("补录一段打卡明细"); },
        Painting::font(12, QFont::Bold), [] { return Theme::textPrimary(); }, form));
    header->addStretch(1);
    auto *close = new PaintedButton(
        QSize(14, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(2, 2, -2, -2), QStringLiteral("xmark"),
                Theme::textTertiary(), QFont::Bold);
        },
        form);
    close->setObjectName(QStringLiteral("closeForm"));
    connect(close, &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::closeManualPunchRecordForm);
    header->addWidget(close);
    stack->addLayout(header);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    QVBoxLayout *right = addTimeRangeEditor(fields, form, m_manualStart, m_manualEnd,
        QStringLiteral("manual"), QStringLiteral("时长: "), Painting::font(11, QFont::DemiBold));
    auto *submit = capsuleButton(
        [] {
            return capsule(QStringLiteral("确认添加"), Painting::font(11, QFont::DemiBold),
                QMarginsF(10, 5, 10, 5), Qt::white, Theme::accent(), 5, QStringLiteral("plus"), 10);
        },
        form);
    submit->setObjectName(QStringLiteral("submitManual"));
    connect(submit, &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::submitManualPunchRecord);
    right->addWidget(submit, 0, Qt::AlignRight);
    stack->addLayout(fields);
    return form;
}

// Notes

QWidget *TimeEntryDetailDrawerView::buildNotes(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    // The caption names the current mode, so refreshNotes has to refresh it on each switch.
    m_notesCaption = new TextLine(
        [this] {
            return m_isPreviewMode ? QStringLiteral("工作备忘与内容说明 (MARKDOWN 格式化)")
                                   : QStringLiteral("工作备忘与内容说明 (MARKDOWN 原文编辑)");
        },
        Painting::font(11, QFont::Bold), [] { return Theme::textTertiary(); }, section);
    header->addWidget(m_notesCaption);
    header->addStretch(1);
    m_copyButton = capsuleButton(
        [] {
            return capsule(QStringLiteral("复制原文"), Painting::font(10), QMarginsF(6, 2, 6, 2),
                Theme::textSecondary(), withOpacity(Theme::mutedSurface(), 0.7), 4,
                QStringLiteral("doc.on.doc"), 10);
        },
        section);
    connect(static_cast<PaintedButton *>(m_copyButton), &QAbstractButton::clicked, this,
        &TimeEntryDetailDrawerView::copyNotesToPasteboard);
    header->addWidget(m_copyButton);
    stack->addLayout(header);

    m_notesPreviewCard = roundedCard(
        8, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, section);
    auto *previewStack = new QVBoxLayout(m_notesPreviewCard);
    previewStack->setContentsMargins(18, 18, 18, 18);
    m_notesPlaceholder = new TextLine([] { return QStringLiteral("暂无工作备忘与内容说明"); },
        Painting::font(13), [] { return Theme::textTertiary(); }, m_notesPreviewCard);
    previewStack->addWidget(m_notesPlaceholder);
    m_notesPreview = new MarkdownContentView(m_notesPreviewCard);
    previewStack->addWidget(m_notesPreview);
    stack->addWidget(m_notesPreviewCard);

    m_notesEdit = new QWidget(section);
    auto *editStack = new QVBoxLayout(m_notesEdit);
    editStack->setContentsMargins(0, 0, 0, 0);
    editStack->setSpacing(6);
    auto *editorCard = roundedCard(
        8, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, m_notesEdit);
    auto *editorLayout = new QVBoxLayout(editorCard);
    editorLayout->setContentsMargins(10, 10, 10, 10);
    m_notesEditor = new QPlainTextEdit(editorCard);
    QFont mono = Fonts::monospaced(13);
    mono.setPixelSize(12); // 12.5 rounds to the nearest pixel size the font offers
    TextFieldLook::plain(m_notesEditor, mono);
    // The editor card adds margins of 10 above and below, so 160 here makes the card at least 180
    // high.
    m_notesEditor->setMinimumHeight(180 - 20);
    connect(m_notesEditor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_notesEditor->toPlainText();
        // Text set by setNotes or loadFromEntry is already in m_notes and stops here; only typing
        // gets past and updates the working copy. Saving is left to the save button or the next
        // save of the drawer.
        if (text != m_notes) {
            m_notes = text;
            refreshNotes();
        }
    });
    editorLayout->addWidget(m_notesEditor);
    editStack->addWidget(editorCard);
    auto *hint = new QLabel(
        QStringLiteral(
            "支持完整 Markdown 语法：分级标题 (#)、表格 (|)、列表 (-)、加粗 (**) 与代码块 (```)"),
        m_notesEdit);
    hint->setWordWrap(true);
    hint->setFont(Painting::font(10.5));
    Painting::followThemeColor(hint, [] { return Theme::textTertiary(); });
    editStack->addWidget(hint);
    stack->addWidget(m_notesEdit);
    return section;
}

// Switches between preview and editor by m_isPreviewMode. The copy button belongs to the preview,
// since the editor lets the user select the source directly.
void TimeEntryDetailDrawerView::refreshNotes()
{
    m_notesCaption->refresh();
    m_copyButton->setVisible(m_isPreviewMode);
    m_notesPreviewCard->setVisible(m_isPreviewMode);
    m_notesEdit->setVisible(!m_isPreviewMode);
    if (m_isPreviewMode) {
        // Notes of nothing but white space show the placeholder, though the text itself is kept as
        // typed.
        const bool blank = m_notes.trimmed().isEmpty();
        m_notesPlaceholder->setVisible(blank);
        m_notesPreview->setVisible(!blank);
        // The Markdown is laid out again only when it differs from what is shown. While editing
        // this whole branch is skipped, so the preview catches up on the switch and not with each
        // keystroke.
        if (!blank && m_notesPreview->markdown() != m_notes)
            m_notesPreview->setMarkdown(m_notes);
    }
}

// Footer

QString TimeEntryDetailDrawerView::createdAtText() const
{
    // Uses the creation time of the selected entry, not that of the task's earliest segment, and
    // shows it in local time.
    return QStringLiteral("记录于 ")
        + localTime(m_entry.createdAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QWidget *TimeEntryDetailDrawerView::buildFooter(QWidget *parent)
{
    auto *footer = new QWidget(parent);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto *remove = capsuleButton(
        [] {
            return capsule(QStringLiteral("删除事件"), Painting::font(12), QMarginsF(0, 4, 0, 4),
                Theme::danger(), QColor(), 0, QStringLiteral("trash"), 12);
        },
        footer);
    // Goes through the confirmation first, as this removes all segments of the task and not just
    // the selected one.
    connect(remove, &QAbstractButton::clicked, this, &TimeEntryDetailDrawerView::requestDeleteAll);
    row->addWidget(remove);
    row->addStretch(1);
    m_createdAt = new TextLine([this] { return createdAtText(); }, Painting::font(11),
        [] { return Theme::textTertiary(); }, footer);
    row->addWidget(m_createdAt);
    // With a stretch on either side, the creation time sits between the two buttons.
    row->addStretch(1);
    auto *save = capsuleButton(
        [] {
            return capsule(QStringLiteral("保存更改"), Painting::font(12, QFont::DemiBold),
                QMarginsF(16, 7, 16, 7), Qt::white, Theme::accent(), 5, QStringLiteral("checkmark"),
                11);
        },
        footer);
    // The one place in the drawer that saves with silent off, so the user gets a confirmation here
    // while the automatic saves stay quiet on success.
    connect(save, &QAbstractButton::clicked, this, [this] { saveChanges(false); });
    m_save = save;
    row->addWidget(save);
    return footer;
}
