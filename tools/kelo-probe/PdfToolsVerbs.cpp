// Verbs of the PDF tools: the processing service on real files, the page range text, and the
// five tools through the window's state with the PDF tools feature (their outputs go to the
// Downloads folder; revealing a file only records it).
#include "Probe.h"

#include "state/KeloState.h"

#include "features/pdftools/PdfPageRanges.h"
#include "features/pdftools/PdfPageToolTexts.h"
#include "features/pdftools/PdfProcessingModule.h"
#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace PdfToolsVerbs {

// Drives the PDF code at three levels: the processing functions called directly on files, the pure
// text helpers for ranges, buttons and percentages, and the tools' view model inside a window
// state. The last kind goes through a session object that collects toasts and revealed paths while
// the tools work in the background. A handler sets its options, loads its files, waits until no
// work is in flight, starts the tool and waits again before it prints. Values read before a wait
// show the state of that moment, so the order of waiting and reading matters throughout.
const char kUsage[]
    = "pdftools load FILE | pdftools load-image FILE | pdftools render FILE --page N [--scale S] "
      "[--format png|jpg] --out PATH | pdftools range-parse --max M TEXT... | pdftools "
      "range-format N... | pdftools state | pdftools merge FILE... [--name T] [--one-call] | "
      "pdftools images-to-pdf FILE... [--page-size P] [--name T] [--one-call] | pdftools split "
      "FILE [--action A | --no-run] [--early] [--range T] [--click N] [--all] [--none] [--odd] "
      "[--even] [--invert] [--rotate N:cw|ccw] [--rotate-selected cw|ccw] | pdftools to-images "
      "FILE [--mode M] [--format F] [--scale standard|retina|ultra] | pdftools watermark FILE "
      "[--off] [--text T] [--layout L] [--color C] [--opacity X] [--angle A] [--font-size S] "
      "[--rotation D] [--password P] | pdftools hand-off FILE... | pdftools run-button "
      "split|pdfToImage|watermark [--no-source] [--busy] [--action A] [--selected N] [--pages M] "
      "[--mode M] | pdftools percent FRACTION...";

using Json = nlohmann::ordered_json;

// A missing thumbnail becomes JSON null. The size is the pixel size divided by the device pixel
// ratio, so a picture of 200 x 280 pixels at ratio 2 is printed as 100 x 140.
Json thumbnailJson(const PdfThumbnail &thumbnail)
{
    if (!thumbnail)
        return nullptr;
    const QSizeF size = thumbnail->deviceIndependentSize();
    return { { "width", size.width() }, { "height", size.height() } };
}

// Wraps domain, code and description under one "error" key, so a caller can tell a failure from a
// result by that key alone.
Json errorJson(const PdfToolError &error)
{
    return { { "error",
        { { "domain", Probe::utf8(PdfToolError::domain) }, { "code", error.code },
            { "description", Probe::utf8(error.description) } } } };
}

// Resolves a relative path against the current directory, as the processing functions and the file
// URLs are given full paths here.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Keeps the order and any repeats of the words given, so a file named twice is handed over twice.
QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> result;
    for (const QString &path : paths)
        result << QUrl::fromLocalFile(absolute(path));
    return result;
}

// The words that are not options, nor the values of the named options.
QStringList positional(const QStringList &args, const QStringList &valued)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Skips the option and the word after it. For "--name out a.pdf b.pdf" with --name in the
        // list the result is a.pdf and b.pdf; without it, "out" would be taken for a file. An
        // option at the very end just ends the loop.
        if (valued.contains(args[i])) {
            ++i;
            continue;
        }
        // Options that take no value are dropped here by their two dashes, so they need not be
        // named by the caller.
        if (!args[i].startsWith(QLatin1String("--")))
            words << args[i];
    }
    return words;
}

int load(const QStringList &args)
{
    // The functions can be null. The verb then prints the values of a default-built info instead
    // of failing, and the exit code stays 0.
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    const PdfProcessingService::PdfFileInfo info
        = pdf ? pdf->loadPdfFileItem(absolute(args.value(0))) : PdfProcessingService::PdfFileInfo();
    Probe::print({ { "pageCount", info.pageCount }, { "fileSize", info.fileSize },
        { "thumbnail", thumbnailJson(info.thumbnail) } });
    return 0;
}

