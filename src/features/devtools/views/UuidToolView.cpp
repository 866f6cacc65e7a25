/*
 * Builds a two-page generator tool, one page for UUIDs and one for passwords, on top of a
 * UuidToolModel. Controls call the model's setters and generate methods, and the model's changed
 * signal runs refresh(), which writes options, results and the strength badge back into the
 * widgets of both pages. Signals are blocked while options are written, so loading a value isn't
 * mistaken for a user's choice. The UUID rows are rebuilt only when the list differs from the one
 * last shown. Both pages have to exist before the constructor's first refresh().
 */
#include "features/devtools/views/UuidToolView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/UuidToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DevToolsLook;

namespace {

// The three wrappers give label() and checkBox() a function to ask for the colour, in place of a
// colour fixed at build time.
QColor uuidTextPrimary()
{
    return Theme::textPrimary();
}
QColor uuidTextSecondary()
{
    return Theme::textSecondary();
}
QColor uuidTextTertiary()
{
    return Theme::textTertiary();
}

QColor strengthColor(DevToolsText::StrengthLevel level)
{
    switch (level) {
    case DevToolsText::StrengthLevel::veryStrong:
        return Theme::success();
    case DevToolsText::StrengthLevel::strong:
        return Theme::info();
    case DevToolsText::StrengthLevel::medium:
        return Theme::warning();
    // The weakest level leaves the switch and shares the final return, which also gives a defined
    // colour for a value outside the listed levels.
    case DevToolsText::StrengthLevel::weak:
        break;
    }
    return Theme::danger();
}

} // namespace

