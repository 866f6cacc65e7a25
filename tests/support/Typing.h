#pragma once

class QString;
class QWidget;

namespace TestSupport {

// Types text into widget as one key press and release per character, each carrying its text, as
// a keyboard or an input method delivers it (QTest's key clicks take ASCII only).
void typeText(QWidget *widget, const QString &text);

} // namespace TestSupport
