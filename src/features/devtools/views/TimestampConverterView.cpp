/*
 * Builds the timestamp page as a scrolling column of cards: the running clock, the two conversion
 * directions side by side, and a row of common durations. User input goes to the model, whose
 * changed and ticked signals both lead to refresh(), which writes the results into the widgets.
 * The rows and tiles are matched to the model's data by position, so the order in which the build
 * methods create them is part of the contract with refresh(). A one-second timer drives the clock
 * and runs from a show event until the next hide event.
 */
#include "features/devtools/views/TimestampConverterView.h"

#include "core/Theme.h"
#include "core/ui/DatePickerField.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/TimestampToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace DevToolsLook;

namespace {

// These small functions exist so that a colour can be passed by address and looked up in the theme
// when needed.
QColor accent()
{
    return Theme::accent();
}
QColor timestampTextPrimary()
{
    return Theme::textPrimary();
}
QColor timestampTextSecondary()
{
    return Theme::textSecondary();
}
QColor timestampTextTertiary()
{
    return Theme::textTertiary();
}

// A header row: symbol and title.
QHBoxLayout *cardHeader(
    const QString &symbol, const QString &title, qreal titleSize, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *icon = symbolButton(symbol, titleSize, parent, &accent);
    // The icon is a button used as a picture: mouse events pass through it and it cannot take
    // keyboard focus, so it does not act as a control.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setFocusPolicy(Qt::NoFocus);
    row->addWidget(icon);
    row->addWidget(
        label(title, Painting::font(titleSize, QFont::Bold), &timestampTextPrimary, parent));
    return row;
}

// A small static capsule (badges).
PaintedButton *badge(std::function<QString()> text, const QFont &font, ColorRole color,
    ColorRole fill, QWidget *parent)
{
    auto *button = new PaintedButton(
        [text, font] {
            // toSize() rounds to the nearest integer and may round down, which would cut into the
            // capsule. The extra pixel prevents that: a width of 40.4 becomes 40 and then 41.
            return Painting::capsuleSize(text(), font, QMarginsF(6, 2, 6, 2)).toSize()
                + QSize(1, 1);
        },
        [text, font, color, fill](QPainter &painter, const QRectF &rect, bool) {
            // Font, padding and text source match those in the size function above. Changing one
            // side alone would make the text fit badly in its button.
            Painting::Capsule capsule;
            capsule.text = text();
            capsule.font = font;
            capsule.padding = { 6, 2, 6, 2 };
            capsule.radius = 4;
            capsule.textColor = color();
            capsule.fill = fill();
            Painting::paintCapsule(painter, rect, capsule);
        },
        parent);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A tile of the clock card: symbol, title, copy button and the value.
class ClockTile final : public QWidget
{
public:
    // Hands the value label and the copy button back through the two out pointers, which are
    // written without a check and so must not be null. Both widgets belong to the tile; the caller
    // just keeps pointers to them. The value label ignores its width hint, so a long date cannot
    // push the four equal tiles out of proportion.
    ClockTile(const QString &symbol, const QString &title, QWidget *parent, QLabel **value,
        PaintedButton **copy)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(5);
        auto *top = new QHBoxLayout;
        top->setSpacing(4);
        auto *icon = symbolButton(symbol, 10, this, &accent);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setFocusPolicy(Qt::NoFocus);
        top->addWidget(icon);
        top->addWidget(label(title, Painting::font(10.5), &timestampTextSecondary, this));
        top->addStretch(1);
        *copy = symbolButton(QStringLiteral("doc.on.doc"), 10, this);
        (*copy)->setToolTip(QStringLiteral("复制此数值"));
        top->addWidget(*copy);
        column->addLayout(top);
        *value = label(QString(), mono(13, QFont::Bold), &timestampTextPrimary, this);
        (*value)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(*value);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Takes the current theme colour at each paint, which is why the repaint on theme change
        // requested in the constructor is enough to recolour the tile.
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 6, Painting::withOpacity(Theme::mutedSurface(), 0.6));
    }
};

