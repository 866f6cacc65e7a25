// The JSON preview's load and the formatter on any text: a load gives a document with a tree and
// figures or a message, never both; what the formatter writes reads again and is written the same
// (numbers that do not fit kept as written); the rows of the whole expanded tree are as many as
// its nodes.
#include "features/previews/JsonDocument.h"

#include "core/JsonText.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    JsonDocumentModel::LoadResult loaded
        = JsonDocumentModel::load(text, QStringLiteral("f.json"), QStringLiteral("1 KB"), 4);
    require(bool(loaded.document) != loaded.parseErrorMessage.has_value());
    if (loaded.document) {
        JsonDocument &document = *loaded.document;
        JsonDocumentModel::setExpandedRecursively(document, true);
        std::vector<JsonFlattenedRow> rows;
        JsonDocumentModel::flattenTree(
            document.root(), JsonDocumentModel::searchQuery(QStringLiteral("a")), rows);
        require(qint64(rows.size()) == loaded.statistics.totalNodes);
    }
    const JsonText::Outcome pretty = JsonText::format(text, 2);
    if (!pretty.error && !pretty.text.isEmpty()) {
        const JsonText::Outcome again = JsonText::format(pretty.text, 2);
        require(!again.error && again.text == pretty.text);
        const JsonText::Outcome line = JsonText::minify(pretty.text);
        require(!line.error && JsonText::format(line.text, 2).text == pretty.text);
    }
    return 0;
}
