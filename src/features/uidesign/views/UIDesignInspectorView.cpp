/*
 * Lays out the inspector panel and keeps it in step with the selection. The view model's signals
 * go through m_refresh to refresh(), which asks UIDesignInspectorRules for the sections that
 * apply, rebuilds them only when that list differs from the built one, and then runs the updaters.
 * A section builder creates its widgets, wires their edits to view model setters and, where it
 * shows values, appends an updater that writes those values back into the widgets. An edit thus
 * returns as an update, so showing a value must not set off the setter again: the sliders, hex
 * fields and text editor are filled with their signals blocked.
 */
#include "features/uidesign/views/UIDesignInspectorView.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/ToggleSwitch.h"
#include "core/ui/TransparentScrollArea.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignPanelWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace UIDesignPanelWidgets;

// What an updater gets to work with. refresh() makes it on the stack and it holds references to
// that call's locals, so an updater must not keep it or anything it refers to beyond its own run.
struct UIDesignInspectorView::Context
{
    const UIDesignViewModel &viewModel;
    // The one selected element as it is now.
    const std::optional<UIDesignElement> &element;
    // The element is another one than at the last update (or the sections are new): every
    // field shows its value, also one that has the focus.
    bool force = false;
};

namespace {

// Returns the widget and hands out its layout through the pointer, which must not be null. There
// are no margins of its own, so columns inside columns keep the same left and right edges.
QWidget *column(QWidget *parent, int spacing, QVBoxLayout **layout)
{
    auto *widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

// The row belongs to the column's layout from here on, so callers fill it but do not delete it.
// Widgets put into it become children of the widget that carries the column.
QHBoxLayout *row(QVBoxLayout *into, int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    into->addLayout(layout);
    return layout;
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    return label(
        text, 11, QFont::Normal, [] { return Theme::textSecondary(); }, parent);
}

// A 0...1 value on an integer slider: a thousand steps.
constexpr int kSliderSteps = 1000;

// The limits are given in the value's own units and turned into steps: 0.1 and 0.9 become 100 and
// 900. They are rounded because such a product need not come out as an exact whole number.
QSlider *fractionSlider(double minimum, double maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(
        int(std::lround(minimum * kSliderSteps)), int(std::lround(maximum * kSliderSteps)));
    // The slider does not take the focus, so a field that is being edited keeps it while the knob
    // is dragged.
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return slider;
}

void showFraction(QSlider *slider, double value)
{
    if (slider->isSliderDown())
        return; // the drag owns the knob
    // 0.333 becomes step 333, and 1.7 is first cut to 1 and becomes 1000. The slider then applies
    // its own range, so 0.05 on a slider from 0.1 to 0.9 shows at the lower end.
    const int position = int(std::lround(std::clamp(value, 0.0, 1.0) * kSliderSteps));
    if (slider->value() != position) {
        // valueChanged is wired to a setter. Unblocked, merely showing 0.3337 would move the knob
        // to 334 and write 0.334 back into the element as if the user had dragged it.
        const QSignalBlocker blocker(slider);
        slider->setValue(position);
    }
}

// A text field that writes on every edit: the echo never moves its cursor, because a field with
// the focus keeps its text unless another element was selected.
void showText(QLineEdit *edit, const QString &text, bool force)
{
    // A focused field may hold an unfinished entry, which only a forced update replaces. The text
    // is compared first because setText() moves the cursor to the end and clears the field's undo
    // history even when the text is the same.
    if ((force || !edit->hasFocus()) && edit->text() != text) {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
}

// The round swatch of a colour row.
class Swatch final : public QWidget
{
public:
    explicit Swatch(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(20, 20);
    }
    void setHex(const QString &hex)
    {
        // The updaters run after every kind of change, so the swatch repaints only when its colour
        // text is a different one.
        if (hex != m_hex) {
            m_hex = hex;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colorFromHex(m_hex));
        painter.setPen(QPen(QColor(0, 0, 0, int(255 * 0.15)), 1));
        // The outline is centred on the ellipse's edge. Pulling the 20 by 20 rectangle in by half
        // a unit on each side gives a 19 by 19 ellipse, whose 1 wide pen just reaches the widget's
        // border without being cut.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QString m_hex;
};

// The swatch and the "HEX" field of a colour row; returns the field.
QLineEdit *hexField(QHBoxLayout *into, QWidget *parent, Swatch **swatch)
{
    *swatch = new Swatch(parent);
    into->addWidget(*swatch);
    auto *box = new RoundedPanel(
        4, [] { return Theme::mutedSurface(); }, {}, parent, 0);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(6, 4, 6, 4);
    auto *edit = new QLineEdit(box);
    TextFieldLook::plain(edit, Fonts::monospaced(11));
    edit->setPlaceholderText(QStringLiteral("HEX"));
    boxLayout->addWidget(edit);
    // The stretch gives the field the width that is left, while the swatch beside it keeps its
    // fixed size.
    into->addWidget(box, 1);
    return edit;
}

} // namespace

UIDesignInspectorView::UIDesignInspectorView(UIDesignViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_refresh([this] { refresh(); })
{
    setFixedWidth(panelWidth);
    // Promises Qt that paintEvent() covers every pixel, so the background is not cleared
    // beforehand. paintEvent() must go on filling the whole rectangle, or old pixels would remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0); // the edge line
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 12, 14, 8);
    header->setSpacing(0);
    m_title = label(
        QString(), 11, QFont::Bold, [] { return Theme::textTertiary(); }, this);
    header->addWidget(m_title);
    header->addStretch(1);
    auto *close = symbolTile(
        QStringLiteral("xmark"), 11, QSize(20, 20), [] { return Theme::textTertiary(); }, {}, 4,
        this);
    close->setObjectName(QStringLiteral("inspectorClose"));
    connect(
        close, &QAbstractButton::clicked, this, [this] { m_viewModel.setInspectorOpen(false); });
    header->addWidget(close);
    layout->addLayout(header);
    layout->addWidget(new DividerLine(this));

    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(14, 14, 14, 14);
    m_contentLayout->setSpacing(14);
    m_scroll = transparentScrollArea(m_content, this);
    layout->addWidget(m_scroll, 1);

    Painting::repaintOnThemeChange(this);
    // Each of these signals leads to the same refresh, because the list of sections and the shown
    // values draw on all of this state. The loop variable has one type, so a signal added here
    // needs the same signature as the others.
    for (auto signal : { &UIDesignViewModel::changed, &UIDesignViewModel::documentChanged,
             &UIDesignViewModel::documentsChanged, &UIDesignViewModel::selectionChanged,
             &UIDesignViewModel::canvasChanged, &UIDesignViewModel::exportSettingsChanged }) {
        connect(&m_viewModel, signal, this, [this] { m_refresh.request(); });
    }
    // The first fill is done directly, so the sections exist when the constructor returns.
    refresh();
}

QString UIDesignInspectorView::headerTitle() const
{
    return m_title->text();
}

// m_sections and m_sectionWidgets run in parallel: the widget at position i belongs to the section
// at position i. A section that is not shown at the moment gives null.
QWidget *UIDesignInspectorView::section(Section section) const
{
    const qsizetype index = m_sections.indexOf(section);
    return index < 0 ? nullptr : m_sectionWidgets.value(index);
}

void UIDesignInspectorView::refreshNow()
{
    // Drops a request that is still waiting, since the refresh below already shows the current
    // state.
    m_refresh.cancel();
    refresh();
}

void UIDesignInspectorView::refresh()
{
    // A copy that lives for the whole pass; the context handed to the updaters refers to it.
    const std::optional<UIDesignElement> element = m_viewModel.selectedElement();
    const qsizetype count = m_viewModel.selectedElementIds().size();
    m_title->setText(UIDesignInspectorRules::headerTitle(count));
    const QList<Section> sections = UIDesignInspectorRules::sections(count, element);
    const QString elementId = element ? element->id : QString();
    // While the same element stays selected, a focused field keeps what is being typed. Going from
    // element a to element b makes the ids differ, and then even the focused field is overwritten;
    // otherwise text typed for a would stand in the field for b.
    bool force = elementId != m_elementId;
    // m_built matters on the first pass only: an empty section list would equal the initial
    // m_sections, and nothing would be set up.
    if (!m_built || sections != m_sections) {
        build(sections);
        // New widgets hold no values yet, so they are filled whatever has the focus.
        force = true;
    }
    m_elementId = elementId;
    const Context context { m_viewModel, element, force };
    // The updaters run in the order in which the sections appended them. Going through
    // std::as_const keeps the loop from detaching the shared list.
    for (const Updater &update : std::as_const(m_updaters))
        update(context);
}

void UIDesignInspectorView::build(const QList<Section> &sections)
{
    ++m_buildCount;
    m_built = true;
    // The updaters go before the widgets, because their lambdas hold bare pointers to the widgets
    // that are removed below.
    m_updaters.clear();
    // The old sections go (a field among them may have the focus: it goes with them).
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        // Deletion waits for the event loop, so a widget whose own signal led to this rebuild is
        // not destroyed while its handler is still running.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // The layout item is handed over by takeAt() and does not own its widget, so the two are
        // deleted separately. The stretch at the end is an item without a widget.
        delete item;
    }
    // Until the deferred deletion happens the old sections are still children of m_content. Hiding
    // them keeps them from showing together with the new ones.
    for (QWidget *widget : std::as_const(m_sectionWidgets))
        widget->hide();
    m_sectionWidgets.clear();
    m_sections = sections;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // Dividers stand between sections only: three sections get two. They are not entered in
        // m_sectionWidgets, whose positions must match m_sections.
        if (i > 0)
            m_contentLayout->addWidget(new DividerLine(m_content));
        QWidget *widget = buildSection(sections.at(i), m_content);
        m_sectionWidgets.append(widget);
        m_contentLayout->addWidget(widget);
    }
    // Takes up the free height, so the sections stay at the top when the panel is taller than its
    // content.
    m_contentLayout->addStretch(1);
}

// The one place where a Section value is mapped to its builder. The switch has no default, so
// compilers that check enum switches can point out a value that was added without a case.
QWidget *UIDesignInspectorView::buildSection(Section section, QWidget *parent)
{
    switch (section) {
    case Section::alignment:
        return alignmentSection(parent);
    case Section::positionSize:
        return positionSection(parent);
    case Section::fill:
        return fillSection(parent);
    case Section::stroke:
        return strokeSection(parent);
    case Section::shadow:
        return shadowSection(parent);
    case Section::typography:
        return typographySection(parent);
    case Section::shapeParameters:
        return shapeSection(parent);
    case Section::group:
        return groupSection(parent);
    case Section::multiSelection:
        return multiSelectionSection(parent);
    case Section::canvas:
        return canvasSection(parent);
    case Section::exportSettings:
        return exportSection(parent);
    }
    // Reached only by a value outside the enumerators. An empty widget instead of null lets
    // build() add it to the layout like the others.
    return new QWidget(parent);
}

// Alignment, position and size

QWidget *UIDesignInspectorView::alignmentSection(QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 6, &layout);
    section->setObjectName(QStringLiteral("alignmentSection"));
    layout->addWidget(sectionTitle(QStringLiteral("对齐"), section));
    QHBoxLayout *buttons = row(layout, 4);
    struct Button
    {
        const char *symbol;
        const char *tip;
        UIDesignAlignment mode;
    };
    // The order here is the order on screen: three horizontal alignments, three vertical ones,
    // then the two distributions. The symbols and tips are plain UTF-8 strings and are therefore
    // converted with fromUtf8() in the loop.
    static const Button kButtons[] = {
        { "align.horizontal.left", "左对齐", UIDesignAlignment::alignLeft },
        { "align.horizontal.center", "水平居中", UIDesignAlignment::alignCenterHorizontal },
        { "align.horizontal.right", "右对齐", UIDesignAlignment::alignRight },
        { "align.vertical.top", "顶对齐", UIDesignAlignment::alignTop },
        { "align.vertical.center", "垂直居中", UIDesignAlignment::alignCenterVertical },
        { "align.vertical.bottom", "底对齐", UIDesignAlignment::alignBottom },
        { "distribute.horizontal.center", "水平等距分布", UIDesignAlignment::distributeHorizontal },
        { "distribute.vertical.center", "垂直等距分布", UIDesignAlignment::distributeVertical },
    };
    int index = 0;
    for (const Button &button : kButtons) {
        // A stretch before the fourth and the seventh tile splits the eight into groups of 3, 3
        // and 2. The indexes follow the table above, so an entry added in the middle means moving
        // them.
        if (index == 3 || index == 6)
            buttons->addStretch(1);
        auto *tile = symbolTile(
            QString::fromUtf8(button.symbol), 11, QSize(22, 22),
            [] { return Theme::textPrimary(); }, [] { return Theme::mutedSurface(); }, 4, section);
        tile->setToolTip(QString::fromUtf8(button.tip));
        tile->setObjectName(EnumText::text(button.mode));
        const UIDesignAlignment mode = button.mode;
        connect(tile, &QAbstractButton::clicked, this,
            [this, mode] { m_viewModel.alignSelection(mode); });
        buttons->addWidget(tile);
        ++index;
    }
    // The tiles only trigger actions and show no value of the element, so this section appends no
    // updater.
    return section;
}

