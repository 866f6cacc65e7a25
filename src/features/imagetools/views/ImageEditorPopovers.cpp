/*
 * Builds two popovers of style controls once, in their constructors, and afterwards refreshes them
 * in place. Presses and slider moves call the view model or the studio state; when the view model
 * emits changed, sync() brings the controls up to date. Painted chips, switches and values work
 * out the effective style anew as they paint, so they need a repaint and no stored value. Slider
 * positions and the visibility of the border block are widget state, which sync() has to push. The
 * controls keep pointers to the view model and studio state, so both must outlive the popovers.
 */
#include "features/imagetools/views/ImageEditorPopovers.h"

#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorControls.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FlowLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

using namespace ImageEditorControls;
namespace R = EditorReadouts;

namespace {

// The colour goes in as a function, not a value, so the label is not tied to the theme in force
// when it was built.
QWidget *caption(const QString &text, QWidget *parent)
{
    return textLabel(
        text, editorFont(10, QFont::Medium), [] { return Theme::textTertiary(); }, parent);
}

QWidget *title(const QString &text, QWidget *parent)
{
    return textLabel(
        text, editorFont(11.5, QFont::Bold), [] { return Theme::textPrimary(); }, parent);
}

// The rounded swatch of a preset cell.
void paintPresetSwatch(QPainter &painter, const QRectF &rect, const QColor &fill,
    const QColor &outline, qreal outlineWidth)
{
    Painting::paintRoundedRect(painter, rect, 2, fill, outline, outlineWidth);
}

} // namespace

