// Verbs of the database browser: reading any SQLite file as the browser reads it (the reader's
// own functions, the ones the view model runs on its worker), a page of a table as the browser's
// view model shows it, and the registered sources, changed through the window's state with the
// database feature.
#include "ProbeSession.h"

#include "features/database/DatabaseColumnWidths.h"
#include "features/database/DatabaseFeature.h"
#include "features/database/DatabasePaging.h"
#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseViewModel.h"
#include "features/database/SQLiteReaderService.h"

#include "core/table/CellDetail.h"

#include "platform/EventWait.h"

#include <QCoreApplication>

#include <limits>

namespace DatabaseVerbs {

// Runs one database subcommand and prints its result as JSON. databaseVerb picks the handler by
// the subcommand and the number of plain words, and passes the untouched arguments on where
// options are to be read. tables, columns, count, rows and cell call the reader directly on the
// named file, and widths only computes. page and the source verbs go through the database view
// model instead, and check for a database problem before they build its state.
const char kUsage[]
    = "database tables FILE | columns FILE TABLE | count FILE TABLE | "
      "rows FILE TABLE [--limit N] [--offset N] | page FILE TABLE [--page-size N] [--page P] | "
      "sources | seed-default | add-source --name N --path P [--color HEX] | "
      "update-source ID --name N --path P [--color HEX] | delete-source ID | "
      "move-source INDEX up|down | cell FILE TABLE --row N --column NAME | widths NAME...";

using Json = nlohmann::ordered_json;
using Probe::utf8;
namespace Reader = SQLiteReaderService;

// The words that are not options or their values.
QStringList positional(const QStringList &args)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Each word that begins with two dashes is taken to have a value, so the word after it is
        // skipped as well: "f t --limit 5" gives f and t. An option without a value would swallow
        // the next plain word; as the last word it merely ends the loop.
        if (args.at(i).startsWith(QLatin1String("--")))
            ++i;
        else
            words.append(args.at(i));
    }
    return words;
}

