// Verbs of the quick view: the encoding table, detection and reading of real files, and the
// pinned files through the window's state with the quick view feature.
#include "Probe.h"

#include "state/KeloState.h"

#include "core/text/TextEncodingDetector.h"
#include "core/text/TextEncodingOption.h"
#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewFeature.h"
#include "features/quickview/QuickViewRules.h"
#include "features/quickview/QuickViewViewModel.h"
#include "platform/EventWait.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

namespace QuickViewVerbs {

// Runs the "quickview" verb: a dispatcher reads the first word, hands the remaining words to one
// function per sub-command, and each prints a JSON value or an error and gives the exit code. The
// sub-commands fall in two groups: those that work on encodings and paths alone, and those that
// need the application database and run after it has been checked. The second group drives the
// view model through a short-lived Session, which owns the state and gathers the toasts shown
// while it lives. File reads finish in the event loop, so the code waits for them before acting on
// the view model and again before printing what came of it.
const char kUsage[] = "quickview encodings | quickview detect FILE [--truncated] [--no-location] "
                      "[--out TEXT] | quickview read PATH [--encoding ROW_ID] [--limit BYTES] "
                      "[--out TEXT] | quickview files | "
                      "quickview seed | quickview delete ID | "
                      "quickview move INDEX up|down | quickview show [ID] [--encoding ROW_ID] | "
                      "quickview softwrap [--toggle] | quickview add --name N --path P "
                      "[--category C] [--color HEX] | quickview update ID [--name N] [--path P] "
                      "[--category C] [--color HEX] [--selected SEL_ID] | quickview guess PATH "
                      "[--name N] [--category C]";

// What the add sheet starts with.
const QString kDefaultCategory = QStringLiteral("日志");
const QString kDefaultColor = QStringLiteral("D97B29");

// Gives the encoding's ICU name in the form the JSON takes, so that detect, read and show report
// an encoding in the same way.
std::string encodingText(const TextEncoding &encoding)
{
    return Probe::utf8(QString::fromLatin1(encoding.icuName()));
}

// Writes the text as UTF-8 to the file, or fails.
bool writeText(const QString &path, const QString &text)
{
    // An existing file at this path is replaced, since Truncate drops its old content on opening.
    QFile file(path);
    // write returns the number of bytes written, or -1 on failure. An empty text writes 0 bytes
    // and still counts as a success, hence the comparison with >= 0.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// An empty result has two meanings: the option was not given, or its row id is unknown. Only the
// second fills *error, so a caller must start with an empty error string and test that string, not
// the result, before going on.
std::optional<TextEncoding> encodingOption(const QStringList &args, QString *error)
{
    const auto id = Probe::option(args, QStringLiteral("encoding"));
    if (!id)
        return std::nullopt;
    const TextEncodingOption *option = TextEncodingOption::find(*id);
    if (!option) {
        *error = QStringLiteral("unknown encoding row: ") + *id;
        return std::nullopt;
    }
    return option->encoding;
}

// Prints one object per row, in the order of the option table. The id printed here is what
// --encoding is looked up by in read and show.
int encodings()
{
    auto rows = nlohmann::ordered_json::array();
    for (const TextEncodingOption &option : TextEncodingOption::allOptions()) {
        rows.push_back({ { "id", Probe::utf8(option.id) }, { "title", Probe::utf8(option.title) },
            { "ianaName", Probe::utf8(option.ianaName) },
            { "displayName", Probe::utf8(TextEncodingDetector::displayName(option.encoding)) } });
    }
    Probe::print(rows);
    return 0;
}

// Detects the encoding of a whole file and prints the outcome. The path must be the first word,
// because options are searched for by name but the path is taken by position.
int detect(const QStringList &args)
{
    const QString path = args.value(0);
    const RegularFile::Opened file = RegularFile::open(path);
    if (!file.file)
        return Probe::fail(file.error);
    const QByteArray bytes = file.file->readAll();
    // The flag does not shorten the bytes read above; it only tells the detector to treat them as
    // a cut-off piece of a file.
    const bool truncated = args.contains(QStringLiteral("--truncated"));
    // The detector also receives the absolute path, or an empty string with --no-location, so the
    // same bytes can be tried with and without it.
    const QString location = args.contains(QStringLiteral("--no-location"))
        ? QString()
        : QFileInfo(path).absoluteFilePath();
    const auto result = TextEncodingDetector::detect(bytes, location, truncated);
    nlohmann::ordered_json json { { "encodingName", Probe::utf8(result.encodingName) },
        { "encoding", encodingText(result.encoding) }, { "hasBOM", result.hasBOM },
        { "replacements", result.replacements }, { "length", result.text.size() } };
    // With --out the text goes to the file and the JSON has no "text" key. Writing comes before
    // printing, so a failed write prints just the error object. "length" counts UTF-16 units, not
    // bytes: the text 日志 has length 2 but takes 6 bytes in the file.
    if (const auto out = Probe::option(args, QStringLiteral("out"))) {
        if (!writeText(*out, result.text))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
    } else {
        json["text"] = Probe::utf8(result.text);
    }
    Probe::print(json);
    return 0;
}

// Reads a file through the reader service, without a Session. A read that fails is reported in the
// "error" field of the normal output with exit code 0; exit code 1 is left for bad options and a
// failed --out.
int read(const QStringList &args)
{
    QString error;
    const auto encoding = encodingOption(args, &error);
    // A missing --encoding leaves the error empty and passes no encoding on to the reader.
    if (!error.isEmpty())
        return Probe::fail(error);
    qint64 limit = QuickViewViewModel::readLimitBytes;
    if (const auto text = Probe::option(args, QStringLiteral("limit"))) {
        bool ok = false;
        limit = text->toLongLong(&ok);
        // Zero is accepted as a limit. "-1" parses but is refused as negative, and "4k" is refused
        // because toLongLong takes the whole text or nothing.
        if (!ok || limit < 0)
            return Probe::fail(QStringLiteral("--limit takes a byte count"));
    }
    const QString path = QFileInfo(args.value(0)).absoluteFilePath();
    const QuickFileReadResult result = QuickFileReaderService::readFile(path, limit, encoding);
    nlohmann::ordered_json json {
        { "error", result.error ? nlohmann::ordered_json(Probe::utf8(*result.error)) : nullptr },
        { "lineCount", result.lineCount }, { "isTruncated", result.isTruncated },
        { "totalSizeBytes", result.totalSizeBytes },
        { "encodingName", Probe::utf8(result.encodingName) },
        { "encoding", encodingText(result.encoding) }, { "replacements", result.replacements },
        { "length", result.content.size() }
    };
    if (const auto out = Probe::option(args, QStringLiteral("out"))) {
        if (!writeText(*out, result.content))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
    } else {
        json["content"] = Probe::utf8(result.content);
    }
    Probe::print(json);
    return 0;
}

// Lists the files in the order given. "filePath" is the stored path, while "exists" is looked up
// at print time on its expanded form.
nlohmann::ordered_json filesJson(const QList<QuickFileSource> &files)
{
    auto rows = nlohmann::ordered_json::array();
    for (const QuickFileSource &file : files) {
        rows.push_back({ { "id", Probe::utf8(file.id) }, { "name", Probe::utf8(file.name) },
            { "filePath", Probe::utf8(file.filePath) }, { "category", Probe::utf8(file.category) },
            { "colorHex", Probe::utf8(file.colorHex) }, { "sortOrder", file.sortOrder },
            { "createdAt", file.createdAt.secondsSince1970 },
            { "updatedAt", file.updatedAt.secondsSince1970 },
            { "formattedFileSize", Probe::utf8(file.formattedFileSize()) },
            { "exists", QFileInfo::exists(file.expandedPath()) } });
    }
    return rows;
}

// A state with the quick view, its toasts collected.
struct Session
{
    // The state must be declared before viewModel: members are initialised in declaration order,
    // and the reference is taken from the finished state.
    KeloState state { { QuickViewFeature::model() } };
    QuickViewViewModel &viewModel = state.viewModel<QuickViewViewModel>();
    QStringList toasts;

    Session()
    {
        // The connection is made after the state is built, so toasts from its construction are not
        // collected. The signal also comes when no toast is visible, which the check filters out.
        // Since the lambda captures this, a Session must stay where it was created.
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            if (state.isToastVisible())
                toasts.append(state.toastMessage());
        });
    }