// The three sections must be built before the first sync(): it uses both sliders, the border block
// and the hidden note without a null check, and the builders are what set them.
ImageEditorBorderPopover::ImageEditorBorderPopover(EditorStudioState &state, QWidget *parent)
    : Popover(parent)
    , m_state(state)
{
    ImageToolsViewModel &vm = state.viewModel();
    setCardWidth(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    // The builders return layouts without a parent; addLayout() hands each to the popover's
    // layout, which then owns it. The widgets inside are given their parents as they are created.
    layout->addLayout(buildBorderSection());
    layout->addWidget(new DividerLine(this));
    layout->addLayout(buildFillSection());
    layout->addWidget(new DividerLine(this));
    layout->addLayout(buildPresetSection());

    // With this as the context object, the connection ends with the popover, so a later change
    // cannot call into a deleted one.
    connect(&vm, &ImageToolsViewModel::changed, this, [this] { sync(); });
    // Sets the starting state. Until this runs the sliders have not been given the style's values,
    // and neither the border block nor the note that replaces it has been hidden.
    sync();
}

// The border: its switch, width, line style and corners.
QVBoxLayout *ImageEditorBorderPopover::buildBorderSection()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    // Captures the pointer by value, so copies of this function stay valid inside the controls
    // after the builder has returned. Each call computes the style again.
    const auto style = [model] { return R::effectiveStyle(*model); };
    auto *border = ImageEditorControls::tightColumn(8);
    auto *header = ImageEditorControls::tightRow(6);
    // A painted icon with no action attached. It chooses its symbol and colour while painting, a
    // solid square with a border and a dashed one without, so a repaint is enough to switch it.
    header->addWidget(new PaintedButton(
        QSize(11, 11),
        [style](QPainter &painter, const QRectF &rect, bool) {
            const bool on = style().hasBorder;
            Painting::paintSymbol(painter, rect,
                on ? QStringLiteral("square") : QStringLiteral("square.dashed"),
                on ? Theme::accent() : Theme::textTertiary());
        },
        this));
    header->addWidget(title(QStringLiteral("边框描边"), this));
    header->addStretch(1);
    // The switch sits in the header, outside m_borderBlocks, so it stays reachable when the block
    // is hidden and the border can be turned on again.
    PaintedButton *borderSwitch = miniSwitch([style] { return style().hasBorder; },
        [model](bool on) { model->setShapeHasBorder(on); }, this);
    // Object names let a single control be looked up with findChild(); renaming one breaks such
    // lookups without a compile error.
    borderSwitch->setObjectName(QStringLiteral("borderSwitch"));
    header->addWidget(borderSwitch);
    PaintedButton *borderValue = dynamicText(
        [style] {
            // Taken once, so that the text and its colour come from the same reading of the style.
            const R::EffectiveStyle s = style();
            return Painting::textCapsule(R::borderValueText(s.hasBorder, s.strokeWidth),
                editorFont(10.5, QFont::Bold, true),
                s.hasBorder ? Theme::accent() : Theme::textTertiary());
        },
        this);
    borderValue->setObjectName(QStringLiteral("borderValue"));
    header->addWidget(borderValue);
    border->addLayout(header);

    // Holds the controls that matter only with a border, so sync() can show or hide them together
    // with one call.
    m_borderBlocks = new QWidget(this);
    auto *blocks = ImageEditorControls::tightColumn(8);
    m_borderBlocks->setLayout(blocks);
    auto *widthBlock = ImageEditorControls::tightColumn(3);
    auto *widthRow = ImageEditorControls::tightRow(8);
    widthRow->addWidget(symbolLabel(
        QStringLiteral("line.diagonal"), 9, [] { return Theme::textTertiary(); }, m_borderBlocks));
    // QSlider counts in whole numbers, so widths in halves need the step to become positions.
    // sync() passes the same 0.5 to showSliderValue(); change the two together or the knob will
    // stand at the wrong width.
    m_widthSlider = slider(
        1, 24, 0.5, [model](double v) { model->setStrokeWidth(v); }, m_borderBlocks);
    m_widthSlider->setObjectName(QStringLiteral("widthSlider"));
    widthRow->addWidget(m_widthSlider, 1);
    widthRow->addWidget(symbolLabel(
        QStringLiteral("line.diagonal"), 13, [] { return Theme::textTertiary(); }, m_borderBlocks,
        QFont::Black));
    widthBlock->addLayout(widthRow);
    auto *widthChips = ImageEditorControls::tightRow(4);
    for (const R::WidthChip &chip : R::widthChips()) {
        // Both functions copy the chip: the loop's reference is gone after each pass, while the
        // button calls them much later.
        PaintedButton *b = button(
            [chip, style] {
                ChipLook look;
                look.text = chip.label;
                look.monospaced = true;
                // Whether a chip is lit is worked out from the current width, not from the last
                // press, so a width set by the slider or by undo can light one too.
                return chipCapsule(
                    look, R::isWidthChipHighlighted(chip.value, style().strokeWidth));
            },
            [model, chip] { model->setStrokeWidth(chip.value); }, m_borderBlocks);
        b->setObjectName(QStringLiteral("widthChip:") + chip.label);
        widthChips->addWidget(b);
    }
    widthChips->addStretch(1);
    widthBlock->addLayout(widthChips);
    blocks->addLayout(widthBlock);
    auto *lines = ImageEditorControls::tightRow(6);
    // The chips follow the enum's value list, so a style added to that list gets a chip here,
    // provided it also has a label, an icon and a text.
    for (BorderLineStyle lineStyle : EnumText::values<BorderLineStyle>()) {
        PaintedButton *b = button(
            [lineStyle, style] {
                ChipLook look;
                look.text = EnumText::label(lineStyle);
                look.symbol = EnumText::icon(lineStyle);
                look.symbolSize = 9;
                look.fontSize = 10;
                look.padding = QMarginsF(7, 3, 7, 3);
                look.radius = 4;
                return chipCapsule(look, style().lineStyle == lineStyle);
            },
            [model, lineStyle] { model->setBorderLineStyle(lineStyle); }, m_borderBlocks);
        b->setObjectName(QStringLiteral("lineStyle:") + EnumText::text(lineStyle));
        lines->addWidget(b);
    }
    lines->addStretch(1);
    blocks->addLayout(lines);
    // The corner chips get a box of their own because they use a FlowLayout, which wraps them to
    // further lines when the width runs out, unlike the plain rows above.
    auto *cornerBox = new QWidget(m_borderBlocks);
    auto *corners = new FlowLayout(4, cornerBox);
    for (BorderCornerStyle corner : EnumText::values<BorderCornerStyle>()) {
        PaintedButton *b = button(
            [corner, style] {
                ChipLook look;
                look.text = EnumText::label(corner);
                // The style carries a radius, not a corner style. A press writes radius(corner),
                // and this maps the current radius back to a chip, so the two conversions must
                // agree or a pressed chip would not light up.
                return chipCapsule(look, R::cornerChipFor(style().cornerRadius) == corner);
            },
            [model, corner] { model->setBorderCornerRadius(radius(corner)); }, m_borderBlocks);
        b->setObjectName(QStringLiteral("corner:") + EnumText::text(corner));
        corners->addWidget(b);
    }
    blocks->addWidget(cornerBox);
    border->addWidget(m_borderBlocks);
    // A child of the popover and not of m_borderBlocks: it shows exactly when that block is
    // hidden, and a child of a hidden widget would not appear.
    m_hiddenNote = textLabel(
        QStringLiteral("当前已隐藏边框描边，呈现为纯填充色块"), editorFont(9.5),
        [] { return Theme::textTertiary(); }, this);
    border->addWidget(m_hiddenNote);
    return border;
}

