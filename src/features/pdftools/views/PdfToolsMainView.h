#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include "core/ui/PdfPasswordSheet.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QWidget>

class KeloState;
class PdfToolsViewModel;
class QVBoxLayout;

// The page of the PDF tools: a 44-point bar with the strip of the five tools and the selected
// tool's description, a divider, and the selected tool's view, the only one that exists. The page
// keeps nothing: the tab and every tool's data are the view model's, so a tool comes back as it
// was left. It reads the view model again once per event-loop turn after the state changed. While
// the view model asks for a protected file's password, the page shows the password sheet.
class PdfToolsMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit PdfToolsMainView(KeloState &state, QWidget *parent = nullptr);
    ~PdfToolsMainView() override;

    // The bar's tab buttons (whole padded rectangles) and the description as painted.
    QRectF tabRect(PdfToolTab tab) const;
    QString shownDescription() const;
    QRectF descriptionRect() const;
    QWidget *bar() const { return m_bar; }
    QWidget *tool() const { return m_tool; }
    PdfToolTab toolTab() const { return m_toolTab; }
    // The question for a protected file's password while the view model asks it.
    PdfPasswordSheet *passwordSheet() const { return m_passwordSheet; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void showTool();
    void followPasswordRequest();

    KeloState &m_state;
    PdfToolsViewModel &m_viewModel;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_tool;
    QPointer<PdfPasswordSheet> m_passwordSheet;
    QUrl m_passwordAskedFor;
    PdfToolTab m_toolTab = PdfToolTab::merge;
    CoalescedWork m_refresh;
};
