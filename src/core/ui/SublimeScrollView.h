#pragma once

#include <QAbstractScrollArea>

class SublimeInnerTextView;

// The scroll view of the text viewer: its viewport is the text canvas, which paints and takes the
// mouse itself; the scroll view keeps the bars (vertical in points, horizontal in points when the
// estimated widest line is wider than the view) and the keys: Ctrl+A and Ctrl+C reach the canvas,
// arrows, Page Up/Down, Home and End scroll, every other key passes on.
class SublimeScrollView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SublimeScrollView(QWidget *parent = nullptr);

    SublimeInnerTextView *textView() const { return m_textView; }

signals:
    void boundsChanged(); // scrolled or resized: what is in view changed

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SublimeInnerTextView *m_textView;
};