int loadImage(const QStringList &args)
{
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    const QString path = absolute(args.value(0));
    // Facts and thumbnail come from two separate calls, and either can report a problem.
    const PdfProcessingService::ImageFileInfo info
        = pdf ? pdf->loadImageItem(path) : PdfProcessingService::ImageFileInfo();
    const PdfProcessingService::ImageThumbnail made
        = pdf ? pdf->loadImageThumbnail(path) : PdfProcessingService::ImageThumbnail();
    // The thumbnail's problem is printed when there is one, and the problem from reading the facts
    // otherwise, so a single field covers both calls.
    Probe::print({ { "width", info.dimensions.width() }, { "height", info.dimensions.height() },
        { "fileSize", info.fileSize }, { "thumbnail", thumbnailJson(made.thumbnail) },
        { "problem", Probe::utf8(made.problem.isEmpty() ? info.problem : made.problem) } });
    return 0;
}

int render(const QStringList &args)
{
    const auto page = Probe::option(args, QStringLiteral("page"));
    const auto out = Probe::option(args, QStringLiteral("out"));
    if (!page || !out)
        return Probe::fail(QStringLiteral("render needs --page N and --out PATH"));
    // Scale and format fall back to "2" and "png", put in as text so that given and default values
    // take the same path through the conversion.
    const double scale
        = Probe::option(args, QStringLiteral("scale")).value_or(QStringLiteral("2")).toDouble();
    const auto format = EnumText::value<PdfImageExportFormat>(
        Probe::option(args, QStringLiteral("format")).value_or(QStringLiteral("png")));
    if (!format)
        return Probe::fail(QStringLiteral("--format is png or jpg"));
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    // Pages are counted from 1 on the command line and from 0 in the call, so --page 3 asks for
    // index 2.
    const QImage image
        = pdf ? pdf->renderPageImage(absolute(args.value(0)), page->toInt() - 1, scale) : QImage();
    // Also covers the case of null functions, which leave the image null. Because of this return,
    // the call through the pointer below is reached only when the functions are there. A page that
    // gave no image is answered with null and exit code 0.
    if (image.isNull()) {
        Probe::print(nullptr);
        return 0;
    }
    // The writer takes folder and file name apart, so the one --out path is split here after it
    // has been made absolute.
    const QFileInfo target(absolute(*out));
    const PdfToolOutcome outcome
        = pdf->writeImage(image, *format, target.absolutePath(), target.fileName());
    // A write failure is printed as JSON and also gives exit code 1, unlike the missing image
    // above.
    if (!outcome.ok()) {
        Probe::print(errorJson(*outcome.error));
        return 1;
    }
    // The path comes from the writer's outcome and not from --out, so it names the file that was
    // written.
    Probe::print({ { "width", image.width() }, { "height", image.height() },
        { "path", Probe::utf8(outcome.files.first()) } });
    return 0;
}

int rangeParse(const QStringList &args)
{
    const auto max = Probe::option(args, QStringLiteral("max"));
    if (!max)
        return Probe::fail(QStringLiteral("range-parse needs --max M"));
    Json results = Json::array();
    // Each remaining word is a range text of its own and gives its own list, so two texts give two
    // inner arrays in the order of the words.
    for (const QString &text : positional(args, { QStringLiteral("--max") })) {
        QList<qint64> pages = PdfPageRanges::parse(text, max->toLongLong()).values();
        // The parsed pages come without a dependable order, so they are sorted to make the output
        // the same on each run.
        std::sort(pages.begin(), pages.end());
        // The vector is turned into one JSON array before it is added, which keeps the results
        // nested per text instead of one flat list.
        results.push_back(Json(std::vector<qint64>(pages.cbegin(), pages.cend())));
    }
    Probe::print({ { "results", results } });
    return 0;
}

int rangeFormat(const QStringList &args)
{
    QList<qint64> numbers;
    for (const QString &word : args)
        numbers << word.toLongLong();
    Probe::print({ { "text", Probe::utf8(PdfPageRanges::format(numbers)) } });
    return 0;
}

