/*
 * Draws the palette rows and the mode buttons by hand and turns their clicks into writes to
 * ThemeManager. No selection is stored here: buttons, rows and the mode note ask ThemeManager
 * whenever they paint or answer, so a write needs no bookkeeping in this code. A palette row mixes
 * painted parts with real child widgets, the sample dots, so its resizeEvent and paintEvent must
 * work from the same offsets. Colours of the dots are passed as functions and looked up again at
 * each paint, which lets them follow a theme change.
 */
#include "features/settings/views/AppearanceSettingsSection.h"

#include "core/ui/SettingsCard.h"

#include "features/settings/AppearanceChoices.h"

#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// The size hints, the dot placement and the painting of a row share these values. A row is 2 * 12
// + 40 = 64 high.
constexpr int kRowPaddingX = 14;
constexpr int kRowPaddingY = 12;
constexpr int kSwatch = 40;
// MiniPaletteDot::sizeHint in the header spells out the same 14, so the two have to change
// together.
constexpr int kDot = 14;

QFont nameFont()
{
    return Painting::font(14, QFont::Bold);
}

// The capsule is built in one place because the row both measures and paints it. The text colour
// is derived from the fill, so it suits whichever accent the palette has.
Painting::Capsule badge(AppThemeType theme)
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("当前激活");
    capsule.font = Painting::font(10, QFont::Bold);
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.fill = Theme::accent(theme);
    capsule.textColor = Painting::textColorOn(capsule.fill);
    return capsule;
}

// The measuring and the painting function share the font lambda, because the selected label is
// bold and so may be wider. For a label 50 wide the hint is 12 + 16 + 8 + 50 + 12 = 98 by 38.
QAbstractButton *modeButton(AppearanceMode mode, QWidget *parent)
{
    const auto font = [mode] {
        const bool selected = ThemeManager::shared().appearanceMode() == mode;
        return Painting::font(13, selected ? QFont::Bold : QFont::Medium);
    };
    auto *button = new PaintedButton(
        [mode, font] {
            const QSizeF text = Painting::textSize(EnumText::text(mode), font());
            return QSize(int(std::ceil(12 + 16 + 8 + text.width() + 12)), 20 + 18);
        },
        [mode, font](QPainter &painter, const QRectF &rect, bool) {
            const bool selected = ThemeManager::shared().appearanceMode() == mode;
            // The inset of half a unit keeps the outer half of the 1-wide border inside the
            // widget.
            const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
            Painting::paintRoundedRect(painter, box, 8,
                selected ? Theme::accent() : Theme::mutedSurface(),
                selected ? Theme::accent() : Theme::strongBorder(), 1);
            const QColor tint
                = selected ? Painting::textColorOn(Theme::accent()) : Theme::textPrimary();
            const QString label = EnumText::text(mode);
            const QFont labelFont = font();
            const qreal textWidth = Painting::textSize(label, labelFont).width();
            const qreal contentWidth = 16 + 8 + textWidth;
            // Icon, gap and label are centred as one group. In a button 200 wide with a label of
            // 50 the group is 74 wide, so x is 100 - 37 = 63 and the label starts 24 further on,
            // at 87.
            const qreal x = box.center().x() - contentWidth / 2;
            Painting::paintSymbol(painter, QRectF(x, box.center().y() - 8, 16, 16),
                EnumText::icon(mode), tint, selected ? QFont::Bold : QFont::Medium);
            painter.setFont(labelFont);
            painter.setPen(tint);
            painter.drawText(QRectF(x + 24, box.top(), textWidth + 2, box.height()),
                Qt::AlignLeft | Qt::AlignVCenter, label);
        },
        parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setObjectName(QStringLiteral("appearanceMode_") + ThemeTexts::caseName(mode));
    button->setAccessibleName(EnumText::text(mode));
    // The button is also the context object, so the connection ends with it. The mode is captured
    // by value because the lambda outlives this call.
    QObject::connect(button, &QAbstractButton::clicked, button,
        [mode] { ThemeManager::shared().setAppearanceMode(mode); });
    return button;
}

} // namespace

// The colour function is called at each paint and by color(), so it must not be empty: calling an
// empty std::function throws.
MiniPaletteDot::MiniPaletteDot(
    std::function<QColor()> color, const QString &tooltip, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setToolTip(tooltip);
    setFixedSize(kDot, kDot);
    Painting::repaintOnThemeChange(this);
}

void MiniPaletteDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::strongBorder(), 1));
    painter.setBrush(m_color());
    painter.drawEllipse(circle);
}

ThemeCardRow::ThemeCardRow(AppThemeType theme, QWidget *parent)
    : HoverButton(parent)
    , m_theme(theme)
{
    setObjectName(QStringLiteral("themeRow_") + ThemeTexts::caseName(theme));
    setAccessibleName(EnumText::text(theme));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
    // This list only settles the number of dots and their tooltips; its colours are not kept.
    const QList<AppearanceChoices::PaletteSample> samples
        = AppearanceChoices::paletteSamples(theme);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // The lambda captures the index instead of the colour, so a sample that differs between
        // day and night is current at each paint. The palette must therefore keep its samples in
        // the same number and order, or at(i) reads the wrong one or runs past the end.
        m_dots.append(new MiniPaletteDot(
            [theme, i] { return AppearanceChoices::paletteSamples(theme).at(i).color; },
            samples.at(i).name, this));
    }
}

bool ThemeCardRow::isSelected() const
{
    return ThemeManager::shared().currentTheme() == m_theme;
}

QSize ThemeCardRow::sizeHint() const
{
    // Both hints give the same height and the vertical policy is fixed, so only the width of a row
    // varies.
    return QSize(400, kRowPaddingY * 2 + kSwatch);
}

