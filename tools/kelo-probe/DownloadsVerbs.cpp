// Verbs of the downloads browser: its root, a folder's listing, what a name is, size and date
// texts, the text read, a thumbnail, what a double click does, and the view model walked step by
// step, with the browser's own code.
#include "Probe.h"
#include "ProbeSession.h"

#include "features/downloads/DownloadGallery.h"
#include "features/downloads/DownloadItemActions.h"
#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadScrollTracking.h"
#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"

#include "core/FileEntryText.h"
#include "core/text/TextEncodingOption.h"
#include "core/text/TextPreview.h"
#include "platform/EventWait.h"
#include "platform/FileManager.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace DownloadsVerbs {

using Json = nlohmann::ordered_json;
using Probe::utf8;

const char kUsage[]
    = "downloads root | list [DIR] | kinds NAME... [--folder] | sizes BYTES... | "
      "dates SECONDS... | text FILE [--max BYTES] [--encoding ROW_ID] [--out TEXT] | "
      "thumbnail FILE --size PX [--out PNG] | open-plan PATH... | walk STEP... (go:PATH "
      "enter:NAME up root reload select:NAME toggle:NAME shift:NAME all clear mode:on|off "
      "search:T category:RAW time:RAW sort:RAW order:RAW gallery:FMT offset:Y open:NAME "
      "preview:KIND:NAME text:NAME json:NAME encoding:ROW_ID close:KIND next prev trash:NAME "
      "copy:NAME set-root:PATH reset-root) | tracker STEP... (update:FOLDER:TARGET|-:LOADING "
      "detach attach bounds:Y end) | tracker moves CURRENT TARGET | menus FILE... [--multi N] | "
      "drawer FILE... | gallery-walk STEP... (tap:NAME shift:NAME check:NAME mode all clear exit "
      "format:FMT search:T send:batch|stitch|pdf card-send:NAME:batch|stitch|pdf trash:NAME)";

// Gives back the exit code of Probe::fail, so a verb can end with "return usage()".
int usage()
{
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Dates are printed as whole seconds since 1970 in UTC; milliseconds are dropped, so two files
// changed within the same second show the same number.
qint64 seconds(const QDateTime &date)
{
    return date.toSecsSinceEpoch();
}

// Raw values stand beside the texts made from them, so a size or date text can be checked against
// the number it came from.
Json itemJson(const DownloadItem &item)
{
    return { { "id", utf8(item.id) }, { "name", utf8(item.name) },
        { "fileExtension", utf8(item.fileExtension) }, { "fileSize", item.fileSize },
        { "isDirectory", item.isDirectory }, { "category", utf8(EnumText::text(item.category)) },
        { "previewKind", utf8(EnumText::text(item.previewKind())) },
        { "formattedSize", utf8(item.formattedSize()) },
        { "formattedDate", utf8(item.formattedDate()) },
        { "modificationDate", seconds(item.modificationDate) },
        { "creationDate", seconds(item.creationDate) } };
}

// Builds an entry from a path alone, without a folder listing. The file need not exist, which lets
// kinds work on bare names. Size and dates are not filled in; drawer sets the size itself. The
// caller says whether it is a folder, because the disk is not asked here.
DownloadItem itemFor(const QString &path, bool isFolder)
{
    DownloadItem item;
    const QFileInfo info(path);
    // A relative path is completed from the working directory and then tidied: "a/../b.txt" in
    // /tmp becomes "/tmp/b.txt". The URL is built from this id so that both name the same file.
    item.id = QDir::cleanPath(info.absoluteFilePath());
    item.url = QUrl::fromLocalFile(item.id);
    item.name = info.fileName();
    // The suffix is what follows the last dot, so "a.tar.gz" has the extension "gz", and the
    // category below is chosen from that.
    item.fileExtension = info.suffix();
    item.isDirectory = isFolder;
    item.category = DownloadEnums::categoryForFile(item.fileExtension, isFolder);
    return item;
}

// Nothing means that the row id is unknown. Callers have to stop on it, because loadTextPreview
// also accepts an empty encoding, and a mistyped id would otherwise pass as if --encoding had not
// been given.
std::optional<TextEncoding> encodingFor(const QString &rowId)
{
    if (const TextEncodingOption *option = TextEncodingOption::find(rowId))
        return option->encoding;
    return std::nullopt;
}

// Lets the work that a step started run to its end, so the state read afterwards is settled.
// Without previews just the downloads model is waited for.
void waitIdle(const DownloadsViewModel &viewModel, const PreviewsViewModel *previews = nullptr)
{
    // Queued events run before the first check, so work that they start already counts as busy.
    // The second round after the wait delivers what was queued when the work ended.
    QCoreApplication::processEvents();
    EventWait::until(
        [&] { return !viewModel.isBusy() && !(previews && previews->readsInFlight() > 0); });
    QCoreApplication::processEvents();
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added. The return after it is for a value outside the enumeration.
const char *actionName(DownloadsViewModel::OpenAction action)
{
    switch (action) {
    case DownloadsViewModel::OpenAction::enter:
        return "enter";
    case DownloadsViewModel::OpenAction::preview:
        return "preview";
    case DownloadsViewModel::OpenAction::external:
        return "external";
    case DownloadsViewModel::OpenAction::reveal:
        return "reveal";
    }
    return "";
}

// Asks the view model for its decision and prints it; no preview is opened and no folder is
// entered.
Json planJson(const DownloadsViewModel &viewModel, const DownloadItem &item)
{
    return { { "name", utf8(item.name) }, { "action", actionName(viewModel.openActionFor(item)) },
        { "kind", utf8(EnumText::text(item.previewKind())) },
        { "mimeType", utf8(FileManager::mimeTypeName(item.path())) } };
}

int root()
{
    const QString system = DownloadManagerService::systemDownloadsFolder();
    const QString current = DownloadManagerService::currentDownloadsFolder();
    // The name is the fixed label while the browser stands on the system's folder, and otherwise
    // the last part of the path: "/data/in" gives "in".
    Probe::print({ { "systemDownloads", utf8(system) }, { "root", utf8(current) },
        { "rootName",
            utf8(current == system ? QStringLiteral("下载") : QFileInfo(current).fileName()) } });
    return 0;
}

int list(const QStringList &args)
{
    // The first word is the folder; without one the folder that the browser currently uses is
    // listed. Entries come out in the order that listFolder gives them.
    const QString folder
        = args.isEmpty() ? DownloadManagerService::currentDownloadsFolder() : args.first();
    Json out = Json::array();
    for (const DownloadItem &item : DownloadManagerService::listFolder(folder))
        out.push_back(itemJson(item));
    Probe::print(out);
    return 0;
}

int kinds(const QStringList &args)
{
    // The flag may stand anywhere and applies to all the names, also to those before it. The loop
    // then has to skip the word itself.
    const bool isFolder = args.contains(QStringLiteral("--folder"));
    Json out = Json::array();
    for (const QString &name : args) {
        if (name == QLatin1String("--folder"))
            continue;
        // The category and kinds come from the name and the flag, so "report.pdf" can be asked
        // about without such a file being there.
        const DownloadItem item = itemFor(name, isFolder);
        out.push_back(
            { { "name", utf8(item.name) }, { "category", utf8(EnumText::text(item.category)) },
                { "previewKind", utf8(EnumText::text(item.previewKind())) },
                { "isText", item.isTextFile() }, { "isSpreadsheet", item.isSpreadsheetFile() } });
    }
    Probe::print(out);
    return 0;
}

int sizes(const QStringList &args)
{
    Json out = Json::array();
    for (const QString &text : args) {
        // The whole word has to be a number, so "12k" is refused. The list is printed after the
        // loop, so one bad word means no list at all and not a partial one.
        bool ok = false;
        const qint64 bytes = text.toLongLong(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("no byte count: ") + text);
        // The same count goes through both formatters, which shows the text of a single entry
        // beside that of a total.
        out.push_back(
            { { "bytes", bytes }, { "formattedSize", utf8(FileEntryText::sizeText(bytes)) },
                { "totalSizeText", utf8(FileEntryText::totalSizeText(bytes)) } });
    }
    Probe::print(out);
    return 0;
}

int dates(const QStringList &args)
{
    Json out = Json::array();
    for (const QString &text : args) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("no seconds: ") + text);
        // The seconds are turned into a date in local time, so the text for a given number depends
        // on the time zone of the machine.
        const QDateTime date = QDateTime::fromSecsSinceEpoch(value);
        // A list, since one date can match several filters at once. It is filled by asking each
        // value of the enumeration in turn, so a filter added there appears here without a change.
        Json filters = Json::array();
        for (DownloadTimeFilter filter : EnumText::values<DownloadTimeFilter>()) {
            if (DownloadEnums::matches(filter, date))
                filters.push_back(utf8(EnumText::text(filter)));
        }
        out.push_back({ { "formattedDate", utf8(FileEntryText::dateText(date)) },
            { "timeFilters", filters } });
    }
    Probe::print(out);
    return 0;
}