// A duration chip: the label above the seconds.
PaintedButton *durationChip(const TimestampToolModel::Duration &duration, QWidget *parent)
{
    const QString seconds = QString::number(duration.seconds) + QStringLiteral("s");
    // The 60 by 46 size is a hint for the width and a fixed height: the size policy set below lets
    // the chips widen to share the row evenly. The painter captures the duration and its text by
    // value, so it does not depend on the arguments after this function returns.
    auto *button = new PaintedButton([] { return QSize(60, 46); },
        [duration, seconds](QPainter &painter, const QRectF &rect, bool hovered) {
            painter.setRenderHint(QPainter::Antialiasing);
            QColor fill = Theme::mutedSurface();
            if (hovered)
                fill = fill.darker(106);
            Painting::paintRoundedRect(painter, rect, 6, fill);
            const QFont top = Painting::font(10.5);
            const QFont bottom = mono(11.5, QFont::Bold);
            const qreal topHeight = Painting::textSize(duration.label, top).height();
            const qreal bottomHeight = Painting::textSize(seconds, bottom).height();
            // Centres the two lines and their gap of 3 as one block. With line heights of 14 and
            // 15 in a rectangle 46 high, 14 remain, so the label starts at 7, the seconds start at
            // 24 and end at 39, leaving 7 below.
            const qreal y = rect.top() + (rect.height() - topHeight - 3 - bottomHeight) / 2;
            painter.setFont(top);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(rect.left(), y, rect.width(), topHeight), Qt::AlignCenter,
                Painting::elided(duration.label, top, rect.width() - 8));
            // The second line starts below the first plus the gap. Both texts are shortened to the
            // width less 8, which leaves 4 free on each side.
            painter.setFont(bottom);
            painter.setPen(Theme::accent());
            painter.drawText(QRectF(rect.left(), y + topHeight + 3, rect.width(), bottomHeight),
                Qt::AlignCenter, Painting::elided(seconds, bottom, rect.width() - 8));
        },
        parent);
    button->setToolTip(
        QStringLiteral("点击复制 ") + QString::number(duration.seconds) + QStringLiteral(" 秒"));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The picker's value as seconds since 1970, keeping the seconds and milliseconds below the
// minute that `previous` had (the picker shows hours and minutes only).
double pickedSeconds(const QDateTime &picked, double previous)
{
    // Works in whole milliseconds and rounds down, so the part below the minute stays from 0 to
    // 59999 even before 1970. For 125.5 it is 125500 - 2 * 60000 = 5500; for -1.5 it is -1500 +
    // 60000 = 58500. Truncating toward zero would give a negative remainder in the second case.
    const double previousMs = std::floor(previous * 1000.0);
    const double belowMinute = previousMs - std::floor(previousMs / 60000.0) * 60000.0;
    QDateTime minute = picked;
    // Clears any seconds the picked value still carries, because belowMinute is added next and
    // they would otherwise count twice.
    minute.setTime(QTime(picked.time().hour(), picked.time().minute()));
    return (double(minute.toMSecsSinceEpoch()) + belowMinute) / 1000.0;
}

} // namespace