// A state with the PDF tools, its toasts and reveals collected.
struct Session
{
    // The state must be declared before the reference below it, because members are built in the
    // order of declaration and the view model is fetched from the state.
    KeloState state { { PdfToolsFeature::model() } };
    PdfToolsViewModel &viewModel = state.viewModel<PdfToolsViewModel>();
    Json toasts = Json::array();
    QStringList revealed;

    Session()
    {
        // Both this handler and the one below hold the address of the session, so a session must
        // stay where it was built and must not be copied or moved.
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            // The signal says only that the toast changed, so a change that leaves no toast
            // visible is not recorded. Repeated messages are kept, each as an entry of its own.
            if (state.isToastVisible()) {
                toasts.push_back({ { "text", Probe::utf8(state.toastMessage()) },
                    { "kind", state.toastKind() == ToastKind::warning ? "warning" : "success" } });
            }
        });
        // Takes the place of opening a file manager: the paths are kept in the order in which the
        // tools reveal them.
        viewModel.onReveal = [this](const QString &path) { revealed << path; };
    }

    // Runs events until the condition holds or the time limit is reached; the return value tells
    // which. The condition is evaluated while events run, so it should only read.
    bool waitUntil(const std::function<bool()> &done)
    {
        const bool held = EventWait::until(done, 600000);
        // One more round of events after the wait, so that signals queued by the last piece of
        // work arrive before the caller reads the results.
        QCoreApplication::processEvents();
        return held;
    }
    bool waitForIdle()
    {
        // Idle means that the view model counts no work in flight, which takes in loading and
        // thumbnails as well as the tool's own run.
        return waitUntil([this] { return viewModel.workInFlight() == 0; });
    }

    // What the tools did; with everything started done first, unless settled is false (the
    // thumbnails still being drawn are left).
    Json result(Json extra = Json::object(), bool settled = true)
    {
        // Has to come before the lists are read, since toasts and revealed paths still arrive
        // while work is going on. The extra values were made by the caller before this wait, so a
        // caller that needs their final state must wait on its own first.
        if (settled)
            waitForIdle();
        Json outputs = Json::array();
        for (const QString &path : revealed)
            outputs.push_back(Probe::utf8(path));
        // "revealed" is the last path, or null when there was none, while "outputs" holds all of
        // them. After two reveals A and B, the first is B and the second is [A, B].
        extra["revealed"] = revealed.isEmpty() ? Json(nullptr) : Json(Probe::utf8(revealed.last()));
        extra["outputs"] = outputs;
        extra["toasts"] = toasts;
        return extra;
    }
};

// Takes the item as it stands: the page count and thumbnail are whatever loading has filled in by
// the time of the call.
Json fileItemJson(const PdfFileItem &item)
{
    return { { "fileName", Probe::utf8(item.fileName) }, { "pageCount", item.pageCount },
        { "fileSize", item.fileSize }, { "thumbnail", thumbnailJson(item.thumbnail) } };
}

// Prints the settings of a newly built session, with no file loaded and no option applied, so it
// shows what the tools start from. The parameter is unused and has no name; it keeps the signature
// like that of the other verbs.
int state(const QStringList &)
{
    Session session;
    PdfToolsViewModel &vm = session.viewModel;
    Probe::print(session.result({ { "selectedTab", Probe::utf8(EnumText::text(vm.selectedTab())) },
        { "mergeItems", vm.mergeItems().size() },
        { "mergeOutputName", Probe::utf8(vm.mergeOutputName()) },
        { "splitPages", vm.splitPages().size() },
        { "splitAction", Probe::utf8(EnumText::text(vm.splitAction())) },
        { "pdfImageMode", Probe::utf8(EnumText::text(vm.pdfImageMode())) },
        { "pdfImageFormat", Probe::utf8(EnumText::text(vm.pdfImageFormat())) },
        { "pdfRenderScale", PdfToolEnums::rawValue(vm.pdfRenderScale()) },
        { "imageToPdfPageSize", Probe::utf8(EnumText::text(vm.imageToPdfPageSize())) },
        { "imageToPdfOutputName", Probe::utf8(vm.imageToPdfOutputName()) },
        { "watermarkText", Probe::utf8(vm.watermarkText()) },
        { "isWatermarkEnabled", vm.isWatermarkEnabled() },
        { "watermarkOpacity", vm.watermarkOpacity() }, { "watermarkAngle", vm.watermarkAngle() },
        { "watermarkFontSize", vm.watermarkFontSize() },
        { "pageRotationDegrees", vm.pageRotationDegrees() },
        { "gridCardSize", vm.gridCardSize() } }));
    return 0;
}

