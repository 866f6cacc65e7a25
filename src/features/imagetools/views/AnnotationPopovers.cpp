/*
 * Builds the popovers that edit an annotation's border and fill, font, censor bar and text
 * background, and turns clicks, slider moves and picked colours into actionRequested signals. A
 * subclass constructor lays out its widgets once with the factories of AnnotationPopover, handing
 * them callbacks that read the subclass's m_model when they run. Nothing here changes an
 * annotation: the model is rebuilt from the element passed to setElement(), which moves the
 * sliders with their signals blocked and ends in refreshLooks(). After make() the model holds
 * default values until the first setElement(), so that call has to come before the popover can
 * show an annotation.
 */
#include "features/imagetools/views/AnnotationPopovers.h"

#include "features/imagetools/views/ImageEditorControls.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

using Op = CanvasAction::Op;

// Used twice: as the margin of the column and, in refreshLooks(), to work out the width at which
// chip rows wrap. Both must use the same value: a card of 300 leaves 300 - 2 * 12 = 276 for a row.
constexpr int kPadding = 12;
constexpr int kPopoverSpacing = 10;

// Sizes are rounded to whole pixels, halves away from zero, so the 10.5 of the value labels
// becomes 11. The pixel size is set again on the returned font, so the result has that pixel size
// whatever unit Fonts::monospaced() uses.
QFont popoverMonoFont(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(int(std::round(size)), weight);
    font.setPixelSize(int(std::round(size)));
    return font;
}

// A symbol at a size in a colour read when painted.
class SymbolView final : public QWidget
{
public:
    // Both callbacks run again at each paint, so a view built once follows later changes of the
    // model or theme. They must stay callable as long as the view lives; those that capture the
    // popover meet this because the view is its child.
    SymbolView(std::function<QString()> name, qreal size, std::function<QColor()> colour,
        QWidget *parent, QFont::Weight weight = QFont::Normal)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_colour(std::move(colour))
        , m_weight(weight)
    {
        // Rounded up so that a fractional size is not cut off: 10.5 would give a square of 11.
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(p, QRectF(rect()), m_name(), m_colour(), m_weight);
    }

private:
    std::function<QString()> m_name;
    std::function<QColor()> m_colour;
    QFont::Weight m_weight;
};

// A small rounded square of a colour, clear and slashed in red when there is none.
class SwatchView final : public QWidget
{
public:
    // What one paint needs, fetched in a single call so that fill and slash come from the same
    // state of the model.
    struct Look
    {
        QColor fill; // invalid or transparent: clear
        bool slashed = false;
    };
    SwatchView(QSize size, qreal radius, std::function<Look()> look, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
        , m_look(std::move(look))
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Look look = m_look();
        // Half a pixel is taken off each side, so a 16 px swatch is drawn as a 15 px square.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        Painting::paintRoundedRect(p, r, m_radius, look.fill, Theme::border(), 1);
        if (look.slashed) {
            // The origin moves to the centre first, so the rotation turns the bar about the middle
            // of the swatch. Since y grows downwards, -45 degrees makes it run from bottom left to
            // top right.
            p.translate(r.center());
            p.rotate(-45);
            // For a 16 px swatch the width is 15 and the bar 17 long, less than the diagonal of
            // about 21, so its ends stay inside the corners.
            const qreal length = r.width() + 2;
            p.fillRect(QRectF(-length / 2, -0.75, length, 1.5), Qt::red);
        }
    }

private:
    qreal m_radius;
    std::function<Look()> m_look;
};

