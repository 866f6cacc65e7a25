// Verbs of the previews: the spreadsheet reader and the text read on real files, and the previews'
// state driven through the window's state as the window drives it.
#include "Probe.h"

#include "state/KeloState.h"

#include "core/text/TextEncodingOption.h"
#include "core/text/TextPreview.h"
#include "features/previews/PreviewKind.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/SpreadsheetReaderService.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

const char kUsage[] = "preview spreadsheet FILE | preview text FILE [--encoding ROW_ID] "
                      "[--limit BYTES] [--out PATH] | preview open KIND FILE "
                      "[--encoding ROW_ID]... [--close] [--out PATH]";

using Json = nlohmann::ordered_json;

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) >= 0;
}

std::string encodingText(const TextEncoding &encoding)
{
    return Probe::utf8(encoding.ianaName());
}

Json tablesJson(const QList<UniversalTableData> &tables)
{
    Json list = Json::array();
    for (const UniversalTableData &table : tables) {
        Json columns = Json::array();
        for (const QString &column : table.columns)
            columns.push_back(Probe::utf8(column));
        Json rows = Json::array();
        for (const UniversalTableRow &row : table.rows) {
            Json cells = Json::array();
            for (const QString &column : table.columns)
                cells.push_back(Probe::utf8(row.value(column)));
            rows.push_back(std::move(cells));
        }
        list.push_back({ { "name", Probe::utf8(table.name) }, { "columns", std::move(columns) },
            { "rows", std::move(rows) } });
    }
    return list;
}

int spreadsheet(const QStringList &args)
{
    const QString path = args.value(0);
    const SpreadsheetReadResult result = SpreadsheetReaderService::readSpreadsheet(path);
    if (result.error) {
        Probe::print({ { "error",
            { { "domain", Probe::utf8(result.error->domain) }, { "code", result.error->code },
                { "message", Probe::utf8(result.error->message) } } } });
        return 1;
    }
    Probe::print({ { "strategy", Probe::utf8(result.strategy) }, { "tables", tablesJson(result.tables) } });
    return 0;
}

std::optional<TextEncoding> encodingRow(const QString &id, QString &error)
{
    const TextEncodingOption *option = TextEncodingOption::find(id);
    if (!option) {
        error = QStringLiteral("unknown encoding row: ") + id;
        return std::nullopt;
    }
    return option->encoding;
}

int text(const QStringList &args)
{
    const QString path = args.value(0);
    std::optional<TextEncoding> encoding;
    QString error;
    if (const auto id = Probe::option(args, QStringLiteral("encoding"))) {
        encoding = encodingRow(*id, error);
        if (!encoding)
            return Probe::fail(error);
    }
    qint64 limit = PreviewsViewModel::textPreviewLimitBytes;
    if (const auto text = Probe::option(args, QStringLiteral("limit"))) {
        bool ok = false;
        limit = text->toLongLong(&ok);
        if (!ok || limit < 0)
            return Probe::fail(QStringLiteral("not a byte count: ") + *text);
    }
    const TextPreviewResult result = loadTextPreview(path, limit, encoding);
    Json json;
    const auto out = Probe::option(args, QStringLiteral("out"));
    if (out && !writeText(*out, result.content))
        return Probe::fail(QStringLiteral("cannot write ") + *out);
    if (!out)
        json["content"] = Probe::utf8(result.content);
    json["encodingName"] = Probe::utf8(result.encodingName);
    json["encoding"] = encodingText(result.encoding);
    json["isTruncated"] = result.isTruncated;
    json["lineCount"] = result.lineCount;
    json["charCount"] = result.charCount;
    Probe::print(json);
    return 0;
}

Json itemJson(const std::optional<PreviewFile> &item)
{
    if (!item)
        return nullptr;
    return { { "id", Probe::utf8(item->id) }, { "name", Probe::utf8(item->name) },
        { "fileExtension", Probe::utf8(item->fileExtension) },
        { "formattedSize", Probe::utf8(item->formattedSize()) },
        { "formattedDate", Probe::utf8(item->formattedDate()) } };
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(Probe::utf8(*text)) : Json(nullptr);
}