QSize ThemeCardRow::minimumSizeHint() const
{
    return QSize(240, kRowPaddingY * 2 + kSwatch);
}

// The dots are in no layout and are placed here. They start at x = 14 + 40 + 14 = 68, the same
// left edge as the name in paintEvent, and follow at 88, 108 and so on. With y = 12 + 40 - 14 - 1
// = 37 they end at 51, one above the bottom of the swatch.
void ThemeCardRow::resizeEvent(QResizeEvent *event)
{
    HoverButton::resizeEvent(event);
    const int x0 = kRowPaddingX + kSwatch + 14;
    const int y = kRowPaddingY + kSwatch - kDot - 1;
    for (int i = 0; i < m_dots.size(); ++i)
        m_dots[i]->move(x0 + i * (kDot + 6), y);
}

void ThemeCardRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    // The accent of the row's own palette, not of the current one, so each row previews itself
    // whatever is selected.
    const QColor own = Theme::accent(m_theme);
    // 0.75 is half of the widest border, the 1.5 of a selected row, so neither border is cut at
    // the edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    Painting::paintRoundedRect(painter, box, 8,
        selected ? Painting::withOpacity(own, 0.08)
                 : Painting::withOpacity(Theme::panelBackground(), 0.4),
        selected ? own : Painting::withOpacity(Theme::strongBorder(), 0.8), selected ? 1.5 : 1);

    const QRectF swatch(kRowPaddingX, kRowPaddingY, kSwatch, kSwatch);
    Painting::paintRoundedRect(painter, swatch, 8, own, QColor(), 0,
        { Painting::withOpacity(own, 0.35), 3, QPointF(0, 1.5) });
    painter.setFont(Painting::font(18, QFont::Bold));
    painter.setPen(Painting::textColorOn(own));
    painter.drawText(swatch, Qt::AlignCenter, ThemeTexts::swatch(m_theme));

    const qreal textX = swatch.right() + 14;
    const QFont font = nameFont();
    const QString name = EnumText::text(m_theme);
    const QSizeF nameSize = Painting::textSize(name, font);
    // The name spans y 11 to 31, which leaves 6 free above the dots at 37. The extra unit of width
    // allows for rounding in the measured text.
    const QRectF nameRect(textX, kRowPaddingY - 1, nameSize.width() + 1, 20);
    painter.setFont(font);
    painter.setPen(Theme::textPrimary());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (selected) {
        const Painting::Capsule look = badge(m_theme);
        const QSizeF size = Painting::capsuleSize(look);
        // The badge starts 8 after the name and is centred on it: a badge 18 high gets its top at
        // 21 - 9 = 12.
        Painting::paintCapsule(painter,
            QRectF(QPointF(nameRect.right() + 8, nameRect.center().y() - size.height() / 2), size),
            look);
    }

    // Dividing by 2.0 keeps the half unit of an odd height. At the usual 64 the mark spans 22 to
    // 42.
    const QRectF mark(width() - kRowPaddingX - 20, height() / 2.0 - 10, 20, 20);
    if (selected) {
        Painting::paintSymbol(
            painter, mark.adjusted(1, 1, -1, -1), QStringLiteral("checkmark.circle.fill"), own);
    } else {
        painter.setPen(QPen(Theme::strongBorder(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // A diameter of 16.5 plus the 1.5 pen makes 18, the size of the square the check symbol
        // gets above, so the mark keeps its size when the selection moves.
        painter.drawEllipse(QRectF(mark.center() - QPointF(8.25, 8.25), QSizeF(16.5, 16.5)));
    }
}

AppearanceSettingsSection::AppearanceSettingsSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appearanceSettingsSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto *modeCard = new SettingsCard({}, this);
    // The note is handed over as a function, not as text, so the header can ask for it again after
    // the mode has changed.
    modeCard->column()->addWidget(new SettingsCardHeader(
        QStringLiteral("circle.righthalf.filled"), QStringLiteral("外观模式 (日间 / 夜间)"),
        [this] { return modeNote(); }, modeCard));
    auto *modeRow = new QHBoxLayout;
    modeRow->setSpacing(12);
    for (AppearanceMode mode : EnumText::values<AppearanceMode>()) {
        QAbstractButton *button = modeButton(mode, modeCard);
        // The equal stretch shares the width evenly among the buttons, however long their labels
        // are.
        modeRow->addWidget(button, 1);
        m_modeButtons.append(button);
    }
    modeCard->column()->addLayout(modeRow);
    layout->addWidget(modeCard);

    auto *paletteCard = new SettingsCard({}, this);
    paletteCard->column()->addWidget(new SettingsCardHeader(
        QStringLiteral("paintpalette.fill"),
        QStringLiteral("主题色谱选择 (每套均自带日夜双模式适配)"),
        [] { return QStringLiteral("实时自适应渲染"); }, paletteCard));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(10);
    for (AppThemeType theme : EnumText::values<AppThemeType>()) {
        auto *row = new ThemeCardRow(theme, paletteCard);
        // The click only writes the theme; no row is told that it gained or lost the selection,
        // since isSelected compares anew.
        connect(row, &QAbstractButton::clicked, row,
            [theme] { ThemeManager::shared().setCurrentTheme(theme); });
        rows->addWidget(row);
        m_themeRows.append(row);
    }
    paletteCard->column()->addLayout(rows);
    layout->addWidget(paletteCard);
}

QString AppearanceSettingsSection::modeNote() const
{
    return AppearanceChoices::modeDescription(ThemeManager::shared().appearanceMode());
}