// Border, fill and style presets of a box or ellipse.
class BorderPopover final : public AnnotationPopover
{
public:
    // Widgets are created for fixed numbers of model entries, here and in the other popovers.
    // value(i) yields a default-constructed entry when a list is shorter, so the callbacks may run
    // before the first setElement(). An entry beyond the number built gets no widget, so a longer
    // list in the model needs a larger loop bound here.
    explicit BorderPopover(QWidget *parent)
        : AnnotationPopover(Kind::border, 300, parent)
    {
        auto *border = ImageEditorControls::tightColumn(8);
        auto *header = ImageEditorControls::tightRow(6);
        header->addWidget(new SymbolView([this] { return m_model.headerIcon; }, 11,
            [this] { return m_model.hasBorder ? Theme::accent() : Theme::textTertiary(); }, this));
        QLabel *title = label(11.5, QFont::Bold, [] { return Theme::textPrimary(); });
        title->setText(QStringLiteral("边框描边"));
        header->addWidget(title);
        header->addStretch(1);
        // The model has no chip for this switch, so one is put together here at each call: label
        // and highlight follow hasBorder, and the click sends the model's borderToggle.
        header->addWidget(chip(
            [this] {
                return PopoverChip { m_model.hasBorder ? QStringLiteral("开")
                                                       : QStringLiteral("关"),
                    m_model.hasBorder, m_model.borderToggle, QString(), QString() };
            },
            9.5, QMarginsF(5, 2, 5, 2)));
        m_borderValue = label(
            10.5, QFont::Bold,
            [this] { return m_model.hasBorder ? Theme::accent() : Theme::textTertiary(); }, true);
        header->addWidget(m_borderValue);
        border->addLayout(header);

        // One widget wraps the colour, width, style and corner rows, so setElement() can hide them
        // together when the border is off. The header with its switch stays outside, or there
        // would be no way to turn the border on again.
        m_borderRows = new QWidget(this);
        auto *rows = ImageEditorControls::tightColumn(8);
        rows->setContentsMargins(0, 0, 0, 0);
        m_borderRows->setLayout(rows);
        auto *colours = ImageEditorControls::tightRow(5);
        for (int i = 0; i < 7; ++i)
            colours->addWidget(swatch([this, i] { return m_model.borderSwatches.value(i); }, 13));
        colours->addWidget(colourWell([this] { return m_model.borderColor; }, Op::setSelectedColor,
            16, QStringLiteral("吸管吸取边框颜色")));
        colours->addStretch(1);
        rows->addLayout(colours);
        auto *width = ImageEditorControls::tightRow(8);
        width->addWidget(new SymbolView([] { return QStringLiteral("line.diagonal"); }, 9,
            [] { return Theme::textTertiary(); }, this));
        // QSlider holds integers, so a step stands for half a unit: 2...48 covers widths 1...24,
        // and 7 is sent as 3.5. setElement() applies the inverse factor, and the two must change
        // together.
        m_widthSlider = slider(2, 48, [this](int value) {
            CanvasAction a;
            a.op = Op::setStrokeWidth;
            a.value = value / 2.0;
            emit actionRequested(a);
        });
        width->addWidget(m_widthSlider, 1);
        width->addWidget(new SymbolView([] { return QStringLiteral("line.diagonal"); }, 13,
            [] { return Theme::textTertiary(); }, this, QFont::Black));
        rows->addLayout(width);
        auto *widthChips = flow(4);
        for (int i = 0; i < 7; ++i)
            widthChips->addWidget(chip(
                [this, i] { return m_model.widthChips.value(i); }, 9.5, QMarginsF(5, 2.5, 5, 2.5)));
        // flow() returns the layout, but what goes into the column is the widget that holds it,
        // because refreshLooks() sets the height on that widget.
        rows->addWidget(widthChips->parentWidget());
        auto *styles = flow(5);
        for (int i = 0; i < 3; ++i)
            styles->addWidget(chip(
                [this, i] { return m_model.lineStyleChips.value(i); }, 9.5, QMarginsF(6, 3, 6, 3)));
        rows->addWidget(styles->parentWidget());
        auto *corners = flow(4);
        // Kept apart from the other rows, since the corner chips can be hidden while the rest of
        // the border settings stay visible.
        m_cornerRow = corners->parentWidget();
        for (int i = 0; i < 5; ++i)
            corners->addWidget(chip([this, i] { return m_model.cornerChips.value(i); }, 9.5,
                QMarginsF(5, 2.5, 5, 2.5)));
        rows->addWidget(m_cornerRow);
        border->addWidget(m_borderRows);
        m_hint = label(9.5, QFont::Normal, [] { return Theme::textTertiary(); });
        m_hint->setText(QStringLiteral("当前已隐藏边框描边，呈现为纯填充色块"));
        border->addWidget(m_hint);
        m_column->addLayout(border);
        m_column->addWidget(divider());

        auto *fill = ImageEditorControls::tightColumn(6);
        auto *fillHeader = ImageEditorControls::tightRow(6);
        fillHeader->addWidget(new SymbolView([] { return QStringLiteral("paintpalette.fill"); }, 11,
            [] { return Theme::accent(); }, this));
        QLabel *fillTitle = label(11.5, QFont::Bold, [] { return Theme::textPrimary(); });
        fillTitle->setText(QStringLiteral("填充颜色与透明度"));
        fillHeader->addWidget(fillTitle);
        fillHeader->addStretch(1);
        m_fillValue = label(
            10.5, QFont::Bold,
            [this] { return m_model.fillShown ? Theme::accent() : Theme::textTertiary(); }, true);
        fillHeader->addWidget(m_fillValue);
        fill->addLayout(fillHeader);
        auto *fillColours = ImageEditorControls::tightRow(5);
        for (int i = 0; i < 9; ++i)
            fillColours->addWidget(swatch([this, i] { return m_model.fillSwatches.value(i); }, 14));
        fillColours->addWidget(colourWell([this] { return m_model.fillColor; },
            Op::setShapeFillColor, 16, QStringLiteral("吸管吸取填充颜色")));
        fillColours->addStretch(1);
        fill->addLayout(fillColours);
        auto *opacity = ImageEditorControls::tightRow(8);
        opacity->addWidget(new SymbolView([] { return QStringLiteral("circle.dotted"); }, 9,
            [] { return Theme::textTertiary(); }, this));
        // The slider counts whole percent while the action carries a fraction, so 45 is sent as
        // 0.45.
        m_opacitySlider = slider(0, 100, [this](int value) {
            CanvasAction a;
            a.op = Op::setShapeFillOpacity;
            a.value = value / 100.0;
            emit actionRequested(a);
        });
        opacity->addWidget(m_opacitySlider, 1);
        opacity->addWidget(new SymbolView([] { return QStringLiteral("circle.fill"); }, 11,
            [] { return Theme::textTertiary(); }, this));
        fill->addLayout(opacity);
        auto *opacityChips = flow(4);
        for (int i = 0; i < 5; ++i)
            opacityChips->addWidget(chip([this, i] { return m_model.opacityChips.value(i); }, 9.5,
                QMarginsF(5.5, 2.5, 5.5, 2.5)));
        fill->addWidget(opacityChips->parentWidget());
        m_column->addLayout(fill);
        m_column->addWidget(divider());

        auto *presets = ImageEditorControls::tightColumn(6);
        presets->addWidget(caption(QStringLiteral("精选样式预置套餐 (一键应用)")));
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(5);
        grid->setHorizontalSpacing(8);
        // Fills two columns row by row: preset 5 lands in row 5 / 2 = 2, column 5 % 2 = 1.
        for (int i = 0; i < 10; ++i)
            grid->addWidget(
                preset([this, i] { return m_model.presets.value(i); }, 9, false), i / 2, i % 2);
        presets->addLayout(grid);
        m_column->addLayout(presets);
    }

