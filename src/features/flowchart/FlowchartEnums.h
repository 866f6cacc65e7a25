#pragma once

#include "core/EnumText.h"

#include <QSizeF>

// The small vocabularies of a flowchart. Each stored text is the case name, which is also the form
// stored in the node and edge JSON (and, for themes, in the document's themeId). Reading a stored
// text is exact: any other text gives nothing. Every reader of a document's themeId reads an
// unknown id as classicLight.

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

// Its case name and label ("上", ...).
EnumTextTable<FlowchartAnchor, 2> enumTextTable(FlowchartAnchor);
// Its case name and label ("起止节点", ...).
EnumTextTable<FlowchartShapeType, 2> enumTextTable(FlowchartShapeType);
// Its case name and label ("直角折线", ...).
EnumTextTable<FlowchartLineStyle, 2> enumTextTable(FlowchartLineStyle);
// Its case name and label ("经典明亮 (Classic)", ...).
EnumTextTable<FlowchartThemeType, 2> enumTextTable(FlowchartThemeType);
// Its case name, title ("文档列表", "图形库") and symbol.
EnumTextTable<FlowchartSidebarTab, 3> enumTextTable(FlowchartSidebarTab);

// The size a new node of the shape gets (width × height, points).
QSizeF defaultNodeSize(FlowchartShapeType shape);
