/*
 * Builds a card of hand-painted controls for picking the appearance mode and the palette. A click
 * writes the choice to the shared ThemeManager, and the buttons and rows ask the manager at paint
 * time whether they are the current one, so no selection is stored here. The colours are likewise
 * looked up while painting, which makes a repaint enough to show a new theme. The constructor lays
 * out header, divider, mode row and palette rows from top to bottom, with one control for each
 * value that EnumText lists.
 */
#include "core/ui/ThemePickerPopover.h"

#include "core/ui/DividerLine.h"
#include "core/ui/HoverButton.h"
#include "core/ui/Painting.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kWidth = 280;
constexpr int kPadding = 14;
constexpr int kSectionSpacing = 14;
constexpr int kCaptionSpacing = 6;
constexpr int kHeaderSpacing = 8;
constexpr qreal kHeaderFontSize = 13;
constexpr qreal kHeaderSymbolSide = 16;
constexpr qreal kLinkFontSize = 11;
constexpr qreal kCaptionFontSize = 11;
constexpr int kModeSpacing = 6;
constexpr qreal kModeFontSize = 11;
constexpr qreal kModeSymbolSide = 14;
constexpr qreal kModeLabelSpacing = 5;
constexpr int kModePaddingV = 6;
constexpr qreal kCornerRadius = 6;
constexpr int kRowSpacing = 4;
constexpr qreal kRowFontSize = 12;
constexpr int kRowPaddingH = 8;
constexpr int kRowPaddingV = 6;
constexpr int kRowLabelSpacing = 10;
constexpr qreal kSwatchSide = 22;
constexpr qreal kSwatchRadius = 4;
constexpr qreal kSwatchFontSize = 11;
constexpr qreal kDotSide = 8;
constexpr qreal kDotSpacing = 4;
constexpr qreal kDotEdgeWidth = 1;
constexpr qreal kDotEdgeOpacity = 0.6;
constexpr qreal kCheckWidth = 14;
constexpr qreal kCheckSymbolSide = 13;
constexpr qreal kSelectedTintOpacity = 0.12;
constexpr qreal kHoverTintOpacity = 0.4;

ThemeManager &manager()
{
    return ThemeManager::shared();
}