QWidget *UIDesignInspectorView::positionSection(QWidget *parent)
{
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 8, &layout);
    section->setObjectName(QStringLiteral("positionSection"));
    layout->addWidget(sectionTitle(QStringLiteral("位置与尺寸"), section));
    // The lambdas below outlive this method, so they copy this pointer rather than refer to a
    // local.
    UIDesignViewModel *vm = &m_viewModel;
    // Makes one number field and both directions of its traffic: commit writes an edit to the view
    // model, member names the element's value that the updater reads back. The two must concern
    // the same property. This helper captures by reference and is used only while the method runs;
    // the updater it stores copies what it needs.
    const auto field = [&](QHBoxLayout *into, const QString &name, const QString &suffix,
                           std::function<void(double)> commit, double UIDesignElement::*member) {
        auto *numberField = new UIDesignNumberField(name, suffix, section);
        numberField->setObjectName(QStringLiteral("field ") + name);
        numberField->onCommit = std::move(commit);
        into->addWidget(numberField, 1);
        m_updaters.append([numberField, member](const Context &context) {
            if (context.element)
                numberField->setValue((*context.element).*member);
        });
    };
    QHBoxLayout *first = row(layout, 8);
    // Only the edited axis carries a number. The other is passed as nullopt instead of the value
    // on screen, so an edit of X does not write back a Y that was read earlier. Y, W and H below
    // work the same way.
    field(
        first, QStringLiteral("X"), {},
        [vm](double value) { vm->setSelectedPosition(value, std::nullopt); }, &UIDesignElement::x);
    field(
        first, QStringLiteral("Y"), {},
        [vm](double value) { vm->setSelectedPosition(std::nullopt, value); }, &UIDesignElement::y);
    QHBoxLayout *second = row(layout, 8);
    field(
        second, QStringLiteral("W"), {},
        [vm](double value) { vm->setSelectedSize(value, std::nullopt); }, &UIDesignElement::width);
    field(
        second, QStringLiteral("H"), {},
        [vm](double value) { vm->setSelectedSize(std::nullopt, value); }, &UIDesignElement::height);
    QHBoxLayout *third = row(layout, 8);
    // The typed angle goes through normalizedAngle() like that of the rotate buttons below, so
    // both ways of turning store angles by one rule.
    field(
        third, QStringLiteral("∠"), QStringLiteral("°"),
        [vm](double value) {
            vm->setSelectedRotation(UIDesignInspectorRules::normalizedAngle(value));
        },
        &UIDesignElement::rotation);
    field(
        third, QStringLiteral("R"), {}, [vm](double value) { vm->setSelectedCornerRadius(value); },
        &UIDesignElement::cornerRadius);

    QHBoxLayout *rotate = row(layout, 6);
    // Makes a button that turns the element by a fixed step from its present angle. An element at
    // 30 with a step of -90 passes -60 to normalizedAngle(), and the result is stored. Without a
    // single selected element a click does nothing.
    const auto rotateButton
        = [&](const QString &symbol, const QString &text, const QString &tip, double step) {
              auto *button = chip(
                  22,
                  [symbol, text] {
                      ChipLook look;
                      look.symbol = symbol;
                      look.symbolSize = 10;
                      look.text = text;
                      look.font = Painting::font(10, QFont::Medium);
                      look.color = Theme::textPrimary();
                      look.fill = Theme::mutedSurface();
                      return look;
                  },
                  section);
              button->setToolTip(tip);
              button->setObjectName(text);
              connect(button, &QAbstractButton::clicked, this, [vm, step] {
                  // The element as it is at the click, not as it was drawn.
                  if (const auto element = vm->selectedElement())
                      vm->setSelectedRotation(
                          UIDesignInspectorRules::normalizedAngle(element->rotation + step));
              });
              rotate->addWidget(button, 1);
          };
    rotateButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("-90°"),
        QStringLiteral("逆时针旋转 90°"), -90);
    rotateButton(QStringLiteral("arrow.clockwise"), QStringLiteral("+90°"),
        QStringLiteral("顺时针旋转 90°"), 90);

    QHBoxLayout *opacity = row(layout, 8);
    opacity->addWidget(rowLabel(QStringLiteral("不透明度"), section));
    // The knob's range is 0 to 1000, and the connection below divides by the same constant: a knob
    // at 250 sets an opacity of 0.25.
    QSlider *slider = fractionSlider(0, 1, section);
    slider->setObjectName(QStringLiteral("opacitySlider"));
    // Every value the knob passes through is applied (one undo step each).
    connect(slider, &QSlider::valueChanged, this,
        [vm](int value) { vm->setSelectedOpacity(double(value) / kSliderSteps); });
    opacity->addWidget(slider, 1);
    QLabel *readout = label(
        QString(), 10, QFont::Normal, [] { return Theme::textPrimary(); }, section);
    readout->setFont(Fonts::monospaced(10));
    readout->setObjectName(QStringLiteral("opacityReadout"));
    // A fixed width keeps the slider beside it from changing its length as the text gets longer or
    // shorter.
    readout->setFixedWidth(32);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    opacity->addWidget(readout);
    m_updaters.append([slider, readout](const Context &context) {
        if (!context.element)
            return;
        // During a drag showFraction() leaves the knob alone, but the readout below is still set,
        // so the number follows the value that the drag has stored.
        showFraction(slider, context.element->opacity);
        readout->setText(UIDesignInspectorRules::percentText(context.element->opacity));
    });
    return section;
}

