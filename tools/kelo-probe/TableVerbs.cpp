// Verbs of the universal data table: what the cell detail sheet shows for a value.
#include "Probe.h"

#include "core/table/CellDetail.h"

#include <QFile>

namespace TableVerbs {

// cell-detail FILE: the file's whole text as one cell value, as the sheet shows it when it opens
// (formatted mode).
int cellDetail(const QStringList &args)
{
    if (args.size() != 1)
        return Probe::fail(QStringLiteral("usage: cell-detail FILE"));
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly))
        return Probe::fail(
            QStringLiteral("cannot read %1: %2").arg(args.first(), file.errorString()));
    const CellDetail detail(QString::fromUtf8(file.readAll()));
    const CellDetailViewMode mode = CellDetailViewMode::formatted;
    Probe::print(nlohmann::ordered_json {
        { "isJSON", detail.isJSON() },
        { "text", Probe::utf8(detail.currentContent(mode)) },
        { "characters", detail.characterCount() },
        { "lines", detail.lineCount(mode) },
    });
    return 0;
}

const ProbeVerb kCellDetail { "cell-detail", "cell-detail FILE", cellDetail };

} // namespace TableVerbs
