// MindMapViewModel: the picture exports. The picture is laid out from the open document at the
// click, then painted and encoded on a worker; its result is applied only while it is the latest
// request and its document is still the open one.
#include "features/mindmap/MindMapViewModel.h"

#include "core/diagrams/DiagramPictureExport.h"
#include "features/mindmap/MindMapPainter.h"

void MindMapViewModel::finishExport(const QString &message, ToastKind kind)
{
    showToast(message, kind);
    emit exportFinished();
}

void MindMapViewModel::exportPNG()
{
    renderPicture(PictureUse::file);
}

void MindMapViewModel::copyImageToClipboard()
{
    renderPicture(PictureUse::clipboard);
}

void MindMapViewModel::renderPicture(PictureUse use)
{
    if (!selectedDocument())
        return;
    const MindMapDocument &document = *selectedDocument();
    DiagramPictureExport::run(MindMapPainter::exportPicture(document, currentTheme()),
        { QStringLiteral("思维导图"), document.title, use == PictureUse::clipboard, exportScale },
        this,
        { m_session.startWork(), &onChooseSavePath,
            [this](const QString &message, ToastKind kind) { finishExport(message, kind); } });
}
