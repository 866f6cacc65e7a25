#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class ConfirmationSheet;
class ImageToolsViewModel;
class KeloState;
class QVBoxLayout;

// The page of the image tools: a 44-point bar with the switcher of the three studios and, on the
// batch and stitch tabs, the count of queued images; below a divider, the studio of the selected
// tab, the only one that exists. The page keeps nothing: the tab and the queues are the view
// model's.
class ImageToolsMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit ImageToolsMainView(KeloState &state, QWidget *parent = nullptr);

    // The bar's tab buttons (whole padded rectangles) and the badge's text, empty when none.
    QRectF tabRect(ImageToolTab tab) const;
    QString badgeText() const;
    QWidget *bar() const { return m_bar; }
    QWidget *studio() const { return m_studio; }
    // The question a hand-off into the editor asks while it waits (null when none).
    ConfirmationSheet *handOffQuestion() const;
    ImageToolTab studioTab() const { return m_studioTab; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showStudio();
    void askAboutHandOff();

    KeloState &m_state;
    ImageToolsViewModel &m_viewModel;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_studio;
    QPointer<ConfirmationSheet> m_handOffQuestion;
    ImageToolTab m_studioTab = ImageToolTab::batch;
};