int text(const QStringList &args)
{
    // The file is taken from the first word, so it has to stand before the options.
    if (args.isEmpty())
        return usage();
    qint64 maxBytes = PreviewsViewModel::textPreviewLimitBytes;
    if (const auto max = Probe::option(args, QStringLiteral("max"))) {
        bool ok = false;
        maxBytes = max->toLongLong(&ok);
        // 0 is accepted as a limit; a negative number and a word that is no number are refused.
        // Without --max the limit is the one the preview itself uses.
        if (!ok || maxBytes < 0)
            return Probe::fail(QStringLiteral("--max is no byte count: ") + *max);
    }
    std::optional<TextEncoding> encoding;
    if (const auto row = Probe::option(args, QStringLiteral("encoding"))) {
        encoding = encodingFor(*row);
        if (!encoding)
            return Probe::fail(QStringLiteral("no encoding row: ") + *row);
    }
    // The result is returned directly, so unlike the thumbnail verb this one needs no wait. An
    // empty encoding is passed when --encoding was not given.
    const TextPreviewResult result = loadTextPreview(args.first(), maxBytes, encoding);
    if (const auto out = Probe::option(args, QStringLiteral("out"))) {
        QFile file(*out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
        // The copy is written as UTF-8 whatever encoding the source was read with, and it holds
        // the content of the result, so a truncated preview gives a truncated copy.
        file.write(result.content.toUtf8());
    }
    // length counts the UTF-16 units of the string, in which an emoji outside the basic plane
    // takes 2, so it need not equal charCount.
    Probe::print({ { "encodingName", utf8(result.encodingName) },
        { "isTruncated", result.isTruncated }, { "lineCount", result.lineCount },
        { "charCount", result.charCount }, { "length", result.content.size() } });
    return 0;
}

int thumbnail(const QStringList &args)
{
    const auto size = Probe::option(args, QStringLiteral("size"));
    // --size has no default, so leaving it out prints the usage. As in text, the file has to be
    // the first word.
    if (args.isEmpty() || !size)
        return usage();
    bool ok = false;
    const double pixels = size->toDouble(&ok);
    if (!ok)
        return Probe::fail(QStringLiteral("--size is no number: ") + *size);
    // The callback writes to result by reference, so the variable has to live until it has run;
    // the wait below holds this function open meanwhile.
    QObject context;
    // Two kinds of emptiness are kept apart: no value means that the callback has not run yet,
    // while a null image means that it ran and there is no thumbnail. Testing the image alone
    // would mix up the two.
    std::optional<QImage> result;
    DownloadManagerService::loadThumbnail(
        args.first(), pixels, &context, [&result](const QImage &image) { result = image; });
    if (!EventWait::until([&result] { return result.has_value(); }))
        return Probe::fail(QStringLiteral("the thumbnail took longer than a minute"));
    // No thumbnail is a valid answer and ends with exit code 0; --out is not written then.
    if (result->isNull()) {
        Probe::print({ { "image", nullptr } });
        return 0;
    }
    if (const auto out = Probe::option(args, QStringLiteral("out")))
        result->save(*out, "PNG");
    // The image is measured in pixels, and dividing by its ratio gives points: 512 pixels at a
    // ratio of 2 are 256 points.
    const double ratio = result->devicePixelRatio();
    Probe::print({ { "pixelWidth", result->width() }, { "pixelHeight", result->height() },
        { "pointWidth", result->width() / ratio }, { "pointHeight", result->height() / ratio } });
    return 0;
}

int openPlan(const QStringList &args)
{
    DownloadsViewModel viewModel;
    Json out = Json::array();
    // Here the disk is asked whether each path is a folder, in contrast to kinds, where the flag
    // decides. A path that does not exist counts as a file.
    for (const QString &path : args)
        out.push_back(planJson(viewModel, itemFor(path, QFileInfo(path).isDir())));
    Probe::print(out);
    return 0;
}

// the scroll tracker's decisions

int tracker(const QStringList &args)
{
    // This form is tested before the walk, because "moves" is no step. It calls a static check on
    // two positions and needs no tracker.
    if (args.size() == 3 && args.first() == QLatin1String("moves")) {
        bool currentOk = false;
        bool targetOk = false;
        const double current = args.at(1).toDouble(&currentOk);
        const double target = args.at(2).toDouble(&targetOk);
        if (!currentOk || !targetOk)
            return usage();
        Probe::print({ { "moves", DownloadScrollTracking::moves(current, target) } });
        return 0;
    }
    DownloadScrollTracking tracking;
    // The tracker starts attached, so a walk can begin with an update step. What this first attach
    // returns is not printed; an attach step further on does show it.
    tracking.attach();
    Json out = Json::array();
    for (const QString &step : args) {
        // Both start empty for each step, so a step that schedules or reports nothing prints null
        // and not the value of the step before.
        std::optional<double> scheduled;
        std::optional<std::pair<QString, double>> reported;
        if (step.startsWith(QLatin1String("update:"))) {
            // FOLDER may hold colons: the target and the loading flag are the last two fields.
            const QString rest = step.mid(7);
            // Searched from the end. For "C:/a:120:1" the last colon is at 8 and the one before it
            // at 4, which gives the folder "C:/a", the target "120" and the flag "1". Splitting at
            // the first colon would cut the folder apart.
            const qsizetype loadingAt = rest.lastIndexOf(QLatin1Char(':'));
            const qsizetype targetAt
                = loadingAt < 0 ? -1 : rest.lastIndexOf(QLatin1Char(':'), loadingAt - 1);
            if (targetAt < 0)
                return Probe::fail(QStringLiteral("no update step: ") + step);
            const QString targetText = rest.mid(targetAt + 1, loadingAt - targetAt - 1);
            // "-" leaves this empty and stands for no target, which is not the same as a target of
            // 0.
            std::optional<double> target;
            if (targetText != QLatin1String("-")) {
                bool ok = false;
                target = targetText.toDouble(&ok);
                if (!ok)
                    return Probe::fail(QStringLiteral("no target: ") + targetText);
            }
            // Just "1" means loading; another word in that field counts as not loading and is not
            // refused.
            scheduled = tracking.update(
                rest.left(targetAt), target, rest.mid(loadingAt + 1) == QLatin1String("1"));
        } else if (step == QLatin1String("detach")) {
            tracking.detach();
        } else if (step == QLatin1String("attach")) {
            scheduled = tracking.attach();
        } else if (step.startsWith(QLatin1String("bounds:"))) {
            bool ok = false;
            const double y = step.mid(7).toDouble(&ok);
            if (!ok)
                return Probe::fail(QStringLiteral("no position: ") + step);
            reported = tracking.boundsChanged(y);
        } else if (step == QLatin1String("end")) {
            tracking.restoreEnded();
        } else {
            return usage();
        }
        // The row is built after the step, so restoring shows the tracker's state with the step
        // applied. A report is written as a list of the folder and its offset; Json::array makes
        // that explicit.
        out.push_back(
            { { "step", utf8(step) }, { "scheduled", scheduled ? Json(*scheduled) : Json(nullptr) },
                { "reported",
                    reported ? Json::array({ utf8(reported->first), reported->second })
                             : Json(nullptr) },
                { "restoring", tracking.isRestoring() } });
    }
    Probe::print(out);
    return 0;
}

// what an entry offers

Json entryTitles(const QList<DownloadActionEntry> &entries)
{
    // Separators stay in the list as "-", so the grouping of a menu can be seen along with its
    // titles.
    Json out = Json::array();
    for (const DownloadActionEntry &entry : entries)
        out.push_back(entry.isSeparator ? std::string("-") : utf8(entry.title));
    return out;
}

int menus(const QStringList &args)
{
    // 0 stands for no multiple selection. The menus below get false and 0 without --multi, and
    // true and 3 with "--multi 3".
    int multi = 0;
    if (const auto count = Probe::option(args, QStringLiteral("multi"))) {
        bool ok = false;
        multi = count->toInt(&ok);
        if (!ok || multi < 0)
            return Probe::fail(QStringLiteral("--multi is no count: ") + *count);
    }
    Json out = Json::array();
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The count behind --multi was read above, so here both words are skipped; otherwise they
        // would be taken for files.
        if (args.at(i) == QLatin1String("--multi")) {
            ++i;
            continue;
        }
        const QString &path = args.at(i);
        const DownloadItem item = itemFor(path, QFileInfo(path).isDir());
        // An entry may have no kind button, in which case the row's kind is printed as null.
        const auto kind = DownloadItemActions::rowKindButton(item);
        out.push_back({ { "name", utf8(item.name) },
            { "grid",
                { { "quick", entryTitles(DownloadItemActions::quickActions(item)) },
                    { "menu",
                        entryTitles(DownloadItemActions::gridMenu(item, multi > 0, multi)) } } },
            { "row",
                { { "kind",
                      kind ? Json { { "text", utf8(kind->text) },
                          { "tooltip", utf8(kind->tooltip) } }
                           : Json(nullptr) },
                    { "quick", entryTitles(DownloadItemActions::rowQuickActions()) },
                    { "menu",
                        entryTitles(DownloadItemActions::rowMenu(item, multi > 0, multi)) } } } });
    }
    Probe::print(out);
    return 0;
}