// Fill, stroke, shadow

namespace {

// A section whose rows below the header show only while its switch is on.
struct SwitchedSection
{
    // The widget that the builder returns. Rows are added to body, and hiding bodyWidget hides
    // them all at once while the header stays. The pointers belong to Qt's parent chain, so the
    // struct can be copied into lambdas freely.
    QWidget *section = nullptr;
    QVBoxLayout *body = nullptr;
    QWidget *bodyWidget = nullptr;
    ToggleSwitch *toggle = nullptr;
};

// Builds the frame only. The caller has to connect the switch to a setter and append an updater
// that sets both the switch and the visibility of the body, as the two are not linked here. The
// switch's object name comes from the section's: "fill" gives "fillSwitch".
SwitchedSection switchedSection(const QString &title, const QString &name, QWidget *parent)
{
    SwitchedSection s;
    QVBoxLayout *layout = nullptr;
    s.section = column(parent, 8, &layout);
    s.section->setObjectName(name);
    QHBoxLayout *header = row(layout, 0);
    header->addWidget(sectionTitle(title, s.section));
    header->addStretch(1);
    s.toggle = new ToggleSwitch(QSize(26, 15), s.section);
    s.toggle->setObjectName(name + QStringLiteral("Switch"));
    header->addWidget(s.toggle);
    s.bodyWidget = column(s.section, 8, &s.body);
    layout->addWidget(s.bodyWidget);
    return s;
}

} // namespace

