#pragma once

#include "core/FeatureModel.h"
#include "state/NavSection.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KeloState;
class QDialog;
class QWidget;
struct SidebarBadge;

// One feature of the window, described once by the feature itself (its views folder returns it):
// its section, its model for the window's state, its page, the figure beside its sidebar entry,
// the sheets it hangs off the window and the sections it adds to the settings page. The
// application's feature list holds one per feature, in construction order. Only the widget side of
// the program builds pages, badges and sheets; this description names those types without including
// them.
struct Feature
{
    // A form that hangs off the window rather than off a page, presented while its view-model
    // flag (or record) is set, whatever section is shown.
    struct Sheet
    {
        // What is presented now: empty when nothing; a flag sheet answers a fixed text, a
        // record sheet the record's id, so another record rebuilds the sheet.
        std::function<QString(const KeloState &)> presentation;
        std::function<QDialog *(KeloState &, QWidget *parent)> create;
        std::function<void(KeloState &)> dismiss; // clears the flag or the record
    };

    // A preview laid over the whole window while presented, above the page and its sheets; the
    // root view deletes it, with all its view state, when it ends or shows another item.
    struct Overlay
    {
        // What is presented now: empty when nothing, else the shown item's id.
        std::function<QString(const KeloState &)> presentation;
        std::function<QWidget *(KeloState &, QWidget *parent)> create;
        int zOrder = 0; // a higher one lies above a lower one
    };

    // A section of the settings page that the feature provides: the settings page shows it under
    // the tab whose raw value is tab, without knowing the feature's views.
    struct SettingsSection
    {
        QString tab;
        QWidget *(*create)(KeloState &state, QWidget *parent) = nullptr;
    };

    // A column that stands at the trailing (right) edge of another feature's page, beside that
    // page's own columns: the window places it, so the page includes none of this feature's views.
    struct TrailingColumn
    {
        NavSection section; // the page it stands beside
        QWidget *(*create)(KeloState &state, QWidget *parent) = nullptr;
    };

    // The sidebar entry whose page the feature makes; none for a feature that only serves others
    // (a preview, the browser extension), so a section never leads to a feature without a page.
    std::optional<NavSection> section;
    FeatureModel model;
    // The page; a feature without one shows the placeholder page of its section.
    QWidget *(*page)(KeloState &state, QWidget *parent) = nullptr;
    // The live figure beside the sidebar entry, read at the moment the sidebar draws.
    std::optional<SidebarBadge> (*badge)(const KeloState &state) = nullptr;
    QList<Sheet> sheets {}; // in the order they are attached to the window
    QList<Overlay> overlays {};
    QList<SettingsSection> settingsSections {};
    std::optional<TrailingColumn> trailingColumn {};

    // The page of a feature whose page is its main view made for the state: &makePage<MainView>.
    template<typename Page> static QWidget *makePage(KeloState &state, QWidget *parent)
    {
        return new Page(state, parent);
    }
};