// the detail drawer

// Per file, what the drawer shows once its load step ran: the card, its subtitle and buttons, the
// snippet of a text file (15,000 bytes, 10 lines) and an image's thumbnail at 720.
int drawer(const QStringList &args)
{
    Json out = Json::array();
    for (const QString &path : args) {
        // itemFor leaves the size open, and it is filled in here. A folder gets 0, because the
        // size that the system reports for a directory is not that of its content.
        DownloadItem item = itemFor(path, QFileInfo(path).isDir());
        item.fileSize = QFileInfo(path).isDir() ? 0 : QFileInfo(path).size();
        Json snippet = nullptr;
        Json thumbnail = nullptr;
        // The category is tested first, so an entry among the images gets a thumbnail and no
        // snippet. An entry that fits neither branch keeps null for both.
        if (item.category == DownloadCategory::images) {
            QObject context;
            std::optional<QImage> result;
            DownloadManagerService::loadThumbnail(
                item.path(), 720, &context, [&result](const QImage &image) { result = image; });
            // Whether the wait was met is checked through result on the next line: a late answer
            // and a null image both leave the thumbnail null.
            EventWait::until([&result] { return result.has_value(); });
            if (result && !result->isNull())
                thumbnail
                    = { { "pixelWidth", result->width() }, { "pixelHeight", result->height() } };
        } else if (!item.isDirectory && item.isTextFile()) {
            // No encoding is named, so choosing one is left to the loader. Just the lines of the
            // result are used, not its counts.
            snippet = utf8(DownloadItemActions::snippet(
                loadTextPreview(item.path(), 15000, std::nullopt).lines));
        }
        Json buttons = Json::array();
        for (const QString &text : DownloadItemActions::drawerButtons(item))
            buttons.push_back(utf8(text));
        out.push_back({ { "name", utf8(item.name) },
            { "card", utf8(EnumText::text(DownloadItemActions::drawerCard(item))) },
            { "subtitle", utf8(DownloadItemActions::drawerSubtitle(item)) }, { "buttons", buttons },
            { "snippet", snippet }, { "thumbnail", thumbnail } });
    }
    Probe::print(out);
    return 0;
}

