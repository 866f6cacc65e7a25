// kelo-probe verb of the text viewer's line index: what the index job finds in a file.
#include "Probe.h"

#include "core/text/TextLineIndex.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Read as the viewer is given texts: at most 20 MiB, decoded as UTF-8 (invalid bytes become
// U+FFFD).
constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

const ProbeVerb kTextIndex{"text-index", "text-index FILE", [](const QStringList &args) {
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("缺少文件路径"));
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly))
        return Probe::fail(QStringLiteral("无法读取文件：%1").arg(file.errorString()));
    QByteArray bytes = file.read(kMaxBytes);
    if (!file.atEnd()) {
        // Cut before the last line feed, so no line is shown half.
        const qsizetype lastFeed = bytes.lastIndexOf('\n');
        if (lastFeed >= 0)
            bytes.truncate(lastFeed + 1);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    const TextLineIndex::Index index = TextLineIndex::build(text);
    auto starts = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < std::min<qsizetype>(5, index.lineStarts.size()); ++i)
        starts.push_back(index.lineStarts.at(i));
    Probe::print({{"encodingName", "UTF-8"}, {"lines", index.lineStarts.size()},
        {"widestCells", index.widestEstimate}, {"firstLineStarts", starts}});
    return 0;
}};

} // namespace
