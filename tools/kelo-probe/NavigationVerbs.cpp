// kelo-probe nav sections | list | show NAME | hide NAME | up NAME | down NAME |
//                 move SOURCE TARGET [--after] | show-all | reset
// The sidebar's navigation sections: their texts, and the user's saved visibility and order,
// changed through the window's state as the settings page changes them.
#include "ProbeSession.h"

#include "state/NavSection.h"

namespace NavigationVerbs {

// Reads or changes the sidebar's sections through a window state built for the one call, then
// prints the state that results. The list of all sections is answered before that state is built,
// because it needs only the enum and its texts. Every other command that succeeds ends in the same
// final print, so a change and a plain listing have the same output shape. Section names from the
// command line are turned into enum values first, and a name that does not match ends the call
// before anything is changed.
nlohmann::ordered_json rawList(const QList<NavSection> &sections)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (NavSection section : sections)
        list.push_back(Probe::utf8(EnumText::text(section)));
    return list;
}

nlohmann::ordered_json stateJson(const KeloState &state)
{
    QStringList visible(state.visibleNavSectionIds().begin(), state.visibleNavSectionIds().end());
    // Sorted so that the output does not depend on the order in which the state hands out the
    // visible ids. The two order lists below are left unsorted, since their order is the
    // information.
    visible.sort();
    nlohmann::ordered_json visibleJson = nlohmann::ordered_json::array();
    for (const QString &raw : visible)
        visibleJson.push_back(Probe::utf8(raw));
    nlohmann::ordered_json result {
        { "visibleNavSectionIds", visibleJson },
        { "navSectionsOrder", rawList(state.navSectionsOrder()) },
        { "orderedNavSections", rawList(state.orderedNavSections()) },
    };
    // Added last, so the message that a change brought up is printed next to its effect.
    result["toast"] = Probe::toast(state);
    return result;
}

// A missing word and an unknown name both give an empty optional, so callers need one check for
// the two cases.
std::optional<NavSection> sectionArgument(const QStringList &args, int index)
{
    return index < args.size() ? EnumText::value<NavSection>(args.at(index)) : std::nullopt;
}

int run(const QStringList &args)
{
    const QString command = args.value(0);
    if (command == QLatin1String("sections")) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (NavSection section : EnumText::values<NavSection>()) {
            list.push_back({ { "id", Probe::utf8(EnumText::text(section)) },
                { "title", Probe::utf8(EnumText::label(section)) },
                { "icon", Probe::utf8(EnumText::icon(section)) },
                { "description", Probe::utf8(NavSections::description(section)) },
                { "isDefault", defaultNavSections().contains(section) } });
        }
        Probe::print(list);
        return 0;
    }

    // The sections need no feature of the state.
    KeloState state(QList<FeatureModel> {});
    // Left empty on purpose of flow: a bare "nav" and "nav list" change nothing and go straight to
    // the final print.
    if (command == QLatin1String("list") || command.isEmpty()) {
    } else if (command == QLatin1String("show-all")) {
        state.showAllNavSections();
    } else if (command == QLatin1String("reset")) {
        state.resetNavSections();
    } else if (command == QLatin1String("move")) {
        // The command is word 0, so source and target must be words 1 and 2. --after may stand
        // anywhere, but in "move A --after" it takes the target's place, matches no section and
        // brings up the usage text.
        const auto source = sectionArgument(args, 1);
        const auto target = sectionArgument(args, 2);
        if (!source || !target)
            return Probe::fail(QStringLiteral("usage: nav move SOURCE TARGET [--after]"));
        state.moveNavSection(*source, *target, args.contains(QStringLiteral("--after")));
    } else {
        // All the commands left take one section, so it is read before the command is told apart.
        // An unknown command without a valid section is therefore answered with "unknown section".
        const auto section = sectionArgument(args, 1);
        if (!section)
            return Probe::fail(QStringLiteral("unknown section: ") + args.value(1));
        if (command == QLatin1String("show") || command == QLatin1String("hide")) {
            // The second argument is true for show and false for hide, so one call serves both
            // commands.
            state.toggleNavSectionVisibility(*section, command == QLatin1String("show"));
        } else if (command == QLatin1String("up")) {
            state.moveNavSectionUp(*section);
        } else if (command == QLatin1String("down")) {
            state.moveNavSectionDown(*section);
        } else {
            return Probe::fail(QStringLiteral("unknown nav command: ") + command);
        }
    }
    Probe::print(stateJson(state));
    return 0;
}

const ProbeVerb kNav { "nav",
    "nav sections | list | show NAME | hide NAME | up NAME | down NAME | "
    "move SOURCE TARGET [--after] | show-all | reset",
    run };

} // namespace NavigationVerbs
