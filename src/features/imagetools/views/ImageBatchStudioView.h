#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class ImageBatchOptionsPanel;
class ImageBatchQueueList;
class ImageToolsViewModel;
class KeloState;
class PaintedButton;
class QFileDialog;
class QMimeData;
class QStackedLayout;

// The batch tab of the image tools: the queue column (a header with the title, the count and the
// add, send-to-stitch and clear buttons; the queue list, or the empty drop zone while nothing is
// queued), a divider and the 300-point options column. Files dropped anywhere on the page are
// queued one call per file; the only state of its own is whether a file drag hovers over it.
class ImageBatchStudioView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOptionsWidth = 300;

    ImageBatchStudioView(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent);

    // The picker of images (and PDF documents), several at once; its choice is queued in one
    // call. Shown without blocking; returned for the tests.
    QFileDialog *openFilePanel();
    // The local file URLs of a drag; empty when it offers none (text only, for instance).
    static QList<QUrl> droppedFiles(const QMimeData *data);
    void handleDrop(const QList<QUrl> &files);
    void clearQueue();

    bool isTargetedForDrop() const { return m_isTargetedForDrop; }
    ImageBatchQueueList *queueList() const { return m_list; }
    ImageBatchOptionsPanel *optionsPanel() const { return m_options; }
    QWidget *emptyState() const { return m_empty; }
    // The header's buttons by action, and the empty state's picker button.
    PaintedButton *headerButton(int action) const;
    PaintedButton *emptyStateButton() const { return m_emptyButton; }
    QString headerBadgeText() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void sync();
    void setTargetedForDrop(bool targeted);

    ImageToolsViewModel &m_viewModel;
    QWidget *m_header = nullptr;
    QList<PaintedButton *> m_headerButtons;
    QStackedLayout *m_content = nullptr;
    QWidget *m_empty = nullptr;
    PaintedButton *m_emptyButton = nullptr;
    ImageBatchQueueList *m_list = nullptr;
    ImageBatchOptionsPanel *m_options = nullptr;
    bool m_isTargetedForDrop = false;
};