int merge(const QStringList &args)
{
    Session session;
    // Names --name as an option with a value, so the output name is not taken for a file to merge.
    const QStringList files = positional(args, { QStringLiteral("--name") });
    // Two ways of adding: all files in one call, or one call for each file in turn, which is the
    // default. Both go through the same method, so the flag lets the two be compared.
    if (args.contains(QStringLiteral("--one-call"))) {
        session.viewModel.addMergeFiles(urls(files));
    } else {
        for (const QUrl &url : urls(files))
            session.viewModel.addMergeFiles({ url });
    }
    // The items must be loaded before the merge starts, as adding a file only begins the work.
    session.waitForIdle();
    if (const auto name = Probe::option(args, QStringLiteral("name")))
        session.viewModel.setMergeOutputName(*name);
    session.viewModel.mergePdfs();
    Json items = Json::array();
    // Read right after the merge call returns, before the wait inside result(), so the rows show
    // the items at that moment.
    for (const PdfFileItem &item : session.viewModel.mergeItems())
        items.push_back(fileItemJson(item));
    Probe::print(session.result({ { "items", items } }));
    return 0;
}

int imagesToPdf(const QStringList &args)
{
    Session session;
    if (const auto size = Probe::option(args, QStringLiteral("page-size"))) {
        const auto option = EnumText::value<PdfPageSizeOption>(*size);
        // A wrong page size ends the verb before any picture is added.
        if (!option)
            return Probe::fail(QStringLiteral("unknown page size: ") + *size);
        session.viewModel.setImageToPdfPageSize(*option);
    }
    if (const auto name = Probe::option(args, QStringLiteral("name")))
        session.viewModel.setImageToPdfOutputName(*name);
    const QStringList files
        = positional(args, { QStringLiteral("--name"), QStringLiteral("--page-size") });
    // As in merge, the pictures are added one call at a time unless --one-call is given; page size
    // and name are already set by then.
    if (args.contains(QStringLiteral("--one-call"))) {
        session.viewModel.addImageToPdfItems(urls(files));
    } else {
        for (const QUrl &url : urls(files))
            session.viewModel.addImageToPdfItems({ url });
    }
    // Waits for the pictures to load, so that the PDF is made from complete rows.
    session.waitForIdle();
    session.viewModel.createPdfFromImages();
    session.waitForIdle(); // the rows of pictures left out say why
    Json items = Json::array();
    for (const ImageToPdfItem &item : session.viewModel.imageToPdfItems()) {
        items.push_back({ { "fileName", Probe::utf8(item.fileName) },
            { "width", item.dimensions.width() }, { "height", item.dimensions.height() },
            { "fileSize", item.fileSize }, { "problem", Probe::utf8(item.problem) } });
    }
    Probe::print(session.result({ { "items", items } }));
    return 0;
}

