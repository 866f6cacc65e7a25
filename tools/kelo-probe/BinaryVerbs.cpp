// Verbs of the binary inspector: a page of any file read, recognised, dumped, its strings and the
// readings of a byte, and the preview driven step by step, with the preview's own code.
#include "Probe.h"

#include "features/binary/BinaryInspectorText.h"
#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "platform/EventWait.h"

#include <QCoreApplication>

#include <cmath>

namespace BinaryVerbs {

using Json = nlohmann::ordered_json;
using Probe::utf8;

const char kUsage[]
    = "binary detect FILE... | detect-bytes HEX... | "
      "read FILE [--offset N] [--length L] | dump FILE [--page N] [--page-size L] | "
      "strings FILE [--page N] [--page-size L] | values FILE --offset N [--page-size L] | "
      "inspector FILE [--page N] [--page-size L] --select LOWER [UPPER] | "
      "preview FILE STEP... (page-size BYTES, first, prev, next, last, page-input TEXT, "
      "goto TEXT, search TEXT, search-hex TEXT, toggle-mode, step +1|-1, clear-search, click I, "
      "shift-click I, key escape|pagedown|pageup|ctrl+a|ctrl+shift+a, view hex|binary|strings)";

// A read of the probe's own --length stays bounded too.
constexpr qint64 kMaxReadLength = 16 * 1024 * 1024;
// Limits how many matches previewState lists. The full number stands beside them as "matchCount",
// so a cut list can be recognised.
constexpr int kShownMatches = 64;
// The same kind of limit for the strings of a preview state. The "strings" verb does not use it
// and lists what it extracted.
constexpr int kShownStrings = 16;

int usage()
{
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Reads decimal only and needs the whole text to be a number: "0x10" and "12a" are both refused,
// as is an empty text. Callers count on the last when a value is missing at the end of the
// arguments.
std::optional<qint64> integer(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The value of --name as an integer, def without it; an error message when it does not read.
std::optional<qint64> integerOption(
    const QStringList &args, const char *name, qint64 def, QString &error)
{
    // An absent option and an unreadable one are kept apart. The first gives def and leaves error
    // alone, the second gives an empty result with error set. "--page-size abc" ends as
    // "--page-size is no number: abc".
    const std::optional<QString> text = Probe::option(args, QString::fromLatin1(name));
    if (!text)
        return def;
    const std::optional<qint64> value = integer(*text);
    if (!value)
        error = QStringLiteral("--%1 is no number: %2").arg(QString::fromLatin1(name), *text);
    return value;
}

Json signatureJson(const std::optional<FileSignatureInfo> &signature)
{
    if (!signature)
        return nullptr;
    return { { "name", utf8(signature->name) }, { "category", utf8(signature->category) },
        { "description", utf8(signature->description) },
        { "signatureHex", utf8(signature->signatureHex) } };
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(utf8(*text)) : Json(nullptr);
}

// Lists at most limit items. The caller prints the full count itself.
Json stringsJson(const QList<ExtractedStringItem> &items, qsizetype limit)
{
    Json list = Json::array();
    for (qsizetype i = 0; i < std::min(items.size(), limit); ++i) {
        list.push_back({ { "offset", items[i].offset }, { "length", items[i].length },
            { "text", utf8(items[i].text) } });
    }
    return list;
}

// Prints one field of a group of readings that share a width, with field a pointer to the member.
// When the group is absent the answer is null, so a reading that does not exist cannot be confused
// with a reading of zero.
template<typename Value> Json reading(const std::optional<Value> &width, auto field)
{
    if (!width)
        return nullptr;
    const auto value = (*width).*field;
    if constexpr (std::is_floating_point_v<decltype(value)>) {
        // JSON has no form for NaN or infinity, and arbitrary bytes read as a float often give
        // one, so these become null.
        if (!std::isfinite(value))
            return nullptr;
        return double(value);
    } else {
        return value;
    }
}

// Each key is printed whichever widths are present, with null for the readings of a missing width.
// The 32-bit integers and float32 come from the same group and so are null together, apart from a
// float that is not finite, and the same holds for the 64-bit group.
Json valuesJson(const std::optional<BinaryInspectorValues> &values)
{
    using V = BinaryInspectorValues;
    if (!values)
        return nullptr;
    const V &v = *values;
    return { { "offset", v.offset }, { "byteHex", utf8(v.byteHex) }, { "byteDec", v.byteDec },
        { "byteBinary", utf8(v.byteBinary) }, { "asciiChar", utf8(v.asciiChar) },
        { "int8Val", v.int8Val }, { "uint8Val", v.uint8Val },
        { "int16LE", reading(v.width16, &V::Width16::int16LE) },
        { "int16BE", reading(v.width16, &V::Width16::int16BE) },
        { "uint16LE", reading(v.width16, &V::Width16::uint16LE) },
        { "uint16BE", reading(v.width16, &V::Width16::uint16BE) },
        { "int32LE", reading(v.width32, &V::Width32::int32LE) },
        { "int32BE", reading(v.width32, &V::Width32::int32BE) },
        { "uint32LE", reading(v.width32, &V::Width32::uint32LE) },
        { "uint32BE", reading(v.width32, &V::Width32::uint32BE) },
        { "int64LE", reading(v.width64, &V::Width64::int64LE) },
        { "int64BE", reading(v.width64, &V::Width64::int64BE) },
        { "uint64LE", reading(v.width64, &V::Width64::uint64LE) },
        { "uint64BE", reading(v.width64, &V::Width64::uint64BE) },
        { "float32LE", reading(v.width32, &V::Width32::float32LE) },
        { "float32BE", reading(v.width32, &V::Width32::float32BE) },
        { "float64LE", reading(v.width64, &V::Width64::float64LE) },
        { "float64BE", reading(v.width64, &V::Width64::float64BE) } };
}

// The page as --page and --page-size name it: its base offset and length.
struct PageWindow
{
    qint64 offset = 0;
    qint64 length = 4096;
};

// Turns a page number and --page-size into a place in the file. Page 3 with 4096 bytes starts at
// (3 - 1) * 4096 = 8192. The result is empty with error set when either of them is not acceptable.
std::optional<PageWindow> pageWindow(const QStringList &args, qint64 page, QString &error)
{
    const std::optional<qint64> length = integerOption(args, "page-size", 4096, error);
    if (!length)
        return std::nullopt;
    // Only the sizes that the preview offers are taken. This has to stand before the next check,
    // which divides by the length.
    if (!PageSizeOptions::fromBytes(*length)) {
        error = QStringLiteral("--page-size is one of 1024, 2048, 4096, 8192, 16384");
        return std::nullopt;
    }
    // The upper bound keeps the multiplication below from overflowing: a page no greater than the
    // maximum divided by the length has a start offset that fits in 64 bits.
    if (page < 1 || page > std::numeric_limits<qint64>::max() / *length) {
        error = QStringLiteral("--page counts from 1");
        return std::nullopt;
    }
    return PageWindow { (page - 1) * *length, *length };
}

int detect(const QStringList &files)
{
    Json list = Json::array();
    for (const QString &file : files) {
        // The signature is looked for in the first 4096 bytes only, however large the file is.
        const ChunkReadResult page = BinaryReaderService::readChunk(file, 0, 4096);
        list.push_back({ { "input", utf8(file) },
            { "signature", signatureJson(BinaryReaderService::detectSignature(page.data)) } });
    }
    Probe::print(list);
    return 0;
}

int detectBytes(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts) {
        // Spaces are dropped from a copy, since remove changes the string in place. "89 50" and
        // "8950" are thus the same input, while the output repeats the text as it was given.
        const std::optional<QByteArray> bytes
            = BinaryPreviewModel::parseHexBytes(QString(text).remove(u' '));
        // One bad text ends the verb before anything is printed, so there is no partial list.
        if (!bytes)
            return Probe::fail(QStringLiteral("not hex bytes: ") + text);
        list.push_back({ { "input", utf8(text) },
            { "signature", signatureJson(BinaryReaderService::detectSignature(*bytes)) } });
    }
    Probe::print(list);
    return 0;
}

int read(const QStringList &args)
{
    QString error;
    const std::optional<qint64> offset = integerOption(args, "offset", 0, error);
    const std::optional<qint64> length = integerOption(args, "length", 4096, error);
    if (!offset || !length)
        return Probe::fail(error);
    // Refused before the read, because the bytes and their hex text are held in memory as a whole.
    if (*length > kMaxReadLength)
        return Probe::fail(QStringLiteral("--length is at most %1").arg(kMaxReadLength));
    const ChunkReadResult result = BinaryReaderService::readChunk(args.value(0), *offset, *length);
    // "length" counts the bytes that were read, which can be fewer than were asked for. An error
    // of the read is printed in the object and does not change the return value.
    Probe::print({ { "totalSize", result.totalSize },
        { "errorMessage", optionalText(result.errorMessage) }, { "length", result.data.size() },
        { "hex", utf8(BinaryReaderService::hexByteStrings(result.data).join(u' ')) } });
    return 0;
}

// The two verbs take the same options and read the same page, and differ only in what they print
// about it. The file has to be the first argument, before the options.
int dumpOrStrings(const QStringList &args, bool strings)
{
    QString error;
    const std::optional<qint64> page = integerOption(args, "page", 1, error);
    // When --page does not read, pageWindow is not called, so error still holds the message about
    // --page.
    const std::optional<PageWindow> window = page ? pageWindow(args, *page, error) : std::nullopt;
    if (!window)
        return Probe::fail(error);
    const ChunkReadResult result
        = BinaryReaderService::readChunk(args.value(0), window->offset, window->length);
    if (strings) {
        // The start of the page is passed along so that offsets can refer to the file and not to
        // the page. The minimum length and the maximum count are those of the preview model.
        const QList<ExtractedStringItem> items
            = BinaryReaderService::extractStrings(result.data, window->offset,
                BinaryPreviewModel::kStringsMinLength, BinaryPreviewModel::kStringsMaxCount);
        Probe::print({ { "count", items.size() }, { "items", stringsJson(items, items.size()) },
            { "errorMessage", optionalText(result.errorMessage) } });
        return 0;
    }
    Probe::print({ { "baseOffset", window->offset }, { "length", result.data.size() },
        { "text",
            utf8(BinaryReaderService::hexDump(
                result.data, window->offset, BinaryPreviewModel::kDumpBytesPerLine)) },
        { "errorMessage", optionalText(result.errorMessage) } });
    return 0;
}

int values(const QStringList &args)
{
    QString error;
    const std::optional<QString> offsetText = Probe::option(args, QStringLiteral("offset"));
    const std::optional<qint64> offset = offsetText ? integer(*offsetText) : std::nullopt;
    // This offset has no default, so a missing one, an unreadable one and a negative one all get
    // the same message.
    if (!offset || *offset < 0)
        return Probe::fail(QStringLiteral("--offset N (from 0) is needed"));
    const std::optional<qint64> length = integerOption(args, "page-size", 4096, error);
    // Checked before the division below, which needs a length other than zero. The text set in
    // error is not used, since this message covers an unreadable number as well as a size that is
    // not offered.
    if (!length || !PageSizeOptions::fromBytes(*length))
        return Probe::fail(QStringLiteral("--page-size is one of 1024, 2048, 4096, 8192, 16384"));
    // The integer division rounds down to the start of the page that holds the offset. Offset 5000
    // with pages of 4096 gives base 4096, and the byte is number 904 in that page.
    const qint64 base = *offset / *length * *length;
    const ChunkReadResult page = BinaryReaderService::readChunk(args.value(0), base, *length);
    Json values = valuesJson(BinaryReaderService::inspectorValues(page.data, *offset - base, base));
    // Without values, as for an offset the page has no byte for, an object with the offset alone
    // takes their place. The error message below then has something to be added to.
    if (values.is_null())
        values = Json::object({ { "offset", *offset } });
    values["errorMessage"] = optionalText(page.errorMessage);
    Probe::print(values);
    return 0;
}

// A copy action that is not offered for the selection prints null. Otherwise both the text to copy
// and the message that goes with it are shown.
Json copyJson(const std::optional<BinaryInspectorText::Copy> &copy)
{
    if (!copy)
        return nullptr;
    return { { "text", utf8(copy->text) }, { "toast", utf8(copy->toast) } };
}

// What the selection inspector shows for a selection of a page, as its texts.
int inspector(const QStringList &args)
{
    QString error;
    const std::optional<qint64> page = integerOption(args, "page", 1, error);
    const std::optional<PageWindow> window = page ? pageWindow(args, *page, error) : std::nullopt;
    if (!window)
        return Probe::fail(error);
    // Looked up by position because --select takes one or two values. When it ends the arguments,
    // value() gives an empty text, which integer refuses.
    const qsizetype at = args.indexOf(QStringLiteral("--select"));
    const std::optional<qint64> lower = at >= 0 ? integer(args.value(at + 1)) : std::nullopt;
    // With one index the selection is a single byte. The second word counts as the upper end
    // unless it begins with "--": "--select 4 --page 2" selects byte 4, "--select 4 9" selects 4
    // to 9 with both ends included.
    std::optional<qint64> upper = lower;
    if (lower && at + 2 < args.size() && !args.at(at + 2).startsWith(QStringLiteral("--")))
        upper = integer(args.at(at + 2));
    // The indices count from the start of the page and are held against the page size, not against
    // the bytes that were read. Being below the page size also means that they fit the int of the
    // range built further down.
    if (!lower || !upper || *lower < 0 || *upper < *lower || *upper >= window->length)
        return Probe::fail(
            QStringLiteral("--select LOWER [UPPER]: indices in the page, lower first"));
    const ChunkReadResult result
        = BinaryReaderService::readChunk(args.value(0), window->offset, window->length);
    const BinaryInspectorText::Inspection inspection = BinaryInspectorText::inspect(
        result.data, BinaryByteRange { int(*lower), int(*upper) }, window->offset);
    Json cards = Json::array();
    for (const BinaryInspectorText::Card &card : inspection.cards)
        cards.push_back({ { "title", utf8(card.title) }, { "value", utf8(card.value) } });
    // Whatever is neither a range nor a single byte is printed as "none".
    const char *appearance = inspection.appearance == BinaryInspectorText::Appearance::range
        ? "range"
        : inspection.appearance == BinaryInspectorText::Appearance::byte ? "byte"
                                                                         : "none";
    Probe::print({ { "appearance", appearance }, { "cards", cards },
        { "status", utf8(inspection.statusLine()) }, { "copyHex", copyJson(inspection.copyHex) },
        { "copyText", copyJson(inspection.copyText) },
        { "copyByteHex", copyJson(inspection.copyByteHex) },
        { "errorMessage", optionalText(result.errorMessage) } });
    return 0;
}

// Preview.

void waitForReads(const BinaryPreviewModel &model)
{
    // Lets events that are already queued run first, so that the flags tested next reflect them.
    QCoreApplication::processEvents();
    // A page and its strings are loading under separate flags, and a state is complete only when
    // both are down.
    EventWait::until([&model] { return !model.isReading() && !model.isStringsLoading(); });
}

// Takes a snapshot of the model after a step. Values that may be absent are printed as null, so
// successive states have the same keys and can be compared line by line.
Json previewState(const QString &step, const BinaryPreviewModel &model)
{
    Json matches = Json::array();
    // The minimum is taken in 64 bits, because the match count need not fit the type of the
    // constant.
    for (qint64 i = 0; i < std::min<qint64>(model.searchMatchCount(), kShownMatches); ++i)
        matches.push_back(model.searchMatchAt(i));
    const auto &selected = model.selectedRange();
    return { { "step", utf8(step) }, { "currentPage", model.currentPage() },
        { "totalPages", model.totalPages() }, { "totalFileSize", model.totalFileSize() },
        { "pageBytes", model.pageData().size() }, { "pageInputText", utf8(model.pageInputText()) },
        { "selectedRange",
            selected ? Json::array({ selected->lower, selected->upper }) : Json(nullptr) },
        { "selectionAnchor",
            model.selectionAnchor() ? Json(*model.selectionAnchor()) : Json(nullptr) },
        { "viewMode", utf8(EnumText::text(model.viewMode())) },
        { "signature", signatureJson(model.detectedSignature()) },
        { "matchCount", model.searchMatchCount() }, { "matches", matches },
        { "cursor", model.currentSearchMatchCursor() },
        { "counter", utf8(model.searchCounterText()) },
        { "offsetRange", utf8(model.offsetRangeText()) },
        { "byteCounts", utf8(model.byteCountsText()) },
        { "pager",
            { { "first", model.canGoBackward() }, { "previous", model.canGoBackward() },
                { "next", model.canGoForward() }, { "last", model.canGoForward() } } },
        { "gotoOpen", model.isGotoPopoverOpen() }, { "gotoInput", utf8(model.gotoOffsetInput()) },
        { "strings",
            { { "count", model.extractedStrings().size() },
                { "items", stringsJson(model.extractedStrings(), kShownStrings) } } },
        { "errorMessage", optionalText(model.errorMessage()) }, { "closed", model.isClosed() },
        { "reads", model.readsStarted() } };
}

// Maps the key names of the usage text to a Qt key and its modifiers. Names are matched exactly,
// in lower case, and "ctrl+a" differs from "ctrl+shift+a" only in the modifiers.
std::optional<std::pair<int, Qt::KeyboardModifiers>> namedKey(const QString &name)
{
    if (name == u"escape")
        return std::pair { int(Qt::Key_Escape), Qt::KeyboardModifiers() };
    if (name == u"pagedown")
        return std::pair { int(Qt::Key_PageDown), Qt::KeyboardModifiers() };
    if (name == u"pageup")
        return std::pair { int(Qt::Key_PageUp), Qt::KeyboardModifiers() };
    if (name == u"ctrl+a")
        return std::pair { int(Qt::Key_A), Qt::KeyboardModifiers(Qt::ControlModifier) };
    if (name == u"ctrl+shift+a")
        return std::pair { int(Qt::Key_A), Qt::ControlModifier | Qt::ShiftModifier };
    return std::nullopt;
}

void search(BinaryPreviewModel &model, bool hex, const QString &text)
{
    // The model can only flip its mode, so it is flipped just when it is not the wanted one.
    // "search-hex" twice in a row stays in hex mode. The mode is settled before the keyword is set
    // and the search runs, and it remains for later steps.
    if (model.isSearchHexMode() != hex)
        model.toggleSearchMode();
    model.setSearchKeyword(text);
    model.performSearch();
}

// Runs the step without a value; false when it is none of them.
bool runBareStep(BinaryPreviewModel &model, const QString &step)
{
    if (step == u"first")
        model.goToFirstPage();
    else if (step == u"prev")
        model.goToPreviousPage();
    else if (step == u"next")
        model.goToNextPage();
    else if (step == u"last")
        model.goToLastPage();
    else if (step == u"toggle-mode")
        model.toggleSearchMode();
    else if (step == u"clear-search")
        model.clearSearch();
    else
        return false;
    return true;
}

// Runs the step with its value; false when it does not read.
bool runValueStep(BinaryPreviewModel &model, const QString &step, const QString &value)
{
    if (step == u"page-size") {
        const std::optional<qint64> bytes = integer(value);
        // Two checks in one: the text has to be a number, and the number a page size on offer.
        // 4096 passes, 5000 does not.
        const auto size = bytes ? PageSizeOptions::fromBytes(*bytes) : std::nullopt;
        if (!size)
            return false;
        model.pageSizeChanged(*size);
    } else if (step == u"page-input") {
        // Setting the text and applying it are separate calls, as in a field that is typed into
        // and then confirmed. The text has to come first, since applyPageInput is given no value
        // of its own.
        model.setPageInputText(value);
        model.applyPageInput();
    } else if (step == u"goto") {
        // Opens the popover, fills its field and then confirms. Whether it closed again can be
        // read from "gotoOpen" in the state that follows.
        model.setGotoPopoverOpen(true);
        model.setGotoOffsetInput(value);
        model.performGoto();
    } else if (step == u"search" || step == u"search-hex") {
        search(model, step == u"search-hex", value);
    } else if (step == u"step") {
        // Only the two signed forms are taken, so a plain "1" is refused.
        if (value != u"+1" && value != u"-1")
            return false;
        model.stepSearchMatch(value == u"+1" ? 1 : -1);
    } else if (step == u"click" || step == u"shift-click") {
        const std::optional<qint64> index = integer(value);
        // The index counts within the current page and is checked against the length of that page,
        // so it depends on the steps before: an index that is fine on a full page can be refused
        // on a shorter last one.
        if (!index || *index < 0 || *index >= model.pageLength())
            return false;
        model.selectByte(int(*index), step == u"shift-click");
    } else if (step == u"key") {
        const auto key = namedKey(value);
        if (!key)
            return false;
        model.handleKey(key->first, key->second);
    } else if (step == u"view") {
        // The names are those EnumText knows for the view mode, the same ones previewState prints
        // under "viewMode".
        const auto mode = EnumText::value<BinaryViewMode>(value);
        if (!mode)
            return false;
        model.setViewMode(*mode);
    } else {
        return false;
    }
    return true;
}

int preview(const QStringList &args)
{
    const QString path = args.value(0);
    // The display name is the part after the last slash: "dir/a.bin" gives "a.bin", and a path
    // without a slash is used whole.
    BinaryPreviewModel model(BinaryFile { path, path.section(u'/', -1), QString() });
    Json states = Json::array();
    // This starts the model's first reading, so it has to come before the wait and before the
    // first state, which is recorded as "open".
    model.previewAppeared();
    waitForReads(model);
    states.push_back(previewState(QStringLiteral("open"), model));
    // Index 0 is the file, and i moves on by the words each step used. For "a.bin next goto 100",
    // next takes one word at 1, goto takes two at 2, and i ends at 4. The states are then "open",
    // "next" and "goto 100".
    for (qsizetype i = 1; i < args.size();) {
        int taken = 1;
        // Steps without a value are tried first. Only a word that is none of them is read together
        // with the word after it, so "next" cannot swallow the step that follows.
        if (!runBareStep(model, args.at(i))) {
            taken = 2;
            if (i + 1 >= args.size() || !runValueStep(model, args.at(i), args.at(i + 1)))
                taken = 0;
        }
        // An unknown step, a missing value and a value that does not read all end here. The states
        // are printed only after the loop, so none of the earlier ones appear.
        if (taken == 0)
            return Probe::fail(QStringLiteral("unknown step: ") + args.mid(i, 2).join(u' '));
        // The step may have started a read, and a state taken before its end would depend on
        // timing.
        waitForReads(model);
        states.push_back(previewState(args.mid(i, taken).join(u' '), model));
        i += taken;
    }
    Probe::print(states);
    return 0;
}

int binary(const QStringList &args)
{
    const QString sub = args.value(0);
    // Each verb needs at least one argument of its own, a file or a hex text, so the handlers can
    // rely on index 0 being there.
    if (args.size() < 2)
        return usage();
    // mid(1) removes the name of the verb, which puts the file at index 0 for the handlers.
    if (sub == u"detect")
        return detect(args.mid(1));
    if (sub == u"detect-bytes")
        return detectBytes(args.mid(1));
    if (sub == u"read")
        return read(args.mid(1));
    if (sub == u"dump")
        return dumpOrStrings(args.mid(1), false);
    if (sub == u"strings")
        return dumpOrStrings(args.mid(1), true);
    if (sub == u"values")
        return values(args.mid(1));
    if (sub == u"preview")
        return preview(args.mid(1));
    if (sub == u"inspector")
        return inspector(args.mid(1));
    return usage();
}

// Ties the word "binary" to its handler and to the same text that usage() prints on a wrong call,
// so a new verb has to be added both to kUsage and to the chain in binary.
const ProbeVerb kBinary { "binary", kUsage, binary };

} // namespace BinaryVerbs
