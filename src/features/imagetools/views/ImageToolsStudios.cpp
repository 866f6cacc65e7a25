#include "features/imagetools/views/ImageToolsStudios.h"

#include "features/imagetools/ImageToolRecords.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchStudioView.h"

#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPointer>

namespace {

QWidget *emptyStudio(ImageToolTab tab, QWidget *parent)
{
    auto *view = new EmptyStateView(
        [tab] { return EmptyStateView::pageLook(iconName(tab), displayName(tab), QString()); },
        parent);
    return view;
}

// The editor's image fitted to the area, centred, until the editor studio draws its own.
class EditorImageArea final : public QWidget
{
public:
    EditorImageArea(ImageToolsViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(&viewModel)
        , m_empty(emptyStudio(ImageToolTab::editor, this))
    {
        connect(&viewModel, &ImageToolsViewModel::editorImageChanged, this, [this] { sync(); });
        sync();
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_empty->setGeometry(rect()); }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_viewModel || m_viewModel->currentEditorImage().isNull())
            return;
        const QImage &image = m_viewModel->currentEditorImage();
        const QSizeF size = image.deviceIndependentSize();
        const QRectF area = QRectF(rect()).adjusted(24, 24, -24, -24);
        if (area.isEmpty() || size.isEmpty())
            return;
        const qreal scale = std::min(area.width() / size.width(), area.height() / size.height());
        const QSizeF shown = size * scale;
        const QRectF target(area.center().x() - shown.width() / 2,
            area.center().y() - shown.height() / 2, shown.width(), shown.height());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }

private:
    void sync()
    {
        m_empty->setVisible(!m_viewModel || m_viewModel->currentEditorImage().isNull());
        update();
    }

    QPointer<ImageToolsViewModel> m_viewModel;
    QWidget *m_empty;
};

} // namespace

namespace ImageToolsStudios {

QWidget *makeBatchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent)
{
    return new ImageBatchStudioView(viewModel, state, parent);
}

QWidget *makeEditorStudio(ImageToolsViewModel &viewModel, KeloState &, QWidget *parent)
{
    return new EditorImageArea(viewModel, parent);
}

QWidget *makeStitchStudio(ImageToolsViewModel &, KeloState &, QWidget *parent)
{
    return emptyStudio(ImageToolTab::stitch, parent);
}

} // namespace ImageToolsStudios
