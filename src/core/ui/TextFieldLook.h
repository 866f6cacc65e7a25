#pragma once

#include <QColor>
#include <QFont>

#include <functional>

class QLineEdit;
class QPalette;
class QPlainTextEdit;
class QWidget;

// The one look of every text field (line edits, plain and rich text edits): the text in the
// primary text colour (or a colour of the field's own), the placeholder in the tertiary one, no
// fill of its own (the card or panel behind it shows through), and the selection as a light tint
// of the accent under the text colour, legible on every palette in both appearances.
namespace TextFieldLook {

using ColorRole = std::function<QColor()>;

// palette with the field colours for this text colour.
QPalette palette(QPalette palette, const QColor &text);

// Gives field the look now and again on every palette or appearance change; text (optional)
// chooses the text colour at each change, the primary text colour otherwise.
void follow(QWidget *field, ColorRole text = {});

// A frameless, unpadded field in font that follows the theme: the usual inline field.
void plain(QLineEdit *edit, const QFont &font);
void plain(QPlainTextEdit *edit, const QFont &font);

} // namespace TextFieldLook
