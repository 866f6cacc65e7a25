// kelo-probe settings page STEP... | taps SECONDS... [--no-callback] |
//                 appearance [--mode system|light|dark] [--theme CASE] [--wait-ms N] |
//                 nav-filter QUERY | nav-drop SOURCE TARGET Y [--search QUERY] |
//                 storage [--folder PATH] [--bytes N...] | legal NAME
// The settings page driven as the window drives it: its tabs and the laboratory flag (steps
// appear, select TAB, unlock, close-lab, wait MS), the icon's ten-tap switch at given times, the
// appearance card's choices (the dark flag followed while waiting), the storage card's figures,
// and the legal documents with their stylesheets.
#include "ProbeSession.h"

#include "features/settings/AboutTexts.h"
#include "features/settings/AppearanceChoices.h"
#include "features/settings/LaboratoryUnlockCounter.h"
#include "features/settings/SettingsFeature.h"
#include "features/settings/SettingsPageModel.h"
#include "features/settings/StorageSummary.h"
#include "state/NavConfigRules.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "platform/EventWait.h"
#include "platform/Preferences.h"

#include <cmath>

namespace SettingsVerbs {

// Plays the settings page without its window: each verb feeds its arguments to the same models and
// rule classes and prints what they answer. page and taps share one pattern, a SettingsPageModel
// whose toasts are routed into the session's state, from which this function reads them back
// together with the tabs. appearance changes the shared ThemeManager and notes how the dark flag
// moves, while the nav verbs work on the section order in the session's state. storage and legal
// need no session and just compute texts. Arguments are checked before a theme or the section
// order is changed.
nlohmann::ordered_json pageJson(const SettingsPageModel &model, const KeloState &state)
{
    nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
    for (SettingsTab tab : model.visibleTabs()) {
        tabs.push_back({ { "id", Probe::utf8(EnumText::text(tab)) },
            { "title", Probe::utf8(EnumText::label(tab)) },
            { "icon", Probe::utf8(EnumText::icon(tab)) } });
    }
    return { { "visibleTabs", tabs },
        { "selectedTab", Probe::utf8(EnumText::text(model.selectedTab())) },
        { "isLaboratoryEnabled", model.isLaboratoryEnabled() }, { "toast", Probe::toast(state) } };
}

int page(const QStringList &steps)
{
    ProbeSession session({ SettingsFeature::model() });
    SettingsPageModel model(Preferences::shared());
    // Without this link the model's toasts would not reach the state, and pageJson would have none
    // of them to show.
    model.onShowToast = [&session](const QString &message, ToastKind kind) {
        session.state().showToast(message, kind);
    };
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    // The steps share one model, so each entry shows the effect of those before it as well:
    // "unlock select TAB" selects on a page whose laboratory has been unlocked.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &step = steps[i];
        nlohmann::ordered_json entry { { "step", Probe::utf8(step) } };
        if (step == QLatin1String("appear")) {
            model.appear();
        } else if (step == QLatin1String("unlock")) {
            model.unlockLaboratory();
        } else if (step == QLatin1String("close-lab")) {
            model.closeLaboratory();
        } else if (step == QLatin1String("select") && i + 1 < steps.size()) {
            // ++i takes the tab's name out of the list, so the loop does not read it as a step of
            // its own.
            const std::optional<SettingsTab> tab = EnumText::value<SettingsTab>(steps[++i]);
            if (!tab)
                return Probe::fail(QStringLiteral("no such tab: ") + steps[i]);
            // step still refers to the word select, though i has moved on, so the entry reads
            // "select TAB" as one step.
            entry["step"] = Probe::utf8(step + QLatin1Char(' ') + steps[i]);
            model.selectTab(*tab);
        } else if (step == QLatin1String("wait") && i + 1 < steps.size()) {
            // Zero is a valid wait; text that is no number and negative values are refused.
            bool ok = false;
            const int ms = steps[++i].toInt(&ok);
            if (!ok || ms < 0)
                return Probe::fail(QStringLiteral("not a wait in ms: ") + steps[i]);
            entry["step"] = Probe::utf8(step + QLatin1Char(' ') + steps[i]);
            EventWait::during(ms);
        } else {
            // Also reached by select or wait as the last word, since both conditions require an
            // argument after them.
            return Probe::fail(QStringLiteral("unknown step: ") + step);
        }
        const nlohmann::ordered_json pageState = pageJson(model, session.state());
        // Merges the page's fields into the entry, which keeps its step because the page has no
        // field of that name.
        entry.update(pageState);
        results.push_back(entry);
    }
    // Printed once after the last step, so a bad step yields the error alone and none of the
    // entries gathered before it.
    Probe::print(results);
    return 0;
}

