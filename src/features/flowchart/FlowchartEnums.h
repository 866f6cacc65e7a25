#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The small vocabularies of a flowchart. Each raw value is the case name, which is also the form
// stored in the node and edge JSON (and, for themes, in the document's themeId). Reading a raw
// value is exact: any other text gives nothing.

// A side of a node where a line attaches.
enum class FlowchartAnchor { top, bottom, left, right };

// Which outline a node draws.
enum class FlowchartShapeType { startEnd, process, decision, io, database, document, note, cloud };

// How the path between two anchor points is drawn.
enum class FlowchartLineStyle { orthogonal, straight, curved };

// The colour themes of a flowchart; palettes in FlowchartPalette.h.
enum class FlowchartThemeType { classicLight, oceanBlue, freshMint, modernOrange, darkSlate };

// The two tabs of the flowchart sidebar.
enum class FlowchartSidebarTab { documents, shapes };

QList<FlowchartAnchor> allFlowchartAnchors();
QList<FlowchartShapeType> allFlowchartShapeTypes();
QList<FlowchartLineStyle> allFlowchartLineStyles();
QList<FlowchartThemeType> allFlowchartThemeTypes();

QString rawValue(FlowchartAnchor anchor);
QString rawValue(FlowchartShapeType shape);
QString rawValue(FlowchartLineStyle style);
QString rawValue(FlowchartThemeType theme);
QString rawValue(FlowchartSidebarTab tab);

std::optional<FlowchartAnchor> flowchartAnchorFromRaw(const QString &raw);
std::optional<FlowchartShapeType> flowchartShapeTypeFromRaw(const QString &raw);
std::optional<FlowchartLineStyle> flowchartLineStyleFromRaw(const QString &raw);
std::optional<FlowchartThemeType> flowchartThemeTypeFromRaw(const QString &raw);
// What every reader of a document's themeId uses: an unknown id reads as classicLight.
FlowchartThemeType flowchartThemeOrDefault(const QString &raw);

QString displayName(FlowchartShapeType shape); // "起止节点", ...
QString displayName(FlowchartThemeType theme); // "经典明亮 (Classic)", ...

// The size a new node of the shape gets (width × height, points).
QSizeF defaultNodeSize(FlowchartShapeType shape);