    // The model has to be replaced first, as the label texts, the visibility of the rows and the
    // callbacks run by refreshLooks() read it. The display scale is not used by this popover.
    void setElement(const AnnotationElement &element, qreal) override
    {
        m_model = BorderSettingsModel::build(element);
        m_borderValue->setText(m_model.borderValue);
        m_fillValue->setText(m_model.fillValue);
        m_borderRows->setVisible(m_model.hasBorder);
        m_cornerRow->setVisible(m_model.showsCorners);
        m_hint->setVisible(!m_model.hasBorder);
        {
            // setValue() emits valueChanged, which slider() connects to an action. Without the
            // block, showing an element would send a change back for it, rounded to the slider's
            // step. The handle still moves, as QSlider repaints without the help of that signal.
            const QSignalBlocker block(m_widthSlider);
            // Inverse of the halving in the slider's callback: 3.5 becomes 7. QSlider clamps to
            // its range, so a width of 30 gives 60 and shows at 48, while the action is not sent
            // and the element keeps its 30.
            m_widthSlider->setValue(int(std::round(m_model.widthSlider * 2)));
        }
        {
            const QSignalBlocker block(m_opacitySlider);
            m_opacitySlider->setValue(m_model.opacitySlider);
        }
        // Comes last, so that colours, chips and row heights are worked out from the new model and
        // the new visibility.
        refreshLooks();
    }

private:
    // Replaced as a whole by setElement(). Callbacks capture the popover and not a model entry,
    // because a reference into the old lists would not survive that replacement.
    BorderSettingsModel m_model;
    QLabel *m_borderValue;
    QLabel *m_fillValue;
    QWidget *m_borderRows;
    QWidget *m_cornerRow;
    QLabel *m_hint;
    QSlider *m_widthSlider;
    QSlider *m_opacitySlider;
};

