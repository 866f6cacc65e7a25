/*
 * Builds the editing body for a time entry: description, project, start and end, tags and a
 * billable switch, all kept in m_form. setForm() loads a form into the fields, each user edit goes
 * back into m_form and emits edited(), and form() hands out a copy. Nothing is stored from here;
 * the view model is asked for projects and no more. The painted buttons read m_form while drawing,
 * so code that changes it must also call update() on the button concerned.
 */
#include "features/timetracker/views/TimeEntryFormView.h"

#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Theme.h"
#include "core/ui/DatePickerField.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "platform/Date.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using TimeTrackerWidgets::TextLine;

namespace {

// Stacks a caption over body and takes body over as a child, so callers can pass a widget that has
// no parent yet, as the date fields do.
QWidget *labelled(const QString &label, QWidget *body, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new TextLine([label] { return label; }, Painting::font(12, QFont::Bold),
        [] { return Theme::textSecondary(); }, block));
    body->setParent(block);
    stack->addWidget(body);
    return block;
}

// The panel draws the background and border, and padding is the gap between that border and the
// field.
QWidget *framed(QWidget *field, QMargins padding, QWidget *parent)
{
    auto *frame = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(padding);
    field->setParent(frame);
    row->addWidget(field);
    return frame;
}

// Turns the seconds a form holds into the value a date field takes; the way back goes through
// TimeEntryForms::fieldSeconds.
QDateTime localDateTime(double seconds)
{
    return Date { seconds }.toDateTime();
}

// Returned without a parent: the caller must place it, here through labelled(), for it to be
// owned.
QDateTimeEdit *dateTimeField()
{
    auto *field = new QDateTimeEdit;
    // The field shows whole minutes. A start of 09:00:42 reads 09:00, which is why the exact
    // seconds stay in m_form rather than being read off the display.
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    giveChineseCalendarPopup(field);
    field->setFont(Painting::font(12));
    return field;
}

} // namespace

