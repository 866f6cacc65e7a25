/*
 * Shows a diagram's title as a button and swaps it for a text field while the title is being
 * edited. It stores no title: the button's measuring and painting, and each step of editing, ask
 * m_current for the document of the moment. start() opens the field, Return commits and Escape
 * cancels, and all three end in refresh(), the one place that decides which of the two widgets
 * shows. A commit only emits renamed(); the owner changes the document and should then call
 * refresh() for a title changed elsewhere too.
 */
#include "core/ui/DiagramTitleEditor.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace {

QFont diagramTitleEditorTitleFont()
{
    return Fonts::font(14, QFont::Bold);
}

constexpr qreal kPencil = 10;
constexpr qreal kTitleSpacing = 4;
constexpr QMarginsF kTitlePadding { 6, 3, 6, 3 };
constexpr int kTitleMaximumWidth = 320;
constexpr int kFieldWidth = 180;
// Where the row is short the title gives way, down to its pencil: everything else keeps its size.
constexpr int kTitleMinimumWidth = int(kTitlePadding.left() + kTitlePadding.right() + kPencil);

// The field: 180 wide where the row has room, narrower where it has not, on a rounded
// toolbar-coloured background.
class TitleField final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override { return { kFieldWidth, QLineEdit::sizeHint().height() }; }
    // The field can shrink as far as the button does, to 6 + 6 + 10 = 22, so opening it in a
    // narrow row does not push its neighbours away.
    QSize minimumSizeHint() const override
    {
        return { kTitleMinimumWidth, QLineEdit::minimumSizeHint().height() };
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before QLineEdit begins its own, as two painters
            // may not be active on one widget at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::toolbarBackground());
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        QLineEdit::paintEvent(event);
    }
};

} // namespace

DiagramTitleEditor::DiagramTitleEditor(Current current, const QString &toolTip,
    const QString &placeholder, QBoxLayout *layout, QWidget *parent)
    : DiagramTitleEditor(std::move(current), toolTip, placeholder, layout, parent, Options {})
{ }

DiagramTitleEditor::DiagramTitleEditor(Current current, const QString &toolTip,
    const QString &placeholder, QBoxLayout *layout, QWidget *parent, Options options)
    : QObject(parent)
    , m_current(std::move(current))
    , m_options(options)
{
    // Button and field become children of parent, next to this object rather than below it,
    // because they sit in the parent's layout.
    m_button = new PaintedButton(
        [this] {
            const std::optional<Document> document = m_current();
            const QSizeF text = Painting::textSize(
                document ? document->title : QString(), diagramTitleEditorTitleFont());
            // A title 100 wide gives 100 + 4 + 10 + 12 = 126; one of 400 would give 426 and is
            // held at 320, where painting elides it.
            const qreal width = std::min<qreal>(kTitleMaximumWidth,
                text.width() + kTitleSpacing + kPencil + kTitlePadding.left()
                    + kTitlePadding.right());
            return QSize(int(std::ceil(width)),
                int(std::ceil(text.height() + kTitlePadding.top() + kTitlePadding.bottom())));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            const std::optional<Document> document = m_current();
            if (!document)
                return;
            const QRectF inner = rect.marginsRemoved(kTitlePadding);
            // At the full 320 the title has 320 - 12 - 4 - 10 = 294. In a button squeezed to 22
            // the sum is negative, so it is held at 0.
            const qreal room = std::max<qreal>(0, inner.width() - kTitleSpacing - kPencil);
            const QString title
                = Painting::elided(document->title, diagramTitleEditorTitleFont(), room);
            // The pencil follows the drawn text, not the button's edge. The limit covers an elided
            // text that still measures wider than the room.
            const qreal width
                = std::min(room, Painting::textSize(title, diagramTitleEditorTitleFont()).width());
            painter.setFont(diagramTitleEditorTitleFont());
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(inner.left(), inner.top(), width + 1, inner.height()),
                Qt::AlignLeft | Qt::AlignVCenter, title);
            Painting::paintSymbol(painter,
                QRectF(inner.left() + width + kTitleSpacing, inner.center().y() - kPencil / 2,
                    kPencil, kPencil),
                QStringLiteral("pencil"), Theme::textTertiary());
        },
        parent);
    // With Maximum the layout may make the button narrower than its hint but never wider, so the
    // pencil stays beside the title; the minimum width below ends the shrinking.
    m_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_button->setMinimumWidth(kTitleMinimumWidth);
    m_button->setToolTip(toolTip);
    connect(m_button, &QAbstractButton::clicked, this, &DiagramTitleEditor::start);
    layout->addWidget(m_button);

    m_field = new TitleField(parent);
    m_field->setPlaceholderText(placeholder);
    TextFieldLook::plain(m_field, diagramTitleEditorTitleFont());
    // The same margins as kTitlePadding, so the text keeps its place when the field replaces the
    // button.
    m_field->setTextMargins(6, 3, 6, 3);
    m_field->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_field->hide();
    connect(m_field, &QLineEdit::returnPressed, this, &DiagramTitleEditor::commit);
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    refresh();
}

void DiagramTitleEditor::start()
{
    const std::optional<Document> document = m_current();
    if (!document)
        return;
    m_field->setText(document->title);
    // The id has to be stored before refresh(), which compares it with the current document and
    // would close the field at once on a mismatch.
    m_documentId = document->id;
    m_isEditing = true;
    refresh();
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

void DiagramTitleEditor::commit()
{
    if (!m_isEditing)
        return;
    // Cleared before the signal, so a slot that calls refresh() gets the button back and a second
    // commit() does nothing.
    m_isEditing = false;
    const std::optional<Document> document = m_current();
    // If another document has come up since start(), the typed title is dropped, unless the option
    // keeps the field open; then it goes to whichever document is current. The text is sent as
    // typed, even empty or unchanged.
    if (document && (m_options.staysOpenAcrossDocuments || document->id == m_documentId))
        emit renamed(m_field->text());
    refresh();
}

void DiagramTitleEditor::cancel()
{
    // The typed text may stay in the hidden field, since start() loads the title afresh.
    m_isEditing = false;
    refresh();
}

bool DiagramTitleEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancel();
        // Escape is used up here, so it does not travel on to a parent that might close on it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DiagramTitleEditor::refresh()
{
    const std::optional<Document> document = m_current();
    // The field belongs to its document: another one closes it untouched.
    if (m_isEditing && !m_options.staysOpenAcrossDocuments
        && (!document || document->id != m_documentId))
        m_isEditing = false;
    // Without a document both widgets hide. If the field stays open across documents, m_isEditing
    // survives that, and the field returns with the next document.
    const bool open = document.has_value();
    // The one going hides before the other shows, so that the row never needs room for both.
    const bool showsButton = open && !m_isEditing;
    const bool showsField = open && m_isEditing;
    if (!showsButton)
        m_button->hide();
    if (!showsField)
        m_field->hide();
    m_button->setVisible(showsButton);
    m_field->setVisible(showsField);
    m_button->refresh();
}