QWidget *UIDesignInspectorView::fillSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    SwitchedSection s
        = switchedSection(QStringLiteral("填充 (Fill)"), QStringLiteral("fill"), parent);
    // Wired to clicked and not to toggled: setChecked() in the updater emits toggled but not
    // clicked, so showing the state is not taken for an edit.
    connect(
        s.toggle, &QAbstractButton::clicked, this, [vm](bool on) { vm->setSelectedHasFill(on); });
    QHBoxLayout *colorRow = row(s.body, 8);
    Swatch *swatch = nullptr;
    QLineEdit *hex = hexField(colorRow, s.bodyWidget, &swatch);
    hex->setObjectName(QStringLiteral("fillHex"));
    // textEdited fires for the user's typing and not for setText(), so the updater does not come
    // back here. Each keystroke is passed on as it stands, unfinished entries such as "#12"
    // included.
    connect(hex, &QLineEdit::textEdited, this,
        [vm](const QString &text) { vm->setSelectedFillColor(text); });
    QLabel *percent = label(
        QString(), 10, QFont::Normal, [] { return Theme::textSecondary(); }, s.bodyWidget);
    percent->setFont(Fonts::monospaced(10));
    percent->setObjectName(QStringLiteral("fillOpacity"));
    colorRow->addWidget(percent);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    const QStringList &presets = UIDesignInspectorRules::presetColors();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // A copy for the lambdas, which paint and react long after the loop has ended.
        const QString color = presets.at(i);
        auto *swatchButton = new PaintedButton(
            QSize(10, 16),
            [color](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect.adjusted(0.25, 0.25, -0.25, -0.25), 3,
                    colorFromHex(color), QColor(0, 0, 0, int(255 * 0.1)), 0.5);
            },
            s.bodyWidget);
        // Lets the buttons share the width of their row, while their height stays as given.
        swatchButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatchButton->setObjectName(QStringLiteral("preset ") + color);
        swatchButton->setToolTip(color);
        connect(swatchButton, &QAbstractButton::clicked, this,
            [vm, color] { vm->setSelectedFillColor(color); });
        // Eight presets to a row: the one at index 10 goes to row 1, column 2.
        grid->addWidget(swatchButton, int(i / 8), int(i % 8));
    }
    s.body->addLayout(grid);

    // The body's widgets are set even while it is hidden, so the colour is up to date at the
    // moment the fill is switched on. Capturing s copies its pointers, not the widgets.
    m_updaters.append([s, swatch, hex, percent](const Context &context) {
        if (!context.element)
            return;
        const UIDesignElement &e = *context.element;
        s.toggle->setChecked(e.hasFill);
        s.bodyWidget->setVisible(e.hasFill);
        swatch->setHex(e.fillColor);
        showText(hex, e.fillColor, context.force);
        percent->setText(UIDesignInspectorRules::percentText(e.fillOpacity));
    });
    return s.section;
}