// The fill: its colour and opacity.
QVBoxLayout *ImageEditorBorderPopover::buildFillSection()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    const auto style = [model] { return R::effectiveStyle(*model); };
    auto *fill = ImageEditorControls::tightColumn(6);
    auto *fillHeader = ImageEditorControls::tightRow(6);
    fillHeader->addWidget(symbolLabel(
        QStringLiteral("paintpalette.fill"), 11, [] { return Theme::accent(); }, this));
    fillHeader->addWidget(title(QStringLiteral("填充颜色与透明度"), this));
    fillHeader->addStretch(1);
    PaintedButton *fillValue = dynamicText(
        [style] {
            // An opacity of 0.01 or less counts as no fill and is written in the muted colour:
            // 0.01 > 0.01 is false, while 0.02 gets the accent.
            const double opacity = style().fillOpacity;
            return Painting::textCapsule(R::fillValueText(opacity),
                editorFont(10.5, QFont::Bold, true),
                opacity > 0.01 ? Theme::accent() : Theme::textTertiary());
        },
        this);
    fillValue->setObjectName(QStringLiteral("fillValue"));
    fillHeader->addWidget(fillValue);
    fill->addLayout(fillHeader);
    auto *colors = ImageEditorControls::tightRow(5);
    for (const R::NamedColor &named : R::fillSwatches()) {
        const QColor color = named.color;
        PaintedButton *b = swatch(
            color,
            [style, color] {
                // The selection depends on the opacity as well as the colour, so moving the
                // opacity slider can change which swatch is ringed.
                const R::EffectiveStyle s = style();
                return R::isFillSwatchSelected(color, s.fillColor, s.fillOpacity);
            },
            SwatchLook { 14, 2, 0.8, 1 }, [model, color] { model->setShapeFillColor(color); }, this,
            QStringLiteral("填充颜色：") + named.name);
        b->setObjectName(QStringLiteral("fillSwatch:") + named.name);
        colors->addWidget(b);
    }
    // Takes colours outside the fixed swatches and sends them through the same setter as a swatch
    // press.
    colors->addWidget(colorWell([style] { return style().fillColor; },
        [model](const QColor &color) { model->setShapeFillColor(color); }, 0.8, this,
        QStringLiteral("吸管吸取填充颜色")));
    colors->addStretch(1);
    fill->addLayout(colors);
    auto *opacityBlock = ImageEditorControls::tightColumn(3);
    auto *opacityRow = ImageEditorControls::tightRow(8);
    opacityRow->addWidget(symbolLabel(
        QStringLiteral("circle.dotted"), 9, [] { return Theme::textTertiary(); }, this));
    // The slider works in percent and the model in fractions: 35 is sent as 0.35, and sync()
    // multiplies by 100 to put the knob back at 35.
    m_opacitySlider = slider(
        0, 100, 1, [model](double v) { model->setShapeFillOpacity(v / 100); }, this);
    m_opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    opacityRow->addWidget(m_opacitySlider, 1);
    opacityRow->addWidget(symbolLabel(
        QStringLiteral("circle.fill"), 11, [] { return Theme::textTertiary(); }, this));
    opacityBlock->addLayout(opacityRow);
    auto *fillBox = new QWidget(this);
    auto *fillChips = new FlowLayout(4, fillBox);
    for (BorderFillPreset preset : EnumText::values<BorderFillPreset>()) {
        PaintedButton *b = button(
            [preset, style] {
                ChipLook look;
                look.text = EnumText::label(preset);
                return chipCapsule(look, R::isFillChipHighlighted(preset, style().fillOpacity));
            },
            [model, preset] { model->setShapeFillOpacity(fillPresetOpacity(preset)); }, this);
        // Named by the opacity number and not by the enum's text, so a preset of 0.5 is
        // fillChip:0.5. Two presets with equal opacity would share a name.
        b->setObjectName(QStringLiteral("fillChip:") + QString::number(fillPresetOpacity(preset)));
        fillChips->addWidget(b);
    }
    opacityBlock->addWidget(fillBox);
    fill->addLayout(opacityBlock);
    return fill;
}

