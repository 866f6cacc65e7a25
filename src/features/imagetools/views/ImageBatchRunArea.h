#pragma once

#include <QWidget>

class ActivitySpinner;
class ImageToolsViewModel;
class PaintedButton;

// The fixed bottom of the batch options: during a run the progress bar with its percentage, the
// run button (its count, or a spinner and "正在执行中..." while running; disabled with an empty
// queue or during a run) and, once a run has started, the button that opens its folder.
class ImageBatchRunArea final : public QWidget
{
    Q_OBJECT

public:
    ImageBatchRunArea(ImageToolsViewModel &viewModel, QWidget *parent);

    QWidget *progressBlock() const { return m_progress; }
    QString progressText() const;
    PaintedButton *runButton() const { return m_run; }
    QString runButtonText() const;
    ActivitySpinner *runSpinner() const { return m_spinner; }
    PaintedButton *openFolderButton() const { return m_openFolder; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void placeSpinner();

    ImageToolsViewModel &m_viewModel;
    QWidget *m_progress = nullptr;
    PaintedButton *m_run = nullptr;
    ActivitySpinner *m_spinner = nullptr;
    PaintedButton *m_openFolder = nullptr;
};