// Applies the split options in the order given; an error text when one is wrong.
QString applySplitOptions(PdfToolsViewModel &vm, const QStringList &args)
{
    // Turns a page number counted from 1 into the id of that page: "3" looks up index 2. "0", a
    // word that is not a number and a number past the last page all give an empty optional.
    const auto pageId = [&](const QString &number) -> std::optional<QUuid> {
        const qint64 index = number.toLongLong() - 1;
        if (index < 0 || index >= vm.splitPages().size())
            return std::nullopt;
        return vm.splitPages()[index].id;
    };
    // Starts at 1 because word 0 is the file. The words act one after the other on the same
    // selection, so "--all --click 2" and "--click 2 --all" can end differently. Words not known
    // here, such as --early and --no-run, are passed over; split() looks for those itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &word = args[i];
        const QString value = args.value(i + 1);
        if (word == QLatin1String("--range")) {
            vm.applyRangeText(value);
            // Steps over the value, so that it is not looked at as an option in the next round.
            ++i;
        } else if (word == QLatin1String("--click")) {
            const auto id = pageId(value);
            // A page that does not exist is passed on as a null id instead of stopping the
            // options.
            vm.togglePageSelection(id.value_or(QUuid()));
            ++i;
        } else if (word == QLatin1String("--all")) {
            vm.selectAllPages();
        } else if (word == QLatin1String("--none")) {
            vm.deselectAllPages();
        } else if (word == QLatin1String("--odd")) {
            vm.selectOddPages();
        } else if (word == QLatin1String("--even")) {
            vm.selectEvenPages();
        } else if (word == QLatin1String("--invert")) {
            vm.invertPageSelection();
        } else if (word == QLatin1String("--rotate")) {
            // "3:ccw" turns page 3 with the flag false. Any other second part, or none at all as
            // in "3", gives true, the cw case.
            const QStringList parts = value.split(QLatin1Char(':'));
            vm.rotatePage(
                pageId(parts.value(0)).value_or(QUuid()), parts.value(1) != QLatin1String("ccw"));
            ++i;
        } else if (word == QLatin1String("--rotate-selected")) {
            vm.rotateSelectedPages(value != QLatin1String("ccw"));
            ++i;
        } else if (word == QLatin1String("--action")) {
            const auto action = EnumText::value<SplitAction>(value);
            // Ends at the first wrong action. Options before it have already been applied, but the
            // caller fails on the text and does not start the run.
            if (!action)
                return QStringLiteral("unknown split action: ") + value;
            vm.setSplitAction(*action);
            ++i;
        }
    }
    return {};
}

int split(const QStringList &args)
{
    Session session;
    PdfToolsViewModel &vm = session.viewModel;
    vm.loadSplitSource(urls({ args.value(0) }).first());
    // With --early the wait ends as soon as the source is known, while thumbnails may still be
    // drawn. The second condition ends it when loading finishes without a source, which would
    // otherwise hold the wait until its time limit.
    if (args.contains(QStringLiteral("--early")))
        session.waitUntil(
            [&] { return vm.splitSourceItem().has_value() || vm.workInFlight() == 0; });
    else
        session.waitForIdle();
    // The options need the pages to be there, because clicks and turns look pages up by number; so
    // this comes after the wait.
    const QString error = applySplitOptions(vm, args);
    if (!error.isEmpty())
        return Probe::fail(error);
    // Early, the answer comes once the run's output is written: the first screen's thumbnails,
    // drawn once the run is over, are not waited for.
    const bool early = args.contains(QStringLiteral("--early"));
    // Without the run, the output shows the selection and rotation that the options alone
    // produced.
    if (!args.contains(QStringLiteral("--no-run")))
        vm.runSplitAction();
    if (early)
        session.waitUntil([&] { return !vm.isSplitting(); });
    else
        session.waitForIdle();
    // Built after the wait, so the rows show the pages as the run left them. With --early some may
    // still report that they have no thumbnail.
    Json pages = Json::array();
    for (const PdfPageItem &page : vm.splitPages()) {
        pages.push_back({ { "pageNumber", page.pageNumber }, { "rotation", page.rotation },
            { "isSelected", page.isSelected },
            { "pageSize",
                { { "width", page.pageSize.width() }, { "height", page.pageSize.height() } } },
            { "hasThumbnail", page.thumbnail != nullptr } });
    }
    // Passing false for settled skips the wait inside result(), which would otherwise bring back
    // the very wait that --early avoids.
    Probe::print(session.result(
        { { "pages", pages }, { "rangeText", Probe::utf8(vm.splitRangeText()) } }, !early));
    return 0;
}