UuidToolView::UuidToolView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new UuidToolModel(this))
{
    m_model->onShowToast = windowToasts(state);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ModeHeader modes
        = modeHeader({ { QStringLiteral("number.square"), QStringLiteral("UUID 生成器 (v4)") },
                         { QStringLiteral("key"), QStringLiteral("安全随机密码 / Token") } },
            8, this);
    RoundedPanel *header = modes.panel;
    m_modeSwitch = modes.modeSwitch;
    connect(m_modeSwitch, &ModeSwitch::selectedChanged, m_model, &UuidToolModel::setSubMode);
    layout->addWidget(header);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));
    m_content = new QStackedWidget(this);
    // The sub mode is used directly as the page index in refresh(), so the pages must be added in
    // the same order as the mode entries above.
    m_content->addWidget(buildUuidPanel());
    m_content->addWidget(buildPasswordPanel());
    layout->addWidget(m_content, 1);
    // Connected only once both pages are built, since refresh() uses their widgets without null
    // checks.
    connect(m_model, &UuidToolModel::changed, this, &UuidToolView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

QWidget *UuidToolView::buildUuidPanel()
{
    // Has no parent yet; adding the page to the stacked widget in the constructor gives it an
    // owner.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    QVBoxLayout *settings = nullptr;
    auto *settingsCard = card(page, &settings, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    countRow->addWidget(label(QStringLiteral("生成数量:"), Painting::font(12, QFont::Medium),
        &uuidTextSecondary, settingsCard));
    m_count = new QComboBox(settingsCard);
    // The number is stored as item data beside the display text, so no text has to be parsed
    // later. Choosing the second entry, "5 个", passes 5 to the model.
    for (int count : { 1, 5, 10, 20 })
        m_count->addItem(QString::number(count) + QStringLiteral(" 个"), count);
    m_count->setFixedWidth(80);
    m_count->setFont(Painting::font(12));
    // activated fires only when the user picks an entry, not on setCurrentIndex(), which is why
    // refresh() can set this box without blocking its signals.
    connect(m_count, &QComboBox::activated, this,
        [this](int index) { m_model->setUuidCount(m_count->itemData(index).toInt()); });
    countRow->addWidget(m_count);
    row->addLayout(countRow);
    m_upper
        = checkBox(QStringLiteral("大写格式"), Painting::font(12), &uuidTextPrimary, settingsCard);
    m_hyphens = checkBox(
        QStringLiteral("包含连字符 (-)"), Painting::font(12), &uuidTextPrimary, settingsCard);
    connect(m_upper, &QCheckBox::toggled, m_model, &UuidToolModel::setUppercase);
    connect(m_hyphens, &QCheckBox::toggled, m_model, &UuidToolModel::setWithHyphens);
    row->addWidget(m_upper);
    row->addWidget(m_hyphens);
    row->addStretch(1);
    auto *regenerate = filledButton(QStringLiteral("arrow.clockwise"), QStringLiteral("重新生成"),
        11.5, { 10, 5, 10, 5 }, settingsCard);
    connect(regenerate, &PaintedButton::clicked, m_model, &UuidToolModel::generateUUIDs);
    row->addWidget(regenerate);
    m_copyAll = filledButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("复制全部"), 11.5, { 10, 5, 10, 5 },
        settingsCard, [] { return Theme::accent(); }, [] { return Theme::accentSoft(); });
    connect(m_copyAll, &PaintedButton::clicked, m_model, &UuidToolModel::copyAllUUIDs);
    row->addWidget(m_copyAll);
    settings->addLayout(row);
    column->addWidget(settingsCard);

    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    // This stretch stays the last item in the list layout and keeps a short list at the top.
    // refresh() inserts its rows in front of it.
    m_list->addStretch(1);
    column->addWidget(scrollArea(list, page), 1);
    return page;
}

QWidget *UuidToolView::buildPasswordPanel()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    QVBoxLayout *settings = nullptr;
    auto *settingsCard = card(page, &settings, 14);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(20);
    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(8);
    m_lengthLabel
        = label(QString(), Painting::font(12, QFont::DemiBold), &uuidTextPrimary, settingsCard);
    // The fixed width stops the slider from shifting when the length goes from one digit to two,
    // as from 9 to 10.
    m_lengthLabel->setFixedWidth(90);
    sliderRow->addWidget(m_lengthLabel);
    m_length = new QSlider(Qt::Horizontal, settingsCard);
    // Limits the lengths a user can choose to 6 through 64. A value set from code is clamped to
    // the same range by the slider.
    m_length->setRange(6, 64);
    m_length->setSingleStep(1);
    m_length->setFixedWidth(180);
    // Fires for each step while the handle is dragged, so the model is told of every new length on
    // the way and not just of the final one.
    connect(m_length, &QSlider::valueChanged, m_model, &UuidToolModel::setPasswordLength);
    sliderRow->addWidget(m_length);
    lengthRow->addLayout(sliderRow);
    lengthRow->addStretch(1);
    auto *generate = filledButton(QStringLiteral("arrow.clockwise"), QStringLiteral("生成新密码"),
        12, { 12, 6, 12, 6 }, settingsCard);
    connect(generate, &PaintedButton::clicked, m_model, &UuidToolModel::generatePassword);
    lengthRow->addWidget(generate);
    settings->addLayout(lengthRow);
    settings->addWidget(new DividerLine([] { return Theme::strongBorder(); }, settingsCard));
    auto *classes = new QHBoxLayout;
    classes->setSpacing(18);
    const QStringList names { QStringLiteral("大写字母 (A-Z)"), QStringLiteral("小写字母 (a-z)"),
        QStringLiteral("数字 (0-9)"), QStringLiteral("特殊符号 (!@#$...)") };
    // Pointers to the four setters, in the same order as the names above. refresh() relies on that
    // order as well through its states array, so a new character class has to be added at the same
    // position in all three and the loop counts raised.
    void (UuidToolModel::*setters[])(bool)
        = { &UuidToolModel::setIncludeUpper, &UuidToolModel::setIncludeLower,
              &UuidToolModel::setIncludeNumbers, &UuidToolModel::setIncludeSymbols };
    for (int i = 0; i < 4; ++i) {
        auto *box = checkBox(names[i], Painting::font(12), &uuidTextPrimary, settingsCard);
        connect(box, &QCheckBox::toggled, m_model, setters[i]);
        // The position in this list is the only link between a box and its option: index 2, for
        // example, is the digits box.
        m_classes.append(box);
        classes->addWidget(box);
    }
    classes->addStretch(1);
    settings->addLayout(classes);
    column->addWidget(settingsCard);

    QVBoxLayout *result = nullptr;
    auto *resultCard = card(page, &result, 16, 16);
    auto *passwordBox = new RoundedPanel(
        8, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.5); }, {}, resultCard);
    auto *passwordLayout = new QVBoxLayout(passwordBox);
    passwordLayout->setContentsMargins(20, 20, 20, 20);
    m_password = label(QString(), mono(20, QFont::Bold), &uuidTextPrimary, passwordBox);
    m_password->setAlignment(Qt::AlignCenter);
    m_password->setWordWrap(true);
    m_password->setTextInteractionFlags(Qt::TextSelectableByMouse);
    passwordLayout->addWidget(m_password);
    result->addWidget(passwordBox);
    auto *strengthRow = new QHBoxLayout;
    strengthRow->setSpacing(6);
    strengthRow->addWidget(
        label(QStringLiteral("安全等级:"), Painting::font(11), &uuidTextSecondary, resultCard));
    m_strength = label(QString(), Painting::font(11.5, QFont::Bold), &uuidTextPrimary, resultCard);
    strengthRow->addWidget(m_strength);
    strengthRow->addStretch(1);
    auto *copy = filledButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("复制密码"), 12, { 14, 6, 14, 6 }, resultCard,
        [] { return Theme::accent(); }, [] { return Theme::accentSoft(); });
    connect(copy, &PaintedButton::clicked, m_model, &UuidToolModel::copyPassword);
    strengthRow->addWidget(copy);
    result->addLayout(strengthRow);
    column->addWidget(resultCard);
    column->addStretch(1);
    // The badge's colours are written into a style sheet as fixed values, so a repaint alone would
    // keep the old ones. Running refresh() again builds the style sheet from the new theme.
    Painting::onThemeChange(m_strength, [this] { refresh(); });
    return page;
}

