// Verbs of the previews: the spreadsheet reader and the text read on real files, and the previews'
// state driven through the window's state as the window drives it.
#include "EpubVerbs.h"
#include "Probe.h"

#include "state/KeloState.h"

#include "core/documents/OfficeDocumentConverter.h"
#include "core/documents/PdfPreviewSession.h"
#include "core/media/MediaModule.h"
#include "core/pdf/PdfPages.h"
#include "core/text/TextEncodingOption.h"
#include "core/text/TextPreview.h"
#include "features/previews/AudioPreviewController.h"
#include "features/previews/ImagePreviewSession.h"
#include "features/previews/JsonPreviewSession.h"
#include "features/previews/PreviewKind.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/SpreadsheetReaderService.h"

#include "platform/EventWait.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Printed by preview() when no action matches, so a new action needs an entry both here and in
// that dispatch. The ROW of json-copy may be "-" because "--what full" never looks at it.
const char kPreviewUsage[]
    = "preview spreadsheet FILE | preview text FILE [--encoding ROW_ID] "
      "[--limit BYTES] [--out PATH] | preview open KIND FILE "
      "[--encoding ROW_ID]... [--close] [--out PATH] | preview json FILE "
      "[--expand all|none|second] [--toggle ROW]... [--search TEXT] "
      "[--select ROW] [--indent 2|4] [--op reformat|minify|escape|unescape]... "
      "[--table N] | preview json-copy FILE ROW|- --what path|value|subtree|full "
      "(ROW: a listed row's path, or #N from 0) | preview pdf FILE [--render PAGE "
      "--dpi N --out PNG] | preview convert FILE [--timeout SECONDS] | preview "
      "media FILE [--steps STEP,...] (wait:S, toggle, back, forward, seek:S, mute, "
      "volume:V, loop) | preview time SECONDS... | preview image FILE | preview "
      "gallery FILE [STEP...] (next, prev, trash, in, out, reset, toggle)";

using Json = nlohmann::ordered_json;

// A guard on the wait for a preview's read, load or listing: they end long before it.
constexpr int kReadLimitMs = 130'000;

// Writes the text as UTF-8 and replaces what the file held; Truncate keeps the tail of a longer
// old file from surviving a shorter text. False means the file could not be opened or the write
// was refused, and the callers turn that into a failure message.
bool previewWriteText(const QString &path, const QString &previewText)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(previewText.toUtf8()) >= 0;
}

std::string encodingText(const TextEncoding &encoding)
{
    return Probe::utf8(encoding.ianaName());
}

// The tables as an array in their own order, with the cells as text. The whole result is one JSON
// value in memory; printJsonPreview() writes the same shape piece by piece instead.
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
            // The header decides the width: with three columns a row gives three cells, whatever
            // the row itself holds, so the rows line up with "columns" in the answer.
            for (qsizetype column = 0; column < table.columns.size(); ++column)
                cells.push_back(Probe::utf8(row.text(column)));
            rows.push_back(std::move(cells));
        }
        list.push_back({ { "name", Probe::utf8(table.name) }, { "columns", std::move(columns) },
            { "rows", std::move(rows) } });
    }
    return list;
}

// A read error is still a JSON answer, with domain, code and message, but the verb then returns 1.
// Callers can tell the two cases apart by the return value or by the "error" member.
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
    Probe::print(
        { { "strategy", Probe::utf8(result.strategy) }, { "tables", tablesJson(result.tables) } });
    return 0;
}

// Looks an encoding up by its row id. The error text is set only when nullopt is returned, so
// callers may pass it to Probe::fail without checking that it is filled.
std::optional<TextEncoding> encodingRow(const QString &id, QString &error)
{
    const TextEncodingOption *option = TextEncodingOption::find(id);
    if (!option) {
        error = QStringLiteral("unknown encoding row: ") + id;
        return std::nullopt;
    }
    return option->encoding;
}