int toImages(const QStringList &args)
{
    Session session;
    PdfToolsViewModel &vm = session.viewModel;
    // Mode, format and scale are all checked and set before the file is loaded, so an unknown word
    // fails without starting any work.
    if (const auto mode = Probe::option(args, QStringLiteral("mode"))) {
        const auto value = EnumText::value<PdfImageMode>(*mode);
        if (!value)
            return Probe::fail(QStringLiteral("unknown mode: ") + *mode);
        vm.setPdfImageMode(*value);
    }
    if (const auto format = Probe::option(args, QStringLiteral("format"))) {
        const auto value = EnumText::value<PdfImageExportFormat>(*format);
        if (!value)
            return Probe::fail(QStringLiteral("unknown format: ") + *format);
        vm.setPdfImageFormat(*value);
    }
    if (const auto scale = Probe::option(args, QStringLiteral("scale"))) {
        const auto value = EnumText::value<PdfRenderScale>(*scale);
        if (!value)
            return Probe::fail(QStringLiteral("unknown scale: ") + *scale);
        vm.setPdfRenderScale(*value);
    }
    vm.loadPdfToImageSource(urls({ args.value(0) }).first());
    session.waitForIdle();
    Json progress = Json::array();
    // Connected only once loading is over, so changes signalled by the load are not recorded as
    // progress.
    QObject::connect(&vm, &PdfToolsViewModel::pdfToImageChanged, &vm, [&] {
        // The signal also covers changes other than progress, so a value equal to the last one is
        // skipped: 0.5, 0.5, 1 is kept as [0.5, 1]. The empty test comes first because back()
        // needs an element.
        if (progress.empty() || progress.back().get<double>() != vm.imageConversionProgress())
            progress.push_back(vm.imageConversionProgress());
    });
    vm.exportPdfToImages();
    // This wait is needed although result() waits too: the progress list is copied into the
    // arguments before result() starts, so without it the list could be cut short.
    session.waitForIdle();
    Probe::print(session.result(
        { { "progress", progress }, { "imageConversionProgress", vm.imageConversionProgress() } }));
    return 0;
}

int watermark(const QStringList &args)
{
    Session session;
    PdfToolsViewModel &vm = session.viewModel;
    // Turns off only the watermark; the other settings are still applied, so page rotation or a
    // password can be tried without it.
    if (args.contains(QStringLiteral("--off")))
        vm.setWatermarkEnabled(false);
    if (const auto text = Probe::option(args, QStringLiteral("text")))
        vm.setWatermarkText(*text);
    if (const auto layout = Probe::option(args, QStringLiteral("layout"))) {
        // Layout and colour are enum names and are refused when unknown. The numbers below are not
        // checked here: a word that is not a number is passed on as 0.
        const auto value = EnumText::value<WatermarkLayout>(*layout);
        if (!value)
            return Probe::fail(QStringLiteral("unknown layout: ") + *layout);
        vm.setWatermarkLayout(*value);
    }
    if (const auto color = Probe::option(args, QStringLiteral("color"))) {
        const auto value = EnumText::value<WatermarkColor>(*color);
        if (!value)
            return Probe::fail(QStringLiteral("unknown color: ") + *color);
        vm.setWatermarkColor(*value);
    }
    if (const auto opacity = Probe::option(args, QStringLiteral("opacity")))
        vm.setWatermarkOpacity(opacity->toDouble());
    if (const auto angle = Probe::option(args, QStringLiteral("angle")))
        vm.setWatermarkAngle(angle->toDouble());
    if (const auto size = Probe::option(args, QStringLiteral("font-size")))
        vm.setWatermarkFontSize(size->toDouble());
    // Read as a whole number, so "90" is taken as 90 while "90.5" does not convert and gives 0.
    if (const auto rotation = Probe::option(args, QStringLiteral("rotation")))
        vm.setPageRotationDegrees(rotation->toInt());
    if (const auto password = Probe::option(args, QStringLiteral("password")))
        vm.setPdfPassword(*password);
    // All settings, the password included, are in place before the source is loaded and the tool
    // is started.
    vm.loadWatermarkSource(urls({ args.value(0) }).first());
    session.waitForIdle();
    vm.applyWatermark();
    // No wait is needed before this, as no extra values are passed and result() waits before it
    // reads the toasts and paths.
    Probe::print(session.result());
    return 0;
}

// Images handed over from another page, as the downloads and memos pages hand them.
int handOff(const QStringList &args)
{
    Session session;
    // Goes through the window's state and not the view model, so that the change of page and tab
    // that comes with a hand-off is part of what is tried.
    session.state.sendFilesToImageToPdf(urls(positional(args, {})));
    session.waitForIdle();
    Json items = Json::array();
    for (const ImageToPdfItem &item : session.viewModel.imageToPdfItems())
        items.push_back(Probe::utf8(item.fileName));
    // Prints the toasts itself instead of calling result(), as no output file is made here; the
    // wait above is what completes them.
    Probe::print({ { "selectedNav", Probe::utf8(EnumText::text(session.state.selectedNav())) },
        { "selectedTab", Probe::utf8(EnumText::text(session.viewModel.selectedTab())) },
        { "items", items }, { "toasts", session.toasts } });
    return 0;
}

