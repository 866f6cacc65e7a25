/*
 * Describes the settings page's screenshot scenes as data: for each a name, the steps that lead to
 * the state, the function that gives the picture, and a last step that puts the page back. Nothing
 * is shown while the list is built, as the steps are closures for the stage to run later. They
 * keep a reference to the stage, which must therefore outlive the list. Each scene opens the
 * settings entry first and ends on the appearance tab, so the scenes don't depend on each other's
 * order.
 */
#include "features/settings/views/SettingsScenes.h"

#include "features/settings/SettingsPageModel.h"
#include "features/settings/views/AboutSection.h"
#include "features/settings/views/LaboratorySection.h"
#include "features/settings/views/LegalDocumentSheet.h"
#include "features/settings/views/NavConfigSection.h"
#include "features/settings/views/SettingsMainView.h"
#include "state/NavSection.h"

#include "core/ui/ConfirmationSheet.h"

#include <QAbstractButton>

namespace SettingsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Gives a step rather than taking it: the tab is copied into the returned closure, because
    // this function has ended by the time the step runs.
    const auto settingsTab = [&stage](SettingsTab tab) {
        return [&stage, tab] { stage.showSettingsTab(EnumText::text(tab)); };
    };

    QList<ScreenshotScene> scenes;

    // The about and storage tabs.
    for (const auto &[name, tab] : { std::pair { "settings-about", SettingsTab::about },
             std::pair { "settings-storage", SettingsTab::storage } }) {
        scenes.append({ QString::fromLatin1(name),
            { stage.showSection(NavSection::settings), settingsTab(tab) }, stage.showWindow(),
            settingsTab(SettingsTab::appearance) });
    }
    // The sidebar configuration, as it is and while searching.
    scenes.append({ QStringLiteral("settings-navconfig"),
        { stage.showSection(NavSection::settings), settingsTab(SettingsTab::navConfig) },
        stage.showWindow(), settingsTab(SettingsTab::appearance) });
    // The search text needs no clearing afterwards: leaving the tab drops this section, and the
    // next selection builds a new one with an empty search.
    scenes.append({ QStringLiteral("settings-navconfig-search"),
        { stage.showSection(NavSection::settings), settingsTab(SettingsTab::navConfig),
            [&stage] {
                if (auto *page = stage.pageAs<SettingsMainView>()) {
                    // The cast gives null when another section is showing, and the step then does
                    // nothing; so the tab has to be selected before it.
                    if (auto *config = qobject_cast<NavConfigSection *>(page->section()))
                        config->setSearchText(QStringLiteral("图片"));
                }
            } },
        stage.showWindow(), settingsTab(SettingsTab::appearance) });

    // The laboratory, switched on for the picture and off again after it; then its clear-all
    // confirmation over the page.
    const auto laboratoryFlag = [&stage](bool enabled) {
        // Works through the page's model and does nothing without a page, which is why opening the
        // settings entry comes first in the scenes that use it.
        return [&stage, enabled] {
            if (auto *page = stage.pageAs<SettingsMainView>())
                page->model().laboratoryFlag().setEnabled(enabled);
        };
    };
    // Shared by both laboratory scenes, so a missing sheet is normal here. The tab is left before
    // the flag goes off, the reverse of the way in. The two helpers are captured by value, since
    // they are locals of this function.
    const auto closeLaboratory = [&stage, settingsTab, laboratoryFlag] {
        if (auto *sheet = stage.window()->findChild<ConfirmationSheet *>())
            sheet->close();
        settingsTab(SettingsTab::appearance)();
        laboratoryFlag(false)();
    };
    scenes.append({ QStringLiteral("settings-laboratory"),
        { stage.showSection(NavSection::settings), laboratoryFlag(true),
            settingsTab(SettingsTab::laboratory) },
        stage.showWindow(), closeLaboratory });
    scenes.append({ QStringLiteral("settings-lab-confirm-all"),
        { stage.showSection(NavSection::settings), laboratoryFlag(true),
            settingsTab(SettingsTab::laboratory),
            [&stage] {
                // Either the page or the section may be absent; both cases end in a null lab and
                // no click.
                auto *page = stage.pageAs<SettingsMainView>();
                if (auto *lab = page ? qobject_cast<LaboratorySection *>(page->section()) : nullptr)
                    lab->clearAllButton()->click();
            } },
        stage.showChild<ConfirmationSheet>(), closeLaboratory });
    scenes.append({ QStringLiteral("settings-legal-privacy"),
        { stage.showSection(NavSection::settings), settingsTab(SettingsTab::about),
            [&stage] {
                auto *page = stage.pageAs<SettingsMainView>();
                if (auto *about = page ? qobject_cast<AboutSection *>(page->section()) : nullptr)
                    about->openDocument(QStringLiteral("privacy"));
            } },
        stage.showChild<LegalDocumentSheet>(), [&stage, settingsTab] {
            // The sheet is closed first, so that it doesn't stay over the appearance tab.
            if (auto *sheet = stage.window()->findChild<LegalDocumentSheet *>())
                sheet->close();
            settingsTab(SettingsTab::appearance)();
        } });

    return scenes;
}

} // namespace SettingsScenes
