// kelo-probe nav sections | list | show NAME | hide NAME | up NAME | down NAME |
//                 move SOURCE TARGET [--after] | show-all | reset
// The sidebar's navigation sections: their texts, and the user's saved visibility and order,
// changed through the same rules the settings page uses.
#include "Probe.h"

#include "state/NavSection.h"
#include "state/NavigationSections.h"
#include "platform/Preferences.h"

namespace {

nlohmann::ordered_json rawList(const QList<NavSection> &sections)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (NavSection section : sections)
        list.push_back(Probe::utf8(rawValue(section)));
    return list;
}

nlohmann::ordered_json stateJson(const NavigationSections &sections, const QString &toast)
{
    QStringList visible(sections.visibleIds().begin(), sections.visibleIds().end());
    visible.sort();
    nlohmann::ordered_json visibleJson = nlohmann::ordered_json::array();
    for (const QString &raw : visible)
        visibleJson.push_back(Probe::utf8(raw));
    nlohmann::ordered_json result{
        {"visibleNavSectionIds", visibleJson},
        {"navSectionsOrder", rawList(sections.order())},
        {"orderedNavSections", rawList(sections.ordered())},
    };
    result["toast"] = toast.isEmpty() ? nlohmann::ordered_json(nullptr)
                                      : nlohmann::ordered_json(Probe::utf8(toast));
    return result;
}

std::optional<NavSection> sectionArgument(const QStringList &args, int index)
{
    return index < args.size() ? navSectionFromRaw(args.at(index)) : std::nullopt;
}

int run(const QStringList &args)
{
    const QString command = args.value(0);
    if (command == QLatin1String("sections")) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (NavSection section : allNavSections()) {
            list.push_back({{"id", Probe::utf8(rawValue(section))},
                            {"title", Probe::utf8(title(section))},
                            {"icon", Probe::utf8(iconName(section))},
                            {"description", Probe::utf8(description(section))},
                            {"isDefault", defaultNavSections().contains(section)}});
        }
        Probe::print(list);
        return 0;
    }

    NavigationSections sections(Preferences::shared());
    sections.load();
    QString toast;
    if (command == QLatin1String("list") || command.isEmpty()) {
    } else if (command == QLatin1String("show-all")) {
        sections.showAll();
        toast = NavigationSections::showAllMessage();
    } else if (command == QLatin1String("reset")) {
        sections.reset();
        toast = NavigationSections::resetMessage();
    } else if (command == QLatin1String("move")) {
        const auto source = sectionArgument(args, 1);
        const auto target = sectionArgument(args, 2);
        if (!source || !target)
            return Probe::fail(QStringLiteral("usage: nav move SOURCE TARGET [--after]"));
        sections.move(*source, *target, args.contains(QStringLiteral("--after")));
    } else {
        const auto section = sectionArgument(args, 1);
        if (!section)
            return Probe::fail(QStringLiteral("unknown section: ") + args.value(1));
        if (command == QLatin1String("show")) {
            sections.setVisible(*section, true);
        } else if (command == QLatin1String("hide")) {
            if (sections.setVisible(*section, false)
                == NavigationSections::VisibilityChange::refusedLastVisible)
                toast = NavigationSections::keepOneVisibleMessage();
        } else if (command == QLatin1String("up")) {
            sections.moveUp(*section);
        } else if (command == QLatin1String("down")) {
            sections.moveDown(*section);
        } else {
            return Probe::fail(QStringLiteral("unknown nav command: ") + command);
        }
    }
    Probe::print(stateJson(sections, toast));
    return 0;
}

const ProbeVerb kNav{"nav",
                     "nav sections | list | show NAME | hide NAME | up NAME | down NAME | "
                     "move SOURCE TARGET [--after] | show-all | reset",
                     run};

} // namespace
