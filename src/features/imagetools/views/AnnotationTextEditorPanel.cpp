/*
 * Builds the card in which annotation text is typed and keeps it in step with the canvas
 * controller, which holds the text being edited. Edits go out through the fields' signals as
 * temporary text, and commit and cancel are calls on the controller too; sync() brings the
 * controller's state back into the widgets. Both fields exist for the panel's whole life and
 * sync() shows the one that fits the tool. The layout, the width, the placement and the painting
 * all count on the same shadow margins.
 */
#include "features/imagetools/views/AnnotationTextEditorPanel.h"

#include "features/imagetools/AnnotationCanvasController.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <cmath>

namespace {

constexpr qreal kPanelRadius = 8;
constexpr int kPanelPadding = 10;
const Painting::Shadow kPanelShadow { QColor(0, 0, 0, 46), 10, QPointF(0, 4) };
constexpr int kBoxFieldHeight = 95;

// Whole-pixel margins around the card, rounded up so that a fractional shadow margin is not cut
// off at the widget's edge. Layout, sizing, placement and painting must all use this same value,
// or the card and its contents drift apart.
QMargins shadowRoom()
{
    const QMarginsF m = Painting::shadowMargins(kPanelShadow);
    return QMargins(int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())),
        int(std::ceil(m.bottom())));
}

// The 8-point dot in the text colour.
class ColourDot final : public QWidget
{
public:
    explicit ColourDot(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(8, 8);
    }
    // A plain field: whoever sets it must also call update() to see the new colour.
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(rect()));
    }
};

// The fields' look: muted surface, radius 5, a 1.2-point accent outline.
class FieldFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            p, QRectF(rect()), 5, Theme::mutedSurface(), Theme::accent(), 1.2);
    }
};

// Lets the FieldFrame behind a field show through; otherwise the field would paint its own
// background and border over the rounded outline.
void clearFieldBackground(QWidget *field)
{
    field->setAttribute(Qt::WA_TranslucentBackground);
    field->setAutoFillBackground(false);
    field->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
}

} // namespace

AnnotationTextEditorPanel::AnnotationTextEditorPanel(
    AnnotationCanvasController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
{
    // The shadow room around the card stays see-through, so what lies beneath shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    const QMargins room = shadowRoom();
    // The contents start inside the card, so the margin is the shadow room plus the card's own
    // padding.
    column->setContentsMargins(room.left() + kPanelPadding, room.top() + kPanelPadding,
        room.right() + kPanelPadding, room.bottom() + kPanelPadding);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *dot = new ColourDot(this);
    m_dot = dot;
    m_title = new QLabel(this);
    m_title->setFont(Painting::font(11, QFont::Bold));
    Painting::followThemeColor(m_title, [] { return Theme::textPrimary(); });
    m_size = new QLabel(this);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(10);
    m_size->setFont(mono);
    Painting::followThemeColor(m_size, [] { return Theme::textSecondary(); });
    m_hint = new QLabel(this);
    // Its "↩" drawn as a text glyph in the hint's grey, not as a colour emoji.
    m_hint->setFont(Fonts::withTextSymbols(Painting::font(9.5)));
    Painting::followThemeColor(m_hint, [] { return Theme::textTertiary(); });
    header->addWidget(dot, 0, Qt::AlignVCenter);
    header->addWidget(m_title);
    header->addWidget(m_size);
    header->addStretch(1);
    header->addWidget(m_hint);
    column->addLayout(header);

    auto *lineFrame = new FieldFrame(this);
    auto *lineLayout = new QHBoxLayout(lineFrame);
    lineLayout->setContentsMargins(8, 6, 8, 6);
    m_line = new QLineEdit(lineFrame);
    m_line->setPlaceholderText(QStringLiteral("输入要标注的内容..."));
    m_line->setFrame(false);
    clearFieldBackground(m_line);
    lineLayout->addWidget(m_line);
    column->addWidget(lineFrame);

    auto *boxFrame = new FieldFrame(this);
    // Fixed, so long text scrolls instead of growing the card: 95 less the margins of 4 above and
    // below leaves 87 for the text.
    boxFrame->setFixedHeight(kBoxFieldHeight);
    auto *boxLayout = new QHBoxLayout(boxFrame);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    m_box = new QPlainTextEdit(boxFrame);
    m_box->setPlaceholderText(QStringLiteral("输入大段文字内容，按回车键换行..."));
    m_box->setFrameShape(QFrame::NoFrame);
    clearFieldBackground(m_box);
    // The viewport is a widget of its own with its own background, so it is cleared separately.
    m_box->viewport()->setAutoFillBackground(false);
    // Tab moves the focus on instead of typing a tab character.
    m_box->setTabChangesFocus(true);
    boxLayout->addWidget(m_box);
    column->addWidget(boxFrame);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = PaintedButton::forCapsule(
        [] {
            Painting::Capsule c;
            c.text = QStringLiteral("取消");
            c.font = Painting::font(11);
            c.padding = QMarginsF(8, 3.5, 8, 3.5);
            c.radius = 4;
            c.fill = Theme::mutedSurface();
            c.textColor = Theme::textSecondary();
            return c;
        },
        this);
    // The title is asked for whenever the look is read, so sync() has to refresh the button after
    // the controller's state changes.
    m_commit = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule c;
            c.text = m_controller ? m_controller->editorCommitTitle() : QString();
            c.font = Painting::font(11, QFont::Bold);
            c.padding = QMarginsF(10, 3.5, 10, 3.5);
            c.radius = 4;
            c.fill = Theme::accent();
            c.textColor = Qt::white;
            return c;
        },
        this);
    // A click on either button leaves the keyboard with the text field.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_commit->setFocusPolicy(Qt::NoFocus);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_commit->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_commit);
    column->addLayout(buttons);

    // textEdited reports only the user's typing, not setText().
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_controller && !m_syncing)
            m_controller->setTempText(text);
    });
    connect(m_line, &QLineEdit::returnPressed, this, [this] {
        if (m_controller)
            m_controller->commitTextEditing();
    });
    // textChanged also fires for setPlainText(), so without the m_syncing check sync() would write
    // the text it has just read back into the controller.
    connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
        if (m_controller && !m_syncing)
            m_controller->setTempText(m_box->toPlainText());
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->cancelTextEditing();
    });
    connect(m_commit, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->commitTextEditing();
    });
    // The filter sees keys before the fields do, which lets it take Escape and Ctrl+Return from
    // them.
    m_line->installEventFilter(this);
    m_box->installEventFilter(this);
    Painting::repaintOnThemeChange(this);
    sync();
}

