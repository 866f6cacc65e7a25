/*
 * Supplies the shared widgets and painting of the developer tools. Colours are passed as ColorRole
 * functions, so a paint asks for the current colour and follows the theme. The button factories
 * fill a ChipStyle and end in chip, which turns it into a Capsule both to measure and to paint the
 * button. ModeSwitch, Editor and the field helper ignore a value they already have, so a view can
 * push its whole state into them after each change without disturbing the user. Created widgets
 * belong to the parent passed in.
 */
#include "features/devtools/views/DevToolsLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEasingCurve>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVariantAnimation>

namespace DevToolsLook {

// The callback holds a reference, so it must not be called once state is gone.
ToastCallback windowToasts(KeloState &state)
{
    return [&state](const QString &message, ToastKind kind) { state.showToast(message, kind); };
}

QFont mono(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(qRound(size), weight);
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QLabel *label(const QString &text, const QFont &font, ColorRole color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // The role is handed on instead of being evaluated here, which lets the label change colour
    // with the theme.
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QCheckBox *checkBox(const QString &text, const QFont &font, ColorRole color, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setFont(font);
    box->setCursor(Qt::PointingHandCursor);
    // Both palette roles are set, so the text gets the colour whichever of the two the style draws
    // it with.
    Painting::followThemeColor(
        box, std::move(color), { QPalette::WindowText, QPalette::ButtonText });
    return box;
}

// The column is handed back only if the caller asks for it; otherwise it can still be reached
// through the panel's layout().
RoundedPanel *card(QWidget *parent, QVBoxLayout **layout, int spacing, int inset)
{
    auto *panel = new RoundedPanel(
        8, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, parent);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    if (layout)
        *layout = column;
    return panel;
}

namespace {

// Evaluates the colour roles at the moment of the call. The result is therefore made anew for each
// measurement and paint; a stored one would keep the colours of an old theme.
Painting::Capsule capsuleOf(const ChipStyle &style)
{
    Painting::Capsule capsule;
    capsule.text = style.text;
    capsule.font = style.font;
    capsule.padding = style.padding;
    capsule.symbol = style.symbol;
    // Without a symbol its size and the gap count as 0, so the text is not pushed aside. The gap
    // also goes when there is only a symbol.
    capsule.symbolSize = style.symbol.isEmpty() ? 0 : style.symbolSize;
    capsule.spacing = style.symbol.isEmpty() || style.text.isEmpty() ? 0 : style.spacing;
    capsule.radius = style.radius;
    capsule.textColor = style.textColor ? style.textColor() : Theme::textPrimary();
    // An unset role gives an invalid colour, which chip checks before it darkens the fill.
    capsule.fill = style.fill ? style.fill() : QColor();
    if (style.border) {
        capsule.border = style.border();
        capsule.borderWidth = 1;
    }
    return capsule;
}

} // namespace

// Each of the two functions keeps a copy of the style, so the caller may change or drop its own
// afterwards.
PaintedButton *chip(const ChipStyle &style, QWidget *parent)
{
    // toSize rounds to the nearest pixel and can lose a fraction: 50.4 becomes 50. The extra pixel
    // makes it 51, so the content is not squeezed.
    auto *button = new PaintedButton(
        [style] { return Painting::capsuleSize(capsuleOf(style)).toSize() + QSize(1, 1); },
        [style](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::Capsule capsule = capsuleOf(style);
            // A chip without a fill has nothing to darken and looks the same under the pointer.
            if (hovered && capsule.fill.isValid())
                capsule.fill = capsule.fill.darker(106);
            Painting::paintCapsule(painter, rect, capsule);
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

PaintedButton *copyChip(QWidget *parent, const QString &word)
{
    ChipStyle style;
    style.symbol = QStringLiteral("doc.on.doc");
    style.text = word;
    style.font = Painting::font(11);
    style.textColor = [] { return Theme::accent(); };
    style.fill = [] { return Theme::accentSoft(); };
    return chip(style, parent);
}

PaintedButton *pasteButton(QWidget *parent)
{
    ChipStyle style;
    style.symbol = QStringLiteral("arrow.right.doc.on.clipboard");
    style.text = QStringLiteral("粘贴");
    style.font = Painting::font(11);
    style.symbolSize = 11;
    style.textColor = [] { return Theme::textSecondary(); };
    style.fill = [] { return Theme::mutedSurface(); };
    return chip(style, parent);
}

// The text stays empty, so the button is the symbol with 3 pixels of padding on each side. The
// font follows the symbol's size.
PaintedButton *symbolButton(const QString &symbol, qreal size, QWidget *parent, ColorRole color)
{
    ChipStyle style;
    style.symbol = symbol;
    style.symbolSize = size;
    style.font = Painting::font(size);
    style.padding = { 3, 3, 3, 3 };
    // A ColorRole can be empty, and calling an empty one would throw, so the default is put in
    // here.
    style.textColor = color ? color : ColorRole([] { return Theme::textTertiary(); });
    return chip(style, parent);
}

PaintedButton *quickButton(const QString &text, qreal verticalPadding, QWidget *parent)
{
    ChipStyle style;
    style.text = text;
    style.font = Painting::font(11, QFont::Medium);
    // The margins run left, top, right, bottom: the sides are fixed at 8 and the caller sets only
    // top and bottom.
    style.padding = { 8, verticalPadding, 8, verticalPadding };
    style.radius = 6;
    style.textColor = [] { return Theme::accent(); };
    style.fill = [] { return Theme::accentSoft(); };
    return chip(style, parent);
}

PaintedButton *filledButton(const QString &symbol, const QString &text, qreal fontSize,
    QMarginsF padding, QWidget *parent, ColorRole textColor, ColorRole fill)
{
    ChipStyle style;
    style.symbol = symbol;
    style.text = text;
    style.font = Painting::font(fontSize, QFont::DemiBold);
    style.symbolSize = fontSize;
    style.padding = padding;
    style.spacing = 4;
    style.radius = 6;
    // The default text colour is picked to be readable on the accent, not on the fill that was
    // passed. A caller with a fill of its own should therefore give the text colour too.
    style.textColor
        = textColor ? textColor : ColorRole([] { return Painting::textColorOn(Theme::accent()); });
    style.fill = fill ? fill : ColorRole([] { return Theme::accent(); });
    return chip(style, parent);
}

namespace {

// sizeHint and segmentRect both build on these two numbers and have to agree, or the last segment
// would not end where the track does.
constexpr qreal kTrackInset = 3;
constexpr qreal kSegmentSpacing = 4;

QFont segmentFont(bool selected)
{
    return Painting::font(12, selected ? QFont::Bold : QFont::Medium);
}

QSizeF segmentSize(const ModeSwitch::Segment &segment)
{
    // Measured bold so the width does not change with the selection.
    const QSizeF text = Painting::textSize(segment.title, segmentFont(true));
    // Padding 12, symbol 11, gap 5, text, padding 12. A title measuring 60 x 15 gives a segment of
    // 100 x 25. The 11 and 5 have to match the capsule set up in paintEvent.
    return { 12 + 11 + 5 + text.width() + 12, std::max<qreal>(text.height(), 14) + 10 };
}

} // namespace

// The widget keeps exactly the size that sizeHint reports. One animation object serves all slides;
// it only moves m_plateX and asks for a repaint.
ModeSwitch::ModeSwitch(QList<Segment> segments, int selected, QWidget *parent)
    : QWidget(parent)
    , m_segments(std::move(segments))
    , m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_plateX = value.toReal();
        update();
    });
    Painting::repaintOnThemeChange(this);
}

// Adds up the segments, with a gap before each but the first, and takes the tallest for the
// height. Two segments of 100 x 25 need 3 + 100 + 4 + 100 + 3 = 210 by 31; one more pixel of width
// covers the rounding.
QSize ModeSwitch::sizeHint() const
{
    qreal width = kTrackInset * 2;
    qreal height = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        const QSizeF size = segmentSize(m_segments[i]);
        width += size.width() + (i > 0 ? kSegmentSpacing : 0);
        height = std::max(height, size.height());
    }
    return QSizeF(width, height + kTrackInset * 2).toSize() + QSize(1, 0);
}

// Walks over the segments before index to find the left edge. With the two segments of 100 above,
// index 1 starts at 3 + 100 + 4 = 107.
QRectF ModeSwitch::segmentRect(int index) const
{
    qreal x = kTrackInset;
    for (int i = 0; i < index; ++i)
        x += segmentSize(m_segments[i]).width() + kSegmentSpacing;
    // value returns an empty segment when there is none at index, so a switch with an empty list
    // can still be painted at index 0.
    const QSizeF size = segmentSize(m_segments.value(index));
    return { x, kTrackInset, size.width(), height() - kTrackInset * 2 };
}

// Moves the selection without emitting selectedChanged, so a view can call it from its refresh
// without a loop. The current index and any outside the list are ignored, and a slide already
// under way to the current index goes on.
void ModeSwitch::setSelected(int index, bool animated)
{
    if (index == m_selected || index < 0 || index >= m_segments.size())
        return;
    // Read before m_selected changes, because this is the position the plate leaves from.
    const qreal from = segmentRect(m_selected).x();
    m_selected = index;
    m_animation->stop();
    if (!animated) {
        update();
        return;
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(segmentRect(index).x());
    m_animation->start();
    update();
}

void ModeSwitch::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_segments.size(); ++i) {
        // The gaps between segments belong to none, so a press there does nothing, as does one on
        // the current segment.
        if (segmentRect(i).contains(event->position()) && i != m_selected) {
            // The selection is stored before the signal goes out. A listener that answers by
            // setting the same index then finds nothing left to do.
            setSelected(i, true);
            emit selectedChanged(i);
            return;
        }
    }
}

// Paints back to front: the track, the plate of the selected segment, then the symbols and titles
// on top.
void ModeSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 7, Theme::mutedSurface());
    QRectF plate = segmentRect(m_selected);
    // m_plateX counts only while a slide is running. At rest the plate is placed from the segment
    // itself, so it is right even if the value from the last slide is out of date.
    if (m_animation->state() == QAbstractAnimation::Running && m_plateX >= 0)
        plate.moveLeft(m_plateX);
    Painting::paintRoundedRect(painter, plate, 5, Theme::cardBackground(), QColor(), 0,
        Painting::Shadow { QColor(0, 0, 0, 15), 2, QPointF(0, 1) });
    for (int i = 0; i < m_segments.size(); ++i) {
        // The title takes its new colour and weight at once, while the plate is still on its way.
        const bool selected = i == m_selected;
        const QRectF r = segmentRect(i);
        const QColor color = selected ? Theme::accent() : Theme::textSecondary();
        Painting::Capsule capsule;
        capsule.symbol = m_segments[i].symbol;
        capsule.symbolSize = 11;
        capsule.spacing = 5;
        capsule.text = m_segments[i].title;
        capsule.font = segmentFont(selected);
        capsule.textColor = color;
        Painting::paintCapsule(painter, r, capsule);
    }
}