// Reads the file directly through loadTextPreview, with no view model state in between; open()
// with the text kind is the way that goes through the state.
int previewText(const QStringList &args)
{
    const QString path = args.value(0);
    std::optional<TextEncoding> encoding;
    QString error;
    // No option leaves the encoding as nullopt, which is handed on as it is. An option with an
    // unknown id also yields nullopt, so the inner check is what keeps a mistyped id from passing
    // as "none given".
    if (const auto id = Probe::option(args, QStringLiteral("encoding"))) {
        encoding = encodingRow(*id, error);
        if (!encoding)
            return Probe::fail(error);
    }
    // Without --limit the read uses the view model's own limit, so the answer is cut where the
    // preview would cut it.
    qint64 limit = PreviewsViewModel::textPreviewLimitBytes;
    if (const auto previewText = Probe::option(args, QStringLiteral("limit"))) {
        bool ok = false;
        limit = previewText->toLongLong(&ok);
        // Zero passes as a limit. "-1", "12k" and a number too large for 64 bits are refused;
        // toLongLong reports the last two through ok.
        if (!ok || limit < 0)
            return Probe::fail(QStringLiteral("not a byte count: ") + *previewText);
    }
    const TextPreviewResult result = loadTextPreview(path, limit, encoding);
    Json json;
    const auto out = Probe::option(args, QStringLiteral("out"));
    // With --out the content goes to the file and is left out of the JSON; the other members are
    // printed either way. The write comes first, so a failed write prints no answer.
    if (out && !previewWriteText(*out, result.content))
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

// An absent item becomes JSON null, which keeps the member in the answer, so "nothing is
// previewed" shows as a value and not as a gap.
Json itemJson(const std::optional<PreviewFile> &item)
{
    if (!item)
        return nullptr;
    return { { "id", Probe::utf8(item->id) }, { "name", Probe::utf8(item->name) },
        { "fileExtension", Probe::utf8(item->fileExtension) },
        { "formattedSize", Probe::utf8(item->formattedSize()) },
        { "formattedDate", Probe::utf8(item->formattedDate()) } };
}

// Keeps "no text" and "empty text" apart: nullopt gives null, an empty string gives "".
Json previewOptionalText(const std::optional<QString> &previewText)
{
    return previewText ? Json(Probe::utf8(*previewText)) : Json(nullptr);
}

// Drives a preview through KeloState: open, then the reloads, then the optional close, and only
// after these the wait for the reads. The answer therefore shows where overlapping requests end
// up, not the state after each one.
int open(const QStringList &args)
{
    const auto kind = EnumText::value<PreviewKind>(args.value(0));
    if (!kind)
        return Probe::fail(QStringLiteral("unknown preview kind: ") + args.value(0));
    const QString path = args.value(1);
    QList<TextEncoding> reloads;
    QString error;
    // The ids are all resolved before any state exists, so one unknown id ends the verb with
    // nothing opened.
    for (const QString &id : Probe::options(args, QStringLiteral("encoding"))) {
        const auto encoding = encodingRow(id, error);
        if (!encoding)
            return Probe::fail(error);
        reloads.append(*encoding);
    }
    const auto out = Probe::option(args, QStringLiteral("out"));

    KeloState state(QList<FeatureModel> { PreviewsFeature::model() });
    QStringList toasts;
    // Connected before openPreview so that a toast raised while opening is caught too. The signal
    // also fires for changes that leave no toast visible; the check keeps those out of the list.
    QObject::connect(&state, &KeloState::toastChanged, &state, [&] {
        if (state.isToastVisible())
            toasts.append(state.toastMessage());
    });
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    state.openPreview(*kind, path);
    // There is no wait between the requests: with two --encoding options the second can be asked
    // for while earlier reads are still in flight. The encodings are applied in command-line
    // order.
    for (const TextEncoding &encoding : reloads)
        previews.reloadTextPreview(encoding);
    // The close also comes before the wait, so a read that ends later meets a preview already
    // closed, and the answer shows what it leaves there.
    if (args.contains(QStringLiteral("--close")))
        previews.closePreview(*kind);
    EventWait::until([&previews] { return previews.readsInFlight() == 0; }, kReadLimitMs);

    Json json;
    // Text, spreadsheet and JSON previews report their own members; other kinds fall to the last
    // branch with just "isOpen" and "item". --out has an effect for text alone.
    if (*kind == PreviewKind::text) {
        json["isTextPreviewModalOpen"] = previews.isTextPreviewModalOpen();
        json["previewingTextItem"] = itemJson(previews.previewingTextItem());
        if (out && !previewWriteText(*out, previews.previewingTextContent()))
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
        json["spreadsheetErrorMessage"] = previewOptionalText(previews.spreadsheetErrorMessage());
        json["selectedSpreadsheetSheetIndex"] = previews.selectedSpreadsheetSheetIndex();
        Json sheets = Json::array();
        // Sizes only, not cells: a sheet of 10 rows and 3 columns is listed as rows 10, columns 3.
        // The spreadsheet action prints the cells.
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

// JSON preview

// A session on the file, loaded: the previews' read and the session's load both over.
struct JsonProbe
{
    // Declared before the session, which is built on a reference to it: members are destroyed in
    // reverse order, so the session goes first. The hooks also write to toasts and clipboard,
    // which must outlive the session in the same way.
    PreviewsViewModel previews { &SpreadsheetReaderService::readSpreadsheet };
    QStringList toasts;
    QString clipboard;
    std::unique_ptr<JsonPreviewSession> session;

    // Opens the preview first and then builds the session over the view model. The hooks capture
    // this, so the object has to stay at its address while the session lives.
    explicit JsonProbe(const QString &path)
    {
        previews.openJsonPreview(PreviewFile::atPath(path));
        JsonPreviewSession::Hooks hooks;
        hooks.showToast = [this](const QString &message) { toasts.append(message); };
        hooks.copyText = [this](const QString &previewText) { clipboard = previewText; };
        // Drops the work it is given: whatever the session asks to have done later never runs in
        // the probe.
        hooks.later = [](int, std::function<void()>) {};
        session = std::make_unique<JsonPreviewSession>(previews, std::move(hooks));
        // Both counts have to be zero in the same check, since either a read or a load still
        // running would leave the rows unfinished for the verbs that follow.
        EventWait::until(
            [this] { return previews.readsInFlight() == 0 && session->loadsInFlight() == 0; },
            kReadLimitMs);
    }

    // A listed row by its path (the first listed with it) or "#N" (from 0).
    std::optional<JsonNode> row(const QString &reference) const
    {
        // Fetched on each call, because json() toggles rows between lookups: "#3" counts in the
        // list as the earlier options have left it.
        const std::vector<JsonFlattenedRow> &rows = session->flattenedRows();
        // A leading "#" always means an index and never falls back to a path. In a list of 10 rows
        // "#0" to "#9" are found, while "#10", "#-1" and "#x" give nullopt.
        if (reference.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const qsizetype index = reference.mid(1).toLongLong(&ok);
            if (ok && index >= 0 && index < qsizetype(rows.size()))
                return session->rowNode(rows[size_t(index)]);
            return std::nullopt;
        }
        // Goes through the rows in listed order and compares full paths exactly, so a node that is
        // not among the listed rows is not found even if the document has it.
        for (const JsonFlattenedRow &listed : rows) {
            if (session->rowNode(listed).fullPath() == reference)
                return session->rowNode(listed);
        }
        return std::nullopt;
    }
};

// Writes one answer as Probe::print does (dump(2), then a line break), value by value: the rows,
// the tables and the code text of a large document are never held as one JSON value or one
// UTF-8 copy.
class JsonAnswerStream
{
public:
    // One serializer writes straight to std::cout. The replace handler puts a replacement
    // character where bytes are not valid UTF-8, where the strict handler would throw in the
    // middle of the output. The class uses nlohmann's detail namespace, which is not public
    // interface, so check it when the library changes.
    JsonAnswerStream()
        : m_serializer(nlohmann::detail::output_adapter<char>(std::cout), ' ',
            nlohmann::json::error_handler_t::replace)
    { }

    // Calls must nest: each begin needs its end(), and inside an object name() comes before each
    // value, array or object.
    void beginObject() { begin('{', true); }
    void beginArray() { begin('[', false); }
    void end()
    {
        // Copied before the pop, because the bracket depends on the level being closed while
        // indent() must already count the outer one. An array closed at depth 2 thus has its
        // bracket at two spaces. An empty level skips the line break and comes out as "[]" or
        // "{}". There must be an open level.
        const Level level = m_levels.back();
        m_levels.pop_back();
        if (!level.empty) {
            std::cout << '\n';
            indent();
        }
        std::cout << (level.isObject ? '}' : ']');
        // Closing the outermost level ends the answer with a line break and a flush.
        if (m_levels.empty())
            std::cout << std::endl;
    }
    // The next member's name, in an object.
    void name(const char *key)
    {
        next();
        // Dumped as a JSON string, so the name gets its quotes and escapes from the same code as
        // the values.
        m_serializer.dump(Json(key), true, false, 2, 0);
        std::cout << ": ";
        // Tells the next call of next() that separator and indentation are already written, so the
        // value follows on the same line.
        m_named = true;
    }
    void value(const Json &value)
    {
        next();
        // The current depth is passed as the starting indentation, so a nested value lines up as
        // if the whole answer had been dumped at once: with one level open it is 2, and the
        // members of an object written here land at 4.
        m_serializer.dump(value, true, false, 2, unsigned(m_levels.size()) * 2);
    }
    // A string value, written a part at a time (a part never ends inside a surrogate pair).
    void text(const QString &text)
    {
        next();
        std::cout << '"';
        for (qsizetype start = 0; start < text.size();) {
            qsizetype length = std::min(kPart, text.size() - start);
            // A cut right after a high surrogate moves back by one, so the pair goes whole into
            // the next part; converted apart, the halves would not give the character. The last
            // part needs no check, as nothing follows it. The length stays above zero because
            // kPart is far greater than 1, so the loop always advances.
            if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
                --length;
            escaped(QStringView(text).mid(start, length).toUtf8().toStdString());
            start += length;
        }
        std::cout << '"';
    }
    // The same of a UTF-8 text (a part never ends inside a character).
    void text(const QByteArray &utf8)
    {
        next();
        std::cout << '"';
        for (qsizetype start = 0; start < utf8.size();) {
            qsizetype length = std::min(kPart, utf8.size() - start);
            // Moves the cut back while the byte after it is a continuation byte (binary 10xxxxxx).
            // For the bytes E2 82 AC with the cut before AC, it steps over 82 and stops before E2,
            // so the character starts the next part.
            while (start + length < utf8.size() && (uchar(utf8.at(start + length)) & 0xC0) == 0x80)
                --length;
            escaped(std::string(utf8.constData() + start, size_t(length)));
            start += length;
        }
        std::cout << '"';
    }

private:
    // The upper bound of one part, 1,048,576: UTF-16 units in the QString overload, bytes in the
    // QByteArray one. It limits the size of the temporary copies that escaping makes.
    static constexpr qsizetype kPart = 1 << 20;

    // One open bracket: isObject picks the closing one, and empty decides whether the next entry
    // needs a comma and whether the closing bracket goes on its own line.
    struct Level
    {
        bool isObject = false;
        bool empty = true;
    };

    // A part of a string as the serializer escapes it, without the quotes.
    static void escaped(std::string part)
    {
        // Collects the escaped part in memory, because the serializer always adds quotes and they
        // have to be removed before the part reaches the output. Its size is bounded by the part,
        // not by the whole text.
        std::string out;
        nlohmann::detail::serializer<Json> serializer(
            nlohmann::detail::output_adapter<char, std::string>(out), ' ',
            nlohmann::json::error_handler_t::replace);
        serializer.dump(Json(std::move(part)), false, false, 0);
        // Skips the first character and leaves out the last, which are the quotes: for "ab" the
        // buffer holds four characters and two are written from offset 1. An empty part would
        // still have both quotes, so the count cannot go below zero.
        std::cout.write(out.data() + 1, std::streamsize(out.size()) - 2);
    }

    void begin(char bracket, bool isObject)
    {
        // The separator belongs to the enclosing level, so it is written before the new level is
        // pushed. The outermost bracket has no level around it and gets none.
        if (!m_levels.empty())
            next();
        std::cout << bracket;
        m_levels.push_back({ isObject, true });
    }

    // Before a value: its separator and line, unless its name has just been written.
    void next()
    {
        // name() has already gone through here for this member and marked the level as not empty.
        // The value only clears the flag; a second separator would put a comma between a name and
        // its value.
        if (m_named) {
            m_named = false;
            return;
        }
        if (m_levels.empty())
            return;
        Level &level = m_levels.back();
        // The first entry of a level gets a line break alone, later ones a comma before it, so no
        // comma is ever left before the closing bracket.
        std::cout << (level.empty ? "\n" : ",\n");
        level.empty = false;
        indent();
    }

    void indent() { std::cout << std::string(m_levels.size() * 2, ' '); }

    nlohmann::detail::serializer<Json> m_serializer;
    std::vector<Level> m_levels;
    // True only from the end of name() until the value, text or bracket that follows it.
    bool m_named = false;
};

// Streams the session's state in a fixed member order. Small parts such as the statistics, one
// table row or one listed row are built as JSON values; the lists around them are opened and
// closed by hand. Nothing else may write to std::cout until the last end().
void printJsonPreview(const JsonPreviewSession &session)
{
    const JsonStatisticsInfo &figures = session.statistics();
    JsonAnswerStream out;
    out.beginObject();
    out.name("parseErrorMessage");
    out.value(previewOptionalText(session.parseErrorMessage()));
    out.name("statistics");
    out.value({ { "totalNodes", figures.totalNodes }, { "objectCount", figures.objectCount },
        { "arrayCount", figures.arrayCount }, { "stringCount", figures.stringCount },
        { "numberCount", figures.numberCount }, { "booleanCount", figures.booleanCount },
        { "nullCount", figures.nullCount }, { "maxDepth", figures.maxDepth },
        { "rootType", Probe::utf8(figures.rootType) },
        { "formattedSize", Probe::utf8(figures.formattedSize) },
        { "parseDurationText",
            Probe::utf8(JsonDocumentModel::parseDurationText(figures.parseDurationMs)) } });
    Json topKeys = Json::array();
    for (const QString &key : figures.topKeys)
        topKeys.push_back(Probe::utf8(key));
    out.name("topKeys");
    out.value(topKeys);
    out.name("tables");
    out.beginArray();
    for (const UniversalTableData &table : session.extractedTables()) {
        out.beginObject();
        out.name("name");
        out.value(Probe::utf8(table.name));
        Json columns = Json::array();
        for (const QString &column : table.columns)
            columns.push_back(Probe::utf8(column));
        out.name("columns");
        out.value(columns);
        out.name("rows");
        out.beginArray();
        for (const UniversalTableRow &row : table.rows) {
            Json cells = Json::array();
            // As in tablesJson(), the number of columns sets the number of cells.
            for (qsizetype column = 0; column < table.columns.size(); ++column)
                cells.push_back(Probe::utf8(row.text(column)));
            out.value(cells);
        }
        out.end();
        out.end();
    }
    out.end();
    out.name("selectedTableIndex");
    out.value(session.selectedTableIndex());
    out.name("rows");
    out.beginArray();
    for (const JsonFlattenedRow &row : session.flattenedRows()) {
        const JsonNode node = session.rowNode(row);
        // A node without a key gives null, which differs from a member whose key is the empty
        // string.
        const std::optional<QString> key = node.key();
        out.value({ { "path", Probe::utf8(node.fullPath()) },
            { "key", key ? Json(Probe::utf8(*key)) : Json(nullptr) },
            { "type", Probe::utf8(jsonNodeTypeName(node.type())) }, { "depth", row.depth },
            { "displayValue", Probe::utf8(node.displayValue()) },
            { "summaryText", Probe::utf8(node.summaryText()) }, { "isExpanded", node.isExpanded() },
            { "isMatched", row.isMatched } });
    }
    out.end();
    out.name("matchText");
    out.value(Probe::utf8(session.matchText()));
    out.name("footerPath");
    out.value(Probe::utf8(session.footerPath()));
    out.name("formattedCodeText");
    // When the session has the code text as UTF-8 it is written from there, without a conversion
    // from UTF-16; a null pointer means the QString form has to be used.
    if (const QByteArray *utf8 = session.formattedCodeUtf8())
        out.text(*utf8);
    else
        out.text(session.formattedCodeText());
    out.end();
}

// The options are applied in the order of this function, not of the command line: expand, toggle,
// search, select, indent, op, table. Only repeated options of one name keep an order among
// themselves. The answer is printed once, at the end, so a bad option leaves no partial output.
int json(const QStringList &args)
{
    JsonProbe probe(args.value(0));
    JsonPreviewSession &session = *probe.session;
    if (const auto expand = Probe::option(args, QStringLiteral("expand"))) {
        if (*expand == QLatin1String("all") || *expand == QLatin1String("none"))
            session.setAllExpanded(*expand == QLatin1String("all"));
        else if (*expand == QLatin1String("second"))
            session.expandToSecondLevel();
        else
            return Probe::fail(QStringLiteral("--expand takes all, none or second"));
    }
    // Runs after --expand, so its rows are looked up in the expanded list. Each toggle changes
    // that list for the next one: a parent has to be opened before a child that is not yet listed
    // can be named.
    for (const QString &path : Probe::options(args, QStringLiteral("toggle"))) {
        const std::optional<JsonNode> node = probe.row(path);
        if (!node)
            return Probe::fail(QStringLiteral("no listed row: ") + path);
        session.toggleExpanded(*node);
    }
    if (const auto search = Probe::option(args, QStringLiteral("search")))
        session.setSearchText(*search);
    // Comes after the search, so a path or "#N" is looked up in the rows as the search text has
    // left them.
    if (const auto select = Probe::option(args, QStringLiteral("select"))) {
        const std::optional<JsonNode> node = probe.row(*select);
        if (!node)
            return Probe::fail(QStringLiteral("no listed row: ") + *select);
        session.selectNode(node);
    }
    if (const auto indent = Probe::option(args, QStringLiteral("indent"))) {
        // Compared as text, so only these two spellings get through and toInt below cannot fail.
        if (*indent != QLatin1String("2") && *indent != QLatin1String("4"))
            return Probe::fail(QStringLiteral("--indent takes 2 or 4"));
        session.setIndentSpaces(indent->toInt());
    }
    for (const QString &operation : Probe::options(args, QStringLiteral("op"))) {
        if (operation == QLatin1String("reformat"))
            session.reformatCodeText();
        else if (operation == QLatin1String("minify"))
            session.minifyCodeText();
        else if (operation == QLatin1String("escape"))
            session.escapeCodeText();
        else if (operation == QLatin1String("unescape"))
            session.unescapeCodeText();
        else
            return Probe::fail(QStringLiteral("unknown --op: ") + operation);
    }
    if (const auto table = Probe::option(args, QStringLiteral("table")))
        session.selectTable(table->toInt());
    printJsonPreview(session);
    return 0;
}

// Calls one of the session's copy operations and prints what reached the clipboard hook, so the
// system clipboard is not involved.
int jsonCopy(const QStringList &args)
{
    JsonProbe probe(args.value(0));
    JsonPreviewSession &session = *probe.session;
    const QString what = Probe::option(args, QStringLiteral("what")).value_or(QString());
    // Handled before the row lookup, because the full copy needs no row and the reference is then
    // usually "-". In the other cases the row is checked before --what, so with both wrong the row
    // is the one reported.
    if (what == QLatin1String("full")) {
        session.copyFullJson();
    } else {
        const std::optional<JsonNode> node = probe.row(args.value(1));
        if (!node)
            return Probe::fail(QStringLiteral("no listed row: ") + args.value(1));
        if (what == QLatin1String("path"))
            session.copyPath(*node);
        else if (what == QLatin1String("value"))
            session.copyValue(*node);
        else if (what == QLatin1String("subtree"))
            session.copySubtree(*node);
        else
            return Probe::fail(QStringLiteral("--what takes path, value, subtree or full"));
    }
    // Read straight after the copy, with no further wait. Only the first toast is shown; value(0)
    // gives an empty string when there was none, and the clipboard text is likewise empty if
    // nothing was copied.
    Probe::print({ { "text", Probe::utf8(probe.clipboard) },
        { "toast", Probe::utf8(probe.toasts.value(0)) } });
    return 0;
}

// media and documents

int pdf(const QStringList &args)
{
    const QString path = args.value(0);
    PdfPreviewSession session;
    session.open(path);
    EventWait::until([&] { return !session.isLoading(); }, kReadLimitMs);
    Json pages = Json::array();
    // Pages count from 0 here, whereas --render counts from 1.
    for (int page = 0; page < session.pageCount(); ++page)
        pages.push_back({ { "width", session.pageSize(page).width() },
            { "height", session.pageSize(page).height() } });
    Json json { { "pageCount", session.pageCount() }, { "pages", std::move(pages) },
        { "error",
            previewOptionalText(session.errorMessage().isEmpty()
                    ? std::nullopt
                    : std::optional<QString>(session.errorMessage())) } };
    if (const auto render = Probe::option(args, QStringLiteral("render"))) {
        bool okPage = false;
        // Starts as true because --dpi may be left out; the page has no default, so its flag
        // starts as false.
        bool okDpi = true;
        const int page = render->toInt(&okPage);
        const auto dpiText = Probe::option(args, QStringLiteral("dpi"));
        // The default of 72 gives a scale of 1.0, since the drawing call gets dpi / 72: 144 gives
        // 2.0 and 36 gives 0.5. The page is lowered by one for that call, so "--render 1" draws
        // index 0.
        const double dpi = dpiText ? dpiText->toDouble(&okDpi) : 72.0;
        const auto out = Probe::option(args, QStringLiteral("out"));
        if (!okPage || page < 1 || !okDpi || dpi <= 0 || !out)
            return Probe::fail(QStringLiteral(
                "--render takes a page from 1, --dpi a number above 0 and --out a PNG path"));
        // The same document code the preview draws with.
        const QImage image = PdfPages::Document(path).render(page - 1, dpi / 72.0);
        if (image.isNull())
            return Probe::fail(QStringLiteral("page %1 cannot be drawn").arg(page));
        if (!image.save(*out, "PNG"))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
        json["rendered"] = { { "page", page }, { "width", image.width() },
            { "height", image.height() }, { "out", Probe::utf8(*out) } };
    }
    Probe::print(json);
    return 0;
}

// Converts a document and waits for the callback. A conversion error is part of the answer and the
// verb still returns 0, unlike spreadsheet(), which returns 1 on a read error.
int convert(const QStringList &args)
{
    const QString path = args.value(0);
    OfficeDocumentConverter converter;
    if (const auto timeout = Probe::option(args, QStringLiteral("timeout"))) {
        bool ok = false;
        const double seconds = timeout->toDouble(&ok);
        if (!ok || seconds <= 0)
            return Probe::fail(QStringLiteral("--timeout takes seconds above 0"));
        // The option is in seconds, the converter takes milliseconds: 1.5 becomes 1500. Without
        // the option the converter keeps its own time-out.
        converter.setTimeoutMs(int(seconds * 1000));
    }
    QObject context;
    // Empty until the callback stores its copy. Having a value is the sign that the conversion is
    // over, whether it succeeded or not.
    std::optional<OfficeDocumentConverter::Result> result;
    converter.convert(
        path, &context, [&result](const OfficeDocumentConverter::Result &done) { result = done; });
    // The converter ends a conversion at its own time-out: the day is a guard only.
    EventWait::until([&] { return result.has_value(); }, 24 * 3600 * 1000);
    // Stays 0 after a failed conversion, so the result's PDF is opened only when there is no
    // error.
    int pageCount = 0;
    if (result->error.isEmpty())
        pageCount = PdfPages::Document(result->pdfPath).pageCount();
    Probe::print(
        { { "pdf", result->pdfPath.isEmpty() ? Json(nullptr) : Json(Probe::utf8(result->pdfPath)) },
            { "pageCount", pageCount }, { "fromCache", result->fromCache },
            { "error",
                result->error.isEmpty() ? Json(nullptr) : Json(Probe::utf8(result->error)) } });
    return 0;
}

// A snapshot of the controller as it is now; media() takes one after each step, so later steps do
// not change earlier entries.
Json mediaState(const AudioPreviewController &controller)
{
    return { { "isPlaying", controller.isPlaying() }, { "currentTime", controller.currentTime() },
        { "duration", controller.duration() }, { "volume", controller.volume() },
        { "isMuted", controller.isMuted() }, { "isLooping", controller.isLooping() },
        { "error",
            controller.errorMessage().isEmpty() ? Json(nullptr)
                                                : Json(Probe::utf8(controller.errorMessage())) } };
}

// Plays a file through the preview's controller and records its state after each step. An unknown
// step or a bad number ends the verb without printing the states gathered so far.
int media(const QStringList &args)
{
    const QString path = args.value(0);
    // Checked before the controller exists, because its player comes from this module; otherwise
    // the lack of the module would not be told apart from a file that cannot be played.
    if (!MediaModule::playback())
        return Probe::fail(QStringLiteral("the media module (libkelo-media.so) cannot be opened"));
    // The preview's controller over the preview's player.
    AudioPreviewController controller([] { return MediaModule::createPlayback(); });
    controller.load(path);
    // Loaded: the duration is known, or the file failed.
    EventWait::until(
        [&] { return controller.duration() > 0 || !controller.errorMessage().isEmpty(); }, 10'000);
    Json states = Json::array();
    QStringList steps;
    // Empty parts are dropped, so "toggle,,wait:1" is two steps. With no --steps the list is empty
    // and the answer holds just the media's properties.
    if (const auto list = Probe::option(args, QStringLiteral("steps")))
        steps = list->split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        // Splits at the first colon: "seek:12.5" gives "seek" and "12.5", while "toggle" gives an
        // empty value.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString value = step.section(QLatin1Char(':'), 1);
        bool ok = true;
        // A missing value counts as 0 and leaves ok true, so "seek" alone seeks to 0. The number
        // is checked before the verb, so "toggle:x" is refused for its number.
        const double number = value.isEmpty() ? 0 : value.toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("not a number in ") + step);
        if (verb == QLatin1String("wait")) {
            // Clamped to between zero and one day before the conversion: a negative wait becomes
            // 0, and the largest product, 86,400,000 ms, still fits an int.
            EventWait::during(int(std::clamp(number, 0.0, 86400.0) * 1000));
            // Asked for by hand so that the state recorded below is taken after a progress update
            // at the end of the wait.
            controller.updateProgress();
        } else if (verb == QLatin1String("toggle")) {
            controller.togglePlayPause();
        } else if (verb == QLatin1String("back")) {
            controller.skipBackward();
        } else if (verb == QLatin1String("forward")) {
            controller.skipForward();
        } else if (verb == QLatin1String("seek")) {
            controller.seek(number);
        } else if (verb == QLatin1String("mute")) {
            // Flips the present state, as the loop step does, so two such steps in a row bring it
            // back.
            controller.setMuted(!controller.isMuted());
        } else if (verb == QLatin1String("volume")) {
            controller.setVolume(number);
        } else if (verb == QLatin1String("loop")) {
            controller.setLooping(!controller.isLooping());
        } else {
            return Probe::fail(QStringLiteral("unknown step: ") + step);
        }
        Json state = mediaState(controller);
        state["step"] = Probe::utf8(step);
        states.push_back(std::move(state));
    }
    // The player may be null, so each use is guarded. A default QSize counts as empty, which makes
    // "videoSize" null both without a player and without a picture.
    const AudioPlayback *player = controller.player();
    const QSize size = player ? player->videoSize() : QSize();
    Json json { { "duration", controller.duration() }, { "hasAudio", player && player->hasAudio() },
        { "hasVideo", player && player->hasVideo() },
        { "videoSize",
            size.isEmpty() ? Json(nullptr)
                           : Json { { "width", size.width() }, { "height", size.height() } } },
        { "error",
            controller.errorMessage().isEmpty() ? Json(nullptr)
                                                : Json(Probe::utf8(controller.errorMessage())) },
        { "states", std::move(states) } };
    // Comes after the JSON is built, so stopping cannot alter the values reported.
    controller.stop();
    Probe::print(json);
    return 0;
}

// Prints the player's time text for each argument, in order, without opening any media.
int times(const QStringList &args)
{
    Json texts = Json::array();
    for (const QString &arg : args) {
        const QString lower = arg.toLower();
        const double seconds = lower == QLatin1String("nan") ? std::nan("")
            : lower == QLatin1String("inf")                  ? HUGE_VAL
                                                             : arg.toDouble();
        texts.push_back(Probe::utf8(AudioPreviewController::formatTime(seconds)));
    }
    Probe::print({ { "texts", std::move(texts) } });
    return 0;
}

// Loads the picture through the preview's session; the formatted size comes from the file entry
// instead, so it does not depend on the picture being readable.
int image(const QStringList &args)
{
    const PreviewFile file = PreviewFile::atPath(args.value(0));
    ImagePreviewSession session;
    session.open(file.path);
    EventWait::until([&] { return !session.isLoading(); }, kReadLimitMs);
    Probe::print({ { "width", session.image().width() }, { "height", session.image().height() },
        { "resolution", Probe::utf8(session.resolutionText()) },
        { "formattedSize", Probe::utf8(file.formattedSize()) },
        { "error",
            session.errorMessage().isEmpty() ? Json(nullptr)
                                             : Json(Probe::utf8(session.errorMessage())) } });
    return 0;
}

// Walks the gallery step by step. The view model decides which image is current, the session holds
// the zoom, and follow links the two as the modal would.
int gallery(const QStringList &args)
{
    KeloState state(QList<FeatureModel> { PreviewsFeature::model() });
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    ImagePreviewSession session;
    std::optional<PreviewFile> shown;
    // What the modal does when the previews' image changes: the new one loads from zoom 1.0.
    const auto follow = [&] {
        const auto item = previews.galleryPreviewImageItem();
        // Acts only on a change of item, so zoom steps add up while the same image stays. When no
        // item is left, shown is cleared and the session is not opened again.
        if (item != shown) {
            shown = item;
            if (item)
                session.open(item->path);
        }
    };
    state.openPreview(PreviewKind::image, args.value(0));
    EventWait::until(
        [&] { return previews.readsInFlight() == 0; }, kReadLimitMs); // the folder listed
    follow();
    Json steps = Json::array();
    // Reads the name from shown and the rest from the live objects, so follow() must have run
    // before it. A position reads like "2 / 5". The load is not waited for, since neither width
    // nor height is reported.
    const auto record = [&](const QString &step) {
        const auto [position, count] = previews.galleryPosition();
        steps.push_back({ { "step", Probe::utf8(step) },
            { "item", shown ? Json(Probe::utf8(shown->name)) : Json(nullptr) },
            { "position", Probe::utf8(QStringLiteral("%1 / %2").arg(position).arg(count)) },
            { "zoom", session.zoom() }, { "isOpen", previews.isGalleryImagePreviewOpen() } });
    };
    record(QStringLiteral("open"));
    for (const QString &step : args.mid(1)) {
        // "trash" acts only while an image is shown. Without one it falls through to the last
        // test, which lets it pass, so the step is recorded as having done nothing and is not
        // called unknown.
        if (step == QLatin1String("next"))
            previews.showNextGalleryImage();
        else if (step == QLatin1String("prev"))
            previews.showPreviousGalleryImage();
        else if (step == QLatin1String("trash") && shown)
            previews.trashCurrentImage(*shown);
        else if (step == QLatin1String("in"))
            session.zoomIn();
        else if (step == QLatin1String("out"))
            session.zoomOut();
        else if (step == QLatin1String("reset"))
            session.resetZoom();
        else if (step == QLatin1String("toggle"))
            session.toggleZoom();
        else if (step != QLatin1String("trash"))
            return Probe::fail(QStringLiteral("unknown step: ") + step);
        // Before the record, so that a step which changes the image is listed with the new item
        // and its zoom.
        follow();
        record(step);
    }
    Probe::print({ { "steps", std::move(steps) } });
    return 0;
}

// Picks the action from the first argument and passes on the rest. A known action with too few
// operands is not matched: "preview open text" lacks its file and ends at the usage message, as an
// unknown name does.
int preview(const QStringList &args)
{
    const QString action = args.value(0);
    const QStringList rest = args.mid(1);
    if (action == QLatin1String("spreadsheet") && !rest.isEmpty())
        return spreadsheet(rest);
    if (action == QLatin1String("text") && !rest.isEmpty())
        return previewText(rest);
    if (action == QLatin1String("open") && rest.size() >= 2)
        return open(rest);
    if (action == QLatin1String("json") && !rest.isEmpty())
        return json(rest);
    if (action == QLatin1String("json-copy") && !rest.isEmpty())
        return jsonCopy(rest);
    if (action == QLatin1String("pdf") && !rest.isEmpty())
        return pdf(rest);
    if (action == QLatin1String("convert") && !rest.isEmpty())
        return convert(rest);
    if (action == QLatin1String("media") && !rest.isEmpty())
        return media(rest);
    if (action == QLatin1String("time") && !rest.isEmpty())
        return times(rest);
    if (action == QLatin1String("image") && !rest.isEmpty())
        return image(rest);
    if (action == QLatin1String("gallery") && !rest.isEmpty())
        return gallery(rest);
    // Asked after the actions above, which therefore win over an equal name there. No value means
    // the action was not handled; any code, including 0, is returned as it is.
    if (const auto code = EpubVerbs::run(action, rest))
        return *code;
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kPreviewUsage)
        + QStringLiteral(" | ") + QString::fromLatin1(EpubVerbs::kUsage));
}

} // namespace

// Kept as a named static because kPreview gets a pointer into its buffer, which a temporary would
// leave dangling. It must stay above kPreview: statics of one file are initialised in the order
// they are written.
static const std::string kUsages = std::string(kPreviewUsage) + " | " + EpubVerbs::kUsage;
static const ProbeVerb kPreview { "preview", kUsages.c_str(), preview };