// walk

// The page's own previews, then the window's by their names.
std::optional<DownloadPreviewModal> modalFor(const QString &raw)
{
    if (raw == QLatin1String("image"))
        return DownloadPreviewModal::galleryImage;
    if (raw == QLatin1String("binary"))
        return DownloadPreviewModal::binary;
    return std::nullopt;
}

std::optional<DownloadPreviewKind> previewKindFor(const QString &raw)
{
    // "other" is a value of the enumeration but has no preview to open, so it is turned down like
    // an unknown name.
    const auto kind = EnumText::value<DownloadPreviewKind>(raw);
    if (!kind || *kind == DownloadPreviewKind::other)
        return std::nullopt;
    return kind;
}

Json names(const QList<DownloadItem> &items)
{
    Json out = Json::array();
    for (const DownloadItem &item : items)
        out.push_back(utf8(item.name));
    return out;
}

QString nameOfUrl(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

// Takes the snapshot printed after each step. It reads the state and changes nothing, but it must
// run after waitIdle, or the lists could still be those from before the step. opened is handed
// through from the step itself.
Json walkState(const QString &step, KeloState &state, DownloadsViewModel &vm,
    const PreviewsViewModel &previews, const Json &opened)
{
    Json crumbs = Json::array();
    for (const DownloadBreadcrumbItem &crumb : vm.breadcrumbItems())
        crumbs.push_back({ { "name", utf8(crumb.name) }, { "path", utf8(crumb.id) },
            { "isCurrent", crumb.isCurrent } });
    Json counts = Json::object();
    const auto categoryCounts = vm.categoryCounts();
    // value gives 0 for a category that is missing from the counts, so each category has an entry
    // in each snapshot and two snapshots can be compared key by key.
    for (DownloadCategory category : EnumText::values<DownloadCategory>())
        counts[utf8(EnumText::text(category))] = categoryCounts.value(category);
    QStringList multi;
    for (const QUrl &url : vm.selectedDownloadURLs())
        multi.append(nameOfUrl(url));
    // Sorted by name, so the output does not depend on the order in which the selection is kept.
    multi.sort();
    Json multiJson = Json::array();
    for (const QString &name : multi)
        multiJson.push_back(utf8(name));
    // The page's own two previews are listed under the names that modalFor reads, so a name
    // printed here can be given to a close step.
    Json open = Json::array();
    if (vm.isPreviewOpen(DownloadPreviewModal::galleryImage))
        open.push_back("image");
    if (vm.isPreviewOpen(DownloadPreviewModal::binary))
        open.push_back("binary");
    // Written out by hand, which also fixes the order of the output. A preview kind added to the
    // enumeration does not show up under "open" until it is added here.
    static const PreviewKind kWindowPreviews[] = { PreviewKind::text, PreviewKind::json,
        PreviewKind::spreadsheet, PreviewKind::audio, PreviewKind::video, PreviewKind::pdf,
        PreviewKind::document, PreviewKind::presentation, PreviewKind::epub };
    for (PreviewKind kind : kWindowPreviews) {
        if (previews.isPreviewOpen(kind))
            open.push_back(utf8(EnumText::text(kind)));
    }
    Json formats = Json::array();
    // The clipboard may have no data object, which leaves the list empty. Just the names of the
    // formats are printed, not their content.
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        for (const QString &format : data->formats())
            formats.push_back(utf8(format));
    }
    // Values that may be absent are printed as null and not left out, so the keys are the same
    // after each step. A toast that is not a warning is reported as "success", and toastKind is
    // null while no toast is visible.
    return { { "step", utf8(step) }, { "shown", utf8(vm.shownFolder()) },
        { "isAtRoot", vm.isAtRootFolder() }, { "breadcrumbs", crumbs },
        { "files", names(vm.filteredDownloadFiles()) },
        { "gallery", names(vm.galleryImageFiles()) }, { "counts", counts },
        { "totalSizeText", utf8(vm.totalSizeText()) },
        { "selected",
            vm.selectedDownloadItem() ? Json(utf8(vm.selectedDownloadItem()->name))
                                      : Json(nullptr) },
        { "multi", multiJson }, { "isSelectionMode", vm.isSelectionMode() },
        { "anchor",
            vm.lastSelectedAnchorURL() ? Json(utf8(nameOfUrl(*vm.lastSelectedAnchorURL())))
                                       : Json(nullptr) },
        { "scrollTarget",
            vm.scrollTargetItemID() ? Json(utf8(QFileInfo(*vm.scrollTargetItemID()).fileName()))
                                    : Json(nullptr) },
        { "targetOffsetY",
            vm.currentFolderTargetOffsetY() ? Json(*vm.currentFolderTargetOffsetY())
                                            : Json(nullptr) },
        { "open", open },
        { "text",
            { { "encodingName", utf8(previews.previewingTextEncoding()) },
                { "lineCount", previews.previewingTextLines().size() },
                { "charCount", previews.previewingTextCharCount() },
                { "isTruncated", previews.isPreviewingTextTruncated() },
                { "isLoading", previews.isTextPreviewLoading() } } },
        { "json",
            { { "length", previews.previewingJsonContent().size() },
                { "isLoading", previews.isJsonPreviewLoading() } } },
        { "opened", opened }, { "clipboard", { { "formats", formats } } },
        { "toast", Probe::toast(state) },
        { "toastKind",
            state.isToastVisible()
                ? Json(state.toastKind() == ToastKind::warning ? "warning" : "success")
                : Json(nullptr) } };
}