void UuidToolView::refresh()
{
    m_modeSwitch->setSelected(m_model->subMode());
    m_content->setCurrentIndex(m_model->subMode());
    {
        // Setting these controls emits toggled or valueChanged when the value differs, and those
        // signals are connected to the model's setters. Unblocked, a refresh would write back into
        // the model it is still reading from.
        const QSignalBlocker a(m_upper), b(m_hyphens), c(m_length);
        m_upper->setChecked(m_model->isUppercase());
        m_hyphens->setChecked(m_model->withHyphens());
        m_length->setValue(m_model->passwordOptions().length);
        // findData() returns -1 for a count that isn't offered, and the box then shows no
        // selection.
        m_count->setCurrentIndex(m_count->findData(m_model->uuidCount()));
        const auto &options = m_model->passwordOptions();
        // Has to follow the order in which buildPasswordPanel() filled m_classes: upper, lower,
        // digits, symbols.
        const bool states[] = { options.upper, options.lower, options.digits, options.symbols };
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker blocker(m_classes[i]);
            m_classes[i]->setChecked(states[i]);
        }
    }
    // Option changes on the password page and theme changes also end up here. Comparing the lists
    // first keeps the existing rows, along with any text selected in them, when the UUIDs are the
    // same.
    if (m_shownUuids != m_model->generatedUUIDs()) {
        m_shownUuids = m_model->generatedUUIDs();
        // The deleted rows leave the layout by themselves, so only the closing stretch remains in
        // m_list before the new rows go in.
        qDeleteAll(m_rows);
        m_rows.clear();
        QWidget *host = m_list->parentWidget();
        for (int i = 0; i < m_shownUuids.size(); ++i) {
            // A copy of its own, which the click handler below captures by value; the string stays
            // valid when m_shownUuids is replaced later.
            const QString uuid = m_shownUuids[i];
            auto *row = new RoundedPanel(
                6, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); },
                host);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(12, 8, 12, 8);
            rowLayout->setSpacing(12);
            // Numbers start at 1 and are padded to two digits, so i = 0 gives "01" and i = 19
            // gives "20". With the fixed width below, the UUIDs line up.
            auto *number
                = label(QString::asprintf("%02d", i + 1), mono(11), &uuidTextTertiary, row);
            number->setFixedWidth(24);
            rowLayout->addWidget(number);
            auto *text = label(uuid, mono(13, QFont::DemiBold), &uuidTextPrimary, row);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            rowLayout->addWidget(text, 1);
            auto *copy = copyChip(row);
            connect(
                copy, &PaintedButton::clicked, m_model, [this, uuid] { m_model->copyUUID(uuid); });
            rowLayout->addWidget(copy);
            // Inserting at i and not appending keeps the stretch behind the rows: row 0 goes in at
            // index 0 and moves the stretch to 1, row 1 goes in at 1 and moves it to 2.
            m_list->insertWidget(i, row);
            m_rows.append(row);
        }
    }
    m_lengthLabel->setText(
        QStringLiteral("字符长度: ") + QString::number(m_model->passwordOptions().length));
    m_password->setText(m_model->generatedPassword());
    // Colour and caption come from the same strength value, so the badge can't show a caption with
    // another level's colour.
    const auto strength = m_model->passwordStrength();
    const QColor color = strengthColor(strength.level);
    m_strength->setText(strength.label);
    // HexArgb writes colours as #AARRGGBB. The alpha part is needed for the background, which is
    // the text colour at 12 percent opacity; the plain RGB form would drop it and hide the text on
    // a solid block.
    m_strength->setStyleSheet(QStringLiteral(
        "QLabel { color: %1; background: %2; border-radius: 4px; padding: 2px 6px; }")
                                  .arg(color.name(QColor::HexArgb),
                                      Painting::withOpacity(color, 0.12).name(QColor::HexArgb)));
}

void UuidToolView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Skips shows that come from the window system, and skips the call when UUIDs already exist,
    // so leaving the tool and coming back keeps the list the user last saw.
    if (!event->spontaneous() && m_model->generatedUUIDs().isEmpty())
        m_model->appear();
}

void UuidToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole widget with the theme colour read at paint time, so the repaint requested in
    // the constructor for theme changes is enough to update it.
    painter.fillRect(rect(), Theme::panelBackground());
}
