// Exports of the open design: the picture is rendered, encoded and written on a worker thread.
#include "features/uidesign/UIDesignViewModel.h"

#include "features/uidesign/UIDesignExportService.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

void UIDesignViewModel::exportDesign(UIDesignExportFormat format, const QString &path)
{
    if (!m_selectedDocument)
        return;
    // The design as it is now: later edits do not reach this export.
    const UIDesignDocument document = *m_selectedDocument;
    const QSet<QString> ids = m_selectedElementIds;
    const double scale = m_exportScale;
    ++m_exportsInFlight;
    using Outcome = UIDesignExportService::Outcome;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, path] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        --m_exportsInFlight;
        if (outcome.written)
            showToast(QStringLiteral("已导出设计稿: ") + QFileInfo(path).fileName());
        else if (!outcome.error.isEmpty())
            showToast(outcome.error, ToastKind::warning);
        emit exportFinished();
    });
    watcher->setFuture(QtConcurrent::run([document, ids, format, scale, path] {
        return UIDesignExportService::exportToFile(document, ids, format, scale, path);
    }));
}

void UIDesignViewModel::copyDesignImage()
{
    if (!m_selectedDocument)
        return;
    const UIDesignDocument document = *m_selectedDocument;
    const QSet<QString> ids = m_selectedElementIds;
    const double scale = m_exportScale;
    ++m_exportsInFlight;
    using Rendered = UIDesignExportService::Rendered;
    auto *watcher = new QFutureWatcher<Rendered>(this);
    connect(watcher, &QFutureWatcher<Rendered>::finished, this, [this, watcher] {
        const Rendered rendered = watcher->result();
        watcher->deleteLater();
        --m_exportsInFlight;
        if (rendered.picture) {
            // The clipboard belongs to the main thread.
            if (QClipboard *clipboard = QGuiApplication::clipboard()) {
                clipboard->setImage(rendered.picture->bitmap);
                showToast(QStringLiteral("已成功复制图像至剪贴板"));
            } else {
                showToast(QStringLiteral("复制失败: 剪贴板不可用"), ToastKind::warning);
            }
        } else if (!rendered.error.isEmpty()) {
            showToast(rendered.error, ToastKind::warning);
        }
        emit exportFinished();
    });
    watcher->setFuture(QtConcurrent::run([document, ids, scale] {
        return UIDesignExportService::renderImage(document, ids, scale);
    }));
}
