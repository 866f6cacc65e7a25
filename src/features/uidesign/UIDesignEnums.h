#pragma once

#include <QList>
#include <QString>

#include <optional>

// The small vocabularies of the UI design board. Each raw value is the case name (the export
// formats excepted: "PNG", "JPG", "PDF", "SVG"), which is also the form stored in the element
// JSON. Reading a raw value is exact: any other text gives nothing.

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

QList<UIElementType> allUIElementTypes();
QList<LineCapType> allLineCapTypes();
QList<StrokeStyleType> allStrokeStyleTypes();
QList<StrokeAlignment> allStrokeAlignments();
QList<TextAlignmentType> allTextAlignmentTypes();
QList<UIDesignTool> allUIDesignTools();
QList<UIDesignSidebarTab> allUIDesignSidebarTabs();
QList<UIDesignExportFormat> allUIDesignExportFormats();
QList<UIDesignAlignment> allUIDesignAlignments();

QString rawValue(UIElementType type);
QString rawValue(LineCapType cap);
QString rawValue(StrokeStyleType style);
QString rawValue(StrokeAlignment alignment);
QString rawValue(TextAlignmentType alignment);
QString rawValue(UIDesignTool tool);
QString rawValue(UIDesignSidebarTab tab);
QString rawValue(UIDesignExportFormat format); // "PNG", ...
QString rawValue(UIDesignAlignment alignment);

// Exact raw value to case; nothing for any other text. The template is specialised for each
// enumeration above.
template<typename Enum> std::optional<Enum> fromRawValue(const QString &raw);
template<> std::optional<UIElementType> fromRawValue(const QString &raw);
template<> std::optional<LineCapType> fromRawValue(const QString &raw);
template<> std::optional<StrokeStyleType> fromRawValue(const QString &raw);
template<> std::optional<StrokeAlignment> fromRawValue(const QString &raw);
template<> std::optional<TextAlignmentType> fromRawValue(const QString &raw);
template<> std::optional<UIDesignTool> fromRawValue(const QString &raw);
template<> std::optional<UIDesignSidebarTab> fromRawValue(const QString &raw);
template<> std::optional<UIDesignExportFormat> fromRawValue(const QString &raw);
template<> std::optional<UIDesignAlignment> fromRawValue(const QString &raw);

QString displayName(UIElementType type); // "画框", "编组", ...
QString iconName(UIElementType type); // platform symbol name
// The file name extension of a format: its raw value in lower case ("png", ...).
QString fileExtension(UIDesignExportFormat format);