// Size, family, weight and text presets.
class FontPopover final : public AnnotationPopover
{
public:
    explicit FontPopover(QWidget *parent)
        : AnnotationPopover(Kind::font, 290, parent)
    {
        auto *header = ImageEditorControls::tightRow(6);
        header->addWidget(new SymbolView([] { return QStringLiteral("textformat.size"); }, 11,
            [] { return Theme::accent(); }, this));
        QLabel *title = label(11.5, QFont::Bold, [] { return Theme::textPrimary(); });
        title->setText(QStringLiteral("字体与排版预置"));
        header->addWidget(title);
        header->addStretch(1);
        m_header = label(
            11, QFont::Bold, [] { return Theme::accent(); }, true);
        header->addWidget(m_header);
        m_column->addLayout(header);

        auto *size = ImageEditorControls::tightColumn(4);
        auto *sliderRow = ImageEditorControls::tightRow(8);
        QLabel *small = label(9, QFont::Bold, [] { return Theme::textTertiary(); });
        small->setText(QStringLiteral("A"));
        sliderRow->addWidget(small);
        // The slider works in displayed sizes of 8...100. imageSize() converts the value with the
        // display scale stored by the last setElement(), so the action carries a size in terms of
        // the image and not of the screen.
        m_slider = slider(8, 100, [this](int value) {
            CanvasAction a;
            a.op = Op::setFontSize;
            a.value = FontSettingsModel::imageSize(value, m_model.displayScale);
            emit actionRequested(a);
        });
        sliderRow->addWidget(m_slider, 1);
        QLabel *large = label(15, QFont::Bold, [] { return Theme::textTertiary(); });
        large->setText(QStringLiteral("A"));
        sliderRow->addWidget(large);
        size->addLayout(sliderRow);
        auto *chips = flow(3);
        for (int i = 0; i < 9; ++i)
            chips->addWidget(chip([this, i] { return m_model.sizeChips.value(i); }, 9.5,
                QMarginsF(4.5, 2.5, 4.5, 2.5)));
        size->addWidget(chips->parentWidget());
        m_column->addLayout(size);
        m_column->addWidget(divider());

        auto *family = ImageEditorControls::tightColumn(4);
        family->addWidget(caption(QStringLiteral("字体家族")));
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(4);
        grid->setHorizontalSpacing(8);
        // Three columns, filled row by row: family 4 goes to row 4 / 3 = 1, column 4 % 3 = 1. The
        // chips are set to fill their cell, hence no horizontal padding.
        for (int i = 0; i < 6; ++i)
            grid->addWidget(chip([this, i] { return m_model.familyChips.value(i); }, 10,
                                QMarginsF(0, 3.5, 0, 3.5), true),
                i / 3, i % 3);
        family->addLayout(grid);
        m_column->addLayout(family);
        m_column->addWidget(divider());

        auto *weight = ImageEditorControls::tightColumn(4);
        weight->addWidget(caption(QStringLiteral("字体粗细")));
        auto *weights = flow(4);
        // Each chip is drawn in the weight it stands for, selected or not. Index i picks both the
        // chip and the enum value, so weightChips must be in the order of EnumText::values().
        // Unlike value(i), at(i) needs a valid index, so the enum must list at least four values.
        for (int i = 0; i < 4; ++i)
            weights->addWidget(chip([this, i] { return m_model.weightChips.value(i); }, 9.5,
                QMarginsF(6, 3, 6, 3), false,
                [i] { return fontWeight(EnumText::values<AnnotationFontWeight>().at(i)); }));
        weight->addWidget(weights->parentWidget());
        m_column->addLayout(weight);
        m_column->addWidget(divider());

        auto *presets = ImageEditorControls::tightColumn(6);
        presets->addWidget(caption(QStringLiteral("文本精选预置套餐 (一键应用)")));
        auto *presetGrid = new QGridLayout;
        presetGrid->setVerticalSpacing(5);
        presetGrid->setHorizontalSpacing(8);
        for (int i = 0; i < 8; ++i)
            presetGrid->addWidget(
                preset([this, i] { return m_model.presets.value(i); }, 10, true), i / 2, i % 2);
        presets->addLayout(presetGrid);
        m_column->addLayout(presets);
    }

    // The scale goes into the model because the slider callback needs it later, when the user
    // drags. If the zoom changes while the popover is open, another call is needed for the sizes
    // to match.
    void setElement(const AnnotationElement &element, qreal displayScale) override
    {
        m_model = FontSettingsModel::build(element, displayScale);
        m_header->setText(m_model.header);
        // Keeps the programmatic move from being sent out as a new font size. The block lasts to
        // the end of the method and covers refreshLooks() too, which does not touch the slider.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_model.sliderValue);
        refreshLooks();
    }

private:
    FontSettingsModel m_model;
    QLabel *m_header;
    QSlider *m_slider;
};