// What a walk works on, and an entry of the listed files by its name (the failure printed).
struct Walk
{
    // These are references into the session that created them, so a Walk must not outlive it.
    KeloState &state;
    DownloadsViewModel &vm;
    PreviewsViewModel &previews;

    std::optional<DownloadItem> item(const QString &name) const
    {
        // Looks through downloadFiles and not the filtered list that the snapshot prints as
        // "files". With equal names the first one is taken. The failure is printed here, so a
        // caller has just to return 1.
        for (const DownloadItem &item : vm.downloadFiles()) {
            if (item.name == name)
                return item;
        }
        Probe::fail(QStringLiteral("no entry named ") + name);
        return std::nullopt;
    }
};

// Each group of walk steps: 0 when the step was done, the exit code when it failed, nothing when
// the verb is not one of the group's.
using WalkOutcome = std::optional<int>;

// Moving between folders and choosing the browsed folder.
WalkOutcome walkFolders(Walk &walk, const QString &verb, const QString &value)
{
    DownloadsViewModel &vm = walk.vm;
    if (verb == QLatin1String("go")) {
        // A relative path is completed from the working directory of the probe before it becomes a
        // URL; set-root treats its path the same way.
        vm.navigateToFolder(QUrl::fromLocalFile(QFileInfo(value).absoluteFilePath()));
    } else if (verb == QLatin1String("enter")) {
        const auto item = walk.item(value);
        if (!item)
            return 1;
        // The entry is looked up in the folder shown now, so "enter" goes one level at a time,
        // while "go" takes a path of its own.
        vm.navigateToFolder(item->url);
    } else if (verb == QLatin1String("up")) {
        vm.navigateToParentFolder();
    } else if (verb == QLatin1String("root")) {
        vm.navigateToRootFolder();
    } else if (verb == QLatin1String("reload")) {
        vm.loadDownloads();
    } else if (verb == QLatin1String("set-root")) {
        vm.chooseBrowsingFolder(QFileInfo(value).absoluteFilePath());
    } else if (verb == QLatin1String("reset-root")) {
        vm.resetBrowsingFolder();
    } else {
        return std::nullopt;
    }
    return 0;
}