// The text edit is a bare child inside a margin of 8; the rounded ground and outline around it are
// painted by this widget. An empty outline role falls back to the strong border colour.
Editor::Editor(qreal fontSize, QWidget *parent, ColorRole outline)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit(this))
    , m_outline(outline ? std::move(outline) : ColorRole([] { return Theme::strongBorder(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_edit);
    TextFieldLook::plain(m_edit, mono(fontSize));
    m_edit->setFrameShape(QFrame::NoFrame);
    // The edit, its viewport and the style sheet all have to leave the background clear, or a
    // square patch would cover the rounded ground painted below.
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    Painting::repaintOnThemeChange(this);
}

// Equal text returns early, and that is what makes it usable on each model change: setPlainText
// would reset the cursor and the undo history at every keystroke.
void Editor::setText(const QString &text)
{
    if (m_edit->toPlainText() == text)
        return;
    QTextCursor cursor = m_edit->textCursor();
    // Taken before the text is replaced, since setPlainText moves the cursor to the start.
    const int position = cursor.position();
    const bool focused = m_edit->hasFocus();
    const int scroll = m_edit->verticalScrollBar()->value();
    m_edit->setPlainText(text);
    // Only the editor being typed in keeps its place; one without the focus shows new text from
    // the beginning.
    if (focused) {
        cursor = m_edit->textCursor();
        // New text may be shorter: an old position of 40 in a text of 12 characters becomes 12,
        // the end.
        cursor.setPosition(std::min(position, int(text.size())));
        m_edit->setTextCursor(cursor);
        // Comes after the cursor is set, because setTextCursor may itself scroll to bring the
        // cursor into view.
        m_edit->verticalScrollBar()->setValue(scroll);
    }
}

QString Editor::text() const
{
    return m_edit->toPlainText();
}

void Editor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is asked for on each paint. If it depends on something other than the theme, the
    // owner has to call update when that changes.
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 6, Theme::editorBackground(), m_outline(), 1);
}