// A line of text whose colour is read from the theme at paint time.
class ThemedText final : public QWidget
{
public:
    // The colour comes as a function rather than a value, so the text needs no update call when
    // the theme changes, only a repaint.
    ThemedText(
        const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
        , m_color(std::move(color))
    {
        setFont(font);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // toSize rounds to the nearest integer and can round down: a text 40.4 wide gives 40. The
        // added pixel makes it 41, so the last glyph is not cut.
        return Painting::textSize(m_text, font()).toSize() + QSize(1, 0);
    }
    // The layout may not squeeze the line below its full text, since paintEvent does not elide.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    std::function<QColor()> m_color;
};

// A square symbol of fixed size whose colour is read at paint time. A fractional side is rounded
// up, so the symbol gets at least the room asked for.
class ThemedSymbol final : public QWidget
{
public:
    ThemedSymbol(const QString &name, qreal side, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent)
        , m_name(name)
        , m_color(std::move(color))
    {
        setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Painting::paintSymbol(painter, rect(), m_name, m_color());
    }

private:
    QString m_name;
    std::function<QColor()> m_color;
};

// A plain text button in the accent colour.
class LinkButton final : public QAbstractButton
{
public:
    LinkButton(const QString &text, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(text);
        setFont(Painting::font(kLinkFontSize));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        // Leaves room for rounding as ThemedText does; the text is centred, so the two pixels are
        // shared between both sides.
        return Painting::textSize(text(), font()).toSize() + QSize(2, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor color = Theme::accent();
        // The fainter colour while the button is held is its only pressed state; there is no
        // background to change.
        if (isDown())
            color = Painting::withOpacity(color, 0.6);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

// Whether position lies within rect with the pickers' rounded corners cut away.
bool insideRoundedRect(const QRect &rect, const QPoint &position)
{
    // With a radius of 6 the corner circle is centred on (6, 6) for a rectangle at the origin.
    // Point (1, 1) is about 7.1 away and falls outside, while (2, 2) is about 5.7 away and counts
    // as inside.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), kCornerRadius, kCornerRadius);
    return shape.contains(position);
}

// One appearance mode: symbol and name, white on the accent when it is the current mode.
class ModeButton final : public QAbstractButton
{
public:
    ModeButton(AppearanceMode mode, QWidget *parent)
        : QAbstractButton(parent)
        , m_mode(mode)
    {
        // The label is kept in the button's own text, which both sizeHint and paintEvent read
        // back.
        setText(EnumText::text(mode));
        setAccessibleName(EnumText::text(mode));
        setFocusPolicy(Qt::NoFocus);
        // Equal shares of the row, whatever the label lengths.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // Asks the manager each time instead of keeping a checked flag, so a mode changed elsewhere
    // shows correctly at the next repaint.
    bool isCurrent() const { return manager().appearanceMode() == m_mode; }

    QSize sizeHint() const override
    {
        // Measured in bold even when the mode is not current, because the current one is drawn
        // bold. The hint therefore stays the same when the selection moves.
        const QSizeF label = Painting::textSize(text(), Painting::font(kModeFontSize, QFont::Bold));
        // A label of 30 by 13.2 gives a width of 14 + 5 + 30 = 49 and a height of 14 + 2 * 6 = 26;
        // the symbol is the taller part here.
        return QSize(int(std::ceil(kModeSymbolSide + kModeLabelSpacing + label.width())),
            int(std::ceil(std::max(label.height(), kModeSymbolSide))) + 2 * kModePaddingV);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = isCurrent();
        const QColor fill = current ? Theme::accent() : Theme::mutedSurface();
        Painting::paintRoundedRect(painter, rect(), kCornerRadius, fill);
        // On the accent the foreground is derived from the fill, since a palette's accent may be
        // light or dark.
        const QColor foreground = current ? Painting::textColorOn(fill) : Theme::textPrimary();
        const QFont font = Painting::font(kModeFontSize, current ? QFont::Bold : QFont::Medium);
        const qreal labelWidth = Painting::textSize(text(), font).width();
        // Centres symbol and label as one group. In a button 80 wide with a label of 30, x is (80
        // - 49) / 2 = 15.5 and the label starts at 34.5. The label is measured in the weight it is
        // drawn with, so both weights sit in the middle.
        qreal x = (width() - (kModeSymbolSide + kModeLabelSpacing + labelWidth)) / 2.0;
        Painting::paintSymbol(painter,
            QRectF(x, (height() - kModeSymbolSide) / 2.0, kModeSymbolSide, kModeSymbolSide),
            EnumText::icon(m_mode), foreground);
        x += kModeSymbolSide + kModeLabelSpacing;
        painter.setFont(font);
        painter.setPen(foreground);
        // One unit more than the measured width keeps rounding from clipping the last glyph.
        painter.drawText(QRectF(x, 0, labelWidth + 1, height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

    // Limits clicks to the painted shape: a press in a cut-away corner does not trigger the
    // button.
    bool hitButton(const QPoint &position) const override
    {
        return insideRoundedRect(rect(), position);
    }

private:
    AppearanceMode m_mode;
};

// One palette: its swatch, name, three sample dots and the check mark when it is current.
class ThemePickerItemRow final : public HoverButton
{
public:
    ThemePickerItemRow(AppThemeType item, QWidget *parent)
        : HoverButton(parent)
        , m_item(item)
    {
        setText(EnumText::text(item));
        setAccessibleName(EnumText::text(item));
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the row when the pointer enters or leaves, which the hover tint depends
        // on.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    bool isSelected() const { return manager().currentTheme() == m_item; }

    QSize sizeHint() const override
    {
        const QSizeF label = Painting::textSize(text(), Painting::font(kRowFontSize, QFont::Bold));
        // Adds up the columns in the order paintEvent places them, so a change to one must be made
        // in both. Everything but the label takes 114, so a name 60 wide asks for 174. The name is
        // measured in bold, its widest state.
        const qreal width = 2 * kRowPaddingH + kSwatchSide + kRowLabelSpacing + label.width()
            + kRowLabelSpacing + 3 * kDotSide + 2 * kDotSpacing + kRowLabelSpacing + kCheckWidth;
        return QSize(int(std::ceil(width)),
            int(std::ceil(std::max(label.height(), kSwatchSide))) + 2 * kRowPaddingV);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isSelected();
        // Selection wins over hover. The tint of a selected row comes from that row's own palette,
        // the hover tint from the current theme. With neither, the colour stays invalid.
        QColor background;
        if (selected)
            background = Painting::withOpacity(Theme::accent(m_item), kSelectedTintOpacity);
        else if (isHovered())
            background = Painting::withOpacity(Theme::strongBorder(), kHoverTintOpacity);
        Painting::paintRoundedRect(painter, rect(), kCornerRadius, background);

        const qreal centerY = height() / 2.0;
        // Swatch with its character.
        const QRectF swatch(kRowPaddingH, centerY - kSwatchSide / 2, kSwatchSide, kSwatchSide);
        // The accent of the palette this row stands for, not of the one in use, so each row
        // previews its own colours.
        const QColor swatchFill = Theme::accent(m_item);
        Painting::paintRoundedRect(painter, swatch, kSwatchRadius, swatchFill);
        painter.setFont(Painting::font(kSwatchFontSize, QFont::Bold));
        painter.setPen(Painting::textColorOn(swatchFill));
        painter.drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, ThemeTexts::swatch(m_item));

        // Check mark column at the right edge, then the dots before it.
        const qreal checkLeft = width() - kRowPaddingH - kCheckWidth;
        // Only the mark depends on the selection. Its column is reserved in all rows, so dots and
        // names line up and do not shift when another palette is chosen.
        if (selected) {
            const QRectF check(checkLeft + (kCheckWidth - kCheckSymbolSide) / 2,
                centerY - kCheckSymbolSide / 2, kCheckSymbolSide, kCheckSymbolSide);
            Painting::paintSymbol(
                painter, check, QStringLiteral("checkmark"), Theme::accent(m_item), QFont::Bold);
        }
        // Placed from the right edge inwards. In a row 252 wide, checkLeft is 230 and the dots
        // take 3 * 8 + 2 * 4 = 32, so they start at 188, 200 and 212 and end at 220, 10 before the
        // check mark column.
        const qreal dotsWidth = 3 * kDotSide + 2 * kDotSpacing;
        qreal dotX = checkLeft - kRowLabelSpacing - dotsWidth;
        const QColor dots[]
            = { Theme::panelBackground(m_item), Theme::accent(m_item), Theme::textPrimary(m_item) };
        for (int i = 0; i < 3; ++i) {
            QRectF dot(dotX, centerY - kDotSide / 2, kDotSide, kDotSide);
            painter.setBrush(dots[i]);
            painter.setPen(Qt::NoPen);
            if (i == 0) {
                // The panel colour is close to the card's in both appearances: a hairline edge
                // keeps that dot in sight.
                painter.setPen(QPen(
                    Painting::withOpacity(Theme::textTertiary(), kDotEdgeOpacity), kDotEdgeWidth));
                // A pen is centred on the outline, so half its width would lie outside the dot.
                // Shrinking by 0.5 on each side keeps the outer edge at 8, the size of the other
                // two dots.
                dot.adjust(
                    kDotEdgeWidth / 2, kDotEdgeWidth / 2, -kDotEdgeWidth / 2, -kDotEdgeWidth / 2);
            }
            painter.drawEllipse(dot);
            dotX += kDotSide + kDotSpacing;
        }

        // Name between swatch and dots.
        const qreal nameLeft = swatch.right() + kRowLabelSpacing;
        // Whatever remains between the fixed columns belongs to the name. In the row 252 wide it
        // runs from 40 to 178, so names longer than 138 are elided.
        const qreal nameRight = checkLeft - kRowLabelSpacing - dotsWidth - kRowLabelSpacing;
        const QFont font = Painting::font(kRowFontSize, selected ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(Theme::textPrimary());
        // The lower bound of 0 keeps the rectangle from getting a negative width when the row is
        // narrower than its fixed columns.
        painter.drawText(QRectF(nameLeft, 0, std::max<qreal>(0, nameRight - nameLeft), height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            Painting::elided(text(), font, nameRight - nameLeft));
    }

    bool hitButton(const QPoint &position) const override
    {
        return insideRoundedRect(rect(), position);
    }

private:
    AppThemeType m_item;
};

// Wraps a Theme function so that it is called anew for each paint. The parameter type also selects
// the overload without arguments where Theme has another that takes a palette, as accent does.
std::function<QColor()> role(QColor (*colour)())
{
    return [colour] { return colour(); };
}

// Adds a caption over an empty column to outer and returns that column for the caller to fill. The
// layout already belongs to outer on return, so the caller must not delete it or add it again.
QVBoxLayout *captionedSection(const QString &caption, QWidget *parent, QVBoxLayout *outer)
{
    auto *section = new QVBoxLayout;
    section->setSpacing(kCaptionSpacing);
    section->setContentsMargins(0, 0, 0, 0);
    section->addWidget(new ThemedText(caption, Painting::font(kCaptionFontSize, QFont::DemiBold),
        role(&Theme::textSecondary), parent));
    outer->addLayout(section);
    return section;
}

} // namespace

ThemePickerPopover::ThemePickerPopover(QWidget *parent)
    : Popover(parent)
{
    // The card is 280 wide; after the padding of 14 on both sides, 252 remain for the rows.
    setCardWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSectionSpacing);

    // Header: symbol, title, "更多设置".
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(kHeaderSpacing);
    header->addWidget(new ThemedSymbol(
        QStringLiteral("paintpalette.fill"), kHeaderSymbolSide, role(&Theme::accent), this));
    header->addWidget(new ThemedText(QStringLiteral("外观与主题"),
        Painting::font(kHeaderFontSize, QFont::Bold), role(&Theme::textPrimary), this));
    header->addStretch(1);
    m_moreSettings = new LinkButton(QStringLiteral("更多设置"), this);
    connect(m_moreSettings, &QAbstractButton::clicked, this, [this] {
        // Close first, then ask for the settings page.
        close();
        emit settingsRequested();
    });
    header->addWidget(m_moreSettings);
    layout->addLayout(header);

    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));

    QVBoxLayout *modes = captionedSection(QStringLiteral("模式切换"), this, layout);
    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(kModeSpacing);
    // Follows the enumeration, so button order is value order. The lambda copies mode, because the
    // loop variable is gone by the time a click arrives.
    for (AppearanceMode mode : EnumText::values<AppearanceMode>()) {
        auto *button = new ModeButton(mode, this);
        connect(
            button, &QAbstractButton::clicked, this, [mode] { manager().setAppearanceMode(mode); });
        // Equal stretch together with the ignored width hint gives equal buttons: three of them
        // would get (252 - 2 * 6) / 3 = 80 each.
        modeRow->addWidget(button, 1);
        m_modeButtons.append(button);
    }
    modes->addLayout(modeRow);

    QVBoxLayout *palettes = captionedSection(QStringLiteral("主题色谱"), this, layout);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);
    // The rows go into a layout of their own, because the spacing between them (4) is tighter than
    // that below the caption (6).
    for (AppThemeType theme : EnumText::values<AppThemeType>()) {
        auto *row = new ThemePickerItemRow(theme, this);
        connect(
            row, &QAbstractButton::clicked, this, [theme] { manager().setCurrentTheme(theme); });
        rows->addWidget(row);
        m_paletteRows.append(row);
    }
    palettes->addLayout(rows);

    // The controls hold neither colours nor checked states, so repainting is all it takes to
    // recolour them and to move the highlight after a choice.
    Painting::repaintOnThemeChange(this);
    // Comes last, since the size follows from the layout and that needs all its rows.
    adjustSize();
}