TimestampConverterView::TimestampConverterView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new TimestampToolModel(this))
    , m_timer(new QTimer(this))
{
    m_model->onShowToast = windowToasts(state);
    // The timer is only set up here; showEvent() starts it. A precise timer keeps to about a
    // millisecond, whereas Qt's default coarse type may be off by 5 percent, or 50 ms at this
    // interval, which could make the seconds jump unevenly.
    m_timer->setInterval(1000);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, m_model, &TimestampToolModel::tick);

    // The cards are created with this view as parent and move under content once their layout is
    // installed there.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildClockCard());
    auto *pair = new QHBoxLayout;
    pair->setSpacing(14);
    auto *left = buildTimestampCard();
    auto *right = buildDateCard();
    // Top alignment lets each card keep its own height instead of stretching to match the taller
    // neighbour; the equal stretch factors share the width.
    pair->addWidget(left, 1, Qt::AlignTop);
    pair->addWidget(right, 1, Qt::AlignTop);
    column->addLayout(pair);
    column->addWidget(buildDurationsCard());
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea(content, this));

    // Both signals run the same full refresh. The first call comes last because refresh() indexes
    // the tiles and rows that the build methods above have created.
    connect(m_model, &TimestampToolModel::changed, this, &TimestampConverterView::refresh);
    connect(m_model, &TimestampToolModel::ticked, this, &TimestampConverterView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

TimestampConverterView::~TimestampConverterView() = default;

// Creates the clock tiles and appends their value labels to m_clockValues in the order of the
// table below.
QWidget *TimestampConverterView::buildClockCard()
{
    QVBoxLayout *column = nullptr;
    auto *card = DevToolsLook::card(this, &column, 12);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(dot(
        8, [] { return Theme::success(); }, card));
    header->addWidget(label(QStringLiteral("当前系统时刻 (实时心跳)"),
        Painting::font(13, QFont::Bold), &timestampTextPrimary, card));
    header->addStretch(1);
    const QString zone = TimestampToolModel::timeZoneId();
    header->addWidget(badge([zone] { return zone; }, mono(11), &timestampTextTertiary,
        [] { return Theme::mutedSurface(); }, card));
    column->addLayout(header);

    struct TileSpec
    {
        const char *symbol;
        const char *title;
        const char *toast;
    };
    // This order must match the clock array in refresh(), which pairs texts and tiles by index.
    // Swapping two entries here alone would put a value under the wrong title and the wrong toast
    // label.
    const TileSpec specs[] = {
        { "clock", "秒级时间戳 (10位)", "当前秒级时间戳" },
        { "bolt.fill", "毫秒级时间戳 (13位)", "当前毫秒级时间戳" },
        { "calendar", "本地时间", "本地时间" },
        { "globe", "UTC 国际标准时间", "UTC 时间" },
    };
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    for (int i = 0; i < 4; ++i) {
        QLabel *value = nullptr;
        PaintedButton *copy = nullptr;
        auto *tile = new ClockTile(QString::fromLatin1(specs[i].symbol),
            QString::fromUtf8(specs[i].title), card, &value, &copy);
        const QString toastLabel = QString::fromUtf8(specs[i].toast);
        // Copies what the tile shows at the click.
        connect(copy, &PaintedButton::clicked, this,
            [this, value, toastLabel] { m_model->copy(value->text(), toastLabel); });
        m_clockValues.append(value);
        m_clockCopies.append(copy);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);
    return card;
}

QWidget *TimestampConverterView::buildTimestampCard()
{
    QVBoxLayout *column = nullptr;
    auto *card = DevToolsLook::card(this, &column, 14);
    auto *header = cardHeader(QStringLiteral("arrow.right.circle.fill"),
        QStringLiteral("时间戳 转 日期时间"), 13.5, card);
    header->addStretch(1);
    m_unitBadge = label(QString(), Painting::font(10.5, QFont::DemiBold), &accent, card);
    // A style sheet holds fixed colour strings, so a repaint alone would keep the old theme's
    // colours. The sheet is therefore built once now and again on each theme change. HexArgb keeps
    // the alpha channel, which the default colour name drops.
    const auto badgeLook = [badge = m_unitBadge] {
        badge->setStyleSheet(QStringLiteral(
            "QLabel { background: %1; color: %2; border-radius: 4px; padding: 2px 6px; }")
                                 .arg(Theme::accentSoft().name(QColor::HexArgb),
                                     Theme::accent().name(QColor::HexArgb)));
    };
    badgeLook();
    Painting::onThemeChange(m_unitBadge, badgeLook);
    header->addWidget(m_unitBadge);
    column->addLayout(header);

    auto *input = new QHBoxLayout;
    input->setSpacing(8);
    QWidget *box = nullptr;
    m_timestampField = field(
        QStringLiteral("输入 10位秒 或 13位毫秒时间戳..."), mono(13), card, &box,
        [] { return Theme::mutedSurface(); }, QStringLiteral("number"));
    m_clearTimestamp = symbolButton(QStringLiteral("xmark.circle.fill"), 12, box);
    // The cast is unchecked and relies on field() giving its box a horizontal layout. A different
    // layout there would make this call invalid.
    static_cast<QHBoxLayout *>(box->layout())->addWidget(m_clearTimestamp);
    // Clears through the model, since emptying the field in code would not emit textEdited and the
    // model would keep the old text.
    connect(m_clearTimestamp, &PaintedButton::clicked, this,
        [this] { m_model->setInputTimestampText(QString()); });
    // textEdited fires for the user's edits but not for setText(), so refresh() can write the
    // field without a guard flag.
    connect(m_timestampField, &QLineEdit::textEdited, m_model,
        &TimestampToolModel::setInputTimestampText);
    input->addWidget(box, 1);
    m_nowSeconds = quickButton(QStringLiteral("此刻(秒)"), 7, card);
    m_nowMilliseconds = quickButton(QStringLiteral("此刻(毫秒)"), 7, card);
    connect(
        m_nowSeconds, &PaintedButton::clicked, m_model, &TimestampToolModel::fillCurrentSeconds);
    connect(m_nowMilliseconds, &PaintedButton::clicked, m_model,
        &TimestampToolModel::fillCurrentMilliseconds);
    input->addWidget(m_nowSeconds);
    input->addWidget(m_nowMilliseconds);
    column->addLayout(input);
    column->addWidget(new DividerLine([] { return Theme::strongBorder(); }, card));

    m_rowsBox = new QWidget(card);
    auto *rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // refresh() fills these rows by index from resultRows(), so names, order and count have to
    // agree with what the model returns. The copy handler reads the row's value at the click and
    // takes its own copy of the name.
    for (const auto &label :
        { "本地时间", "带毫秒时间", "UTC 时间", "ISO 8601", "相对时间", "周与日期" }) {
        auto *row = new ResultRow(QString::fromUtf8(label), 100, m_rowsBox);
        connect(row->copyButton(), &PaintedButton::clicked, this,
            [this, row, name = QString::fromUtf8(label)] { m_model->copy(row->value(), name); });
        m_resultRows.append(row);
        rows->addWidget(row);
    }
    column->addWidget(m_rowsBox);

    // The placeholder for input that does not parse. It shares the column with m_rowsBox, and
    // refresh() shows exactly one of the two.
    m_failure = new QWidget(card);
    auto *failure = new QVBoxLayout(m_failure);
    failure->setContentsMargins(0, 28, 0, 28);
    failure->setSpacing(10);
    auto *question = symbolButton(QStringLiteral("questionmark.circle"), 26, m_failure);
    question->setAttribute(Qt::WA_TransparentForMouseEvents);
    failure->addWidget(question, 0, Qt::AlignHCenter);
    failure->addWidget(label(QStringLiteral("请输入合法的时间戳（支持 10 位、13 位等格式）"),
                           Painting::font(12), &timestampTextSecondary, m_failure),
        0, Qt::AlignHCenter);
    column->addWidget(m_failure);
    return card;
}

QWidget *TimestampConverterView::buildDateCard()
{
    QVBoxLayout *column = nullptr;
    auto *card = DevToolsLook::card(this, &column, 14);
    auto *header = cardHeader(
        QStringLiteral("arrow.left.circle.fill"), QStringLiteral("日期时间 转 时间戳"), 13.5, card);
    header->addStretch(1);
    // Index 0 is the picker and index 1 the text field. The pages are added to m_dateInput in the
    // same order, because refresh() uses one number for both the switch and the stack.
    m_dateMode = new ModeSwitch(
        { { QString(), QStringLiteral("控件选择") }, { QString(), QStringLiteral("文本输入") } }, 0,
        card);
    connect(m_dateMode, &ModeSwitch::selectedChanged, m_model,
        [this](int index) { m_model->setUseManualTextForDate(index == 1); });
    header->addWidget(m_dateMode);
    column->addLayout(header);

    m_dateInput = new QStackedWidget(card);
    // The picker: date, hour and minute, the widest range Qt allows.
    auto *pickerPage = new QWidget;
    auto *pickerRow = new QHBoxLayout(pickerPage);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(12);
    m_datePicker = new QDateTimeEdit(pickerPage);
    giveChineseCalendarPopup(m_datePicker);
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Without this call the default minimum of 14 September 1752 would apply. It comes before the
    // value is set, as a date outside the range in force would not be taken over unchanged.
    m_datePicker->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    m_datePicker->setFont(Painting::font(12.5));
    // Set before the signal is connected, so the starting value is not reported back to the model
    // as a user's choice. The model's seconds are turned into milliseconds and rounded down.
    m_datePicker->setDateTime(
        QDateTime::fromMSecsSinceEpoch(qint64(std::floor(m_model->selectedDate() * 1000.0))));
    // Compares down to the minute, since the picker shows nothing finer. If the model holds
    // 12:34:56 and the picker reports 12:34:00 on the same day, nothing is written and the 56
    // seconds survive. A change to 12:35 goes through pickedSeconds() and becomes 12:35:56.
    connect(m_datePicker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        const double current = m_model->selectedDate();
        const QDateTime shown
            = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(current * 1000.0)));
        if (shown.date() == value.date() && shown.time().hour() == value.time().hour()
            && shown.time().minute() == value.time().minute())
            return;
        m_model->setSelectedDate(pickedSeconds(value, current));
    });
    pickerRow->addWidget(m_datePicker);
    auto *pickNow = quickButton(QStringLiteral("当前时间"), 5, pickerPage);
    connect(pickNow, &PaintedButton::clicked, m_model, &TimestampToolModel::setSelectedDateToNow);
    pickerRow->addWidget(pickNow);
    pickerRow->addStretch(1);
    m_dateInput->addWidget(pickerPage);

    auto *textPage = new QWidget;
    auto *textRow = new QHBoxLayout(textPage);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(8);
    QWidget *box = nullptr;
    m_dateField = field(
        QStringLiteral("如 2026-10-19 12:00:00"), mono(13), textPage, &box,
        [] { return Theme::mutedSurface(); }, QStringLiteral("pencil"));
    connect(m_dateField, &QLineEdit::textEdited, m_model, &TimestampToolModel::setInputDateText);
    textRow->addWidget(box, 1);
    auto *typeNow = quickButton(QStringLiteral("当前时间"), 7, textPage);
    connect(typeNow, &PaintedButton::clicked, m_model, &TimestampToolModel::fillCurrentDateText);
    textRow->addWidget(typeNow);
    m_dateInput->addWidget(textPage);
    column->addWidget(m_dateInput);
    m_dateError = label(
        QString(), Painting::font(10.5, QFont::DemiBold), [] { return Theme::danger(); }, card);
    // Wrapping lets a long message grow downwards instead of widening the card. The label stays
    // hidden, and takes no room in the column, until refresh() finds an error text.
    m_dateError->setWordWrap(true);
    m_dateError->hide();
    column->addWidget(m_dateError);
    column->addWidget(new DividerLine([] { return Theme::strongBorder(); }, card));

    // Filled by index from dateRows() in refresh(), so a row added or moved here needs the same
    // change in the model.
    for (const auto &labelText : { "秒级时间戳 (10位)", "毫秒级时间戳 (13位)", "微秒级 (16位)",
             "对应本地标准时间", "对应 UTC 国际时间" }) {
        auto *row = new ResultRow(QString::fromUtf8(labelText), 100, card);
        connect(row->copyButton(), &PaintedButton::clicked, this,
            [this, row, name = QString::fromUtf8(labelText)] {
                m_model->copy(row->value(), name);
            });
        m_dateRows.append(row);
        column->addWidget(row);
    }
    return card;
}

