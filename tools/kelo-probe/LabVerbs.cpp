// kelo-probe lab modules | seed KEY|all | clear KEY|all [--confirm]
// The settings laboratory over the stored data: the cards it lists with their statistics, and
// seeding or clearing one card (by its key) or all of them. A clear asks first: without --confirm
// the confirmation is cancelled and nothing changes. The state is made from every feature model
// that offers laboratory parts, listed below (a feature that offers one later adds its line).
#include "ProbeSession.h"

#include "features/calendar/CalendarFeature.h"
#include "features/database/DatabaseFeature.h"
#include "features/flowchart/FlowchartFeature.h"
#include "features/launcher/LauncherFeature.h"
#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/quickview/QuickViewFeature.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/todos/TodosFeature.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/whiteboard/WhiteboardFeature.h"
#include "state/Laboratory.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace LabVerbs {

QList<FeatureModel> laboratoryFeatures()
{
    return { MemosFeature::model(), TodosFeature::model(), CalendarFeature::model(),
        RequirementsFeature::model(), MindMapFeature::model(), FlowchartFeature::model(),
        TimeTrackerFeature::model(), WhiteboardFeature::model(), UIDesignFeature::model(),
        QuickViewFeature::model(), ServiceMonitorFeature::model(), DatabaseFeature::model(),
        LauncherFeature::shortcutsModel() };
}

// The state reads the memos off the main thread; the probe reads them at once (a read on the main
// thread wins over one still going on), so the counts it prints are the stored ones.
void waitForMemos(KeloState &state)
{
    if (auto *memos = state.findViewModel<MemosViewModel>())
        memos->loadMemos();
}

nlohmann::ordered_json modulesJson(const Laboratory &laboratory)
{
    nlohmann::ordered_json modules = nlohmann::ordered_json::array();
    for (const Laboratory::Card &card : laboratory.cards()) {
        modules.push_back({ { "key", Probe::utf8(card.module.key) },
            { "title", Probe::utf8(card.module.title) }, { "icon", Probe::utf8(card.module.icon) },
            { "description", Probe::utf8(card.module.description) },
            { "statistics", Probe::utf8(laboratory.statistics(card)) } });
    }
    return modules;
}

nlohmann::ordered_json toastJson(const KeloState &state)
{
    if (!state.isToastVisible())
        return nullptr;
    return { { "text", Probe::utf8(state.toastMessage()) },
        { "kind", state.toastKind() == ToastKind::warning ? "warning" : "success" } };
}

int run(const QString &action, const QStringList &args)
{
    const QString key = args.value(0);
    if (key.isEmpty())
        return Probe::fail(QStringLiteral("lab ") + action + QStringLiteral(" KEY|all"));
    if (const std::optional<int> failed = Probe::failOnDatabaseProblem())
        return *failed;
    ProbeSession session(laboratoryFeatures());
    KeloState &state = session.state();
    waitForMemos(state);
    state.hideToast();
    Laboratory laboratory(state);
    const bool all = key == QLatin1String("all");
    const Laboratory::Card card = laboratory.card(key);
    if (!all && card.parts.isEmpty())
        return Probe::fail(QStringLiteral("no such module: ") + key);

    nlohmann::ordered_json confirmation = nullptr;
    if (action == QLatin1String("seed")) {
        all ? laboratory.seedAll() : laboratory.seed(card);
    } else {
        const Laboratory::Confirmation texts = all
            ? Laboratory::clearAllConfirmation()
            : Laboratory::moduleClearConfirmation(card.module.title);
        confirmation
            = { { "title", Probe::utf8(texts.title) }, { "message", Probe::utf8(texts.message) },
                  { "confirm", Probe::utf8(texts.confirmTitle) },
                  { "cancel", Probe::utf8(texts.cancelTitle) } };
        if (args.contains(QStringLiteral("--confirm"))) {
            // A clear may wait for a feature (the service monitor stops what it started).
            bool finished = false;
            const auto done = [&finished] { finished = true; };
            all ? laboratory.clearAll(done) : laboratory.clear(card, done);
            EventWait::until([&finished] { return finished; });
        }
    }
    waitForMemos(state);
    Probe::print({ { "confirmation", confirmation }, { "toast", toastJson(state) },
        { "modules", modulesJson(laboratory) } });
    return 0;
}

const ProbeVerb kLab { "lab", "lab modules | seed KEY|all | clear KEY|all [--confirm]",
    [](const QStringList &args) {
        const QString sub = args.value(0);
        if (sub == QLatin1String("modules")) {
            if (const std::optional<int> failed = Probe::failOnDatabaseProblem())
                return *failed;
            ProbeSession session(laboratoryFeatures());
            waitForMemos(session.state());
            Probe::print(modulesJson(Laboratory(session.state())));
            return 0;
        }
        if (sub == QLatin1String("seed") || sub == QLatin1String("clear"))
            return run(sub, args.mid(1));
        return Probe::fail(QStringLiteral("unknown lab verb: ") + sub);
    } };

} // namespace LabVerbs
