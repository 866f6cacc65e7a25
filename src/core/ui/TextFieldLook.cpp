/*
 * Writes a text field's colours into its own palette and repeats that whenever the theme changes.
 * Both plain overloads strip the frame and the fill, then hand the field to follow, which applies
 * the look at once and registers applyTo for later changes.
 */
#include "core/ui/TextFieldLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

namespace TextFieldLook {

namespace {

constexpr qreal kSelectionOpacity = 0.3;

void applyTo(QWidget *field, const ColorRole &text)
{
    // Starts from the field's present palette, so roles not set here keep their values. An empty
    // text function falls back to the primary text colour.
    field->setPalette(palette(field->palette(), text ? text() : Theme::textPrimary()));
    // A scroll area shows its content in the viewport, a widget of its own, so that one needs the
    // repaint.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(field))
        area->viewport()->update();
}

} // namespace

QPalette palette(QPalette palette, const QColor &text)
{
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, Theme::textTertiary());
    palette.setColor(
        QPalette::Highlight, Painting::withOpacity(Theme::accent(), kSelectionOpacity));
    // The tint is only 30 % opaque, so selected text can keep its normal colour.
    palette.setColor(QPalette::HighlightedText, text);
    return palette;
}

void follow(QWidget *field, ColorRole text)
{
    if (!field)
        return;
    applyTo(field, text);
    Painting::onThemeChange(field, [field, text = std::move(text)] { applyTo(field, text); });
}

void plain(QLineEdit *edit, const QFont &font)
{
    edit->setFrame(false);
    edit->setFont(font);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    follow(edit);
}

void plain(QPlainTextEdit *edit, const QFont &font)
{
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFont(font);
    edit->viewport()->setAutoFillBackground(false);
    edit->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    follow(edit);
}

} // namespace TextFieldLook