    // Runs the event loop until no read is in flight (at most 60 s).
    bool waitForReads()
    {
        return EventWait::until([this] { return viewModel.readsInFlight() == 0; });
    }

    // Gives the toasts in the order they appeared, or an empty array when there were none.
    nlohmann::ordered_json toastsJson() const
    {
        auto rows = nlohmann::ordered_json::array();
        for (const QString &toast : toasts)
            rows.push_back(Probe::utf8(toast));
        return rows;
    }

    // Waits first, so that toasts raised by reads still running are part of the output.
    void printList()
    {
        waitForReads();
        Probe::print(
            { { "files", filesJson(viewModel.quickFiles()) }, { "toasts", toastsJson() } });
    }
};

int files()
{
    Session session;
    session.printList();
    return 0;
}

// Seeds through the shared repository before any Session exists; files() then builds a new state
// and lists from that.
int seed()
{
    if (!QuickFileSourceRepository::shared().seedDefaultFiles())
        return Probe::fail(QStringLiteral("storing the default quick files failed"));
    return files();
}

// The id is passed on unchecked. The list and toasts printed afterwards show what happened, and
// the exit code is 0 either way.
int remove(const QString &id)
{
    Session session;
    session.waitForReads();
    session.viewModel.deleteQuickFile(id);
    session.printList();
    return 0;
}