// The field that suits the current tool; the one-line field is also the answer once the controller
// is gone.
QWidget *AnnotationTextEditorPanel::field() const
{
    return m_controller && m_controller->editingTextTool() == EditorToolType::textBox
        ? static_cast<QWidget *>(m_box)
        : static_cast<QWidget *>(m_line);
}

QAbstractButton *AnnotationTextEditorPanel::commitButton() const
{
    return m_commit;
}

QAbstractButton *AnnotationTextEditorPanel::cancelButton() const
{
    return m_cancel;
}

void AnnotationTextEditorPanel::sync()
{
    if (!m_controller)
        return;
    const AnnotationCanvasController &c = *m_controller;
    if (!c.isEditingText()) {
        // Re-arms the focus, so the next editing session gets the keyboard again.
        m_focusGiven = false;
        return;
    }
    // Set until both fields have their text; a return in between would leave typing unreported.
    m_syncing = true;
    const bool box = c.editingTextTool() == EditorToolType::textBox;
    const qreal f = c.textEditorFontSize(c.displayScale());
    const QColor colour = c.textEditorColor();
    static_cast<ColourDot *>(m_dot)->colour = colour;
    m_dot->update();
    m_title->setText(c.editorTitle());
    m_size->setText(c.editorSizeLabel());
    m_hint->setText(c.editorKeyHint());
    m_commit->refresh();
    // The frame is hidden along with its field, so no empty outline takes up room in the column.
    m_line->parentWidget()->setVisible(!box);
    m_box->parentWidget()->setVisible(box);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::PlaceholderText, Theme::textTertiary());
    m_line->setPalette(palette);
    m_box->setPalette(palette);
    // The fields follow the annotation's size only within readable limits: 30 gives 24 here and 16
    // in the box, 10 gives 13 and 12.
    m_line->setFont(Painting::font(std::max(std::min(f, 24.0), 13.0), QFont::Bold));
    m_box->setFont(Painting::font(std::clamp(f, 12.0, 16.0), QFont::Bold));
    // Text is set only when it differs, because setting it resets the cursor and the undo history
    // in the middle of typing.
    if (box) {
        if (m_box->toPlainText() != c.tempText())
            m_box->setPlainText(c.tempText());
    } else if (m_line->text() != c.tempText()) {
        m_line->setText(c.tempText());
    }
    m_syncing = false;
    const int width = int(c.editorPanelWidth());
    const QMargins room = shadowRoom();
    // The controller's width is that of the card alone. With the width fixed, adjustSize() then
    // fits the height to the visible field.
    setFixedWidth(width + room.left() + room.right());
    adjustSize();
    // Focus is given once per session, so later syncs don't pull it back from wherever the user
    // has moved it.
    if (c.isTextFieldFocused() && !m_focusGiven) {
        m_focusGiven = true;
        field()->setFocus(Qt::OtherFocusReason);
    }
}

// Uses the current size, so call it after sync() has resized the panel. With a card 240 wide, a
// left room of 12 and a point at x = 200, the panel moves to 200 - 120 - 12 = 68.
void AnnotationTextEditorPanel::centreOn(QPointF point)
{
    const QMargins room = shadowRoom();
    const QSize card = size().shrunkBy(room);
    move(int(std::round(point.x() - card.width() / 2.0 - room.left())),
        int(std::round(point.y() - card.height() / 2.0 - room.top())));
}

bool AnnotationTextEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_controller) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            m_controller->cancelTextEditing();
            return true;
        }
        // Key_Enter is the keypad's key. Without Ctrl the event passes on, so the box starts a new
        // line and the one-line field emits returnPressed.
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_box && returnKey && (key->modifiers() & Qt::ControlModifier)) {
            m_controller->commitTextEditing();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Catches Escape when the key reaches the panel itself rather than one of the filtered fields.
void AnnotationTextEditorPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_controller) {
        m_controller->cancelTextEditing();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnnotationTextEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Takes the shadow room off again, leaving the card's rectangle with space for the shadow to
    // fall inside the widget.
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
    Painting::paintRoundedRect(
        p, card, kPanelRadius, Theme::cardBackground(), Theme::border(), 1, kPanelShadow);
}