// fields

QLineEdit *field(const QString &placeholder, const QFont &font, QWidget *parent, QWidget **box,
    ColorRole fill, const QString &symbol, QMargins padding, bool outlined)
{
    // The edit that is returned sits inside this panel, so a caller lays out the panel, which it
    // gets through box. An empty border role stands for no outline.
    auto *panel = new RoundedPanel(6, std::move(fill),
        outlined ? ColorRole([] { return Theme::strongBorder(); }) : ColorRole(), parent);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(padding);
    row->setSpacing(6);
    if (!symbol.isEmpty()) {
        // The leading symbol: a chip that takes no clicks.
        auto *icon = symbolButton(symbol, 11, panel);
        // The icon is a button in type only: the mouse passes through it, it keeps the normal
        // arrow, and the Tab key skips it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setCursor(Qt::ArrowCursor);
        icon->setFocusPolicy(Qt::NoFocus);
        row->addWidget(icon);
    }
    auto *edit = new QLineEdit(panel);
    TextFieldLook::plain(edit, font);
    edit->setPlaceholderText(placeholder);
    row->addWidget(edit, 1);
    if (box)
        *box = panel;
    return edit;
}

// The single-line counterpart of Editor::setText: equal text is left alone, and only a focused
// field gets its cursor back, held within the new length.
void setFieldText(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    // Saved first, because QLineEdit::setText puts the cursor at the end.
    const int position = edit->cursorPosition();
    edit->setText(text);
    if (edit->hasFocus())
        edit->setCursorPosition(std::min(position, int(text.size())));
}