int move(const QStringList &args)
{
    bool ok = false;
    // A missing word gives an empty string, which fails to parse and so ends in the usage error.
    // The range is not checked here: "-1" parses and reaches the view model as it is.
    const qint64 index = args.value(0).toLongLong(&ok);
    const QString direction = args.value(1);
    if (!ok || (direction != u"up" && direction != u"down"))
        return Probe::fail(QStringLiteral("usage: quickview move INDEX up|down"));
    Session session;
    session.waitForReads();
    if (direction == u"up")
        session.viewModel.moveQuickFileUp(index);
    else
        session.viewModel.moveQuickFileDown(index);
    session.printList();
    return 0;
}

// Prints the selected file after an optional selection and an optional change of encoding. Both
// are checked against the view model's own state, so without an ID the output describes whatever
// is selected once the state has settled.
int show(const QStringList &args)
{
    QString error;
    const auto encoding = encodingOption(args, &error);
    if (!error.isEmpty())
        return Probe::fail(error);
    Session session;
    QuickViewViewModel &viewModel = session.viewModel;
    session.waitForReads();
    // The ID is optional, so a first word starting with "--" is taken as an option: in "show
    // --encoding ROW_ID" no selection is made.
    const QString id = args.value(0).startsWith(QStringLiteral("--")) ? QString() : args.value(0);
    if (!id.isEmpty()) {
        viewModel.selectQuickFile(id);
        session.waitForReads();
    }
    // The encoding is changed only after the selection's read has finished, so the two reads do
    // not overlap and the output reflects the last one.
    if (encoding) {
        viewModel.changeEncoding(*encoding);
        session.waitForReads();
    }
    // May be empty when nothing is selected; the name and size are then printed as null. "content"
    // holds at most the first 2000 UTF-16 units, while "length" gives the full size: a text of
    // 5000 units prints length 5000 and 2000 units of content.
    const auto selected = viewModel.selectedQuickFile();
    Probe::print({
        { "selectedQuickFileId",
            viewModel.selectedQuickFileId()
                ? nlohmann::ordered_json(Probe::utf8(*viewModel.selectedQuickFileId()))
                : nullptr },
        { "selectedName",
            selected ? nlohmann::ordered_json(Probe::utf8(selected->name)) : nullptr },
        { "formattedFileSize",
            selected ? nlohmann::ordered_json(Probe::utf8(selected->formattedFileSize()))
                     : nullptr },
        { "isQuickFileLoading", viewModel.isQuickFileLoading() },
        { "selectedFileError",
            viewModel.selectedFileError()
                ? nlohmann::ordered_json(Probe::utf8(*viewModel.selectedFileError()))
                : nullptr },
        { "selectedFileLineCount", viewModel.selectedFileLineCount() },
        { "isSelectedFileTruncated", viewModel.isSelectedFileTruncated() },
        { "selectedFileEncodingName", Probe::utf8(viewModel.selectedFileEncodingName()) },
        { "selectedFileEncoding", encodingText(viewModel.selectedFileEncoding()) },
        { "length", viewModel.selectedFileContent().size() },
        { "content", Probe::utf8(viewModel.selectedFileContent().left(2000)) },
        { "isSoftWrap", viewModel.isSoftWrap() },
        { "isShowLineNumbers", viewModel.isShowLineNumbers() },
        { "toasts", session.toastsJson() },
    });
    return 0;
}