// Takes the list by value because the flag is removed from it.
int taps(QStringList args)
{
    // removeAll returns how many it took out: 0 means the flag was absent and the callback is in
    // place. It has to go before the loop, which would otherwise try to read it as a time.
    const bool withCallback = !args.removeAll(QStringLiteral("--no-callback"));
    ProbeSession session({ SettingsFeature::model() });
    SettingsPageModel model(Preferences::shared());
    model.onShowToast = [&session](const QString &message, ToastKind kind) {
        session.state().showToast(message, kind);
    };
    // The page appears before the first tap, so the taps act on a model in the state it has when
    // shown.
    model.appear();
    qint64 now = 0;
    // The counter asks this function for the time and gets the variable by reference. Setting now
    // before a tap therefore decides when the tap happens, and no real waiting is needed.
    LaboratoryUnlockCounter counter([&now] { return now; });
    nlohmann::ordered_json tapList = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = false;
        const double seconds = args[i].toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("not a time in seconds: ") + args[i]);
        // Seconds become whole milliseconds, rounded to the nearest: 1.5 gives 1500, and 0.0004
        // gives 0. Times are counted from zero, not from the tap before.
        now = qint64(std::llround(seconds * 1000));
        const LaboratoryUnlockCounter::Tap tap = counter.tap();
        // Stands for the case without a callback: the unlocking tap then raises an alert and
        // leaves the model as it was. With the callback it stays false.
        bool alert = false;
        if (tap.unlocked) {
            if (withCallback)
                model.unlockLaboratory();
            else
                alert = true;
        }
        // Taps are numbered from 1. An empty hint is printed as null.
        tapList.push_back({ { "tap", i + 1 }, { "count", tap.count },
            { "hint",
                tap.hint.isEmpty() ? nlohmann::ordered_json(nullptr)
                                   : nlohmann::ordered_json(Probe::utf8(tap.hint)) },
            { "unlocked", tap.unlocked }, { "alert", alert } });
    }
    // The page is read once at the end, so it shows the toast and tabs as the last tap left them.
    Probe::print({ { "taps", tapList }, { "page", pageJson(model, session.state()) } });
    return 0;
}