// An absent option gives nothing and leaves bad alone. A malformed one sets bad and still returns
// 0, so callers must test bad before they use the value. The flag is never cleared here: it has to
// start as false, and one flag can then serve several calls.
std::optional<qint64> integerOption(const QStringList &args, const QString &name, bool *bad)
{
    const auto text = Probe::option(args, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    if (!ok)
        *bad = true;
    return value;
}

// A null in the output means that the read reported no error.
Json errorJson(const std::optional<DatabaseReadError> &error)
{
    if (!error)
        return nullptr;
    return Json { { "kind", utf8(EnumText::text(error->kind)) },
        { "message", utf8(error->message) } };
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(utf8(*text)) : Json(nullptr);
}

int tables(const QString &file)
{
    // A read error does not change the exit code: it is printed beside whatever tables were
    // returned, and the result is 0. columns, count and rows do the same.
    const DatabaseTableList list = Reader::fetchTables(file);
    Json array = Json::array();
    for (const DatabaseTable &table : list.tables) {
        array.push_back(Json { { "name", utf8(table.name) }, { "rowCount", table.rowCount },
            { "ddl", utf8(table.ddlSQL) } });
    }
    Probe::print(Json { { "tables", array }, { "error", errorJson(list.error) } });
    return 0;
}

int columns(const QString &file, const QString &table)
{
    Json array = Json::array();
    const DatabaseRead<QList<TableColumn>> read = Reader::fetchColumns(file, table);
    // The columns are listed whether or not the read has an error, so the output can hold both.
    for (const TableColumn &column : read.value) {
        array.push_back(Json { { "cid", column.cid }, { "name", utf8(column.name) },
            { "type", utf8(column.type) }, { "notNull", column.notNull },
            { "defaultValue", optionalText(column.defaultValue) },
            { "isPrimaryKey", column.isPrimaryKey } });
    }
    Probe::print(Json { { "columns", array }, { "error", errorJson(read.error) } });
    return 0;
}

// The page's rows, each value as the grid shows it (the beginning of a long text).
Json rowsJson(const DatabaseRowPage &page)
{
    Json array = Json::array();
    for (qsizetype row = 0; row < page.rowCount(); ++row) {
        Json values = Json::array();
        // A value that is absent becomes null and an empty text stays "", so the two remain
        // distinct.
        for (const auto &value : page.row(row))
            values.push_back(optionalText(value));
        array.push_back(values);
    }
    return array;
}

int rows(const QString &file, const QString &table, const QStringList &args)
{
    bool bad = false;
    // Without the options the reader is given a limit of -1 and an offset of 0.
    const qint64 limit = integerOption(args, QStringLiteral("limit"), &bad).value_or(-1);
    const qint64 offset = integerOption(args, QStringLiteral("offset"), &bad).value_or(0);
    // Tested before the read because a malformed number arrives as 0: "--limit ten" would
    // otherwise pass for a limit of 0.
    if (bad)
        return Probe::fail(QStringLiteral("--limit and --offset take whole numbers"));
    const DatabaseRowPage page = Reader::fetchRows(file, table, limit, offset);
    Json names = Json::array();
    for (const QString &name : page.columns)
        names.push_back(utf8(name));
    Probe::print(Json {
        { "columns", names }, { "rows", rowsJson(page) }, { "error", errorJson(page.error) } });
    return 0;
}

// The page the browser shows for the file's table: the view model browses the file, selects the
// table, takes the page size and goes to the page, as the window asks it to; what it then shows
// is printed with its last toast.
int page(const QString &file, const QString &table, const QStringList &args)
{
    bool bad = false;
    const std::optional<qint64> pageSize = integerOption(args, QStringLiteral("page-size"), &bad);
    const std::optional<qint64> requested = integerOption(args, QStringLiteral("page"), &bad);
    // The page size is narrowed to int further down, so it must fit: 4294967297 would otherwise
    // turn into 1. The page number stays 64 bits wide and needs no such test.
    if (bad
        || (pageSize
            && (*pageSize > std::numeric_limits<int>::max()
                || *pageSize < std::numeric_limits<int>::min())))
        return Probe::fail(QStringLiteral("--page-size and --page take whole numbers"));
    if (const auto failure = Probe::failOnDatabaseProblem())
        return *failure;
    ProbeSession session({ DatabaseFeature::model() });
    auto &viewModel = session.viewModel<DatabaseViewModel>();
    // The view model reads on a worker, so the result of a step is there only once isReading() is
    // false. Each step builds on the state the one before it left, so each is followed by this
    // wait.
    const auto settle
        = [&viewModel] { EventWait::until([&viewModel] { return !viewModel.isReading(); }); };
    settle();
    viewModel.showUnregisteredFile(file);
    settle();
    viewModel.selectTable(table);
    settle();
    // The size is set before the page is chosen, because it decides which rows a page holds: of 95
    // rows, page 2 is 51 to 95 at a size of 50, but 21 to 40 at a size of 20.
    if (pageSize) {
        viewModel.setPageSize(int(*pageSize));
        settle();
    }
    if (requested) {
        viewModel.goToPage(*requested);
        settle();
    }
    // Taken after the last wait, so the figures belong to the page that was asked for last.
    const DatabasePaging paging = viewModel.paging();
    return session.printChange(
        { { "totalRowCount", paging.totalRowCount }, { "pageSize", paging.pageSize },
            { "currentPage", paging.currentPage }, { "totalPages", paging.totalPages() },
            { "pageStartRow", paging.pageStartRow() }, { "pageEndRow", paging.pageEndRow() },
            { "isShowingAllRows", paging.isShowingAllRows() },
            { "firstRowNumber", paging.rowNumber(0) }, { "rowCount", paging.loadedRowCount } },
        { { "error", errorJson(viewModel.selectedTableError()) } });
}

// The cell the detail sheet shows for row N (from 1) of the table, in its formatted mode.
int cell(const QString &file, const QString &table, const QStringList &args)
{
    bool bad = false;
    // A missing --row becomes 0 and is refused by the same test as an explicit 0 or a negative
    // number.
    const qint64 row = integerOption(args, QStringLiteral("row"), &bad).value_or(0);
    const auto column = Probe::option(args, QStringLiteral("column"));
    if (bad || row < 1 || !column)
        return Probe::fail(QStringLiteral("cell needs --row N (from 1) and --column NAME"));
    // Rows count from 1 on the command line and from 0 in the reader: row 5 is read with a limit
    // of 1 and an offset of 4. This one-row page shows that the row exists and supplies the column
    // names.
    const DatabaseRowPage page = Reader::fetchRows(file, table, 1, row - 1);
    if (page.error)
        return Probe::fail(page.error->message);
    // The position among the page's columns is what fetchValue is given below; it is -1 for an
    // unknown name.
    const qsizetype index = page.columns.indexOf(*column);
    if (page.isEmpty() || index < 0)
        return Probe::fail(QStringLiteral("no such row or column"));
    // The page keeps the beginning of a long text; the cell is read whole, as the sheet does.
    const DatabaseRead<std::optional<QString>> whole
        = Reader::fetchValue(file, table, row - 1, int(index));
    if (whole.error)
        return Probe::fail(whole.error->message);
    std::optional<QString> columnType;
    // The loop runs over a member of the returned object, and binding to that member keeps the
    // whole object alive until the loop ends. A column that is not found leaves the type null and
    // does not fail the verb.
    for (const TableColumn &described : Reader::fetchColumns(file, table).value) {
        if (described.name == *column) {
            columnType = described.type;
            break;
        }
    }
    const CellDetail detail(whole.value);
    const char *kind = detail.kind() == CellDetail::Kind::null ? "null"
        : detail.kind() == CellDetail::Kind::json              ? "json"
                                                               : "plainText";
    // Without a value the text, the characters and the lines are all null, which keeps a missing
    // value apart from an empty text with a count of 0.
    Json text = nullptr;
    if (detail.hasValue())
        text = utf8(detail.currentContent(CellDetailViewMode::formatted));
    Probe::print(Json { { "kind", kind }, { "text", text },
        { "characters", detail.hasValue() ? Json(detail.characterCount()) : Json(nullptr) },
        { "lines",
            detail.hasValue() ? Json(detail.lineCount(CellDetailViewMode::formatted))
                              : Json(nullptr) },
        { "columnType", optionalText(columnType) }, { "rowIndex", row } });
    return 0;
}

int widths(const QStringList &names)
{
    Json map = Json::object();
    // The map has one entry for each distinct name, so a repeated name appears once there, while
    // tableContentWidth below is given the full list.
    for (const QString &name : names)
        map[utf8(name)] = DatabaseColumnWidths::defaultColumnWidth(name);
    Probe::print(Json { { "widths", map },
        { "tableContentWidth", DatabaseColumnWidths::tableContentWidth(names) } });
    return 0;
}

int sources(const QString &sub, const QStringList &args)
{
    if (const auto failure = Probe::failOnDatabaseProblem())
        return *failure;
    // Seeding comes before the state is built, so the view model loads sources that already
    // include what was seeded.
    if (sub == QLatin1String("seed-default"))
        DatabaseSourceRepository::shared().seedDefaultSource();
    KeloState state({ DatabaseFeature::model() });
    auto &viewModel = state.viewModel<DatabaseViewModel>();
    const QStringList words = positional(args);
    // A missing name or path becomes an empty text, so the checks below refuse an absent option
    // and an empty one alike.
    const QString name = Probe::option(args, QStringLiteral("name")).value_or(QString());
    const QString path = Probe::option(args, QStringLiteral("path")).value_or(QString());
    // The default colour also applies to update-source: without --color the source is given the
    // default and not the colour it had.
    const QString color
        = Probe::option(args, QStringLiteral("color")).value_or(DatabaseSource::defaultColorHex);
    // Stays true for sources and seed-default, which match none of the branches and go straight on
    // to the list.
    bool ok = true;
    if (sub == QLatin1String("add-source")) {
        if (name.isEmpty() || path.isEmpty())
            return Probe::fail(QStringLiteral("add-source needs --name and --path"));
        ok = viewModel.addDatabaseSource(name, path, color);
    } else if (sub == QLatin1String("update-source")) {
        if (words.size() != 1 || name.isEmpty() || path.isEmpty())
            return Probe::fail(QStringLiteral("update-source needs ID, --name and --path"));
        ok = viewModel.updateDatabaseSource(words.first(), name, path, color);
    } else if (sub == QLatin1String("delete-source")) {
        if (words.size() != 1)
            return Probe::fail(QStringLiteral("delete-source needs ID"));
        ok = viewModel.deleteDatabaseSource(words.first());
    } else if (sub == QLatin1String("move-source")) {
        bool isNumber = false;
        const int index = words.value(0).toInt(&isNumber);
        // The count is tested first, so the second word is read only when there are exactly two.
        // value(0) above gives an empty text if there is no word, which fails as a number.
        if (words.size() != 2 || !isNumber
            || (words.at(1) != QLatin1String("up") && words.at(1) != QLatin1String("down")))
            return Probe::fail(QStringLiteral("move-source needs INDEX up|down"));
        ok = words.at(1) == QLatin1String("up") ? viewModel.moveDatabaseSourceUp(index)
                                                : viewModel.moveDatabaseSourceDown(index);
    }
    // Listed after a refused change too, so the output shows the sources as they stand next to the
    // toast.
    Json list = Json::array();
    for (const DatabaseSource &source : viewModel.databaseSources())
        list.push_back(source.toJson());
    Probe::print(Json { { "ok", ok }, { "toast", Probe::toast(state) },
        { "selectedSourceId", optionalText(viewModel.selectedSourceId()) }, { "sources", list } });
    // Unlike the reading verbs, a change that fails gives exit code 1, after the JSON has been
    // printed.
    return ok ? 0 : 1;
}

int databaseVerb(const QStringList &args)
{
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    // The plain words decide the match and their number must be exact, so a missing or surplus
    // word leads to the usage text. rest is passed along with them because words no longer
    // contains the options.
    const QStringList words = positional(rest);
    if (sub == QLatin1String("tables") && words.size() == 1)
        return tables(words.at(0));
    if (sub == QLatin1String("columns") && words.size() == 2)
        return columns(words.at(0), words.at(1));
    if (sub == QLatin1String("count") && words.size() == 2) {
        const DatabaseRead<qint64> count = Reader::fetchRowCount(words.at(0), words.at(1));
        Probe::print(Json { { "count", count.value }, { "error", errorJson(count.error) } });
        return 0;
    }
    if (sub == QLatin1String("rows") && words.size() == 2)
        return rows(words.at(0), words.at(1), rest);
    if (sub == QLatin1String("page") && words.size() == 2)
        return page(words.at(0), words.at(1), rest);
    if (sub == QLatin1String("cell") && words.size() == 2)
        return cell(words.at(0), words.at(1), rest);
    if (sub == QLatin1String("widths") && !words.isEmpty())
        return widths(words);
    // These verbs come without a test of the words, since sources() checks them for each verb and
    // names what is needed.
    if (sub == QLatin1String("sources") || sub == QLatin1String("seed-default")
        || sub == QLatin1String("add-source") || sub == QLatin1String("update-source")
        || sub == QLatin1String("delete-source") || sub == QLatin1String("move-source"))
        return sources(sub, rest);
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kDatabase { "database", kUsage, databaseVerb };

} // namespace DatabaseVerbs