// The selected entry, the multiple selection and its mode.
WalkOutcome walkSelection(Walk &walk, const QString &verb, const QString &value)
{
    DownloadsViewModel &vm = walk.vm;
    if (verb == QLatin1String("select")) {
        const auto item = walk.item(value);
        if (!item)
            return 1;
        // Selecting takes two calls: the entry becomes the selected one, and its id is remembered
        // as the scroll anchor of the folder shown. Leaving out the second would lose the place to
        // return to.
        vm.setSelectedDownloadItem(item);
        vm.rememberScrollAnchor(vm.shownFolder(), item->id);
    } else if (verb == QLatin1String("toggle") || verb == QLatin1String("shift")) {
        const auto item = walk.item(value);
        if (!item)
            return 1;
        // The range of a shift step runs over the filtered list, in the order the user sees, and
        // not over the whole folder. A toggle needs just the entry's URL.
        if (verb == QLatin1String("toggle"))
            vm.toggleMultiSelect(item->url);
        else
            vm.shiftSelect(*item, vm.filteredDownloadFiles());
    } else if (verb == QLatin1String("all")) {
        vm.toggleSelectAll();
    } else if (verb == QLatin1String("clear")) {
        vm.clearSelection();
    } else if (verb == QLatin1String("mode")) {
        // "on" switches the mode on; another word, or none, switches it off.
        vm.setSelectionMode(value == QLatin1String("on"));
    } else {
        return std::nullopt;
    }
    return 0;
}

// The search, the filters, the sort and the remembered scroll offset.
WalkOutcome walkFilters(Walk &walk, const QString &verb, const QString &value)
{
    DownloadsViewModel &vm = walk.vm;
    if (verb == QLatin1String("search")) {
        vm.setDownloadSearchText(value);
    } else if (verb == QLatin1String("category")) {
        // The word has to be the enumeration's own text. An unknown one stops the walk instead of
        // leaving the filter as it was, which would look like a step that had worked. time, sort
        // and order do the same.
        const auto category = EnumText::value<DownloadCategory>(value);
        if (!category)
            return Probe::fail(QStringLiteral("no category: ") + value);
        vm.setSelectedDownloadCategory(*category);
    } else if (verb == QLatin1String("time")) {
        const auto filter = EnumText::value<DownloadTimeFilter>(value);
        if (!filter)
            return Probe::fail(QStringLiteral("no time filter: ") + value);
        vm.setSelectedDownloadTimeFilter(*filter);
    } else if (verb == QLatin1String("sort")) {
        const auto option = EnumText::value<DownloadSortOption>(value);
        if (!option)
            return Probe::fail(QStringLiteral("no sort: ") + value);
        vm.setDownloadSortOption(*option);
    } else if (verb == QLatin1String("order")) {
        const auto order = EnumText::value<DownloadSortOrder>(value);
        if (!order)
            return Probe::fail(QStringLiteral("no order: ") + value);
        vm.setDownloadSortOrder(*order);
    } else if (verb == QLatin1String("gallery")) {
        // This filter is a plain text and is passed on unchecked, unlike the enumerations above.
        vm.setDownloadGalleryImageFilter(value);
    } else if (verb == QLatin1String("offset")) {
        bool ok = false;
        const double offset = value.toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("no offset: ") + value);
        // The offset is stored for the folder shown at this moment, so the step has to come before
        // the one that leaves the folder.
        vm.rememberScrollOffset(vm.shownFolder(), offset);
    } else {
        return std::nullopt;
    }
    return 0;
}

// Opening an entry (its plan in opened), the previews and their encodings, and the gallery.
WalkOutcome walkPreviews(Walk &walk, const QString &verb, const QString &value, Json &opened)
{
    DownloadsViewModel &vm = walk.vm;
    if (verb == QLatin1String("open")) {
        const auto item = walk.item(value);
        if (!item)
            return 1;
        // Just the plan is recorded, for the snapshot to print as "opened"; the folder is not
        // entered and no preview opens. Use an enter or a preview step for that.
        opened = planJson(vm, *item);
    } else if (verb == QLatin1String("preview")) {
        // Split at the first colon, so a name may hold further ones: "pdf:a:b.pdf" gives the kind
        // "pdf" and the name "a:b.pdf". Without a colon left gives the whole text and there is no
        // item, so the step fails below.
        const qsizetype second = value.indexOf(QLatin1Char(':'));
        const QString kindName = value.left(second);
        const auto modal = modalFor(kindName);
        const auto kind = previewKindFor(kindName);
        const auto item = second < 0 ? std::nullopt : walk.item(value.mid(second + 1));
        if ((!modal && !kind) || !item)
            return Probe::fail(QStringLiteral("no preview: ") + value);
        // The page's own previews take precedence, so "image" opens the gallery even though the
        // name may also be a kind of its own. The check above guarantees that kind has a value in
        // the other branch.
        if (modal)
            vm.openPreview(*item, *modal);
        else
            vm.openPreview(*item, *kind);
    } else if (verb == QLatin1String("text") || verb == QLatin1String("json")) {
        const auto item = walk.item(value);
        if (!item)
            return 1;
        if (verb == QLatin1String("text"))
            vm.openTextPreview(*item);
        else
            vm.openJsonPreview(*item);
    } else if (verb == QLatin1String("encoding")) {
        const auto encoding = encodingFor(value);
        if (!encoding)
            return Probe::fail(QStringLiteral("no encoding row: ") + value);
        walk.previews.reloadTextPreview(*encoding);
    } else if (verb == QLatin1String("close")) {
        // The names are tried in the same order as for a preview step, but the second lookup uses
        // PreviewKind, the window's enumeration, and not the DownloadPreviewKind that opening
        // uses.
        if (const auto modal = modalFor(value))
            vm.setPreviewOpen(*modal, false);
        else if (const auto kind = EnumText::value<PreviewKind>(value))
            walk.previews.closePreview(*kind);
        else
            return Probe::fail(QStringLiteral("no preview: ") + value);
    } else if (verb == QLatin1String("next")) {
        vm.showNextGalleryImage();
    } else if (verb == QLatin1String("prev")) {
        vm.showPreviousGalleryImage();
    } else {
        return std::nullopt;
    }
    return 0;
}

