/*
 * Builds the settings widgets once, then keeps them in step with the stitch options. A click or
 * slider move goes to m_state; when the view model emits stitchChanged, refresh() copies the
 * options back, blocking the signals of sliders and check boxes so the copy is not taken for user
 * input. Tiles store no selection: their paint functions read the live options, and refresh() asks
 * them to repaint. The button and slider lists are filled in a fixed order, which the lookup
 * methods at the end rely on. refresh() uses widgets from several sections, so it must not run
 * before they are built.
 */
#include "features/imagetools/views/ImageStitchSettingsPanel.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorControls.h"
#include "features/imagetools/views/ImageStitchImageList.h"
#include "features/imagetools/views/ImageStitchLook.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Slider = StitchStudioState::Slider;
using CustomSide = StitchStudioState::CustomSide;
using ImageEditorControls::symbolLabel;
using ImageEditorControls::textLabel;

// The colour is passed as a function rather than a value, so the theme is read when the label asks
// for it and not frozen at build time.
QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return textLabel(
        text, Painting::font(11.5, QFont::Bold), [] { return Theme::textPrimary(); }, parent);
}

// Installs the layout on the widget, which then owns it, so the widget must not have a layout yet.
// Margins are zeroed because the outer layouts already set the distance to the edges.
QVBoxLayout *column(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A tile that fills its share of the row: the content centred on a rounded fill, the accent soft
// fill and (outline > 0) an accent outline while selected.
struct TileLook
{
    bool selected = false;
    // Space above and below the content: tileButton() adds it twice to the content height.
    qreal vertical = 5;
    qreal radius = 5;
    // With 0, a selected tile is marked by its fill and text alone.
    qreal outline = 0;
};

QColor tileForeground(bool selected)
{
    return selected ? Theme::accent() : Theme::textPrimary();
}

// A default QColor() is an invalid colour; it stands in for the outline colour unless the tile is
// selected and its look has an outline width above 0.
void paintTileFrame(QPainter &painter, const QRectF &rect, const TileLook &look)
{
    Painting::paintRoundedRect(painter, rect, look.radius,
        look.selected ? Theme::accentSoft() : Theme::mutedSurface(),
        look.selected && look.outline > 0 ? Theme::accent() : QColor(), look.outline);
}

// The three functions are copied into the button and asked again for sizing and painting, so a
// tile follows the options without being rebuilt. They must therefore capture values or objects
// that live as long as the button, not locals by reference.
PaintedButton *tileButton(std::function<qreal()> contentHeight, std::function<TileLook()> look,
    std::function<void(QPainter &, const QRectF &, const TileLook &)> content, QWidget *parent)
{
    auto *button = new PaintedButton(
        [contentHeight, look] {
            // The width of 10 is nominal, since the Expanding policy below stretches the tile over
            // its share of the row; the height counts. Content 13 high with a vertical padding of
            // 8 gives ceil(13 + 16) = 29.
            return QSize(10, int(std::ceil(contentHeight() + 2 * look().vertical)));
        },
        [look, content](QPainter &painter, const QRectF &rect, bool) {
            // Asked once per paint, so that frame and content are drawn from the same selection
            // state.
            const TileLook tile = look();
            paintTileFrame(painter, rect, tile);
            content(painter, rect, tile);
        },
        parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click leaves the keyboard focus where it was, for example in one of the custom size
    // fields.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// One line of text centred in rect.
void paintCentredText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// Cuts fractions off instead of rounding them: 1919.8 by 1080 with "×" becomes "1919×1080".
QString sizeText(QSizeF size, const QString &separator)
{
    return QString::number(qint64(std::trunc(size.width()))) + separator
        + QString::number(qint64(std::trunc(size.height())));
}

// Works on a fresh StitchOptions in which just the preset is changed, so the result does not
// depend on the options in use. For the custom preset it would give the size of the default custom
// sides, which is why buildSmartSection() uses a word there instead.
QSizeF presetSize(SmartCollagePreset preset)
{
    StitchOptions options;
    options.smartPreset = preset;
    return options.targetCanvasSize();
}

} // namespace

ImageStitchSettingsPanel::ImageStitchSettingsPanel(
    StitchStudioState &state, std::function<void()> openImagePanel, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    auto *outer = column(this, 0);

    auto *header = new QWidget(this);
    header->setFixedHeight(46);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(6);
    headerRow->addWidget(symbolLabel(
        QStringLiteral("slider.horizontal.3"), 12, [] { return Theme::accent(); }, header));
    headerRow->addWidget(textLabel(
        QStringLiteral("拼图排版设置"), Painting::font(13, QFont::Bold),
        [] { return Theme::textPrimary(); }, header));
    headerRow->addStretch(1);
    m_clear = ImageStitchLook::button(
        [] {
            return Painting::textCapsule(
                QStringLiteral("清空全部"), Painting::font(11), Theme::textTertiary());
        },
        header);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_state.clearAll(); });
    headerRow->addWidget(m_clear);
    outer->addWidget(header);
    outer->addWidget(new DividerLine(this));

    // Starts without a parent and is handed to transparentScrollArea() once the sections are in
    // place.
    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(14, 14, 14, 14);
    sections->setSpacing(18);
    auto divider = [content] {
        return new DividerLine([] { return Painting::withOpacity(Theme::border(), 0.6); }, content);
    };
    sections->addWidget(buildDirectionSection());
    sections->addWidget(divider());
    // The grid and smart sections each keep their divider in a member, because refresh() has to
    // show or hide the two together. A divider left behind by a hidden section would put two lines
    // next to each other.
    m_gridSection = buildGridSection();
    sections->addWidget(m_gridSection);
    m_gridDivider = divider();
    sections->addWidget(m_gridDivider);
    m_smartSection = buildSmartSection();
    sections->addWidget(m_smartSection);
    m_smartDivider = divider();
    sections->addWidget(m_smartDivider);
    sections->addWidget(buildSpacingSection());
    sections->addWidget(divider());
    sections->addWidget(buildBackgroundSection());
    sections->addWidget(divider());
    // The function is moved on to the add button here, so openImagePanel is empty or unspecified
    // for the rest of the constructor.
    sections->addWidget(buildListSection(std::move(openImagePanel)));
    sections->addStretch(1);

    m_scroll = transparentScrollArea(content, this);
    outer->addWidget(m_scroll, 1);

    ImageToolsViewModel &vm = state.viewModel();
    // A change of the options or the items needs the full refresh(), while a change in the studio
    // state alone needs just the list to be synced. With this as the context object, Qt drops the
    // connections when the panel is destroyed.
    connect(&vm, &ImageToolsViewModel::stitchChanged, this, [this] { refresh(); });
    connect(&state, &StitchStudioState::changed, this, [this] { m_list->sync(); });
    Painting::onThemeChange(this, [this] { update(); });
    // The first run fills the value labels, which were created with empty text, and hides the
    // sections that do not belong to the current direction. It dereferences m_list and the other
    // members without checks, so it has to come after the building.
    refresh();
}