// The style presets, two a row.
QVBoxLayout *ImageEditorBorderPopover::buildPresetSection()
{
    ImageToolsViewModel *model = &m_state.viewModel();
    auto *presets = ImageEditorControls::tightColumn(6);
    presets->addWidget(caption(QStringLiteral("精选样式套餐 (一键套用)"), this));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    const QList<BorderPresetStyle> all = EnumText::values<BorderPresetStyle>();
    for (int i = 0; i < all.size(); ++i) {
        const BorderPresetStyle preset = all.at(i);
        // The cell previews what the preset would give, not the current style, so its values are
        // read once here and copied into the painter.
        const BorderStyleValues values = styleValues(preset);
        PaintedButton *cell = presetCell(
            EnumText::label(preset), 9,
            [values](QPainter &painter, const QRectF &rect) {
                // The preset's colour serves twice: thinned to its fill opacity inside and at its
                // own strength for the outline, whose width is 0 for a preset without a border.
                paintPresetSwatch(painter, rect,
                    Painting::withOpacity(values.color, values.fillOpacity), values.color,
                    values.hasBorder ? 1 : 0);
            },
            [model, preset] { model->applyBorderPreset(preset); }, this);
        cell->setObjectName(QStringLiteral("borderPreset:") + EnumText::text(preset));
        // Fills the grid row by row: index 3 lands in row 1, column 1. An odd last cell leaves the
        // right column empty.
        grid->addWidget(cell, i / 2, i % 2);
    }
    // Equal stretch shares spare width evenly between the two columns, whatever the lengths of the
    // names.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    presets->addLayout(grid);
    return presets;
}

// Runs on every change of the view model, including those its own controls cause. That does not
// loop, because showSliderValue() moves a knob without sending; a plain setValue() could call the
// setter again from here.
void ImageEditorBorderPopover::sync()
{
    const R::EffectiveStyle style = R::effectiveStyle(m_state.viewModel());
    m_borderBlocks->setVisible(style.hasBorder);
    m_hiddenNote->setVisible(!style.hasBorder);
    showSliderValue(m_widthSlider, style.strokeWidth, 0.5);
    showSliderValue(m_opacitySlider, style.fillOpacity * 100, 1);
    refreshControls(this);
    // Showing or hiding the border block changes the height needed, so an open popover is fitted
    // again. This comes after the visibility calls, since the new size depends on them.
    if (isVisible())
        adjustSize();
}

