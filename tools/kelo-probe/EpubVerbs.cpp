/*
 * Turns EPUB actions from a command line into calls on the app's parser, reader session, script
 * builder and URL resolver, and prints what they return as JSON. EpubVerbs::run picks the handler
 * by action name and checks the argument count first, so the handlers read their positional
 * arguments without checking again. Handlers keep no state between calls; their int result is 0 on
 * success, and a parse error is printed as JSON with result 1. The small JSON helpers at the top
 * give parsed books and navigation states the same conventions for optional text.
 */
#include "EpubVerbs.h"

#include "Probe.h"

#include "features/previews/PreviewFile.h"
#include "features/previews/epub/EpubBookScheme.h"
#include "features/previews/epub/EpubChapterScripts.h"
#include "features/previews/epub/EpubParserService.h"
#include "features/previews/epub/EpubReaderSession.h"

#include "platform/EventWait.h"

#include <QFileInfo>

namespace {

using Json = nlohmann::ordered_json;

// An absent value becomes JSON null, so a reader of the output can tell it from text that is
// present but empty.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(Probe::utf8(*text)) : Json(nullptr);
}

// Recurses through the children, so the output nests just as the contents tree does. Starting from
// Json::array() makes an entry without children print [] rather than null.
Json tocJson(const QList<EpubTocItem> &items)
{
    Json list = Json::array();
    for (const EpubTocItem &item : items)
        list.push_back({ { "id", Probe::utf8(item.id) }, { "title", Probe::utf8(item.title) },
            { "href", Probe::utf8(item.href) }, { "target", optionalText(item.targetFilePath) },
            { "anchor", optionalText(item.anchor) }, { "level", item.level },
            { "children", tocJson(item.children) } });
    return list;
}

Json errorJson(const EpubParserService::Error &error)
{
    return { { "error",
        { { "domain", Probe::utf8(error.domain) }, { "code", error.code },
            { "message", Probe::utf8(error.message) } } } };
}

int book(const QStringList &args)
{
    const auto result = EpubParserService::parseEpub(args.value(0));
    if (const auto *error = std::get_if<EpubParserService::Error>(&result)) {
        Probe::print(errorJson(*error));
        return 1;
    }
    // This is a reference into result, which must stay alive until the printing below is done.
    const EpubBookModel &book = std::get<EpubBookModel>(result);
    Json chapters = Json::array();
    for (const EpubChapter &chapter : book.chapters)
        chapters.push_back({ { "id", Probe::utf8(chapter.id) },
            { "title", Probe::utf8(chapter.title) }, { "href", Probe::utf8(chapter.href) },
            { "file", Probe::utf8(chapter.filePath) }, { "orderIndex", chapter.orderIndex } });
    Probe::print({ { "id", Probe::utf8(book.id) }, { "title", Probe::utf8(book.title) },
        { "author", Probe::utf8(book.author) }, { "publisher", Probe::utf8(book.publisher) },
        { "language", Probe::utf8(book.language) },
        { "description", Probe::utf8(book.description) }, { "version", Probe::utf8(book.version) },
        { "coverImage", optionalText(book.coverImagePath) },
        { "baseDirectory", Probe::utf8(book.baseDirectoryPath) },
        { "opfDirectory", Probe::utf8(book.opfDirectoryPath) },
        { "isDrmProtected", book.isDrmProtected }, { "chapters", std::move(chapters) },
        { "toc", tocJson(book.tocItems) } });
    return 0;
}

// Records the session as it stands right after a step. The active ids come from asking the session
// about each entry of the flattened tree, so nested entries count too; with no book the list is
// empty.
Json navState(const QString &step, const EpubReaderSession &session)
{
    Json active = Json::array();
    if (session.book()) {
        for (const EpubTocItem &item : EpubReaderSession::flattenTocItems(session.book()->tocItems))
            if (session.isTocItemActive(item))
                active.push_back(Probe::utf8(item.id));
    }
    return { { "step", Probe::utf8(step) },
        { "currentChapterIndex", session.currentChapterIndex() },
        { "currentAnchor", optionalText(session.currentAnchor()) },
        { "directViewing", optionalText(session.directViewingPath()) },
        { "shown", optionalText(session.shownDocument()) }, { "activeTocIds", std::move(active) },
        { "counter", Probe::utf8(session.footerCounter()) } };
}

