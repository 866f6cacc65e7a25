#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class KeloState;
class PdfToolsViewModel;
class QVBoxLayout;

// The page of the PDF tools: a 44-point bar with the strip of the five tools and the selected
// tool's description, a divider, and the selected tool's view, the only one that exists. The page
// keeps nothing: the tab and every tool's data are the view model's, so a tool comes back as it
// was left. It reads the view model again once per event-loop turn after the state changed.
class PdfToolsMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit PdfToolsMainView(KeloState &state, QWidget *parent = nullptr);

    // The bar's tab buttons (whole padded rectangles) and the description as painted.
    QRectF tabRect(PdfToolTab tab) const;
    QString shownDescription() const;
    QRectF descriptionRect() const;
    QWidget *bar() const { return m_bar; }
    QWidget *tool() const { return m_tool; }
    PdfToolTab toolTab() const { return m_toolTab; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void showTool();

    KeloState &m_state;
    PdfToolsViewModel &m_viewModel;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_tool;
    PdfToolTab m_toolTab = PdfToolTab::merge;
    CoalescedWork m_refresh;
};