ImageEditorFontPopover::ImageEditorFontPopover(EditorStudioState &state, QWidget *parent)
    : Popover(parent)
    , m_state(state)
{
    ImageToolsViewModel &vm = state.viewModel();
    ImageToolsViewModel *model = &vm;
    EditorStudioState *studio = &state;
    setCardWidth(290);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    const auto family = [model] { return R::effectiveStyle(*model).fontFamily; };
    const auto weight = [model] { return R::effectiveStyle(*model).fontWeight; };
    // The header text and the size chips read this same function, and sync() uses it for the knob,
    // so the three agree on one size.
    const auto size = [model] { return R::displayedFontSize(*model); };

    auto *header = ImageEditorControls::tightRow(6);
    header->addWidget(symbolLabel(
        QStringLiteral("textformat.size"), 11, [] { return Theme::accent(); }, this));
    header->addWidget(title(QStringLiteral("字体与字号预置"), this));
    header->addStretch(1);
    PaintedButton *sizeText = dynamicText(
        [size] {
            return Painting::textCapsule(
                R::fontHeaderText(size()), editorFont(11, QFont::Bold, true), Theme::accent());
        },
        this);
    sizeText->setObjectName(QStringLiteral("fontSizeValue"));
    header->addWidget(sizeText);
    layout->addLayout(header);

    auto *sizes = ImageEditorControls::tightColumn(4);
    auto *sliderRow = ImageEditorControls::tightRow(8);
    sliderRow->addWidget(symbolLabel(
        QStringLiteral("A"), 9, [] { return Theme::textTertiary(); }, this, QFont::Bold));
    // Size, family and weight go through the studio state, while the text presets below call the
    // view model directly.
    m_sizeSlider = slider(
        8, 100, 1, [studio](double v) { studio->changeFontSize(v); }, this);
    m_sizeSlider->setObjectName(QStringLiteral("fontSizeSlider"));
    sliderRow->addWidget(m_sizeSlider, 1);
    sliderRow->addWidget(symbolLabel(
        QStringLiteral("A"), 15, [] { return Theme::textTertiary(); }, this, QFont::Bold));
    sizes->addLayout(sliderRow);
    auto *presetRow = ImageEditorControls::tightRow(3);
    for (int preset : R::fontSizePresets()) {
        PaintedButton *b = button(
            [preset, size] {
                ChipLook look;
                look.text = QString::number(preset);
                look.monospaced = true;
                look.padding = QMarginsF(4.5, 2.5, 4.5, 2.5);
                // A direct comparison: a preset of 24 is lit at size 24, and at 25 it is not.
                // Sizes between presets leave the row with no selected chip.
                return chipCapsule(look, size() == preset);
            },
            [studio, preset] { studio->changeFontSize(preset); }, this);
        b->setObjectName(QStringLiteral("fontSize:") + QString::number(preset));
        presetRow->addWidget(b);
    }
    presetRow->addStretch(1);
    sizes->addLayout(presetRow);
    layout->addLayout(sizes);
    layout->addWidget(new DividerLine(this));

    auto *families = ImageEditorControls::tightColumn(4);
    families->addWidget(caption(QStringLiteral("字体家族"), this));
    auto *familyGrid = new QGridLayout;
    familyGrid->setContentsMargins(0, 0, 0, 0);
    familyGrid->setHorizontalSpacing(6);
    familyGrid->setVerticalSpacing(4);
    const QList<AnnotationFontFamily> allFamilies = EnumText::values<AnnotationFontFamily>();
    for (int i = 0; i < allFamilies.size(); ++i) {
        const AnnotationFontFamily f = allFamilies.at(i);
        // The chip shows the short name to fit three in a row; the full label is given as the
        // tooltip.
        PaintedButton *b = button(
            [f, family] {
                ChipLook look;
                look.text = AnnotationTexts::shortName(f);
                look.fontSize = 10;
                look.padding = QMarginsF(4, 3.5, 4, 3.5);
                return chipCapsule(look, family() == f);
            },
            [studio, f] { studio->chooseFontFamily(f); }, this, EnumText::label(f));
        // Lets the chips widen to fill their grid columns while their height stays fixed.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setObjectName(QStringLiteral("fontFamily:") + EnumText::text(f));
        familyGrid->addWidget(b, i / 3, i % 3);
    }
    families->addLayout(familyGrid);
    layout->addLayout(families);
    layout->addWidget(new DividerLine(this));

    auto *weights = ImageEditorControls::tightColumn(4);
    weights->addWidget(caption(QStringLiteral("字体粗细"), this));
    auto *weightRow = ImageEditorControls::tightRow(4);
    for (AnnotationFontWeight w : EnumText::values<AnnotationFontWeight>()) {
        PaintedButton *b = button(
            [w, weight] {
                ChipLook look;
                look.text = EnumText::label(w);
                // Each chip is written in the weight it stands for. Bold on selection would
                // override that sample, so the fill and text colour alone mark the chosen one.
                look.boldWhenSelected = false;
                look.weight = fontWeight(w);
                look.padding = QMarginsF(6, 3, 6, 3);
                return chipCapsule(look, weight() == w);
            },
            [studio, w] { studio->chooseFontWeight(w); }, this);
        b->setObjectName(QStringLiteral("fontWeight:") + EnumText::text(w));
        weightRow->addWidget(b);
    }
    weightRow->addStretch(1);
    weights->addLayout(weightRow);
    layout->addLayout(weights);
    layout->addWidget(new DividerLine(this));

    auto *presets = ImageEditorControls::tightColumn(6);
    presets->addWidget(caption(QStringLiteral("文本精选样式套餐 (一键套用)"), this));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    const QList<TextPresetStyle> all = EnumText::values<TextPresetStyle>();
    for (int i = 0; i < all.size(); ++i) {
        const TextPresetStyle preset = all.at(i);
        // The plate colour belongs to the preset and is copied once; the outline colour is read
        // from the theme at each paint.
        const QColor swatchColor = styleValues(preset).plateColor;
        PaintedButton *cell = presetCell(
            EnumText::label(preset), 10,
            [swatchColor](QPainter &painter, const QRectF &rect) {
                paintPresetSwatch(painter, rect, swatchColor, Theme::border(), 0.8);
            },
            [model, preset] { model->applyTextPreset(preset); }, this);
        cell->setObjectName(QStringLiteral("textPreset:") + EnumText::text(preset));
        grid->addWidget(cell, i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    presets->addLayout(grid);
    layout->addLayout(presets);

    connect(&vm, &ImageToolsViewModel::changed, this, [this] { sync(); });
    sync();
}

// Nothing is shown or hidden in this popover, so unlike the border popover it needs no new size
// after a change.
void ImageEditorFontPopover::sync()
{
    showSliderValue(m_sizeSlider, R::displayedFontSize(m_state.viewModel()), 1);
    refreshControls(this);
}