// Colour and corners of a censor bar.
class CensorPopover final : public AnnotationPopover
{
public:
    explicit CensorPopover(QWidget *parent)
        : AnnotationPopover(Kind::censor, 230, parent)
    {
        auto *header = ImageEditorControls::tightRow(6);
        header->addWidget(new SwatchView(
            QSize(14, 10), 2,
            [this] {
                return SwatchView::Look { m_model.color, false };
            },
            this));
        QLabel *title = label(11.5, QFont::Bold, [] { return Theme::textPrimary(); });
        title->setText(QStringLiteral("遮条颜色设置"));
        header->addWidget(title);
        header->addStretch(1);
        // With an empty help text the well gets no tooltip, and button() finds it under the
        // fallback label of colourWell().
        header->addWidget(
            colourWell([this] { return m_model.color; }, Op::setSelectedColor, 20, QString()));
        m_column->addLayout(header);
        m_column->addWidget(divider());

        auto *palette = ImageEditorControls::tightColumn(4);
        palette->addWidget(caption(QStringLiteral("常用遮罩颜色")));
        auto *rows = ImageEditorControls::tightColumn(3);
        for (int i = 0; i < 8; ++i)
            rows->addWidget(paletteRow(i));
        palette->addLayout(rows);
        m_column->addLayout(palette);
        m_column->addWidget(divider());

        auto *edge = ImageEditorControls::tightRow(8);
        edge->addWidget(caption(QStringLiteral("边缘风格")));
        edge->addStretch(1);
        // A button in the shape of a chip: it is never highlighted, and its title and click both
        // come from the model at the moment they are needed.
        edge->addWidget(chip(
            [this] {
                return PopoverChip { m_model.edgeTitle, false, m_model.edgeClick, QString(),
                    QString() };
            },
            10, QMarginsF(6, 2.5, 6, 2.5)));
        m_column->addLayout(edge);
    }

    void setElement(const AnnotationElement &element, qreal) override
    {
        m_model = CensorColorModel::build(element);
        refreshLooks();
    }

private:
    // The row keeps its index and looks the entry up again for painting, for the click and for its
    // label, so it follows the model without being rebuilt.
    QWidget *paletteRow(int index)
    {
        auto *button = new PaintedButton(
            QSize(206, 21),
            [this, index](QPainter &p, const QRectF &rect, bool) {
                const PopoverSwatch row = m_model.rows.value(index);
                p.setRenderHint(QPainter::Antialiasing);
                if (row.selected)
                    Painting::paintRoundedRect(p, rect, 4, Theme::accentSoft());
                // In a row 206 wide the square covers 6...24, the name 31...177 and the checkmark
                // 190...199. The 60 taken off the text width is what keeps a long name out of the
                // checkmark.
                const QRectF square(rect.left() + 6, rect.center().y() - 7, 18, 14);
                Painting::paintRoundedRect(p, square, 2, row.color, Theme::border(), 1);
                const QFont font = Painting::font(10, row.selected ? QFont::Bold : QFont::Normal);
                p.setFont(font);
                p.setPen(Theme::textPrimary());
                p.drawText(QRectF(square.right() + 7, rect.top(), rect.width() - 60, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, row.name);
                if (row.selected)
                    Painting::paintSymbol(p,
                        QRectF(rect.right() - 16, rect.center().y() - 4.5, 9, 9),
                        QStringLiteral("checkmark"), Theme::accent(), QFont::Bold);
            },
            this);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this,
            [this, index] { emit actionRequested(m_model.rows.value(index).click); });
        registerButton(button, [this, index] { return m_model.rows.value(index).name; });
        return button;
    }

    CensorColorModel m_model;
};

// The plate behind a text.
class BackgroundPopover final : public AnnotationPopover
{
public:
    explicit BackgroundPopover(QWidget *parent)
        : AnnotationPopover(Kind::background, 260, parent)
    {
        auto *header = ImageEditorControls::tightRow(6);
        header->addWidget(new SwatchView(
            QSize(16, 16), 3,
            [this] {
                QColor fill = m_model.color;
                // An invalid colour makes the swatch clear, so a slashed state shows just the red
                // bar even though the model may still hold a colour. Otherwise the model's opacity
                // is applied to the preview.
                if (m_model.slashed)
                    fill = QColor();
                else
                    fill = Painting::withOpacity(fill, m_model.opacity);
                return SwatchView::Look { fill, m_model.slashed };
            },
            this));
        QLabel *title = label(11.5, QFont::Bold, [] { return Theme::textPrimary(); });
        title->setText(QStringLiteral("文字底衬样式"));
        header->addWidget(title);
        header->addStretch(1);
        m_state = label(
            10, QFont::Normal, [] { return Theme::textSecondary(); }, true);
        header->addWidget(m_state);
        m_column->addLayout(header);
        m_column->addWidget(divider());

        auto *opacity = ImageEditorControls::tightColumn(5);
        opacity->addWidget(caption(QStringLiteral("透明度设置")));
        auto *chips = flow(4);
        for (int i = 0; i < 5; ++i)
            chips->addWidget(chip(
                [this, i] { return m_model.opacityChips.value(i); }, 9.5, QMarginsF(4, 3, 4, 3)));
        opacity->addWidget(chips->parentWidget());
        auto *sliderRow = ImageEditorControls::tightRow(8);
        sliderRow->addWidget(new SymbolView([] { return QStringLiteral("circle.dotted"); }, 10,
            [] { return Theme::textTertiary(); }, this));
        // Twenty steps of 0.05 span 0...1, so 7 is sent as 0.35. The factor 20 in setElement() is
        // the inverse of this step.
        m_slider = slider(0, 20, [this](int value) {
            CanvasAction a;
            a.op = Op::setTextBackgroundOpacity;
            a.value = value * 0.05;
            emit actionRequested(a);
        });
        sliderRow->addWidget(m_slider, 1);
        sliderRow->addWidget(new SymbolView([] { return QStringLiteral("circle.fill"); }, 10,
            [] { return Theme::textTertiary(); }, this));
        opacity->addLayout(sliderRow);
        m_column->addLayout(opacity);
        m_column->addWidget(divider());

        auto *colour = ImageEditorControls::tightColumn(6);
        auto *captionRow = ImageEditorControls::tightRow(8);
        captionRow->addWidget(caption(QStringLiteral("底衬颜色")));
        captionRow->addStretch(1);
        captionRow->addWidget(colourWell([this] { return m_model.color; },
            Op::setTextBackgroundColor, 18, QStringLiteral("自定义")));
        colour->addLayout(captionRow);
        auto *swatches = ImageEditorControls::tightRow(6);
        for (int i = 0; i < 7; ++i)
            swatches->addWidget(swatch([this, i] { return m_model.swatches.value(i); }, 16, true));
        swatches->addStretch(1);
        colour->addLayout(swatches);
        m_column->addLayout(colour);
    }