// Keeps a reference to viewModel and uses it on later repaints and menu openings, so the view
// model must outlive this widget.
TimeEntryFormView::TimeEntryFormView(
    TimeTrackerViewModel &viewModel, const Labels &labels, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    m_description = new QLineEdit;
    TextFieldLook::plain(m_description, Painting::font(13));
    m_description->setPlaceholderText(labels.descriptionPlaceholder);
    // textChanged also fires for setText(), so loading a form with a different description emits
    // edited() as well.
    connect(m_description, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.description = text;
        emit edited();
    });
    stack->addWidget(
        labelled(labels.description, framed(m_description, QMargins(10, 8, 10, 8), this), this));

    m_project = new PaintedButton(
        QSize(0, 30),
        [this](QPainter &painter, const QRectF &rect, bool) {
            // The half-pixel inset puts the 1-pixel border on whole pixels: at height 30 the line
            // runs along 0.5 and 29.5 and covers the first and last pixel rows.
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                Theme::cardBackground(), Theme::border(), 1);
            qreal x = rect.left() + 10;
            const qreal mid = rect.center().y();
            // Looked up again on each repaint. When nothing is found there is no dot and the text
            // starts at 10 instead of 24 (10 + 8 + 6).
            if (const auto project = m_viewModel.project(m_form.projectId)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(TimeTrackerWidgets::projectColor(project->colorHex));
                painter.drawEllipse(QRectF(x, mid - 4, 8, 8));
                x += 8 + 6;
            }
            const QFont font = Painting::font(12.5);
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            // Reserves the arrow's 9, its 10 margin and a gap of 6. In a button 200 wide with a
            // dot, the text may use 24 to 175, and a longer name is elided to those 151.
            const qreal right = rect.right() - 10 - 9 - 6;
            painter.drawText(QRectF(x, rect.top(), right - x, rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft,
                Painting::elided(projectLabel(), font, right - x));
            Painting::paintSymbol(painter, QRectF(rect.right() - 10 - 9, mid - 4.5, 9, 9),
                QStringLiteral("chevron.down"), Theme::textSecondary());
        },
        this);
    // The button was given a width of 0, so this policy is what stretches it across the form while
    // its height stays fixed.
    m_project->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_project, &QAbstractButton::clicked, this, &TimeEntryFormView::showProjectMenu);
    stack->addWidget(labelled(QStringLiteral("所属项目"), m_project, this));

    auto *times = new QWidget(this);
    auto *timeRow = new QHBoxLayout(times);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(14);
    m_start = dateTimeField();
    m_end = dateTimeField();
    timeRow->addWidget(labelled(QStringLiteral("开始时间"), m_start, times));
    timeRow->addWidget(labelled(QStringLiteral("结束时间"), m_end, times));
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this] {
        m_form.start
            = TimeEntryForms::fieldSeconds(m_start->dateTime(), m_givenStart, m_form.start);
        // Must follow the fieldSeconds call, which needs the previous field value; the next change
        // is then measured against this one.
        m_givenStart = m_start->dateTime();
        emit edited();
    });
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this] {
        m_form.end = TimeEntryForms::fieldSeconds(m_end->dateTime(), m_givenEnd, m_form.end);
        m_givenEnd = m_end->dateTime();
        emit edited();
    });
    stack->addWidget(times);

    auto *tagBlock = new QWidget(this);
    auto *tagStack = new QVBoxLayout(tagBlock);
    tagStack->setContentsMargins(0, 0, 0, 0);
    tagStack->setSpacing(6);
    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_tagField = new QLineEdit;
    TextFieldLook::plain(m_tagField, Painting::font(12));
    m_tagField->setPlaceholderText(labels.tagPlaceholder);
    connect(m_tagField, &QLineEdit::returnPressed, this, &TimeEntryFormView::addTag);
    inputRow->addWidget(framed(m_tagField, QMargins(8, 5, 8, 5), tagBlock), 1);
    const QFont addFont = Painting::font(12, QFont::Medium);
    const QSizeF addText = Painting::textSize(QStringLiteral("添加"), addFont);
    // Left margin 10, plus sign 11, gap 4, text, right margin 10: a text 24 wide gives 59. The
    // painter below repeats these offsets, so change both together.
    auto *add = new PaintedButton(
        QSize(qCeil(10 + 11 + 4 + addText.width() + 10), qCeil(addText.height() + 10)),
        [addFont](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 5, Theme::accent());
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter,
                QRectF(rect.left() + 10, rect.center().y() - 5.5, 11, 11), QStringLiteral("plus"),
                text);
            painter.setFont(addFont);
            painter.setPen(text);
            painter.drawText(rect.adjusted(10 + 11 + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                QStringLiteral("添加"));
        },
        tagBlock);
    connect(add, &QAbstractButton::clicked, this, &TimeEntryFormView::addTag);
    inputRow->addWidget(add);
    tagStack->addLayout(inputRow);
    m_chips = new QWidget(tagBlock);
    m_chipLayout = new FlowLayout(6, m_chips);
    tagStack->addWidget(m_chips);
    stack->addWidget(labelled(labels.tags, tagBlock, this));

    const QString billableText = labels.billable;
    const QFont billableFont = Painting::font(12, QFont::Medium);
    // Icon 14, gap 6, text and 2 spare; the painter starts the text at 20 to match.
    m_billable = new PaintedButton(
        QSize(qCeil(14 + 6 + Painting::textSize(billableText, billableFont).width() + 2), 22),
        [this, billableText, billableFont](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, QRectF(rect.left(), rect.center().y() - 7, 14, 14),
                m_form.isBillable ? QStringLiteral("dollarsign.circle.fill")
                                  : QStringLiteral("dollarsign.circle"),
                m_form.isBillable ? Theme::success() : Theme::textTertiary());
            painter.setFont(billableFont);
            painter.setPen(Theme::textPrimary());
            painter.drawText(
                rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, billableText);
        },
        this);
    m_billable->setCheckable(true);
    // A checkable button flips itself before clicked is emitted. The new value is taken from
    // m_form, and setBillable() then sets the checked state to agree; setChecked() does not emit
    // clicked, so this cannot loop.
    connect(
        m_billable, &QAbstractButton::clicked, this, [this] { setBillable(!m_form.isBillable); });
    stack->addWidget(m_billable);
    stack->addStretch();
    // Needs m_chips and m_chipLayout to exist, and gives the chip strip its first visibility.
    refreshTags();
}

// A project "A" with client "B" reads "A (B)". An id the view model finds no project for reads as
// no project, yet stays in m_form.
QString TimeEntryFormView::projectLabel() const
{
    const auto project = m_viewModel.project(m_form.projectId);
    if (!project)
        return QStringLiteral("无项目 (独立事项)");
    return project->client.isEmpty()
        ? project->name
        : project->name + QStringLiteral(" (") + project->client + QStringLiteral(")");
}