// Replays the steps in order on one session, so each starts where the previous one ended: "next
// toc:c2" yields two states, the second reached from the chapter that "next" left open.
int nav(const QStringList &args)
{
    EpubReaderSession session(PreviewFile::atPath(args.value(0)), {});
    session.loadBook();
    // Loading may still be running when loadBook returns, so wait for the in-flight count to reach
    // zero before looking at the book.
    EventWait::until([&session] { return session.loadsInFlight() == 0; }, 120000);
    if (!session.book())
        return Probe::fail(session.errorMessage().value_or(QStringLiteral("no book")));
    // Flattened so that a "toc:" step can name an entry at any depth.
    const QList<EpubTocItem> toc = EpubReaderSession::flattenTocItems(session.book()->tocItems);
    Json steps = Json::array();
    // The first argument is the book's path; the steps follow it.
    for (const QString &step : args.mid(1)) {
        if (step == QLatin1String("next")) {
            session.goToNextChapter();
        } else if (step == QLatin1String("prev")) {
            session.goToPreviousChapter();
        } else if (step.startsWith(QLatin1String("toc:"))) {
            // Drops the four characters of "toc:", so "toc:c2" looks up the id "c2".
            const QString id = step.mid(4);
            const auto found = std::find_if(
                toc.begin(), toc.end(), [&](const EpubTocItem &item) { return item.id == id; });
            // Leaving here, or on an unknown step, prints none of the states gathered so far,
            // because the array is only written after the last step.
            if (found == toc.end())
                return Probe::fail(QStringLiteral("no contents entry: ") + id);
            session.selectTocItem(*found);
        } else {
            return Probe::fail(QStringLiteral("unknown step: ") + step);
        }
        steps.push_back(navState(step, session));
    }
    Probe::print(steps);
    return 0;
}

// Needs no book. Each option left out keeps its default, while one that is given but not
// recognised ends the run before anything is printed.
int style(const QStringList &args)
{
    EpubReaderTheme theme = EpubReaderTheme::sepia;
    if (const auto id = Probe::option(args, QStringLiteral("theme"))) {
        const auto chosen = EnumText::value<EpubReaderTheme>(*id);
        if (!chosen)
            return Probe::fail(QStringLiteral("unknown theme: ") + *id);
        theme = *chosen;
    }
    EpubFontFamily font = EpubFontFamily::system;
    if (const auto id = Probe::option(args, QStringLiteral("font"))) {
        const auto chosen = EnumText::value<EpubFontFamily>(*id);
        if (!chosen)
            return Probe::fail(QStringLiteral("unknown font: ") + *id);
        font = *chosen;
    }
    double size = EpubReaderSession::defaultFontSize;
    if (const auto text = Probe::option(args, QStringLiteral("font-size"))) {
        bool ok = false;
        // A failed conversion overwrites the default with 0, so ok must be checked before size is
        // used. "18.5" passes, "18px" does not.
        size = text->toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("--font-size takes a number"));
    }
    Probe::print({ { "css", Probe::utf8(EpubChapterScripts::styleSheet(theme, size, font)) },
        { "script", Probe::utf8(EpubChapterScripts::styleScript(theme, size, font)) } });
    return 0;
}

int serve(const QStringList &args)
{
    // Only the error side of the parse matters here; the lookup below works from the URL and the
    // default cache folder, not from the parsed book.
    const auto result = EpubParserService::parseEpub(args.value(0));
    if (const auto *error = std::get_if<EpubParserService::Error>(&result)) {
        Probe::print(errorJson(*error));
        return 1;
    }
    const auto served
        = EpubBookScheme::resolve(QUrl(args.value(1)), EpubParserService::defaultCacheFolder());
    // An unresolved URL is a valid answer, not a failed run: it prints status 404 and still
    // returns 0.
    if (!served)
        Probe::print({ { "status", 404 } });
    else
        Probe::print({ { "file", Probe::utf8(served->filePath) },
            { "mimeType", Probe::utf8(served->mimeType) } });
    return 0;
}

} // namespace

namespace EpubVerbs {

// An empty result means no verb took the action. That covers unknown names and also known ones
// with too few arguments, such as "epub-serve" with a path but no URL.
std::optional<int> run(const QString &action, const QStringList &args)
{
    if (action == QLatin1String("epub") && !args.isEmpty())
        return book(args);
    if (action == QLatin1String("epub-nav") && !args.isEmpty())
        return nav(args);
    if (action == QLatin1String("epub-style"))
        return style(args);
    if (action == QLatin1String("epub-anchor") && !args.isEmpty()) {
        Probe::print(
            { { "script", Probe::utf8(EpubChapterScripts::anchorScript(args.value(0))) } });
        return 0;
    }
    if (action == QLatin1String("epub-serve") && args.size() >= 2)
        return serve(args);
    return std::nullopt;
}

} // namespace EpubVerbs