    void setElement(const AnnotationElement &element, qreal) override
    {
        m_model = TextBackgroundModel::build(element);
        m_state->setText(m_model.state);
        const QSignalBlocker block(m_slider);
        // Rounds to the nearest step: an opacity of 0.33 gives 6.6 and shows at 7, where plain
        // truncation would show 6. The block above keeps that rounded value from being sent back
        // as a change.
        m_slider->setValue(int(std::round(m_model.slider * 20)));
        refreshLooks();
    }

private:
    TextBackgroundModel m_model;
    QLabel *m_state;
    QSlider *m_slider;
};

} // namespace

// Runs before the subclass constructors, which rely on m_column being there to add their sections
// to. As the layout is created with the popover as parent, it is installed on it and owned by it.
AnnotationPopover::AnnotationPopover(Kind kind, int cardWidth, QWidget *parent)
    : Popover(parent)
    , m_column(new QVBoxLayout(this))
    , m_kind(kind)
{
    setCardWidth(cardWidth);
    // Own copy of the width given to setCardWidth(), needed by refreshLooks() for the wrap width.
    // The two must stay equal, or chip rows get a height that does not fit their lines.
    m_cardWidth = cardWidth;
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kPopoverSpacing);
    Painting::repaintOnThemeChange(this);
}

// The caller gets a popover owned by parent, if one is given, and still without an element. A new
// Kind needs a case here.
AnnotationPopover *AnnotationPopover::make(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::border:
        return new BorderPopover(parent);
    case Kind::font:
        return new FontPopover(parent);
    case Kind::censor:
        return new CensorPopover(parent);
    case Kind::background:
        return new BackgroundPopover(parent);
    }
    // Reached when kind holds none of the listed values, so a caller that may pass such a value
    // has to check for null.
    return nullptr;
}

// Labels are evaluated during the search, so the result depends on the current model: a toggle is
// found under the text it shows now. With equal labels the button registered first wins, which is
// the one created first. Returns null if nothing matches.
QAbstractButton *AnnotationPopover::button(const QString &label) const
{
    for (const auto &[button, name] : m_buttons) {
        if (name() == label)
            return button;
    }
    return nullptr;
}

// The label is kept as a function and not as text, so that it stays right after the model changes.
// Being in this list is also what makes refreshLooks() reach the button.
void AnnotationPopover::registerButton(QAbstractButton *button, std::function<QString()> label)
{
    m_buttons.append({ button, std::move(label) });
}

// Brings the widgets in line with the model after setElement(). A label draws with the colour in
// its palette and does not ask a callback when painting, so its colour is evaluated and stored
// here. Buttons are handled before the chip rows, so that any change of size made by refresh() is
// in place when the rows are measured.
void AnnotationPopover::refreshLooks()
{
    for (const auto &[label, colour] : std::as_const(m_labels)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour());
        label->setPalette(palette);
    }
    for (const auto &[button, name] : std::as_const(m_buttons)) {
        if (auto *painted = qobject_cast<PaintedButton *>(button))
            painted->refresh();
        button->update();
    }
    // Chip rows wrap at the card's inner width; their height is set here, as the popup's own
    // size is taken from size hints.
    const int inner = m_cardWidth - 2 * kPadding;
    // The holder has to be the layout's parent widget, as flow() sets it up. A narrower card or
    // longer labels can need more lines, so the height is worked out anew on each call.
    for (FlowLayout *layout : std::as_const(m_flows))
        layout->parentWidget()->setFixedHeight(layout->heightForWidth(inner));
    // Symbol and swatch views are in none of the lists above; repainting the whole popover redraws
    // them too, and they then read the new model.
    update();
}