int open(const QStringList &args)
{
    const auto kind = PreviewKinds::fromName(args.value(0));
    if (!kind)
        return Probe::fail(QStringLiteral("unknown preview kind: ") + args.value(0));
    const QString path = args.value(1);
    QList<TextEncoding> reloads;
    QString error;
    for (const QString &id : Probe::options(args, QStringLiteral("encoding"))) {
        const auto encoding = encodingRow(id, error);
        if (!encoding)
            return Probe::fail(error);
        reloads.append(*encoding);
    }
    const auto out = Probe::option(args, QStringLiteral("out"));

    KeloState state(QList<FeatureModel> { PreviewsFeature::model() });
    QStringList toasts;
    QObject::connect(&state, &KeloState::toastChanged, &state, [&] {
        if (state.isToastVisible())
            toasts.append(state.toastMessage());
    });
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    state.openPreview(*kind, path);
    for (const TextEncoding &encoding : reloads)
        previews.reloadTextPreview(encoding);
    if (args.contains(QStringLiteral("--close")))
        previews.closePreview(*kind);
    while (previews.readsInFlight() > 0) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }

    Json json;
    if (*kind == PreviewKind::text) {
        json["isTextPreviewModalOpen"] = previews.isTextPreviewModalOpen();
        json["previewingTextItem"] = itemJson(previews.previewingTextItem());
        if (out && !writeText(*out, previews.previewingTextContent()))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
        if (!out)
            json["previewingTextContent"] = Probe::utf8(previews.previewingTextContent());
        json["previewingTextLines"] = previews.previewingTextLines().size();
        json["previewingTextEncoding"] = Probe::utf8(previews.previewingTextEncoding());
        json["previewingCurrentEncoding"] = encodingText(previews.previewingCurrentEncoding());
        json["previewingTextCharCount"] = previews.previewingTextCharCount();
        json["isPreviewingTextTruncated"] = previews.isPreviewingTextTruncated();
        json["isTextPreviewLoading"] = previews.isTextPreviewLoading();
    } else if (*kind == PreviewKind::spreadsheet) {
        json["isSpreadsheetPreviewModalOpen"] = previews.isSpreadsheetPreviewModalOpen();
        json["isSpreadsheetPreviewLoading"] = previews.isSpreadsheetPreviewLoading();
        json["previewingSpreadsheetItem"] = itemJson(previews.previewingSpreadsheetItem());
        json["spreadsheetErrorMessage"] = optionalText(previews.spreadsheetErrorMessage());
        json["selectedSpreadsheetSheetIndex"] = previews.selectedSpreadsheetSheetIndex();
        Json sheets = Json::array();
        for (const UniversalTableData &table : previews.previewingSpreadsheetTables()) {
            sheets.push_back({ { "name", Probe::utf8(table.name) }, { "rows", table.rows.size() },
                { "columns", table.columns.size() } });
        }
        json["sheets"] = std::move(sheets);
    } else if (*kind == PreviewKind::json) {
        json["isJsonPreviewModalOpen"] = previews.isJsonPreviewModalOpen();
        json["previewingJsonItem"] = itemJson(previews.previewingJsonItem());
        json["isJsonPreviewLoading"] = previews.isJsonPreviewLoading();
        json["previewingJsonContent"] = Probe::utf8(previews.previewingJsonContent());
    } else {
        json["isOpen"] = previews.isPreviewOpen(*kind);
        json["item"] = itemJson(previews.previewItem(*kind));
    }
    Json shown = Json::array();
    for (const QString &toast : toasts)
        shown.push_back(Probe::utf8(toast));
    json["toasts"] = std::move(shown);
    Probe::print(json);
    return 0;
}

int preview(const QStringList &args)
{
    const QString action = args.value(0);
    const QStringList rest = args.mid(1);
    if (action == QLatin1String("spreadsheet") && !rest.isEmpty())
        return spreadsheet(rest);
    if (action == QLatin1String("text") && !rest.isEmpty())
        return text(rest);
    if (action == QLatin1String("open") && rest.size() >= 2)
        return open(rest);
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

} // namespace

static const ProbeVerb kPreview { "preview", kUsage, preview };