int appearance(const QStringList &args)
{
    ProbeSession session({ SettingsFeature::model() });
    ThemeManager &themes = ThemeManager::shared();
    std::optional<AppearanceMode> mode;
    // The three options are parsed before any is applied, so a mistake in the last one does not
    // leave the first already in force.
    if (const std::optional<QString> text = Probe::option(args, QStringLiteral("mode"))) {
        // Matched by the names from ThemeTexts::caseName, which are also the ones printed below,
        // so a printed mode can be given back as --mode.
        mode = EnumText::value<AppearanceMode>(*text, ThemeTexts::caseName);
        if (!mode)
            return Probe::fail(QStringLiteral("no such appearance mode: ") + *text);
    }
    std::optional<AppThemeType> theme;
    if (const std::optional<QString> text = Probe::option(args, QStringLiteral("theme"))) {
        // Same rule as for the mode: the printed theme name is what the option accepts.
        theme = EnumText::value<AppThemeType>(*text, ThemeTexts::caseName);
        if (!theme)
            return Probe::fail(QStringLiteral("no such palette: ") + *text);
    }
    int waitMs = 0;
    if (const std::optional<QString> text = Probe::option(args, QStringLiteral("wait-ms"))) {
        bool ok = false;
        waitMs = text->toInt(&ok);
        if (!ok || waitMs < 0)
            return Probe::fail(QStringLiteral("not a wait in ms: ") + *text);
    }

    // The appearance applies on the next turn of the event loop, as in the window.
    EventWait::during(0);
    // The list starts with the flag as it stood before the change and grows by one value per
    // appearanceChanged signal. The signal can come without a change of the flag, so equal values
    // may follow one another.
    nlohmann::ordered_json darkTimeline = nlohmann::ordered_json::array({ themes.isDark() });
    // Connected after the turn above, so that signals still pending from the start are not taken
    // for effects of the options.
    QObject::connect(&themes, &ThemeManager::appearanceChanged, &themes,
        [&darkTimeline, &themes] { darkTimeline.push_back(themes.isDark()); });
    // Without --mode and --theme nothing is set, and the verb just reports the current appearance.
    if (mode)
        themes.setAppearanceMode(*mode);
    if (theme)
        themes.setCurrentTheme(*theme);
    // Runs the event loop even when the wait is 0; the change made just above needs that turn
    // before the values below are read.
    EventWait::during(waitMs);

    nlohmann::ordered_json modes = nlohmann::ordered_json::array();
    // Lists the choices in the enum's order and marks the current one by comparing with the
    // manager, not with the option, so the mark shows what really took hold.
    for (AppearanceMode each : EnumText::values<AppearanceMode>()) {
        modes.push_back({ { "mode", Probe::utf8(ThemeTexts::caseName(each)) },
            { "label", Probe::utf8(EnumText::text(each)) },
            { "icon", Probe::utf8(EnumText::icon(each)) },
            { "description", Probe::utf8(AppearanceChoices::modeDescription(each)) },
            { "selected", each == themes.appearanceMode() } });
    }
    nlohmann::ordered_json palettes = nlohmann::ordered_json::array();
    for (AppThemeType each : EnumText::values<AppThemeType>()) {
        // The small colour samples of one palette. HexArgb writes the alpha first, so opaque red
        // reads #ffff0000.
        nlohmann::ordered_json dots = nlohmann::ordered_json::array();
        for (const AppearanceChoices::PaletteSample &sample :
            AppearanceChoices::paletteSamples(each)) {
            dots.push_back({ { "color", Probe::utf8(sample.color.name(QColor::HexArgb)) },
                { "tooltip", Probe::utf8(sample.name) } });
        }
        palettes.push_back({ { "theme", Probe::utf8(ThemeTexts::caseName(each)) },
            { "name", Probe::utf8(EnumText::text(each)) },
            { "glyph", Probe::utf8(ThemeTexts::swatch(each)) },
            { "selected", each == themes.currentTheme() }, { "dots", dots } });
    }
    Probe::print({ { "appearanceMode", Probe::utf8(ThemeTexts::caseName(themes.appearanceMode())) },
        { "currentTheme", Probe::utf8(ThemeTexts::caseName(themes.currentTheme())) },
        { "isDark", themes.isDark() }, { "darkTimeline", darkTimeline },
        { "note", Probe::utf8(AppearanceChoices::modeDescription(themes.appearanceMode())) },
        { "modes", modes }, { "themes", palettes } });
    return 0;
}

// Describes the list of sections as it looks under a query. The rows follow the filtered list, but
// the badge is counted from the full order, so typing a query does not change it.
nlohmann::ordered_json navRows(const KeloState &state, const QString &query)
{
    const QList<NavSection> shown
        = NavConfigRules::filteredSections(state.navSectionsOrder(), query);
    // While searching, the arrows are off: a row's place among the matches is not its place in the
    // full order, so moving up or down would have no clear meaning.
    const bool searching = NavConfigRules::isSearching(query);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The number is the place in the shown list, at least two digits wide: the first row is
        // 01, the tenth 10. The first row cannot go up and the last cannot go down, so a single
        // row has both arrows off.
        rows.push_back(
            { { "number", Probe::utf8(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))) },
                { "id", Probe::utf8(EnumText::text(shown[i])) },
                { "title", Probe::utf8(EnumText::label(shown[i])) },
                { "visible", state.visibleNavSectionIds().contains(EnumText::text(shown[i])) },
                { "upEnabled", i > 0 && !searching },
                { "downEnabled", i + 1 < shown.size() && !searching } });
    }
    return { { "isSearching", searching }, { "count", shown.size() },
        { "badge",
            Probe::utf8(NavConfigRules::enabledBadge(
                state.orderedNavSections().size(), state.navSectionsOrder().size())) },
        { "rows", rows } };
}

int navFilter(const QStringList &args)
{
    ProbeSession session({ SettingsFeature::model() });
    // Without an argument the query is an empty string.
    Probe::print(navRows(session.state(), args.value(0)));
    return 0;
}