// A page tool's run button for a state given on the command line.
int runButton(const QStringList &args)
{
    using PdfPageToolTexts::Page;
    // Works without a session: the button is worked out from the given values alone, so no file is
    // needed to try a case.
    const QString name = args.value(0);
    // "split" is the starting value, so in the chain below it only has to be told apart from
    // unknown names.
    Page page = Page::split;
    if (name == QLatin1String("pdfToImage"))
        page = Page::pdfToImage;
    else if (name == QLatin1String("watermark"))
        page = Page::watermark;
    else if (name != QLatin1String("split"))
        return Probe::fail(QStringLiteral("unknown page: ") + name);
    PdfPageToolTexts::RunState state;
    // The source counts as present unless --no-source is given, while busy is off unless asked
    // for; the plain call thus describes a loaded, idle page.
    state.hasSource = !args.contains(QStringLiteral("--no-source"));
    state.busy = args.contains(QStringLiteral("--busy"));
    if (const auto action = Probe::option(args, QStringLiteral("action"))) {
        const auto value = EnumText::value<SplitAction>(*action);
        if (!value)
            return Probe::fail(QStringLiteral("unknown action: ") + *action);
        // Set only when the option is given; otherwise the run state keeps its own default, as it
        // does for the mode.
        state.action = *value;
    }
    if (const auto mode = Probe::option(args, QStringLiteral("mode"))) {
        const auto value = EnumText::value<PdfImageMode>(*mode);
        if (!value)
            return Probe::fail(QStringLiteral("unknown mode: ") + *mode);
        state.mode = *value;
    }
    // Both counts default to "0", and a word that is not a number also reads as 0.
    state.selected = Probe::option(args, QStringLiteral("selected"))
                         .value_or(QStringLiteral("0"))
                         .toLongLong();
    state.pages
        = Probe::option(args, QStringLiteral("pages")).value_or(QStringLiteral("0")).toLongLong();
    const PdfPageToolTexts::RunButton button = PdfPageToolTexts::runButton(page, state);
    Probe::print({ { "title", Probe::utf8(button.title) }, { "enabled", button.enabled },
        { "symbol", Probe::utf8(button.symbol) }, { "spinner", button.spinner } });
    return 0;
}

// Gives one text for each word, in the same order, so results can be matched to the arguments by
// position.
int percent(const QStringList &args)
{
    Json texts = Json::array();
    for (const QString &word : args)
        texts.push_back(Probe::utf8(PdfPageToolTexts::percentText(word.toDouble())));
    Probe::print({ { "texts", texts } });
    return 0;
}

// The first word picks the handler and is dropped from the rest, so each handler finds its file or
// first value at position 0. Missing words are left to the handlers; only an unknown or missing
// verb reaches the usage text at the end.
const ProbeVerb kPdfTools { "pdftools", kUsage, [](const QStringList &args) {
                               const QString verb = args.value(0);
                               const QStringList rest = args.mid(1);
                               if (verb == QLatin1String("load"))
                                   return load(rest);
                               if (verb == QLatin1String("load-image"))
                                   return loadImage(rest);
                               if (verb == QLatin1String("render"))
                                   return render(rest);
                               if (verb == QLatin1String("range-parse"))
                                   return rangeParse(rest);
                               if (verb == QLatin1String("range-format"))
                                   return rangeFormat(rest);
                               if (verb == QLatin1String("state"))
                                   return state(rest);
                               if (verb == QLatin1String("merge"))
                                   return merge(rest);
                               if (verb == QLatin1String("images-to-pdf"))
                                   return imagesToPdf(rest);
                               if (verb == QLatin1String("split"))
                                   return split(rest);
                               if (verb == QLatin1String("to-images"))
                                   return toImages(rest);
                               if (verb == QLatin1String("watermark"))
                                   return watermark(rest);
                               if (verb == QLatin1String("hand-off"))
                                   return handOff(rest);
                               if (verb == QLatin1String("run-button"))
                                   return runButton(rest);
                               if (verb == QLatin1String("percent"))
                                   return percent(rest);
                               return Probe::fail(QString::fromLatin1(kUsage));
                           } };

} // namespace PdfToolsVerbs
