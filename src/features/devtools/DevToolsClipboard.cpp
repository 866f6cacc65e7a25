/*
 * Moves plain text to and from the application's clipboard as MIME data, testing for text before
 * reading it.
 */
#include "features/devtools/DevToolsClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace DevToolsClipboard {

void copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership in setMimeData, so nothing here deletes it.
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}

std::optional<QString> pasteText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

} // namespace DevToolsClipboard
