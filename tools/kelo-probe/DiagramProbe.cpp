/*
 * Turns numbers into JSON and reads and writes files for the diagram verbs. Both writers keep one
 * contract: an empty result means the file is there and written holds its entry, while a value is
 * the exit code of an error already reported, with written left as it was.
 */
#include "DiagramProbe.h"

#include "core/diagrams/DiagramExportService.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdint>

namespace DiagramProbe {

Json number(double value)
{
    // 2.0 prints as 2 and 2.5 stays 2.5. Below 1e15, which is under 2^53, a whole double is exact
    // and fits the cast; the finite test keeps NaN and infinity away from it.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

std::optional<int> writePicture(const std::optional<DiagramPicture> &picture, double scale,
    const QString &path, const QString &noPicture, Json &written)
{
    if (!picture)
        return Probe::fail(noPicture);
    const DiagramRender render = DiagramExportService::renderPNG(*picture, scale);
    if (!render.ok())
        return Probe::fail(QStringLiteral("导出图片失败: ") + render.error);
    QString error;
    if (!DiagramExportService::writeFile(render.png, path, &error))
        return Probe::fail(QStringLiteral("导出图片失败: ") + error);
    written = Json { { "file", Probe::utf8(QFileInfo(path).absoluteFilePath()) },
        { "width", render.pixelSize.width() }, { "height", render.pixelSize.height() },
        { "scale", number(render.scale) } };
    return std::nullopt;
}

std::optional<int> writeText(const QString &text, const QString &path, Json &written)
{
    QString error;
    if (!DiagramExportService::writeFile(text.toUtf8(), path, &error))
        return Probe::fail(error);
    written = Json { { "file", Probe::utf8(QFileInfo(path).absoluteFilePath()) } };
    return std::nullopt;
}

} // namespace DiagramProbe
