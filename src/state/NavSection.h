#pragma once

#include <QList>
#include <QString>

#include <optional>

// The feature pages of the window, in the default order of the sidebar. The raw value (the case
// name) is what the preferences store.
enum class NavSection {
    memos,
    todos,
    mindMap,
    flowchart,
    uiDesign,
    whiteboard,
    timeTracker,
    requirements,
    calendar,
    database,
    quickView,
    devTools,
    imageTools,
    pdfTools,
    downloads,
    services,
    systemInfo,
    allApps,
    apis,
    deploy,
    settings,
};

QString rawValue(NavSection section);
// Exact, case-sensitive match of a raw value; anything else gives nothing.
std::optional<NavSection> navSectionFromRaw(const QString &raw);

QString title(NavSection section);
QString iconName(NavSection section); // symbol name
QString description(NavSection section);

// All 21 sections in declaration order.
const QList<NavSection> &allNavSections();
// The 18 sections the sidebar can list (memos through allApps): the default order and the
// default visible set. apis, deploy and settings are never part of it.
const QList<NavSection> &defaultNavSections();