void TimeEntryFormView::setForm(const TimeEntryForms::Form &form)
{
    m_form = form;
    m_description->setText(form.description);
    // Set before the fields are filled, so that their change handlers compare with this form's
    // times and not with those of the form shown before.
    m_givenStart = localDateTime(form.start);
    m_givenEnd = localDateTime(form.end);
    const double start = form.start;
    const double end = form.end;
    m_start->setDateTime(m_givenStart);
    m_end->setDateTime(m_givenEnd);
    // Setting the fields must not round the given seconds.
    m_form.start = start;
    m_form.end = end;
    // Emits no edited(), since the handler listens to clicked and not to toggled.
    m_billable->setChecked(form.isBillable);
    refreshTags();
    m_project->update();
}

TimeEntryForms::Form TimeEntryFormView::form() const
{
    // Text still waiting in the tag field is not part of the result; it counts once addTag() has
    // accepted it.
    TimeEntryForms::Form form = m_form;
    form.description = m_description->text();
    return form;
}

void TimeEntryFormView::addTag()
{
    QString input = m_tagField->text();
    // When the helper returns false, the typed text and the chips stay as they are and edited() is
    // not emitted.
    if (TimeEntryForms::addTag(m_form.tags, input)) {
        m_tagField->setText(input);
        refreshTags();
        emit edited();
    }
}

void TimeEntryFormView::removeTag(const QString &tag)
{
    TimeEntryForms::removeTag(m_form.tags, tag);
    refreshTags();
    emit edited();
}

// std::nullopt means no project. Picking the current project again still emits edited().
void TimeEntryFormView::setProjectId(const std::optional<QString> &id)
{
    m_form.projectId = id;
    m_project->update();
    emit edited();
}

void TimeEntryFormView::setBillable(bool billable)
{
    m_form.isBillable = billable;
    m_billable->setChecked(billable);
    m_billable->update();
    emit edited();
}

// Rebuilds the whole chip row from m_form.tags, so it must run after each change to that list.
void TimeEntryFormView::refreshTags()
{
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        // Deletion is deferred because removeTag() is called from a chip's own clicked signal;
        // deleting that chip at once would destroy the sender and the captured tag while both are
        // in use.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // takeAt() hands the layout item to the caller, and deleting it does not delete the
        // widget.
        delete item;
    }
    const QFont font = Painting::font(11, QFont::Medium);
    for (const QString &tag : m_form.tags) {
        const QString text = QStringLiteral("#") + tag;
        const QSizeF size = Painting::textSize(text, font);
        // Margin 8, text, gap 4, cross 8, margin 8: a text 30 wide makes a chip of 58 with the
        // cross at 42 to 50. The whole chip is the button, so a click on the text removes the tag
        // too.
        auto *chip = new PaintedButton(
            QSize(qCeil(8 + size.width() + 4 + 8 + 8), qCeil(size.height() + 6)),
            [text, font](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect, 4, Theme::mutedSurface());
                painter.setFont(font);
                painter.setPen(Theme::textPrimary());
                painter.drawText(rect.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
                Painting::paintSymbol(painter,
                    QRectF(rect.right() - 8 - 8, rect.center().y() - 4, 8, 8),
                    QStringLiteral("xmark"), Theme::textTertiary(), QFont::Bold);
            },
            m_chips);
        chip->setObjectName(tag);
        // The tag is captured by value, because the loop's reference points into the list that the
        // removal changes.
        connect(chip, &QAbstractButton::clicked, this, [this, tag] { removeTag(tag); });
        m_chipLayout->addWidget(chip);
    }
    // A hidden strip takes no room in the layout, so a form without tags shows no gap under the
    // input row.
    m_chips->setVisible(!m_form.tags.isEmpty());
}

void TimeEntryFormView::showProjectMenu()
{
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(TimeTrackerWidgets::addMenuAction(
                *menu, QStringLiteral("无项目 (独立事项)"), QString(), !m_form.projectId),
        &QAction::triggered, this, [this] { setProjectId(std::nullopt); });
    for (const TimeProject &project : m_viewModel.timeProjects()) {
        QString text = project.name;
        if (!project.client.isEmpty())
            text += QStringLiteral(" (") + project.client + QStringLiteral(")");
        // Copied for the lambda, which runs after the loop and its project reference are gone.
        const QString id = project.id;
        connect(TimeTrackerWidgets::addMenuAction(*menu, text, QStringLiteral("circle.fill"),
                    m_form.projectId == id, TimeTrackerWidgets::projectColor(project.colorHex)),
            &QAction::triggered, this, [this, id] { setProjectId(id); });
    }
    menu->popup(m_project->mapToGlobal(QPoint(0, m_project->height() + 4)));
}
