#pragma once

#include "core/ToastKind.h"
#include "core/diagrams/DiagramExportService.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// What a diagram page does with a picture of its open document: renders it on a worker, then
// puts it on the clipboard, or asks the page for a file and writes it there atomically. Every
// outcome is one toast through finish, its texts naming what the picture shows ("流程图"):
//   no picture                "导出图片失败: 流程图为空或渲染失败" (copy: "生成图片失败")
//   too large                 "导出图片失败: 图片过大"
//   other render failure      as no picture
//   copied                    "已复制流程图高清图片至剪贴板" (no clipboard: "生成图片失败")
//   written                   "已成功导出图片至: NAME.png" (failure: "导出图片失败: " and why)
// A rendered picture is dropped when isCurrent() says it is no longer wanted (a newer request, or
// another document open), and everything after the context is gone.
namespace DiagramPictureExport {

// Asks the page for a place to save a file (a save dialog); chosen is called with the path once
// the user confirmed one, never when the dialog was cancelled.
using SavePathRequest = std::function<void(
    const QString &suggestedName, std::function<void(const QString &path)> chosen)>;

struct Request
{
    QString subject; // what the picture shows, in the texts: "流程图", "思维导图"
    QString title; // the document's title, for the suggested file name
    bool toClipboard = false;
    double scale = 2.0;
};

struct Handlers
{
    std::function<bool()> isCurrent;
    // The page's save dialog, read when the picture is ready; without one the export ends there
    // (logged under the context's class name), as when the page is gone.
    const SavePathRequest *savePath = nullptr;
    std::function<void(const QString &message, ToastKind kind)> finish;
};

// context: the object whose life bounds the export (the view model).
void run(std::optional<DiagramPicture> picture, const Request &request, QObject *context,
    Handlers handlers);

} // namespace DiagramPictureExport