QWidget *UIDesignInspectorView::strokeSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    SwitchedSection s
        = switchedSection(QStringLiteral("描边与线条 (Stroke)"), QStringLiteral("stroke"), parent);
    connect(
        s.toggle, &QAbstractButton::clicked, this, [vm](bool on) { vm->setSelectedHasStroke(on); });
    QHBoxLayout *colorRow = row(s.body, 8);
    Swatch *swatch = nullptr;
    QLineEdit *hex = hexField(colorRow, s.bodyWidget, &swatch);
    hex->setObjectName(QStringLiteral("strokeHex"));
    connect(hex, &QLineEdit::textEdited, this,
        [vm](const QString &text) { vm->setSelectedStrokeColor(text); });
    auto *widthGroup = new QHBoxLayout;
    widthGroup->setSpacing(2);
    widthGroup->addWidget(label(
        QStringLiteral("粗细"), 10, QFont::Normal, [] { return Theme::textTertiary(); },
        s.bodyWidget));
    auto *width = new UIDesignNumberField(QString(), QString(), s.bodyWidget);
    width->setObjectName(QStringLiteral("strokeWidth"));
    width->setWholeNumbers(true);
    width->setFieldWidth(34);
    width->setPlaceholder(QStringLiteral("1"));
    // The field calls this with the user's number; the updater below goes the other way through
    // setValue().
    width->onCommit = [vm](double value) { vm->setSelectedStrokeWidth(value); };
    widthGroup->addWidget(width);
    colorRow->addLayout(widthGroup);

    QHBoxLayout *styles = row(s.body, 6);
    // Makes one of the two style buttons. The button remembers no state of its own: each painting
    // asks the view model for the selected element and compares its style, so a repaint is enough
    // to move the highlight.
    const auto styleChip = [&](StrokeStyleType style) {
        auto *button = new PaintedButton(
            QSize(40, 22),
            [vm, style](QPainter &painter, const QRectF &rect, bool) {
                const auto element = vm->selectedElement();
                const bool current = element && element->strokeStyle == style;
                Painting::paintRoundedRect(
                    painter, rect, 4, current ? Theme::accentSoft() : Theme::mutedSurface());
                const QFont font = Painting::font(10);
                const QString text = style == StrokeStyleType::solid ? QStringLiteral("实线")
                                                                     : QStringLiteral("虚线");
                const qreal textWidth = Painting::textSize(text, font).width();
                painter.setPen(Theme::textPrimary());
                // In a rectangle 100 wide with a name 20 wide, the bar gets 100 - 16 - 4 - 20 = 60
                // and runs from 8 to 68. The name starts at 72 and ends 8 before the right edge.
                // When the name leaves no space the bar's width stops at 0 instead of turning
                // negative.
                if (style == StrokeStyleType::solid) {
                    // A bar that takes the free width, then the name.
                    const QRectF bar(rect.left() + 8, rect.center().y() - 1,
                        std::max<qreal>(0, rect.width() - 16 - 4 - textWidth), 2);
                    painter.fillRect(bar, Theme::textPrimary());
                    painter.setFont(font);
                    painter.drawText(
                        QRectF(bar.right() + 4, rect.top(), textWidth + 1, rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, text);
                } else {
                    const QFont dashFont = Painting::font(10, QFont::Bold);
                    const QString dashes = QStringLiteral("- - -");
                    const qreal dashWidth = Painting::textSize(dashes, dashFont).width();
                    // Dashes, a gap of 4 and the name are centred as one block. With dashes 30
                    // wide and a name 20 wide in a rectangle from 0 to 100, the block is 54 wide
                    // and starts at 50 - 27 = 23.
                    const qreal x = rect.center().x() - (dashWidth + 4 + textWidth) / 2;
                    painter.setFont(dashFont);
                    painter.drawText(QRectF(x, rect.top(), dashWidth + 1, rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, dashes);
                    painter.setFont(font);
                    painter.drawText(
                        QRectF(x + dashWidth + 4, rect.top(), textWidth + 1, rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, text);
                }
            },
            s.bodyWidget);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("style ") + EnumText::text(style));
        connect(button, &QAbstractButton::clicked, this,
            [vm, style] { vm->setSelectedStrokeStyle(style); });
        styles->addWidget(button, 1);
        return button;
    };
    QWidget *solid = styleChip(StrokeStyleType::solid);
    QWidget *dashed = styleChip(StrokeStyleType::dashed);

    // Besides setting the fields, this repaints both style buttons: the one that loses the
    // highlight has to change as well as the one that gains it.
    m_updaters.append([s, swatch, hex, width, solid, dashed](const Context &context) {
        if (!context.element)
            return;
        const UIDesignElement &e = *context.element;
        s.toggle->setChecked(e.hasStroke);
        s.bodyWidget->setVisible(e.hasStroke);
        swatch->setHex(e.strokeColor);
        showText(hex, e.strokeColor, context.force);
        width->setValue(e.strokeWidth);
        solid->update();
        dashed->update();
    });
    return s.section;
}

QWidget *UIDesignInspectorView::shadowSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    SwitchedSection s
        = switchedSection(QStringLiteral("投影效果 (Effects)"), QStringLiteral("shadow"), parent);
    connect(
        s.toggle, &QAbstractButton::clicked, this, [vm](bool on) { vm->setSelectedHasShadow(on); });
    QHBoxLayout *fields = row(s.body, 8);
    // The counterpart of the helper in positionSection(): one field, its setter call and its
    // updater. It adds to the one row of this section and marks its object names with "shadow ",
    // which keeps X and Y here apart from the position's fields.
    const auto field = [&](const QString &name, std::function<void(double)> commit,
                           double UIDesignElement::*member) {
        auto *numberField = new UIDesignNumberField(name, QString(), s.bodyWidget);
        numberField->setObjectName(QStringLiteral("shadow ") + name);
        numberField->onCommit = std::move(commit);
        fields->addWidget(numberField, 1);
        m_updaters.append([numberField, member](const Context &context) {
            if (context.element)
                numberField->setValue((*context.element).*member);
        });
    };
    // X, Y and blur are the third, fourth and fifth arguments of setSelectedShadow(). The three
    // calls differ only in where the number stands, and as each of these places accepts a double,
    // the compiler would not notice a swap.
    field(
        QStringLiteral("X"),
        [vm](double v) {
            vm->setSelectedShadow(std::nullopt, std::nullopt, v, std::nullopt, std::nullopt);
        },
        &UIDesignElement::shadowX);
    field(
        QStringLiteral("Y"),
        [vm](double v) {
            vm->setSelectedShadow(std::nullopt, std::nullopt, std::nullopt, v, std::nullopt);
        },
        &UIDesignElement::shadowY);
    field(
        QStringLiteral("模糊"),
        [vm](double v) {
            vm->setSelectedShadow(std::nullopt, std::nullopt, std::nullopt, std::nullopt, v);
        },
        &UIDesignElement::shadowBlur);
    // The switch has an updater of its own, next to those the three fields appended. They touch
    // different widgets, so their order among each other does not matter.
    m_updaters.append([s](const Context &context) {
        if (!context.element)
            return;
        s.toggle->setChecked(context.element->hasShadow);
        s.bodyWidget->setVisible(context.element->hasShadow);
    });
    return s.section;
}

// Text, polygon and star, group, multi-selection

