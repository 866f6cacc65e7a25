#include "features/requirements/views/RequirementsScenes.h"

#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/NewIssueSheet.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include <QLineEdit>

namespace RequirementsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    const auto requirements = [&stage]() -> RequirementsViewModel & {
        return stage.state().viewModel<RequirementsViewModel>();
    };
    QList<ScreenshotScene> scenes;
    // The board with the last issue open in its drawer.
    scenes.append({ QStringLiteral("requirements-drawer"),
        { stage.showSection(NavSection::requirements),
            [requirements] {
                if (!requirements().issues().isEmpty())
                    requirements().openIssueDetail(requirements().issues().last());
            },
            stage.animationsEnd() },
        stage.showWindow(), [&stage, requirements] {
            requirements().setDetailDrawerOpen(false);
            requirements().setSelectedIssue(std::nullopt);
            ScreenshotStage::waitForAnimationsUnder(stage.window());
        } });
    // "新建需求" before any project: "请先新建项目" and the button to make one stand in the
    // picker's place. The projects go for the picture and the demo ones come back after it.
    scenes.append({ QStringLiteral("requirements-new-issue-no-project"),
        { stage.showSection(NavSection::requirements),
            [requirements] {
                for (const DevProject &project : QList(requirements().projects()))
                    requirements().deleteProject(project.id);
                requirements().setNewIssueSheetOpen(true);
            },
            [&stage] {
                if (auto *sheet = stage.window()->findChild<NewIssueSheet *>())
                    sheet->titleField()->setText(QStringLiteral("首页加载速度优化"));
            } },
        stage.showChild<NewIssueSheet>(), [requirements] {
            requirements().setNewIssueSheetOpen(false);
            DemoData::seedAll({ RequirementsFeature::model() });
            requirements().setSelectedProjectId(std::nullopt);
            requirements().loadProjects();
            requirements().loadIssues();
        } });
    return scenes;
}

} // namespace RequirementsScenes