// A drop of SOURCE's row on TARGET's row, Y points below its top, as the list takes it.
int navDrop(const QStringList &args)
{
    // value() gives an empty string for a missing argument, so too few arguments end in the usage
    // text like wrong ones.
    const std::optional<NavSection> source = EnumText::value<NavSection>(args.value(0));
    const std::optional<NavSection> target = EnumText::value<NavSection>(args.value(1));
    bool ok = false;
    const double y = args.value(2).toDouble(&ok);
    if (!source || !target || !ok)
        return Probe::fail(
            QStringLiteral("usage: settings nav-drop SOURCE TARGET Y [--search QUERY]"));
    ProbeSession session({ SettingsFeature::model() });
    KeloState &state = session.state();
    const QString query = Probe::option(args, QStringLiteral("search")).value_or(QString());
    // A drop counts only when no search is on and the two rows differ. Dropping a section on
    // itself prints handled as false and leaves the order alone.
    const bool handled = !NavConfigRules::isSearching(query) && *source != *target;
    // Y decides whether the section lands before or after the target; the rule itself lives in
    // NavConfigRules.
    if (handled)
        state.moveNavSection(*source, *target, NavConfigRules::insertsAfter(y));
    // The full order is printed also when the drop was not taken, so both outcomes can be compared
    // with the order before.
    nlohmann::ordered_json order = nlohmann::ordered_json::array();
    for (NavSection section : state.navSectionsOrder())
        order.push_back(Probe::utf8(EnumText::text(section)));
    Probe::print({ { "handled", handled }, { "order", order } });
    return 0;
}

// Two uses in one verb: with --bytes it formats the given counts and touches no folder; otherwise
// it measures one.
int storage(const QStringList &args)
{
    const qsizetype bytesAt = args.indexOf(QStringLiteral("--bytes"));
    if (bytesAt >= 0) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // Reads counts up to the next argument that starts with two dashes. A negative number has
        // a single dash and is still read as a count.
        for (qsizetype i = bytesAt + 1; i < args.size() && !args[i].startsWith(QLatin1String("--"));
             ++i) {
            bool ok = false;
            const qint64 bytes = args[i].toLongLong(&ok);
            if (!ok)
                return Probe::fail(QStringLiteral("not a byte count: ") + args[i]);
            // Text and fill come from the same two functions as for a measured folder, so sizes
            // can be tried out without files of that size.
            list.push_back(
                { { "bytes", bytes }, { "text", Probe::utf8(StorageSummary::sizeText(bytes)) },
                    { "fill", StorageSummary::fill(bytes) } });
        }
        Probe::print(list);
        return 0;
    }
    // The default is the application's base directory, which is also evaluated when --folder is
    // given, because value_or takes a finished value.
    const QString folder = Probe::option(args, QStringLiteral("folder"))
                               .value_or(DatabaseManager::shared().baseDirectory());
    const qint64 size = DatabaseManager::storageSizeOf(folder);
    Probe::print({ { "folder", Probe::utf8(folder) }, { "size", size },
        { "sizeText", Probe::utf8(StorageSummary::sizeText(size)) },
        { "fill", StorageSummary::fill(size) } });
    return 0;
}

// The name serves twice: it is turned into the document that decides the title, and it is passed
// as it stands to fetch the html.
int legal(const QStringList &args)
{
    const QString name = args.value(0);
    const LegalDocument document = LegalDocuments::fromFileName(name);
    // Both stylesheets are printed on each call, whatever theme is current.
    Probe::print({ { "title", Probe::utf8(LegalDocuments::sheetTitle(document)) },
        { "fileName", Probe::utf8(name) }, { "html", Probe::utf8(LegalDocuments::html(name)) },
        { "css",
            { { "light", Probe::utf8(LegalDocuments::styleSheet(false)) },
                { "dark", Probe::utf8(LegalDocuments::styleSheet(true)) } } } });
    return 0;
}

// The lambda captures nothing and only dispatches: the first argument picks the verb, which gets
// the rest. The verbs check their own arguments.
const ProbeVerb kSettings { "settings",
    "settings page STEP... | taps SECONDS... [--no-callback] | appearance [--mode "
    "system|light|dark] [--theme CASE] "
    "[--wait-ms N] | nav-filter QUERY | nav-drop SOURCE TARGET Y [--search QUERY] | storage "
    "[--folder PATH] "
    "[--bytes N...] | legal NAME",
    [](const QStringList &args) {
        const QString sub = args.value(0);
        const QStringList rest = args.mid(1);
        if (sub == QLatin1String("page"))
            return page(rest);
        if (sub == QLatin1String("taps"))
            return taps(rest);
        if (sub == QLatin1String("nav-filter"))
            return navFilter(rest);
        if (sub == QLatin1String("nav-drop"))
            return navDrop(rest);
        if (sub == QLatin1String("appearance"))
            return appearance(rest);
        if (sub == QLatin1String("storage"))
            return storage(rest);
        if (sub == QLatin1String("legal"))
            return legal(rest);
        // Also reached without arguments, in which case the message ends after the colon.
        return Probe::fail(QStringLiteral("unknown settings verb: ") + sub);
    } };

} // namespace SettingsVerbs