namespace {

// A one-line value that ends in "…" where its width cuts it; the whole value stays with the row
// (its copy button copies it whole).
class ElidedValueLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    // The whole value is kept apart from the label's text, which may hold only the shortened form.
    void setWholeText(const QString &text)
    {
        m_whole = text;
        showFitting();
    }

protected:
    // Cuts again from the whole value, so characters lost in a narrow row come back when it
    // widens.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        showFitting();
    }
    void changeEvent(QEvent *event) override
    {
        // The base class goes first, so the text is measured with the new font. Bold is wider and
        // may need an earlier cut.
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            showFitting();
    }

private:
    void showFitting()
    {
        // Setting a label's text asks for a new layout, which can resize the label and lead back
        // here. The comparison ends that circle as soon as the text fits.
        const QString shown = Painting::elided(m_whole, font(), contentsRect().width());
        if (text() != shown)
            setText(shown);
    }

    QString m_whole;
};

} // namespace

ResultRow::ResultRow(const QString &labelText, qreal labelWidth, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto *name = label(
        labelText, Painting::font(11), [] { return Theme::textSecondary(); }, this);
    // A fixed width lines up the values of rows that are given the same labelWidth.
    name->setFixedWidth(int(labelWidth));
    row->addWidget(name);
    // The value's colour follows the highlight (setValue) and the appearance.
    auto *value = new ElidedValueLabel(this);
    value->setFont(mono(12, QFont::Medium));
    // The role goes through valueColor, so a theme change keeps a highlighted row in its highlight
    // colour.
    Painting::followThemeColor(value, [this] { return valueColor(); });
    m_valueLabel = value;
    m_valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With a width policy of Ignored the label takes what the row has left. Otherwise its own text
    // would set the width it asks for, and the shortening would depend on itself.
    m_valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_valueLabel, 1);
    m_copy = copyChip(this);
    row->addWidget(m_copy);
    Painting::repaintOnThemeChange(this);
}

