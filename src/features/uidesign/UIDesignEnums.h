#pragma once

#include "core/EnumText.h"

// The small vocabularies of the UI design board. Each stored text is the case name (the export
// formats excepted: "PNG", "JPG", "PDF", "SVG"), which is also the form stored in the element
// JSON. Reading a stored text is exact: any other text gives nothing.

enum class UIElementType {
    frame,
    group,
    rectangle,
    ellipse,
    line,
    arrow,
    polygon,
    star,
    text,
    image
};
enum class LineCapType { butt, round, square, arrow };
enum class StrokeStyleType { solid, dashed };
enum class StrokeAlignment { inside, center, outside };
enum class TextAlignmentType { left, center, right };

// The canvas tools, the sidebar tabs and the export formats of the page.
enum class UIDesignTool {
    select,
    hand,
    frame,
    rectangle,
    ellipse,
    line,
    arrow,
    polygon,
    star,
    text,
    image
};
enum class UIDesignSidebarTab { layers, assets, documents };
enum class UIDesignExportFormat { png, jpg, pdf, svg };

// The eight ways of lining up a selection.
enum class UIDesignAlignment {
    alignLeft,
    alignCenterHorizontal,
    alignRight,
    alignTop,
    alignCenterVertical,
    alignBottom,
    distributeHorizontal,
    distributeVertical,
};

// An element type's table has its case name, label ("画框", "编组", ...) and symbol name; a sidebar
// tab's its case name, title ("图层", ...) and symbol name; the others only their stored text.
EnumTextTable<UIElementType, 3> enumTextTable(UIElementType);
EnumTextTable<LineCapType> enumTextTable(LineCapType);
EnumTextTable<StrokeStyleType> enumTextTable(StrokeStyleType);
EnumTextTable<StrokeAlignment> enumTextTable(StrokeAlignment);
EnumTextTable<TextAlignmentType> enumTextTable(TextAlignmentType);
EnumTextTable<UIDesignTool> enumTextTable(UIDesignTool);
EnumTextTable<UIDesignSidebarTab, 3> enumTextTable(UIDesignSidebarTab);
EnumTextTable<UIDesignExportFormat> enumTextTable(UIDesignExportFormat); // "PNG", ...
EnumTextTable<UIDesignAlignment> enumTextTable(UIDesignAlignment);

// The file name extension of a format: its stored text in lower case ("png", ...).
QString fileExtension(UIDesignExportFormat format);