// Moving an entry to the trash or copying it to the clipboard.
WalkOutcome walkFileActions(Walk &walk, const QString &verb, const QString &value)
{
    // The verb is tested before the entry is looked up. The other way round, a verb that is not of
    // this group would print a failure about a missing entry instead of reaching the usage.
    if (verb != QLatin1String("trash") && verb != QLatin1String("copy"))
        return std::nullopt;
    const auto item = walk.item(value);
    if (!item)
        return 1;
    if (verb == QLatin1String("trash"))
        walk.vm.moveToTrash(*item);
    else
        walk.vm.copyFileToPasteboard(*item);
    return 0;
}

int walk(const QStringList &steps)
{
    // Both features are loaded, because the steps open previews through one view model and the
    // snapshot reads them from the other.
    ProbeSession session({ DownloadsFeature::model(), PreviewsFeature::model() });
    Walk walk { session.state(), session.viewModel<DownloadsViewModel>(),
        session.viewModel<PreviewsViewModel>() };
    // The first listing has to be in before a step can find an entry by its name.
    waitIdle(walk.vm, &walk.previews);
    Json out = Json::array();
    for (const QString &step : steps) {
        // Cleared before the step, so a toast in the snapshot comes from this step and not from an
        // earlier one.
        walk.state.hideToast();
        // Split at the first colon: "go:/a:b" gives the verb "go" and the value "/a:b". A step
        // without a colon has an empty value.
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        const QString verb = colon < 0 ? step : step.left(colon);
        const QString value = colon < 0 ? QString() : step.mid(colon + 1);
        Json opened = nullptr;
        // Each further group is asked just while there is no outcome. The test is for a value, so
        // a 0 stops the search as well as a failure does, and a step is not carried out twice.
        WalkOutcome outcome = walkFolders(walk, verb, value);
        if (!outcome)
            outcome = walkSelection(walk, verb, value);
        if (!outcome)
            outcome = walkFilters(walk, verb, value);
        if (!outcome)
            outcome = walkPreviews(walk, verb, value, opened);
        if (!outcome)
            outcome = walkFileActions(walk, verb, value);
        if (!outcome)
            return usage();
        // A failed step ends the walk before the list is printed, so the snapshots of the steps
        // before it are lost, though what those steps did stays done.
        if (*outcome != 0)
            return *outcome;
        // The wait has to come between the step and its snapshot; folder loads and preview reads
        // would otherwise still be under way.
        waitIdle(walk.vm, &walk.previews);
        out.push_back(walkState(step, walk.state, walk.vm, walk.previews, opened));
    }
    Probe::print(out);
    return 0;
}

// the image gallery's selection

std::optional<DownloadItemAction> sendFor(const QString &name)
{
    // Nothing for an unknown name. galleryWalk uses that in its conditions, so a wrong target ends
    // in the usage and the result is dereferenced just when it has a value.
    if (name == QLatin1String("batch"))
        return DownloadItemAction::sendToBatch;
    if (name == QLatin1String("stitch"))
        return DownloadItemAction::sendToStitch;
    if (name == QLatin1String("pdf"))
        return DownloadItemAction::sendToImageToPdf;
    return std::nullopt;
}

Json urlNames(const QList<QUrl> &urls)
{
    Json out = Json::array();
    for (const QUrl &url : urls)
        out.push_back(utf8(nameOfUrl(url)));
    return out;
}

