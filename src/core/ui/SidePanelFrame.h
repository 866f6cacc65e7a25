#pragma once

#include <QWidget>

class QHBoxLayout;

// The frame of a page's side panel at its trailing edge: the content background with a 1-point
// line in the border colour along its leading edge, a header strip in the toolbar background
// (its row laid out by the page: a title or tabs, a close button) over a divider, and the
// content below it filling the rest.
class SidePanelFrame final : public QWidget
{
public:
    SidePanelFrame(int width, QWidget *parent);

    QWidget *header() const { return m_header; }
    QHBoxLayout *headerRow() const { return m_headerRow; }
    // Puts the panel's content under the divider.
    void setContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_header;
    QHBoxLayout *m_headerRow;
};
