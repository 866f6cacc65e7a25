#pragma once

#include <QWidget>

class SublimeLineNumberGutterView;
class SublimeScrollView;

// The root of the text viewer: the line-number gutter at the left, the scroll view beside it.
class SublimeContainerView final : public QWidget
{
    Q_OBJECT

public:
    SublimeContainerView(SublimeLineNumberGutterView *gutter, SublimeScrollView *scrollView,
        QWidget *parent = nullptr);

    SublimeLineNumberGutterView *gutterView() const { return m_gutterView; }
    SublimeScrollView *scrollView() const { return m_scrollView; }

    bool showLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool show) { m_showLineNumbers = show; }

    // With a width and a height above 0: the gutter takes (0, 0, G, H) and the scroll view
    // (G, 0, max(W - G, 0), H), G being the gutter's width while line numbers show and 0 otherwise.
    // An empty size changes nothing.
    void layoutPanes();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SublimeLineNumberGutterView *m_gutterView;
    SublimeScrollView *m_scrollView;
    bool m_showLineNumbers = false;
};