int galleryWalk(const QStringList &steps)
{
    ProbeSession session({ DownloadsFeature::model(), PreviewsFeature::model() });
    DownloadsViewModel &vm = session.viewModel<DownloadsViewModel>();
    PreviewsViewModel &previews = session.viewModel<PreviewsViewModel>();
    waitIdle(vm, &previews);
    // The gallery keeps a selection of its own, apart from the one in the view model that the walk
    // verb works on. It lives through all the steps, so each one builds on those before it.
    GallerySelection selection = DownloadGallery::newSelection();
    // The same search as in Walk, but without printing; the caller reports a missing name.
    auto find = [&vm](const QString &name) -> std::optional<DownloadItem> {
        for (const DownloadItem &item : vm.downloadFiles()) {
            if (item.name == name)
                return item;
        }
        return std::nullopt;
    };
    Json out = Json::array();
    for (const QString &step : steps) {
        // Split at each colon, so here a name with a colon in it cannot be given; just the search
        // text is put together again further down.
        const QStringList parts = step.split(QLatin1Char(':'));
        const QString verb = parts.first();
        // Taken before the step runs, so a range or "all" refers to the pictures that were shown
        // when the step was made. The snapshot reads them anew afterwards.
        const QList<QUrl> shown = DownloadGallery::shownURLs(vm.galleryImageFiles());
        Json sent = nullptr;
        Json preview = nullptr;
        std::optional<DownloadItem> item;
        // A second field is looked up as an entry unless the verb is one of these three, whose
        // second field is a format, a text or a target. The branches below test item, so "tap"
        // without a name falls through to the usage.
        if (parts.size() > 1 && verb != QLatin1String("format") && verb != QLatin1String("search")
            && verb != QLatin1String("send")) {
            item = find(parts.at(1));
            if (!item)
                return Probe::fail(QStringLiteral("no entry named ") + parts.at(1));
        }
        if (verb == QLatin1String("tap") && item) {
            // A tap has two outcomes: when it gives true the picture is opened and its name goes
            // into "preview"; otherwise "preview" stays null and the effect shows in the
            // selection.
            if (DownloadGallery::tap(selection, item->url, false, shown)) {
                vm.openPreview(*item, DownloadPreviewModal::galleryImage);
                preview = utf8(item->name);
            }
        } else if (verb == QLatin1String("shift") && item) {
            selection.selectRange(item->url, shown);
        } else if (verb == QLatin1String("check") && item) {
            // The card passes on its present state, read from the selection just before the
            // change.
            selection.toggleFromCard(item->url, selection.isSelected(item->url));
        } else if (verb == QLatin1String("mode")) {
            selection.toggleSelectionMode();
        } else if (verb == QLatin1String("all")) {
            selection.toggleSelectAll(shown);
        } else if (verb == QLatin1String("clear")) {
            selection.cancelAllSelections();
        } else if (verb == QLatin1String("exit")) {
            selection.finishStitchHandOff();
        } else if (verb == QLatin1String("format") && parts.size() > 1) {
            vm.setDownloadGalleryImageFilter(parts.at(1));
        } else if (verb == QLatin1String("search")) {
            // Joining the rest with colons restores the text as typed: "search:a:b" searches for
            // "a:b". "search" alone gives an empty text.
            vm.setDownloadSearchText(parts.mid(1).join(QLatin1Char(':')));
        } else if (verb == QLatin1String("send") && parts.size() > 1 && sendFor(parts.at(1))) {
            // Sent from the gallery as a whole, so no single picture is named. "card-send" differs
            // in passing the card's URL and whether that card is selected.
            sent = urlNames(DownloadGallery::send(
                selection, *sendFor(parts.at(1)), std::nullopt, false, shown));
        } else if (verb == QLatin1String("card-send") && item && parts.size() > 2
            && sendFor(parts.at(2))) {
            sent = urlNames(DownloadGallery::send(selection, *sendFor(parts.at(2)), item->url,
                selection.isSelected(item->url), shown));
        } else if (verb == QLatin1String("trash") && item) {
            vm.moveToTrash(*item);
        } else {
            return usage();
        }
        waitIdle(vm, &previews);
        // Copied into a list and sorted by URL, so the output is the same whatever order the
        // selection keeps.
        QList<QUrl> selected(selection.selectedURLs().cbegin(), selection.selectedURLs().cend());
        std::sort(selected.begin(), selected.end(),
            [](const QUrl &a, const QUrl &b) { return a.toString() < b.toString(); });
        // "shown" is read after the wait, so a picture moved to the trash or hidden by a new
        // filter is already gone from it. The number under "counted" comes from the selection
        // itself and can be compared with the length of "selected".
        out.push_back({ { "step", utf8(step) }, { "shown", names(vm.galleryImageFiles()) },
            { "mode", selection.isSelectionMode() }, { "selected", urlNames(selected) },
            { "counted", selection.selectedCount() },
            { "anchor",
                selection.lastAnchorURL() ? Json(utf8(nameOfUrl(*selection.lastAnchorURL())))
                                          : Json(nullptr) },
            { "sent", sent }, { "preview", preview } });
    }
    Probe::print(out);
    return 0;
}

// The first word picks the verb, and its function gets the words after it. An empty call and an
// unknown verb end in the usage. Each function checks its own words, so a new verb needs a line
// here and its entry in kUsage.
const ProbeVerb kDownloads { "downloads", kUsage, [](const QStringList &args) {
                                if (args.isEmpty())
                                    return usage();
                                const QString verb = args.first();
                                const QStringList rest = args.mid(1);
                                if (verb == QLatin1String("root"))
                                    return root();
                                if (verb == QLatin1String("list"))
                                    return list(rest);
                                if (verb == QLatin1String("kinds"))
                                    return kinds(rest);
                                if (verb == QLatin1String("sizes"))
                                    return sizes(rest);
                                if (verb == QLatin1String("dates"))
                                    return dates(rest);
                                if (verb == QLatin1String("text"))
                                    return text(rest);
                                if (verb == QLatin1String("thumbnail"))
                                    return thumbnail(rest);
                                if (verb == QLatin1String("open-plan"))
                                    return openPlan(rest);
                                if (verb == QLatin1String("walk"))
                                    return walk(rest);
                                if (verb == QLatin1String("tracker"))
                                    return tracker(rest);
                                if (verb == QLatin1String("menus"))
                                    return menus(rest);
                                if (verb == QLatin1String("drawer"))
                                    return drawer(rest);
                                if (verb == QLatin1String("gallery-walk"))
                                    return galleryWalk(rest);
                                return usage();
                            } };

} // namespace DownloadsVerbs