// Makes a button that fetches its chip anew for its look, its label and its click. get is copied
// into those callbacks, so it must not refer to locals of the caller. An empty weight function
// means the default: bold when selected, normal otherwise.
QAbstractButton *AnnotationPopover::chip(std::function<PopoverChip()> get, qreal fontSize,
    QMarginsF padding, bool fillWidth, std::function<QFont::Weight()> weight)
{
    auto look = [get, fontSize, padding, weight] {
        const PopoverChip c = get();
        Painting::Capsule capsule;
        capsule.text = c.label;
        const QFont::Weight w = weight ? weight() : (c.selected ? QFont::Bold : QFont::Normal);
        capsule.font = Painting::font(fontSize, w);
        capsule.padding = padding;
        capsule.symbol = c.icon;
        // Without an icon both its size and the gap beside it are zero, so the text stays centred
        // between the paddings.
        capsule.symbolSize = c.icon.isEmpty() ? 0 : 9;
        capsule.spacing = c.icon.isEmpty() ? 0 : 3;
        capsule.radius = 3;
        capsule.fill = c.selected ? Theme::accent() : Theme::mutedSurface();
        capsule.textColor = c.selected ? QColor(Qt::white) : Theme::textPrimary();
        return capsule;
    };
    PaintedButton *button = PaintedButton::forCapsule(look, this);
    if (fillWidth)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(get().help);
    // The action is read at the click and not when the chip is built, since it can depend on the
    // state shown, as with a switch.
    connect(button, &QAbstractButton::clicked, this,
        [this, get] { emit actionRequested(get().click); });
    registerButton(button, [get] { return get().label; });
    return button;
}

