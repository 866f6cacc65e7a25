/*
 * Describes one scene, "database-schema": it opens the database section, switches to schema mode
 * and pictures the window. Its last entry sets data mode again, so schema mode doesn't linger
 * afterwards.
 */
#include "features/database/views/DatabaseScenes.h"

#include "features/database/DatabaseViewModel.h"
#include "state/KeloState.h"

namespace DatabaseScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Returns a step to run later, so viewMode is copied into it. The stage is held by reference
    // and must outlive the scenes.
    const auto mode = [&stage](DatabaseViewMode viewMode) {
        return [&stage, viewMode] {
            stage.state().viewModel<DatabaseViewModel>().setDatabaseViewMode(viewMode);
        };
    };
    // Schema mode: the default source's first table of kelo.sqlite.
    return { { QStringLiteral("database-schema"),
        { stage.showSection(NavSection::database), mode(DatabaseViewMode::schema) },
        stage.showWindow(), mode(DatabaseViewMode::data) } };
}

} // namespace DatabaseScenes