QWidget *UIDesignInspectorView::typographySection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 8, &layout);
    section->setObjectName(QStringLiteral("typographySection"));
    layout->addWidget(sectionTitle(QStringLiteral("文本排版"), section));

    auto *box = new RoundedPanel(
        5, [] { return Theme::mutedSurface(); }, {}, section, 0);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    auto *editor = new QPlainTextEdit(box);
    editor->setObjectName(QStringLiteral("textEditor"));
    TextFieldLook::plain(editor, Painting::font(12));
    // Tab moves on to the next field instead of putting a tab character into the element's text.
    editor->setTabChangesFocus(true);
    boxLayout->addWidget(editor);
    box->setFixedHeight(54);
    layout->addWidget(box);
    // Every change of the content is one setter call (one undo step).
    connect(editor, &QPlainTextEdit::textChanged, this,
        [vm, editor] { vm->setSelectedText(editor->toPlainText()); });

    QHBoxLayout *sizeRow = row(layout, 8);
    auto *sizeGroup = new QHBoxLayout;
    sizeGroup->setSpacing(2);
    sizeGroup->addWidget(label(
        QStringLiteral("字号"), 10, QFont::Normal, [] { return Theme::textTertiary(); }, section));
    auto *fontSize = new UIDesignNumberField(QString(), QString(), section);
    fontSize->setObjectName(QStringLiteral("fontSize"));
    fontSize->setWholeNumbers(true);
    fontSize->setFieldWidth(38);
    fontSize->onCommit = [vm](double value) { vm->setSelectedFontSize(value); };
    sizeGroup->addWidget(fontSize);
    sizeRow->addLayout(sizeGroup);
    sizeRow->addStretch(1);
    // The first function gives the caption, the second the choices. Both ask the view model when
    // they are called, so they follow the selection without being rebuilt; with no single element
    // selected the caption is empty and no choice is marked.
    PaintedButton *weight = menuButton(
        [vm] {
            const auto element = vm->selectedElement();
            return element ? element->fontWeight : QString();
        },
        [vm] {
            QList<MenuChoice> choices;
            const auto element = vm->selectedElement();
            for (const QString &name : UIDesignInspectorRules::fontWeights()) {
                // Only an exact match is marked.
                choices.append({ name, element && element->fontWeight == name,
                    [vm, name] { vm->setSelectedFontWeight(name); } });
            }
            return choices;
        },
        90, section);
    weight->setObjectName(QStringLiteral("fontWeight"));
    sizeRow->addWidget(weight);

    QHBoxLayout *alignRow = row(layout, 4);
    QList<QWidget *> alignButtons;
    const std::pair<const char *, TextAlignmentType> kAlignments[] = {
        { "text.alignleft", TextAlignmentType::left },
        { "text.aligncenter", TextAlignmentType::center },
        { "text.alignright", TextAlignmentType::right },
    };
    for (const auto &[symbol, alignment] : kAlignments) {
        // A plain copy for the lambdas below. The table is a local of this method, so a reference
        // into it would dangle by the time a button is painted or clicked.
        const TextAlignmentType value = alignment;
        auto *button = symbolTile(
            QString::fromUtf8(symbol), 11, QSize(40, 22),
            [vm, value] {
                const auto element = vm->selectedElement();
                return element && element->textAlign == value ? Theme::accent()
                                                              : Theme::textPrimary();
            },
            [vm, value] {
                const auto element = vm->selectedElement();
                return element && element->textAlign == value ? Theme::accentSoft()
                                                              : Theme::mutedSurface();
            },
            4, section);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("align ") + EnumText::text(value));
        connect(button, &QAbstractButton::clicked, this,
            [vm, value] { vm->setSelectedTextAlign(value); });
        alignRow->addWidget(button, 1);
        alignButtons.append(button);
    }

    m_updaters.append([editor, fontSize, weight, alignButtons](const Context &context) {
        if (!context.element)
            return;
        const UIDesignElement &e = *context.element;
        // Unlike a line edit's textEdited, textChanged also fires for setPlainText(), so without
        // the blocker showing an element's text would set it again as an edit. The text is left
        // alone while the editor has the focus, since setPlainText() resets the cursor and the
        // undo history.
        if ((context.force || !editor->hasFocus()) && editor->toPlainText() != e.text) {
            const QSignalBlocker blocker(editor);
            editor->setPlainText(e.text);
        }
        fontSize->setValue(e.fontSize);
        weight->refresh();
        for (QWidget *button : alignButtons)
            button->update();
    });
    return section;
}

QWidget *UIDesignInspectorView::shapeSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 8, &layout);
    section->setObjectName(QStringLiteral("shapeSection"));
    QLabel *title = sectionTitle(QString(), section);
    layout->addWidget(title);

    QHBoxLayout *countRow = row(layout, 8);
    QLabel *countLabel = rowLabel(QString(), section);
    countRow->addWidget(countLabel);
    // Both buttons come through here, working from the count at the time of the click. The result
    // stays within 3 and 16: plus at 16 gives 16 again and calls no setter, so no edit without a
    // change is made. A stored count of 20 is brought to 16 by minus, as 19 is above the limit.
    const auto stepTo = [vm](int delta) {
        const auto element = vm->selectedElement();
        if (!element)
            return;
        // The template argument is spelled out so that the sum and the two int limits are taken as
        // one type; std::clamp could not deduce it from mixed ones.
        const std::int64_t next = std::clamp<std::int64_t>(element->pointCount + delta, 3, 16);
        if (next != element->pointCount)
            vm->setSelectedPointCount(next);
    };
    auto *minus = symbolTile(
        QStringLiteral("minus"), 9, QSize(22, 20), [] { return Theme::textPrimary(); },
        [] { return Theme::mutedSurface(); }, 4, section);
    minus->setObjectName(QStringLiteral("pointCountDown"));
    connect(minus, &QAbstractButton::clicked, this, [stepTo] { stepTo(-1); });
    QLabel *count = label(
        QString(), 11, QFont::Normal, [] { return Theme::textPrimary(); }, section);
    count->setFont(Fonts::monospaced(11));
    count->setObjectName(QStringLiteral("pointCount"));
    count->setMinimumWidth(18);
    count->setAlignment(Qt::AlignCenter);
    auto *plus = symbolTile(
        QStringLiteral("plus"), 9, QSize(22, 20), [] { return Theme::textPrimary(); },
        [] { return Theme::mutedSurface(); }, 4, section);
    plus->setObjectName(QStringLiteral("pointCountUp"));
    connect(plus, &QAbstractButton::clicked, this, [stepTo] { stepTo(1); });
    countRow->addWidget(count);
    countRow->addWidget(minus);
    countRow->addWidget(plus);
    countRow->addStretch(1);

    // A widget and not a row() layout, because the updater hides the whole line for polygons, and
    // a layout cannot be hidden.
    auto *ratioRow = new QWidget(section);
    auto *ratioLayout = new QHBoxLayout(ratioRow);
    ratioLayout->setContentsMargins(0, 0, 0, 0);
    ratioLayout->setSpacing(8);
    ratioLayout->addWidget(rowLabel(QStringLiteral("内径比例"), ratioRow));
    // The knob runs from 100 to 900. A stored ratio outside 0.1 to 0.9 appears at the nearer end
    // but is not altered by being shown, as showFraction() blocks the signal.
    QSlider *ratio = fractionSlider(0.1, 0.9, ratioRow);
    ratio->setObjectName(QStringLiteral("innerRadiusSlider"));
    connect(ratio, &QSlider::valueChanged, this,
        [vm](int value) { vm->setSelectedInnerRadiusRatio(double(value) / kSliderSteps); });
    ratioLayout->addWidget(ratio, 1);
    layout->addWidget(ratioRow);

    // Polygon and star share these widgets. Going from one to the other need not rebuild the
    // section, so the title, the label and the ratio's visibility are set on every pass and not at
    // construction.
    m_updaters.append([title, countLabel, count, ratioRow, ratio](const Context &context) {
        if (!context.element)
            return;
        const UIDesignElement &e = *context.element;
        const bool star = e.type == UIElementType::star;
        title->setText(star ? QStringLiteral("星形参数") : QStringLiteral("多边形参数"));
        countLabel->setText(star ? QStringLiteral("尖角数") : QStringLiteral("边数"));
        count->setText(QString::number(e.pointCount));
        ratioRow->setVisible(star);
        showFraction(ratio, e.innerRadiusRatio);
    });
    return section;
}