// Lays the directions out in the order of EnumText::values(), two to a row. directionTile() finds
// a tile by its position in that same order, so the tiles have to be appended in step with it.
QWidget *ImageStitchSettingsPanel::buildDirectionSection()
{
    auto *section = new QWidget;
    auto *layout = column(section, 8);
    layout->addWidget(sectionTitle(QStringLiteral("拼接方向与布局"), section));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (StitchLayoutDirection direction : EnumText::values<StitchLayoutDirection>()) {
        // Reads the direction when called, so the highlighted tile follows the option even if
        // something other than a click changed it. The numbers are vertical padding, radius and
        // outline.
        auto look = [this, direction] {
            return TileLook { m_state.viewModel().stitchOptions().direction == direction, 8, 6,
                1.2 };
        };
        PaintedButton *tile = tileButton(
            [] {
                // At least 13 high, the side of the icon, so that a smaller font cannot cut the
                // icon off. The height is measured in bold, so it stays the same when the
                // selection changes the weight.
                return std::max(13.0,
                    Painting::textSize(QStringLiteral("纵"), Painting::font(11, QFont::Bold))
                        .height());
            },
            look,
            [direction](QPainter &painter, const QRectF &rect, const TileLook &tile) {
                const QFont font = Painting::font(11, tile.selected ? QFont::Bold : QFont::Medium);
                const QString text = EnumText::label(direction);
                const qreal textWidth = Painting::textSize(text, font).width();
                // Icon, gap and text are centred as one group. With text 44 wide the group is 13 +
                // 6 + 44 = 63; in a tile centred at x = 100 it starts at 68.5, and the text starts
                // 19 further on, at 87.5.
                const qreal width = 13 + 6 + textWidth;
                const qreal left = rect.center().x() - width / 2;
                const QColor color = tileForeground(tile.selected);
                Painting::paintSymbol(painter, QRectF(left, rect.center().y() - 6.5, 13, 13),
                    EnumText::icon(direction), color, tile.selected ? QFont::Bold : QFont::Normal);
                painter.setFont(font);
                painter.setPen(color);
                // The text is measured in the same font it is drawn with; the extra point of width
                // leaves room for fractions in the measurement.
                painter.drawText(QRectF(left + 19, rect.top(), textWidth + 1, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            },
            section);
        connect(tile, &QAbstractButton::clicked, this,
            [this, direction] { m_state.chooseDirection(direction); });
        // Fills row by row: index 3 lands in row 1, column 1.
        grid->addWidget(tile, index / 2, index % 2);
        m_directionTiles.append(tile);
        ++index;
    }
    layout->addLayout(grid);
    return section;
}

// Called once for the grid section and once for the smart section; the flag picks the list that
// the buttons go into. Both rows read and write the same fitMode option, so a choice made in one
// is also the choice shown in the other.
QWidget *ImageStitchSettingsPanel::fitRow(bool grid, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The enum order decides the position in the list, and fitButton() looks buttons up by that
    // order.
    for (StitchFitMode mode : EnumText::values<StitchFitMode>()) {
        auto look = [this, mode] {
            return TileLook { m_state.viewModel().stitchOptions().fitMode == mode, 5, 5, 1 };
        };
        PaintedButton *button = tileButton(
            [] {
                return Painting::textSize(QStringLiteral("等"), Painting::font(11, QFont::Bold))
                    .height();
            },
            look,
            [mode](QPainter &painter, const QRectF &rect, const TileLook &tile) {
                paintCentredText(painter, rect, EnumText::label(mode),
                    Painting::font(11, tile.selected ? QFont::Bold : QFont::Medium),
                    tileForeground(tile.selected));
            },
            holder);
        button->setToolTip(ImageToolTexts::fitHint(mode));
        connect(
            button, &QAbstractButton::clicked, this, [this, mode] { m_state.chooseFitMode(mode); });
        layout->addWidget(button);
        (grid ? m_gridFitButtons : m_smartFitButtons).append(button);
    }
    return holder;
}

QWidget *ImageStitchSettingsPanel::buildGridSection()
{
    auto *section = new QWidget;
    auto *layout = column(section, 10);
    QHBoxLayout *title = ImageEditorControls::tightRow(0);
    title->addWidget(sectionTitle(QStringLiteral("网格列数"), section));
    title->addStretch(1);
    // Stays empty until refresh() writes the column count.
    m_columnsValue = textLabel(
        QString(), ImageStitchLook::monospaced(11), [] { return Theme::textSecondary(); }, section);
    title->addWidget(m_columnsValue);
    layout->addLayout(title);

    QHBoxLayout *buttons = ImageEditorControls::tightRow(6);
    // columnButton() subtracts 2 from the count to get the list index, so this list must start at
    // 2 and go up without gaps.
    for (int columns : { 2, 3, 4 }) {
        auto look = [this, columns] {
            return TileLook { m_state.viewModel().stitchOptions().gridColumns == columns, 5, 5, 0 };
        };
        PaintedButton *button = tileButton(
            [] {
                // One sample text in bold sets the height for the three buttons, which keeps them
                // equal and stops the row from jumping when the selection moves.
                return Painting::textSize(QStringLiteral("2 列"), Painting::font(11, QFont::Bold))
                    .height();
            },
            look,
            [columns](QPainter &painter, const QRectF &rect, const TileLook &tile) {
                paintCentredText(painter, rect, QStringLiteral("%1 列").arg(columns),
                    Painting::font(11, tile.selected ? QFont::Bold : QFont::Normal),
                    tileForeground(tile.selected));
            },
            section);
        connect(button, &QAbstractButton::clicked, this,
            [this, columns] { m_state.chooseGridColumns(columns); });
        buttons->addWidget(button);
        m_columnButtons.append(button);
    }
    layout->addLayout(buttons);

    auto *fit = new QWidget(section);
    auto *fitLayout = column(fit, 6);
    fitLayout->addWidget(textLabel(
        QStringLiteral("网格保持比例适配"), Painting::font(11),
        [] { return Theme::textSecondary(); }, fit));
    fitLayout->addWidget(fitRow(true, fit));
    layout->addWidget(fit);
    return section;
}

// Offers the canvas presets three to a row, the two custom side fields and the second fit row.
// refresh() shows the section for the smart collage direction, and within it the custom fields for
// the custom preset.
QWidget *ImageStitchSettingsPanel::buildSmartSection()
{
    auto *section = new QWidget;
    auto *layout = column(section, 12);
    QHBoxLayout *title = ImageEditorControls::tightRow(5);
    title->addWidget(symbolLabel(
        QStringLiteral("wand.and.stars"), 11, [] { return Theme::accent(); }, section));
    title->addWidget(sectionTitle(QStringLiteral("目标画布分辨率"), section));
    title->addStretch(1);
    m_canvasSize = textLabel(
        QString(), ImageStitchLook::monospaced(10.5), [] { return Theme::textSecondary(); },
        section);
    title->addWidget(m_canvasSize);
    layout->addLayout(title);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (SmartCollagePreset preset : EnumText::values<SmartCollagePreset>()) {
        auto look = [this, preset] {
            return TileLook { m_state.viewModel().stitchOptions().smartPreset == preset, 5, 5,
                1.2 };
        };
        // The caption is worked out once, as a preset's size is taken from default options. The
        // custom size can change while the panel is open, so its tile carries a fixed word and the
        // current numbers appear in m_canvasSize.
        const QString caption = preset == SmartCollagePreset::custom
            ? QStringLiteral("自定像素")
            : sizeText(presetSize(preset), QStringLiteral("×"));
        const QFont captionFont = preset == SmartCollagePreset::custom
            ? Painting::font(8.5)
            : ImageStitchLook::monospaced(8.5);
        PaintedButton *tile = tileButton(
            [caption, captionFont] {
                return Painting::textSize(QStringLiteral("1:1"), Painting::font(11, QFont::Bold))
                           .height()
                    + 2 + Painting::textSize(caption, captionFont).height();
            },
            look,
            [preset, caption, captionFont](
                QPainter &painter, const QRectF &rect, const TileLook &tile) {
                const QFont font = Painting::font(11, tile.selected ? QFont::Bold : QFont::Medium);
                const qreal ratioHeight
                    = Painting::textSize(EnumText::label(preset), font).height();
                const qreal captionHeight = Painting::textSize(caption, captionFont).height();
                const qreal top = rect.center().y() - (ratioHeight + 2 + captionHeight) / 2;
                const QColor color = tileForeground(tile.selected);
                paintCentredText(painter, QRectF(rect.left(), top, rect.width(), ratioHeight),
                    EnumText::label(preset), font, color);
                paintCentredText(painter,
                    QRectF(rect.left(), top + ratioHeight + 2, rect.width(), captionHeight),
                    caption, captionFont, Painting::withOpacity(color, 0.8));
            },
            section);
        connect(tile, &QAbstractButton::clicked, this,
            [this, preset] { m_state.choosePreset(preset); });
        // Index 4 lands in row 1, column 1. presetTile() relies on the tiles being appended in
        // enum order.
        grid->addWidget(tile, index / 3, index % 3);
        m_presetTiles.append(tile);
        ++index;
    }
    // Equal stretch gives the three columns the same width whatever their tiles hold.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    layout->addLayout(grid);

    // A widget of its own around both fields, so that refresh() can show or hide them with one
    // call.
    m_customFields = new QWidget(section);
    auto *fields = new QHBoxLayout(m_customFields);
    fields->setContentsMargins(0, 2, 0, 0);
    fields->setSpacing(8);
    for (CustomSide side : { CustomSide::width, CustomSide::height }) {
        auto *holder = new QWidget(m_customFields);
        auto *holderLayout = column(holder, 3);
        holderLayout->addWidget(textLabel(
            side == CustomSide::width ? QStringLiteral("宽 (px)") : QStringLiteral("高 (px)"),
            Painting::font(10), [] { return Theme::textTertiary(); }, holder));
        auto *field = new QLineEdit(holder);
        field->setPlaceholderText(QStringLiteral("2048"));
        field->setFont(ImageStitchLook::monospaced(11));
        // The pattern accepts an empty text, a lone "-" and negative numbers, and sets no upper
        // limit on the digits. commitCustomSide() therefore receives such texts and has to turn
        // them into a usable side. The field is the validator's parent and deletes it.
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), field));
        // The state answers with the text to show, which replaces what was typed, so the field
        // ends up with the value that was taken over. setText() does not emit editingFinished, so
        // this does not call itself again.
        connect(field, &QLineEdit::editingFinished, this,
            [this, field, side] { field->setText(m_state.commitCustomSide(side, field->text())); });
        // Return emits this signal as well as editingFinished, while leaving the field can emit
        // editingFinished without it. That lets the state treat Return differently from a mere
        // loss of focus.
        connect(field, &QLineEdit::returnPressed, this, [this] { m_state.customSideReturn(); });
        holderLayout->addWidget(field);
        fields->addWidget(holder, 1);
        (side == CustomSide::width ? m_width : m_height) = field;
    }
    layout->addWidget(m_customFields);

    auto *fit = new QWidget(section);
    auto *fitLayout = column(fit, 6);
    fitLayout->addWidget(textLabel(
        QStringLiteral("图片比例适配模式"), Painting::font(11),
        [] { return Theme::textSecondary(); }, fit));
    fitLayout->addWidget(fitRow(false, fit));
    layout->addWidget(fit);

    // A painted text block that uses PaintedButton for its sizing and drawing. The text occurs in
    // both functions and must be the same in both, or the height will not fit what is drawn.
    auto *note = new PaintedButton(
        [] {
            // The height has to be known before the width is, so it assumes the studio's settings
            // column: 310 wide less the 14-point margins on both sides is 282. Taking off 12 for
            // the side padding and 15 for icon and gap leaves 255 for the text, the same width as
            // the paint function's 282 - 21 - 6. A change of column width or margins must be
            // carried over here.
            return QSize(10,
                int(std::ceil(
                    Painting::wrappedTextSize(
                        QStringLiteral(
                            "自适应算法：根据各图比例求解最佳排版，保持比例且最大化占满画布"),
                        Painting::font(9.5), 282 - 12 - 15)
                        .height()
                    + 12)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 5, Painting::withOpacity(Theme::mutedSurface(), 0.8));
            Painting::paintSymbol(painter, QRectF(rect.left() + 6, rect.top() + 8, 10, 10),
                QStringLiteral("sparkles"), Theme::accent());
            Painting::paintWrappedText(painter, rect.adjusted(6 + 10 + 5, 6, -6, -6),
                QStringLiteral("自适应算法：根据各图比例求解最佳排版，保持比例且最大化占满画布"),
                Painting::font(9.5), Theme::textTertiary());
        },
        section);
    note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through, so the note does not act as a button.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(note);
    return section;
}

