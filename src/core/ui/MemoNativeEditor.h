#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;

// The plain-text view inside MemoNativeEditor: draws the grey placeholder while empty, commits
// on Ctrl+Return, gives up the focus on Escape and handles the common Ctrl shortcuts itself,
// both by key position and by the character typed.
class MemoInnerTextView final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoInnerTextView(QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);

    std::function<void()> onCommit; // run on Ctrl+Return
    std::function<void(bool)> onFocusChange; // true on focus in, false on focus out

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool handleControlKey(QKeyEvent *event);
    bool isComposing() const;
    void restartCaretBlink();
    void reportFocus(bool focused);

    QString m_placeholder;
    QTimer *m_caretTimer = nullptr;
    bool m_caretVisible = true;
    bool m_reportedFocus = false;
};

// A multi-line plain-text editor for memo text: 14-point text in fixed colours with no background
// of its own (the surface behind shows through), a placeholder, Ctrl+Return to commit, Escape
// to leave, and focus reported both ways. The text is set from outside with setText() and comes
// back through textEdited() after every keystroke; the two never feed each other. Given a growth
// range, it takes the height its text needs within the range, and scrolls (showing its scroll
// bar) only when the text needs more than the range allows.
class MemoNativeEditor final : public QWidget
{
    Q_OBJECT

public:
    explicit MemoNativeEditor(QWidget *parent = nullptr);

    QString text() const;
    // Replaces the shown text when it differs (canonically equivalent texts count as equal).
    void setText(const QString &text);

    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);

    bool isFocused() const { return m_focused; }
    // True pulls the focus into the editor on the next turn of the event loop; false does nothing.
    void setFocused(bool focused);

    MemoInnerTextView *textView() const { return m_textView; }

    // Grows and shrinks with the text between the two heights, at every change of the text or
    // of the width.
    void setGrowthRange(int minimumHeight, int maximumHeight);
    // The height that shows all of the text at the current width, its insets included.
    int heightForText() const;

signals:
    void textEdited(const QString &text);
    void focusChanged(bool focused); // on the turn of the event loop after the change
    void commitRequested(); // Ctrl+Return
    void heightFitted(); // the growth range gave the editor a new height

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textDidChange();
    void fitHeight();

    MemoInnerTextView *m_textView = nullptr;
    QString m_text;
    bool m_focused = false;
    bool m_isInternalUpdate = false; // while typed text is being reported
    bool m_isApplyingText = false; // while setText() replaces the view's text
    int m_minimumHeight = 0;
    int m_maximumHeight = 0; // 0: no growth range
};