QWidget *UIDesignInspectorView::groupSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 8, &layout);
    section->setObjectName(QStringLiteral("groupSection"));
    layout->addWidget(sectionTitle(QStringLiteral("编组信息 (Group)"), section));
    QHBoxLayout *info = row(layout, 4);
    auto *icon = symbolTile(
        QStringLiteral("square.stack.3d.up"), 11, QSize(14, 14),
        [] { return Theme::textSecondary(); }, {}, 0, section);
    // symbolTile() makes a button, but here it serves as a picture only. Mouse events pass through
    // it to the section, so it cannot be pressed.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setCursor(Qt::ArrowCursor);
    info->addWidget(icon);
    QLabel *members = rowLabel(QString(), section);
    members->setObjectName(QStringLiteral("memberCount"));
    info->addWidget(members);
    info->addStretch(1);
    auto *ungroup = new PaintedButton(
        [] {
            const QSizeF text = Painting::textSize(
                QStringLiteral("解散编组"), Painting::font(11, QFont::DemiBold));
            // The text is measured with the same words and font that the painting function below
            // sets, so they have to be changed together. A text 44.2 wide is rounded up to 45 and
            // gives a button 45 + 10 + 3 + 16 = 74 wide.
            return QSize(int(std::ceil(text.width())) + 10 + 3 + 16, 22);
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            ChipLook look;
            look.symbol = QStringLiteral("square.stack.3d.up.badge.automatic");
            look.text = QStringLiteral("解散编组");
            look.font = Painting::font(11, QFont::DemiBold);
            look.color = Theme::accent();
            look.fill = Theme::accentSoft();
            paintChip(painter, rect, look);
        },
        section);
    ungroup->setObjectName(QStringLiteral("ungroup"));
    connect(ungroup, &QAbstractButton::clicked, this, [vm] { vm->ungroupSelection(); });
    info->addWidget(ungroup);
    m_updaters.append([members](const Context &context) {
        if (!context.element)
            return;
        // The count is taken from the open design on each pass. The design is an optional while
        // directMemberCount() takes a pointer, so having none open is passed on as null.
        const auto &document = context.viewModel.selectedDocument();
        const int count = UIDesignInspectorRules::directMemberCount(
            document ? &*document : nullptr, context.element->id);
        members->setText(QString::number(count) + QStringLiteral(" 个从属子图元"));
    });
    return section;
}

QWidget *UIDesignInspectorView::multiSelectionSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 8, &layout);
    section->setObjectName(QStringLiteral("multiSelectionSection"));
    QLabel *count = label(
        QString(), 12, QFont::Bold, [] { return Theme::textPrimary(); }, section);
    count->setObjectName(QStringLiteral("selectionCount"));
    layout->addWidget(count);
    auto *group = chip(
        26,
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("square.stack.3d.up");
            look.symbolSize = 11;
            look.symbolWeight = QFont::Bold;
            look.text = withShortcut(QStringLiteral("编组选中图元"), Qt::CTRL | Qt::Key_G);
            look.font = Painting::font(11, QFont::DemiBold);
            look.color = Qt::white;
            look.fill = Theme::accent();
            look.radius = 5;
            look.spacing = 4;
            return look;
        },
        section);
    group->setObjectName(QStringLiteral("groupSelection"));
    connect(group, &QAbstractButton::clicked, this, [vm] { vm->groupSelection(); });
    layout->addWidget(group);
    QLabel *hint = rowLabel(
        QStringLiteral("您可以在上方进行批量水平/垂直对齐，或在下方进行批量导出。"), section);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // Does not ask for context.element, which stands for a single selected element. The number
    // comes from the list of selected ids instead.
    m_updaters.append([count](const Context &context) {
        count->setText(QStringLiteral("已选中 ")
            + QString::number(context.viewModel.selectedElementIds().size())
            + QStringLiteral(" 个图元"));
    });
    return section;
}

// Canvas and export