QAbstractButton *AnnotationPopover::swatch(
    std::function<PopoverSwatch()> get, int diameter, bool grows)
{
    // The 4 px leave room for growth: a 16 px swatch sits in a 20 px button and, when selected,
    // grows to 16 * 1.15 = 18.4. A much larger diameter would outgrow this margin, as 30 * 1.15 =
    // 34.5 does not fit in 34.
    const int side = diameter + 4;
    auto *button = new PaintedButton(
        QSize(side, side),
        [get, diameter, grows](QPainter &p, const QRectF &rect, bool) {
            const PopoverSwatch s = get();
            p.setRenderHint(QPainter::Antialiasing);
            qreal d = diameter;
            if (grows && s.selected)
                d *= 1.15;
            const QRectF circle(rect.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
            p.setPen(Qt::NoPen);
            p.setBrush(s.color);
            p.drawEllipse(circle);
            // The ring is 2 wide when selected, else 1 or 0.8. A pen is centred on its path, so
            // the path moves in by half the ring: a selected 13 px circle is stroked along an 11
            // px one, and the ring ends exactly at the edge of the fill.
            const qreal ring = s.selected ? 2 : (grows ? 1 : 0.8);
            p.setPen(QPen(s.selected ? Theme::accent() : Theme::border(), ring));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        },
        this);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    const PopoverSwatch first = get();
    QString prefix;
    if (first.click.op == Op::setSelectedColor && m_kind == Kind::border)
        prefix = QStringLiteral("边框颜色：");
    else if (first.click.op == Op::setShapeFillColor)
        prefix = QStringLiteral("填充颜色：");
    button->setToolTip(prefix + first.name);
    connect(button, &QAbstractButton::clicked, this,
        [this, get] { emit actionRequested(get().click); });
    registerButton(button, [get] { return get().name; });
    return button;
}

QAbstractButton *AnnotationPopover::preset(
    std::function<PopoverPreset()> get, int square, bool themedOutline)
{
    auto *button = new PaintedButton(
        [get] {
            // Measured with the same font as the drawing below, and the two must stay alike.
            // Painting uses 6 + square + 5 before the text and 6 after it, so 26 for a square of 9
            // and 27 for one of 10; the 40 leaves 13 or 14 spare.
            const QSizeF text = Painting::textSize(get().label, Painting::font(10));
            return QSize(int(std::ceil(text.width())) + 40, int(std::ceil(text.height())) + 8);
        },
        [get, square, themedOutline](QPainter &p, const QRectF &rect, bool) {
            const PopoverPreset preset = get();
            p.setRenderHint(QPainter::Antialiasing);
            Painting::paintRoundedRect(p, rect, 4, Theme::mutedSurface());
            const QRectF box(rect.left() + 6, rect.center().y() - square / 2.0, square, square);
            // An opacity of 0 means a box without fill, drawn as its outline alone.
            const QColor fill = preset.fillOpacity > 0
                ? Painting::withOpacity(preset.color, preset.fillOpacity)
                : QColor(Qt::transparent);
            // A themed outline is for presets whose own colour should not frame the box, as with
            // the text presets. An outline width of 0 passes an invalid colour, so no frame is
            // asked for.
            const QColor outline = themedOutline ? Theme::border() : preset.color;
            Painting::paintRoundedRect(
                p, box, 2, fill, preset.outlineWidth > 0 ? outline : QColor(), preset.outlineWidth);
            p.setFont(Painting::font(10));
            p.setPen(Theme::textPrimary());
            p.drawText(
                QRectF(box.right() + 5, rect.top(), rect.width() - square - 17, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, preset.label);
        },
        this);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this,
        [this, get] { emit actionRequested(get().click); });
    registerButton(button, [get] { return get().label; });
    return button;
}

// The op decides which property the picked colour is for; the well itself treats them alike. get
// supplies the colour shown and the one the dialog starts with.
QAbstractButton *AnnotationPopover::colourWell(
    std::function<QColor()> get, CanvasAction::Op op, int size, const QString &help)
{
    auto *button = new PaintedButton(
        QSize(size, size),
        [get](QPainter &p, const QRectF &rect, bool) {
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r = rect.adjusted(1, 1, -1, -1);
            Painting::paintRoundedRect(p, r, 3, get(), Theme::border(), 1);
        },
        this);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    if (!help.isEmpty())
        button->setToolTip(help);
    connect(button, &QAbstractButton::clicked, this, [this, get, op] {
        // Parented to the window: the popover closes when the dialog takes the focus.
        auto *dialog = new QColorDialog(get(), parentWidget() ? parentWidget()->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        // The dialog may outlive the popover. The pointer turns null when the popover is
        // destroyed, and the choice is then dropped; a popover that is merely closed still reports
        // it.
        const QPointer<AnnotationPopover> self(this);
        // The dialog is the context object, so the connection ends with it. colorSelected comes
        // when the dialog is accepted, so cancelling sends no action.
        connect(dialog, &QColorDialog::colorSelected, dialog, [self, op](const QColor &colour) {
            if (!self)
                return;
            CanvasAction a;
            a.op = op;
            a.color = colour;
            emit self->actionRequested(a);
        });
        // open() returns at once, so the choice arrives later through the signal and the dialog
        // must live on the heap; WA_DeleteOnClose frees it.
        dialog->open();
    });
    registerButton(button, [help] { return help.isEmpty() ? QStringLiteral("吸色") : help; });
    return button;
}

QSlider *AnnotationPopover::slider(int minimum, int maximum, std::function<void(int)> changed)
{
    auto *slider = new QSlider(Qt::Horizontal, this);
    // The range is set before the signal is connected: a new slider stands at 0, and a minimum of
    // 2 or 8 moves it, which would otherwise call changed(). Once connected, setValue() reports
    // just like a drag, hence the signal blockers in setElement().
    slider->setRange(minimum, maximum);
    slider->setFocusPolicy(Qt::NoFocus);
    connect(slider, &QSlider::valueChanged, this, [changed](int value) { changed(value); });
    return slider;
}

QLabel *AnnotationPopover::caption(const QString &text)
{
    QLabel *caption = label(10, QFont::Medium, [] { return Theme::textTertiary(); });
    caption->setText(text);
    return caption;
}

// The colour function serves two purposes: followThemeColor() gets it for theme changes, and
// m_labels keeps it so that refreshLooks() can apply it after a model change, as when the border
// value turns grey with the border switched off.
QLabel *AnnotationPopover::label(
    qreal size, QFont::Weight weight, std::function<QColor()> colour, bool monospaced)
{
    auto *label = new QLabel(this);
    label->setFont(monospaced ? popoverMonoFont(size, weight) : Painting::font(size, weight));
    Painting::followThemeColor(label, colour);
    m_labels.append({ label, colour });
    return label;
}

// A layout has no height to fix, so each one gets a holder widget of its own, owned by the
// popover. Callers fill the returned layout and must place its parentWidget() in the column, not
// the layout itself.
FlowLayout *AnnotationPopover::flow(int spacing)
{
    auto *holder = new QWidget(this);
    auto *layout = new FlowLayout(spacing, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_flows.append(layout);
    return layout;
}

QWidget *AnnotationPopover::divider()
{
    return new DividerLine(this);
}