// Makes one labelled slider per entry of sliderRows(). QSlider holds whole numbers, so it counts
// steps, and the value is position times step.
QWidget *ImageStitchSettingsPanel::buildSpacingSection()
{
    auto *section = new QWidget;
    auto *layout = column(section, 14);
    layout->addWidget(sectionTitle(QStringLiteral("间距与边角控制"), section));
    for (const StitchStudioState::SliderRow &setting : StitchStudioState::sliderRows()) {
        auto *holder = new QWidget(section);
        auto *holderLayout = column(holder, 4);
        QHBoxLayout *top = ImageEditorControls::tightRow(0);
        top->addWidget(textLabel(
            QString::fromUtf8(setting.label), Painting::font(11),
            [] { return Theme::textSecondary(); }, holder));
        top->addStretch(1);
        QLabel *value = textLabel(
            QString(), ImageStitchLook::monospaced(10.5), [] { return Theme::textPrimary(); },
            holder);
        top->addWidget(value);
        holderLayout->addLayout(top);
        auto *slider = new QSlider(Qt::Horizontal, holder);
        // A maximum of 40 with a step of 0.5 gives the positions 0 to 80. Rounding is needed
        // because a quotient such as 0.3 / 0.1 comes out just under 3 in floating point and would
        // otherwise lose the last step.
        slider->setRange(0, int(std::lround(setting.maximum / setting.step)));
        // Qt's default page step is 10; with 1, Page Up, Page Down and a click on the track move
        // by a single step.
        slider->setPageStep(1);
        slider->setFocusPolicy(Qt::StrongFocus);
        const Slider which = setting.slider;
        const qreal step = setting.step;
        // During a drag this just passes the value on, and sliderReleased ends the change when the
        // handle is let go. refresh() blocks the signal while it sets a position, so values coming
        // from the options do not get here.
        connect(slider, &QSlider::valueChanged, this, [this, slider, which, step](int position) {
            m_state.slideTo(which, position * step);
            // A keyboard step, a click on the track or the wheel: one rebuild per step.
            if (!slider->isSliderDown())
                m_state.sliderReleased();
        });
        connect(slider, &QSlider::sliderReleased, this, [this] { m_state.sliderReleased(); });
        holderLayout->addWidget(slider);
        layout->addWidget(holder);
        // refresh() pairs these lists with sliderRows() by index, and slider() uses the enum's
        // number as the index. The rows must therefore be in the order of the Slider enum,
        // starting at 0.
        m_sliders.append(slider);
        m_sliderValues.append(value);
    }
    m_shadow = new QCheckBox(QStringLiteral("子图片立体微阴影"), section);
    m_shadow->setFont(Painting::font(11));
    m_shadow->setFocusPolicy(Qt::NoFocus);
    Painting::followThemeColor(m_shadow, [] { return Theme::textPrimary(); },
        { QPalette::WindowText, QPalette::ButtonText });
    // toggled also fires when code changes the box, which is why refresh() blocks signals around
    // setChecked().
    connect(m_shadow, &QCheckBox::toggled, this, [this](bool on) { m_state.setShadowEnabled(on); });
    layout->addWidget(m_shadow);
    return section;
}

