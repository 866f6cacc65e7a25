// kelo-probe verb of the text viewer's line index: what the index job finds in a file read as the
// quick view reads it.
#include "Probe.h"

#include "core/text/TextLineIndex.h"
#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickViewViewModel.h"

#include <QDir>
#include <QFileInfo>

namespace TextIndexVerbs {

// Reads a file through the quick view's reader, up to that view's size limit, builds the line
// index over the decoded content and prints its figures. A read error is printed instead.
const ProbeVerb kTextIndex { "text-index", "text-index FILE",
    [](const QStringList &args) {
        if (args.isEmpty())
            return Probe::fail(QStringLiteral("缺少文件路径"));
        QString path = args.first();
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        const QuickFileReadResult result = QuickFileReaderService::readFile(
            QFileInfo(path).absoluteFilePath(), QuickViewViewModel::readLimitBytes);
        if (result.error)
            return Probe::fail(*result.error);
        const TextLineIndex::Index index = TextLineIndex::build(result.content);
        auto starts = nlohmann::ordered_json::array();
        // At most five starts are listed; a two-line index lists two.
        for (qsizetype i = 0; i < std::min<qsizetype>(5, index.lineStarts.size()); ++i)
            starts.push_back(index.lineStarts.at(i));
        Probe::print({ { "encodingName", Probe::utf8(result.encodingName) },
            { "lines", index.lineStarts.size() }, { "widestCells", index.widestEstimate },
            { "firstLineStarts", starts } });
        return 0;
    } };

} // namespace TextIndexVerbs