// Stores and shows the value; font, palette and ground are touched only when the highlight
// changes.
void ResultRow::setValue(const QString &value, bool highlighted)
{
    m_value = value;
    // The cast holds because the constructor always stores an ElidedValueLabel in this member.
    static_cast<ElidedValueLabel *>(m_valueLabel)->setWholeText(value);
    m_copy->setToolTip(QStringLiteral("复制 ") + value);
    if (highlighted != m_highlighted) {
        // Has to be set before valueColor is called below, which reads it.
        m_highlighted = highlighted;
        // The font change reaches the label's changeEvent, which shortens the value again for the
        // new weight.
        m_valueLabel->setFont(mono(12, highlighted ? QFont::Bold : QFont::Medium));
        QPalette palette = m_valueLabel->palette();
        palette.setColor(QPalette::WindowText, valueColor());
        m_valueLabel->setPalette(palette);
        update();
    }
}

QColor ResultRow::valueColor() const
{
    return m_highlighted ? Theme::accent() : Theme::textPrimary();
}

void ResultRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_highlighted ? Painting::withOpacity(Theme::accentSoft(), 0.3)
                                      : Painting::withOpacity(Theme::mutedSurface(), 0.4);
    Painting::paintRoundedRect(painter, QRectF(rect()), 6, fill);
}

// The paint function is kept for the life of the widget, so whatever it refers to must live as
// long.
FileDropArea::FileDropArea(Paint paint, QWidget *parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
    setAcceptDrops(true);
    Painting::repaintOnThemeChange(this);
}

// Repaints only on a real change; the flag is passed to the paint function so it can show a
// different look.
void FileDropArea::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    update();
}

void FileDropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()), m_dragging);
}

// Without acceptance Qt sends this widget no leave or drop for the drag. Web addresses count as
// URLs as well; whether the item is a local file is checked at the drop.
void FileDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDragging(true);
}

void FileDropArea::dragLeaveEvent(QDragLeaveEvent *)
{
    setDragging(false);
}

void FileDropArea::dropEvent(QDropEvent *event)
{
    // A drop arrives instead of a leave event, so the drag look has to be ended here too, and
    // before any early return.
    setDragging(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    // Guards the calls to first() below, which need at least one entry.
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // The first item only; anything but a local file is ignored.
    if (urls.first().isLocalFile())
        emit fileDropped(urls.first().toLocalFile());
}

// misc

QScrollArea *scrollArea(QWidget *content, QWidget *parent)
{
    QScrollArea *area = transparentScrollArea(content, parent);
    // A style sheet of its own: the date and time fields inside take the style sheet look the
    // tools' panes have always had.
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return area;
}

namespace {

class Dot final : public QWidget
{
public:
    Dot(qreal size, ColorRole color, QWidget *parent)
        : QWidget(parent)
        , m_color(std::move(color))
    {
        // Rounds up to whole pixels, so a size of 6.5 gives a widget of 7. The circle fills the
        // widget and is then 7 across as well.
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    ColorRole m_color;
};

} // namespace

QWidget *dot(qreal size, ColorRole color, QWidget *parent)
{
    return new Dot(size, std::move(color), parent);
}

// Hands back the panel, its row and the switch, which starts at segment 0. The verticalPadding
// applies above and below; the sides are fixed at 16.
ModeHeader modeHeader(QList<ModeSwitch::Segment> segments, int verticalPadding, QWidget *parent)
{
    ModeHeader header;
    header.panel = new RoundedPanel(
        0, [] { return Theme::cardBackground(); }, {}, parent);
    header.row = new QHBoxLayout(header.panel);
    header.row->setContentsMargins(16, verticalPadding, 16, verticalPadding);
    header.row->setSpacing(12);
    header.modeSwitch = new ModeSwitch(std::move(segments), 0, header.panel);
    header.row->addWidget(header.modeSwitch);
    // The stretch comes after the switch, so widgets a caller adds to the row later end up at the
    // right edge.
    header.row->addStretch(1);
    return header;
}

} // namespace DevToolsLook