QWidget *UIDesignInspectorView::canvasSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 10, &layout);
    section->setObjectName(QStringLiteral("canvasSection"));
    layout->addWidget(sectionTitle(QStringLiteral("画布背景与网格"), section));
    QHBoxLayout *background = row(layout, 8);
    background->addWidget(rowLabel(QStringLiteral("背景颜色"), section));
    background->addStretch(1);
    auto *presets = new QHBoxLayout;
    presets->setSpacing(6);
    QList<QWidget *> presetButtons;
    for (const UIDesignInspectorRules::BackgroundPreset &preset :
        UIDesignInspectorRules::backgroundPresets()) {
        // Copied because the painting and click functions are used after the loop has ended.
        const QString hex = preset.hex;
        auto *button = new PaintedButton(
            QSize(20, 20),
            [vm, hex](QPainter &painter, const QRectF &rect, bool) {
                const QRectF circle(rect.center().x() - 9, rect.center().y() - 9, 18, 18);
                const bool current
                    = UIDesignInspectorRules::isCurrentBackground(vm->canvasBackgroundHex(), hex);
                // The pen is 2 wide for the current background and 1 for the others. The ellipse
                // is drawn in by half the pen on each side, 16 or 17 wide, so the outer diameter
                // is 18 either way and the dots do not jump when the choice changes.
                const qreal width = current ? 2 : 1;
                painter.setBrush(colorFromHex(hex));
                painter.setPen(
                    QPen(current ? Theme::accent() : QColor(128, 128, 128, int(255 * 0.3)), width));
                painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            },
            section);
        button->setToolTip(preset.label);
        button->setObjectName(QStringLiteral("background ") + hex);
        connect(
            button, &QAbstractButton::clicked, this, [vm, hex] { vm->setCanvasBackground(hex); });
        presets->addWidget(button);
        presetButtons.append(button);
    }
    background->addLayout(presets);
    QHBoxLayout *grid = row(layout, 8);
    grid->addWidget(rowLabel(QStringLiteral("网格栅格"), section));
    grid->addStretch(1);
    PaintedButton *gridMenu = menuButton(
        [vm] {
            // The caption is the label of the choice with exactly this size. A size that none of
            // the choices has, even one very close to a choice, falls through to the plain number
            // with " px" after it.
            for (const auto &choice : UIDesignInspectorRules::gridSizes()) {
                if (choice.value == vm->gridSize())
                    return choice.label;
            }
            return UIDesignInspectorRules::numberText(vm->gridSize()) + QStringLiteral(" px");
        },
        [vm] {
            QList<MenuChoice> choices;
            for (const auto &choice : UIDesignInspectorRules::gridSizes()) {
                const double value = choice.value;
                // The mark is set when the list is made, by comparing with the grid size at that
                // time. The choice carries its own value into the setter.
                choices.append({ choice.label, vm->gridSize() == value,
                    [vm, value] { vm->setGridSize(value); } });
            }
            return choices;
        },
        80, section);
    gridMenu->setObjectName(QStringLiteral("gridSize"));
    grid->addWidget(gridMenu);
    // Needs nothing from the context, because the buttons and the menu read the canvas settings
    // from the view model themselves when they are painted or refreshed.
    m_updaters.append([presetButtons, gridMenu](const Context &) {
        for (QWidget *button : presetButtons)
            button->update();
        gridMenu->refresh();
    });
    return section;
}

QWidget *UIDesignInspectorView::exportSection(QWidget *parent)
{
    UIDesignViewModel *vm = &m_viewModel;
    QVBoxLayout *layout = nullptr;
    QWidget *section = column(parent, 10, &layout);
    section->setObjectName(QStringLiteral("exportSection"));
    layout->addWidget(sectionTitle(QStringLiteral("导出 (Export)"), section));
    QHBoxLayout *menus = row(layout, 8);
    PaintedButton *scale = menuButton(
        [vm] {
            // The same scheme as the grid menu: the label of an exactly equal choice, or else the
            // number itself followed by "x".
            for (const auto &choice : UIDesignInspectorRules::exportScales()) {
                if (choice.value == vm->exportScale())
                    return choice.label;
            }
            return UIDesignInspectorRules::numberText(vm->exportScale()) + QLatin1Char('x');
        },
        [vm] {
            QList<MenuChoice> choices;
            for (const auto &choice : UIDesignInspectorRules::exportScales()) {
                const double value = choice.value;
                choices.append({ choice.label, vm->exportScale() == value,
                    [vm, value] { vm->setExportScale(value); } });
            }
            return choices;
        },
        90, section);
    scale->setObjectName(QStringLiteral("exportScale"));
    menus->addWidget(scale);
    PaintedButton *format = menuButton([vm] { return EnumText::text(vm->exportFormat()); },
        [vm] {
            QList<MenuChoice> choices;
            // The choices are drawn from the enum through EnumText, which also supplies the
            // caption, so a format reads the same in the menu and on the button.
            for (const UIDesignExportFormat value : EnumText::values<UIDesignExportFormat>()) {
                choices.append({ EnumText::text(value), vm->exportFormat() == value,
                    [vm, value] { vm->setExportFormat(value); } });
            }
            return choices;
        },
        0, section);
    format->setObjectName(QStringLiteral("exportFormat"));
    menus->addWidget(format, 1);

    QHBoxLayout *buttons = row(layout, 8);
    auto *copy = chip(
        24,
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("doc.on.doc");
            look.text = QStringLiteral("复制图片");
            look.font = Painting::font(11);
            look.color = Theme::textPrimary();
            look.fill = Theme::mutedSurface();
            look.radius = 5;
            look.spacing = 4;
            return look;
        },
        section);
    copy->setObjectName(QStringLiteral("copyImage"));
    // Checked at the click, because the button stays enabled when no design is open; the click
    // then does nothing.
    connect(copy, &QAbstractButton::clicked, this, [vm] {
        if (vm->selectedDocument())
            vm->copyDesignImage();
    });
    buttons->addWidget(copy, 1);
    auto *save = chip(
        24,
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("square.and.arrow.down");
            look.text = QStringLiteral("导出文件");
            look.font = Painting::font(11, QFont::Medium);
            look.color = Theme::chromeBackground();
            look.fill = Theme::accent();
            look.radius = 5;
            look.spacing = 4;
            return look;
        },
        section);
    save->setObjectName(QStringLiteral("exportFile"));
    // The panel opens no dialog itself. It only emits exportRequested and leaves the rest to
    // whoever is connected.
    connect(save, &QAbstractButton::clicked, this, &UIDesignInspectorView::exportRequested);
    buttons->addWidget(save, 1);
    // Scale and format are settings of the view model and not of an element, so both captions are
    // refreshed whatever is selected.
    m_updaters.append([scale, format](const Context &) {
        scale->refresh();
        format->refresh();
    });
    return section;
}

void UIDesignInspectorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Drawn after the fill, which would otherwise cover it. The line lies in the 1 wide left
    // margin that the constructor's layout keeps free, so no child widget hides it.
    painter.fillRect(QRectF(0, 0, 1, height()), Theme::border());
}