QWidget *TimestampConverterView::buildDurationsCard()
{
    QVBoxLayout *column = nullptr;
    auto *card = DevToolsLook::card(this, &column, 10);
    column->addLayout(cardHeader(QStringLiteral("info.circle.fill"),
        QStringLiteral("常用时长秒数速查 (点击直接复制)"), 12, card));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // The click handler captures the duration by value, because the loop's reference does not
    // outlive the loop.
    for (const auto &duration : TimestampToolModel::commonDurations()) {
        auto *chip = durationChip(duration, card);
        connect(chip, &PaintedButton::clicked, this,
            [this, duration] { m_model->copyDuration(duration); });
        m_durationChips.append(chip);
        row->addWidget(chip, 1);
    }
    column->addLayout(row);
    return card;
}

void TimestampConverterView::refresh()
{
    // The clock card.
    const QString clock[] = { m_model->clockSecondsText(), m_model->clockMillisecondsText(),
        m_model->clockLocalText(), m_model->clockUtcText() };
    // Bounded by the four tiles built in buildClockCard(); a tile whose text is already right is
    // left alone.
    for (int i = 0; i < 4; ++i) {
        if (m_clockValues[i]->text() != clock[i])
            m_clockValues[i]->setText(clock[i]);
    }

    // The timestamp card: one parse per refresh.
    setFieldText(m_timestampField, m_model->inputTimestampText());
    // An empty field has nothing to clear, so its button is hidden.
    m_clearTimestamp->setVisible(!m_model->inputTimestampText().isEmpty());
    // An empty result means the input could not be read as a timestamp. The unit badge and the
    // rows then disappear and the hint takes their place.
    const auto parsed = m_model->parse();
    m_unitBadge->setVisible(parsed.has_value());
    m_rowsBox->setVisible(parsed.has_value());
    m_failure->setVisible(!parsed.has_value());
    if (parsed) {
        m_unitBadge->setText(QStringLiteral("识别为: ") + parsed->unit);
        const auto rows = TimestampToolModel::resultRows(*parsed);
        // Runs over the model's rows and indexes the widgets, so there must be at least as many
        // widgets as rows. After a failed parse the old values stay in the hidden rows and are
        // overwritten by the next successful one.
        for (int i = 0; i < rows.size(); ++i)
            m_resultRows[i]->setValue(rows[i].value, rows[i].highlighted);
    }

    // The date card.
    const bool manual = m_model->useManualTextForDate();
    // The index comes from the model's own flag, so if the switch reported this change, its
    // handler would just hand the same flag back.
    m_dateMode->setSelected(manual ? 1 : 0);
    m_dateInput->setCurrentIndex(manual ? 1 : 0);
    setFieldText(m_dateField, m_model->inputDateText());
    const QString dateError = m_model->dateTextError();
    if (m_dateError->text() != dateError)
        m_dateError->setText(dateError);
    m_dateError->setVisible(!dateError.isEmpty());
    // Unlike the timestamp rows, these are updated on each refresh and are not hidden when there
    // is an error; what they hold then is up to the model.
    const auto dateRows = m_model->dateRows();
    for (int i = 0; i < dateRows.size(); ++i)
        m_dateRows[i]->setValue(dateRows[i].value, dateRows[i].highlighted);
}

// Runs for each show event, including those from the window system. Starting a timer that already
// runs restarts it, so repeated events do not produce extra ticks. The first timeout comes a full
// second after the start.
void TimestampConverterView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->appear();
    m_timer->start();
}

// With the timer stopped, a hidden page gets no ticks from it and so does no parsing or text
// updates for the clock. The next show event starts it again.
void TimestampConverterView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void TimestampConverterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Reads the colour at each paint, so the theme-change repaint requested in the constructor
    // also updates the background.
    painter.fillRect(rect(), Theme::panelBackground());
}