QWidget *ImageStitchSettingsPanel::buildBackgroundSection()
{
    auto *section = new QWidget;
    auto *layout = column(section, 10);
    layout->addWidget(sectionTitle(QStringLiteral("画布背景"), section));
    m_transparent = new QCheckBox(QStringLiteral("保持透明背景 (PNG)"), section);
    m_transparent->setFont(Painting::font(11));
    m_transparent->setFocusPolicy(Qt::NoFocus);
    Painting::followThemeColor(m_transparent, [] { return Theme::textPrimary(); },
        { QPalette::WindowText, QPalette::ButtonText });
    connect(m_transparent, &QCheckBox::toggled, this,
        [this](bool on) { m_state.setTransparentBackground(on); });
    layout->addWidget(m_transparent);

    // Kept as a member because refresh() hides the whole row while the background is transparent
    // and the colour has no use.
    m_swatchRow = new QWidget(section);
    auto *swatches = new QHBoxLayout(m_swatchRow);
    swatches->setContentsMargins(0, 2, 0, 0);
    swatches->setSpacing(8 - 4); // the 22-point squares hold the 18-point circles scaled by 1.2
    for (const StitchStudioState::Swatch &entry : StitchStudioState::backgroundPresets()) {
        const QString hex = QString::fromLatin1(entry.hex);
        auto *swatch = new PaintedButton(
            QSize(22, 22),
            [this, hex](QPainter &painter, const QRectF &rect, bool) {
                // Compares the hex texts, not the colours, so the same colour written differently
                // does not count as selected. With a background outside the presets no circle is
                // marked.
                const bool selected = m_state.viewModel().stitchOptions().backgroundColorHex == hex;
                const qreal side = selected ? 18 * 1.2 : 18;
                const QRectF circle(
                    rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(hex));
                painter.drawEllipse(circle);
                // The ring grows with the circle: 2 * 1.2 = 2.4 when selected, 1 otherwise. It is
                // drawn half its width further in, so its outer edge meets the edge of the filled
                // circle and stays inside the button.
                const qreal width = (selected ? 2 : 1) * (side / 18);
                painter.setPen(QPen(selected ? Theme::accent() : Theme::border(), width));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            },
            m_swatchRow);
        swatch->setToolTip(QString::fromUtf8(entry.name));
        swatch->setFocusPolicy(Qt::NoFocus);
        swatch->setCursor(Qt::ArrowCursor);
        connect(swatch, &QAbstractButton::clicked, this,
            [this, hex] { m_state.chooseBackground(hex); });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatches->addStretch(1);
    layout->addWidget(m_swatchRow);
    return section;
}

// The title is created empty and gets its count from refresh(), which also shows the drag hint
// from two images on, since a single one has nothing to change places with.
QWidget *ImageStitchSettingsPanel::buildListSection(std::function<void()> openImagePanel)
{
    auto *section = new QWidget;
    auto *layout = column(section, 8);
    QHBoxLayout *header = ImageEditorControls::tightRow(0);
    m_listTitle = sectionTitle(QString(), section);
    header->addWidget(m_listTitle);
    header->addStretch(1);
    m_listHint = ImageStitchLook::button(
        [] {
            Painting::Capsule hint;
            hint.symbol = QStringLiteral("arrow.up.and.down");
            hint.symbolSize = 9;
            hint.spacing = 3;
            hint.text = QStringLiteral("拖拽可调顺序");
            hint.font = Painting::font(10);
            hint.textColor = Theme::accent();
            return hint;
        },
        section);
    m_listHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(m_listHint);
    layout->addLayout(header);

    m_list = new ImageStitchImageList(m_state, section);
    layout->addWidget(m_list);

    m_add = new PaintedButton(
        [] {
            // 14 is the padding around the text and 4 an empty strip on top that the paint
            // function leaves out. Text 14 high makes the button 32 high, of which the lower 28
            // are drawn; the strip still takes clicks.
            return QSize(10,
                int(std::ceil(Painting::textSize(QStringLiteral("继续添加图片..."),
                                  Painting::font(11, QFont::Medium))
                                  .height()
                    + 14 + 4)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::Capsule label = Painting::symbolTextCapsule(QStringLiteral("plus.circle"),
                QStringLiteral("继续添加图片..."), 11, QFont::Medium, Theme::accent());
            label.spacing = 4;
            label.fill = Painting::withOpacity(Theme::accentSoft(), 0.6);
            label.radius = 5;
            Painting::paintCapsule(painter, rect.adjusted(0, 4, 0, 0), label);
        },
        section);
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add->setFocusPolicy(Qt::NoFocus);
    m_add->setCursor(Qt::ArrowCursor);
    connect(m_add, &QAbstractButton::clicked, this, [open = std::move(openImagePanel)] {
        // An empty function is allowed and makes the button do nothing; calling it unchecked would
        // throw std::bad_function_call.
        if (open)
            open();
    });
    layout->addWidget(m_add);
    return section;
}

// Copies the options and the item count into the widgets and can be called as often as needed,
// since it sends nothing back to the state. Input in progress is left alone: a focused size field
// keeps its text and a held slider its position.
void ImageStitchSettingsPanel::refresh()
{
    const ImageToolsViewModel &vm = m_state.viewModel();
    const StitchOptions &options = vm.stitchOptions();
    const qsizetype count = vm.stitchItems().size();
    m_clear->setVisible(count > 0);

    const bool grid = options.direction == StitchLayoutDirection::grid;
    const bool smart = options.direction == StitchLayoutDirection::smartCollage;
    m_gridSection->setVisible(grid);
    m_gridDivider->setVisible(grid);
    m_smartSection->setVisible(smart);
    m_smartDivider->setVisible(smart);
    m_columnsValue->setText(QStringLiteral("%1 列").arg(options.gridColumns));
    m_canvasSize->setText(sizeText(options.targetCanvasSize(), QStringLiteral(" × ")));
    // Depends on the preset alone. In the other directions the fields stay out of sight because
    // the section around them is hidden.
    m_customFields->setVisible(options.smartPreset == SmartCollagePreset::custom);
    for (CustomSide side : { CustomSide::width, CustomSide::height }) {
        QLineEdit *field = customField(side);
        const QString stored = QString::number(
            side == CustomSide::width ? options.customWidth : options.customHeight);
        // A field being edited is skipped, as overwriting it would wipe out a half-typed number.
        // It is brought up to date by its own editingFinished handler.
        if (!field->hasFocus() && field->text() != stored)
            field->setText(stored);
    }

    const QList<StitchStudioState::SliderRow> &rows = StitchStudioState::sliderRows();
    for (int i = 0; i < rows.size(); ++i) {
        const qreal value = m_state.sliderValue(rows.at(i).slider);
        // Shows whole pixels by cutting the fraction off: 12.5 reads "12 px", although the slider
        // stands on the half step.
        m_sliderValues.at(i)->setText(QStringLiteral("%1 px").arg(qint64(std::trunc(value))));
        QSlider *slider = m_sliders.at(i);
        const int position = int(std::lround(value / rows.at(i).step));
        // Moving a slider the user is holding would pull the handle away from the pointer, so just
        // the label follows during a drag.
        if (!slider->isSliderDown() && slider->value() != position) {
            // Without the blocker, setValue() would run the valueChanged handler and report the
            // option back to the state as a new user change.
            const QSignalBlocker blocker(slider);
            slider->setValue(position);
        }
    }
    {
        // The blockers last until the closing brace, so the signals work again for the rest of the
        // method.
        const QSignalBlocker shadow(m_shadow);
        m_shadow->setChecked(options.isShadowEnabled);
        const QSignalBlocker transparent(m_transparent);
        m_transparent->setChecked(options.isTransparentBackground);
    }
    m_swatchRow->setVisible(!options.isTransparentBackground);

    m_listTitle->setText(QStringLiteral("拼图片段 (%1)").arg(count));
    m_listHint->setVisible(count >= 2);
    m_list->sync();

    // The tiles are not told that an option changed; their look functions find out when they
    // repaint, which update() schedules.
    for (PaintedButton *button : m_directionTiles + m_columnButtons + m_presetTiles
            + m_gridFitButtons + m_smartFitButtons + m_swatches)
        button->update();
}

// Lets the content take its new size first, because sections may just have been shown or hidden
// and the scroll range would still be the old one. The add button is the last widget of the list
// section, so making it visible brings the end of the list into view.
void ImageStitchSettingsPanel::scrollToList()
{
    m_scroll->widget()->adjustSize();
    m_scroll->ensureWidgetVisible(m_add, 0, 0);
}

// A direction that is not in the enum list gives index -1, for which QList::value() returns a null
// pointer instead of failing. The other list lookups below behave the same way.
PaintedButton *ImageStitchSettingsPanel::directionTile(StitchLayoutDirection direction) const
{
    return m_directionTiles.value(
        int(EnumText::values<StitchLayoutDirection>().indexOf(direction)));
}

// 2 gives index 0 and 4 gives index 2; 1 or 5 falls outside the list and returns null.
PaintedButton *ImageStitchSettingsPanel::columnButton(int columns) const
{
    return m_columnButtons.value(columns - 2);
}

PaintedButton *ImageStitchSettingsPanel::presetTile(SmartCollagePreset preset) const
{
    return m_presetTiles.value(int(EnumText::values<SmartCollagePreset>().indexOf(preset)));
}

PaintedButton *ImageStitchSettingsPanel::fitButton(StitchFitMode mode, bool grid) const
{
    return (grid ? m_gridFitButtons : m_smartFitButtons)
        .value(int(EnumText::values<StitchFitMode>().indexOf(mode)));
}

// Uses the enum's number directly as the index, without a search as in presetTile().
QSlider *ImageStitchSettingsPanel::slider(Slider slider) const
{
    return m_sliders.value(int(slider));
}

QLabel *ImageStitchSettingsPanel::sliderValueLabel(Slider slider) const
{
    return m_sliderValues.value(int(slider));
}

QLineEdit *ImageStitchSettingsPanel::customField(CustomSide side) const
{
    return side == CustomSide::width ? m_width : m_height;
}