// Without --toggle this only reports the current setting.
int softwrap(const QStringList &args)
{
    Session session;
    if (args.contains(QStringLiteral("--toggle")))
        session.viewModel.toggleSoftWrap();
    session.waitForReads();
    Probe::print(
        { { "isSoftWrap", session.viewModel.isSoftWrap() }, { "toasts", session.toastsJson() } });
    return 0;
}

// The switch has no default, so a compiler can warn when a new result is added without a word
// here. The return after it covers a value outside the listed ones.
const char *resultText(QuickFileWriteResult result)
{
    switch (result) {
    case QuickFileWriteResult::saved:
        return "saved";
    case QuickFileWriteResult::folder:
        return "folder";
    case QuickFileWriteResult::blank:
        return "blank";
    case QuickFileWriteResult::failed:
        return "failed";
    case QuickFileWriteResult::missing:
        return "missing";
    }
    return "failed";
}

// Shared ending of add and update. It waits first, because the write may have started a read whose
// toast belongs in the output. A refused write is told by "result", not by the exit code.
void printWrite(Session &session, QuickFileWriteResult result, bool reread)
{
    session.waitForReads();
    Probe::print({ { "result", resultText(result) }, { "reread", reread },
        { "toasts", session.toastsJson() },
        { "files", filesJson(session.viewModel.quickFiles()) } });
}

// The add sheet's confirm with what was typed; category and colour start as the sheet's.
int add(const QStringList &args)
{
    const auto name = Probe::option(args, QStringLiteral("name"));
    const auto path = Probe::option(args, QStringLiteral("path"));
    // Only the presence of both options is checked here, before a Session is built; judging their
    // values is left to addQuickFile.
    if (!name || !path)
        return Probe::fail(
            QStringLiteral("usage: quickview add --name N --path P [--category C] [--color HEX]"));
    const QuickFileForm form { *name, *path,
        Probe::option(args, QStringLiteral("category")).value_or(kDefaultCategory),
        Probe::option(args, QStringLiteral("color")).value_or(kDefaultColor) };
    Session session;
    session.waitForReads();
    const QuickFileWriteResult result = session.viewModel.addQuickFile(form);
    printWrite(session, result, false);
    return 0;
}

// The edit sheet's confirm: the fields not given keep the file's values, as the sheet opens with
// them.
int update(const QStringList &args)
{
    const QString id = args.value(0);
    if (id.isEmpty() || id.startsWith(QStringLiteral("--")))
        return Probe::fail(QStringLiteral("usage: quickview update ID [--name N] [--path P] "
                                          "[--category C] [--color HEX] [--selected SEL_ID]"));
    Session session;
    QuickViewViewModel &viewModel = session.viewModel;
    session.waitForReads();
    // SEL_ID may differ from ID, so an edit can be tried both on the selected file and on one that
    // is not selected. Its read must end before the edit starts.
    if (const auto selected = Probe::option(args, QStringLiteral("selected"))) {
        viewModel.selectQuickFile(*selected);
        session.waitForReads();
    }
    // When no file has this id the form stays empty except for the options given, and
    // saveQuickFileEdit still runs and decides the result.
    QuickFileForm form;
    for (const QuickFileSource &file : viewModel.quickFiles()) {
        if (file.id == id)
            form = { file.name, file.filePath, file.category, file.colorHex };
    }
    form.name = Probe::option(args, QStringLiteral("name")).value_or(form.name);
    form.filePath = Probe::option(args, QStringLiteral("path")).value_or(form.filePath);
    form.category = Probe::option(args, QStringLiteral("category")).value_or(form.category);
    form.colorHex = Probe::option(args, QStringLiteral("color")).value_or(form.colorHex);
    // Filled in by saveQuickFileEdit and printed as "reread"; add has no such value and prints
    // false.
    bool reread = false;
    const QuickFileWriteResult result = viewModel.saveQuickFileEdit(id, form, &reread);
    printWrite(session, result, reread);
    return 0;
}

// What choosing PATH in the add sheet's file panel fills in over the given name and category.
int guess(const QStringList &args)
{
    const QString path = args.value(0);
    if (path.isEmpty() || path.startsWith(QStringLiteral("--")))
        return Probe::fail(QStringLiteral("usage: quickview guess PATH [--name N] [--category C]"));
    // Works from the rules alone, with no Session and nothing stored. A missing name counts as
    // empty, and a missing category as the one the add sheet starts with.
    const QuickViewRules::BrowseResult result = QuickViewRules::browseFill(path,
        Probe::option(args, QStringLiteral("name")).value_or(QString()),
        Probe::option(args, QStringLiteral("category")).value_or(kDefaultCategory));
    Probe::print(
        { { "name", Probe::utf8(result.name) }, { "category", Probe::utf8(result.category) } });
    return 0;
}

// Picks the sub-command by its first word and passes on the rest: for "move 2 up" args has three
// words and move receives "2" and "up". A wrong word count matches no branch and ends at the usage
// text.
int quickview(const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == u"encodings" && args.size() == 1)
        return encodings();
    if (sub == u"detect" && args.size() >= 2)
        return detect(args.mid(1));
    if (sub == u"read" && args.size() >= 2)
        return read(args.mid(1));
    if (sub == u"guess" && args.size() >= 2)
        return guess(args.mid(1));
    // The order matters: the four sub-commands above run even when the database cannot be used,
    // and everything below needs it. With an unusable database, a mistyped sub-command therefore
    // reports that problem and not the usage.
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    if (sub == u"files" && args.size() == 1)
        return files();
    if (sub == u"seed" && args.size() == 1)
        return seed();
    if (sub == u"delete" && args.size() == 2)
        return remove(args.at(1));
    if (sub == u"move" && args.size() == 3)
        return move(args.mid(1));
    if (sub == u"show")
        return show(args.mid(1));
    if (sub == u"softwrap")
        return softwrap(args.mid(1));
    if (sub == u"add")
        return add(args.mid(1));
    if (sub == u"update" && args.size() >= 2)
        return update(args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Registers the verb while static objects are initialised, before main runs. The same usage text
// serves the registration and the dispatcher's error.
const ProbeVerb kQuickView { "quickview", kUsage, quickview };

} // namespace QuickViewVerbs
