#pragma once

#include "features/uidesign/UIDesignEnums.h"
#include "platform/Date.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The records of one UI design. Coordinates and lengths are canvas points (origin top left, y
// downwards), absolute whatever the parent; colours are hex texts such as "#0D99FF".
//
// JSON form (the stored columns): an element list is an array of objects whose keys are the field
// names; a canvas configuration one object of its seven fields. Written pretty (two spaces), keys
// in field order, an absent parentId or imageData left out. Reading an element list is strict:
// every other key is required, booleans must be JSON booleans, pointCount a JSON integer,
// enumerations raw values; parentId and imageData may be missing or null; any JSON number is
// taken for a number field; other keys (a newer version's) are kept and written back after the
// fields. A canvas configuration is read field by field under the same types: a missing or
// mistyped key leaves only its own field at the default, and the stored text is kept (written
// back as it was until the settings change, and its other keys always).

// One drawing element; every kind shares the forty fields and reads the ones that concern it.
// Keys of no field are kept as they were stored.
struct UIDesignElement
{
    QString id;
    QString name;
    UIElementType type = UIElementType::rectangle;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0; // degrees, clockwise on screen
    double cornerRadius = 0;
    std::optional<QString> parentId; // the containing frame or group
    bool isLocked = false;
    bool isVisible = true;
    double opacity = 1;
    bool clipsContent = false;
    bool hasFill = true;
    QString fillColor = QStringLiteral("#0D99FF");
    double fillOpacity = 1;
    bool hasStroke = false;
    QString strokeColor = QStringLiteral("#000000");
    double strokeOpacity = 1;
    double strokeWidth = 1;
    StrokeStyleType strokeStyle = StrokeStyleType::solid;
    StrokeAlignment strokeAlignment = StrokeAlignment::inside;
    LineCapType lineCap = LineCapType::butt;
    std::int64_t pointCount = 3;
    double innerRadiusRatio = 0.382;
    QString text = QStringLiteral("文本图层");
    double fontSize = 16;
    QString fontFamily = QStringLiteral("SF Pro Display");
    QString fontWeight = QStringLiteral("Regular");
    TextAlignmentType textAlign = TextAlignmentType::left;
    double lineHeight = 1.2;
    std::optional<QString> imageData; // Base64 of the encoded picture
    bool hasShadow = false;
    QString shadowColor = QStringLiteral("#000000");
    double shadowOpacity = 0.15;
    double shadowX = 0;
    double shadowY = 4;
    double shadowBlur = 12;
    double shadowSpread = 0;
    // The stored keys of no field (a newer version's), as a compact JSON object; written back
    // after the forty. Empty when there are none.
    std::string otherFields;

    bool operator==(const UIDesignElement &) const = default;

    QRectF box() const { return { x, y, width, height }; }
    // Whether every number field is finite (JSON has no form for the others).
    bool hasFiniteNumbers() const;

    // A new element of the type with its top-left corner at (x, y), a fresh id and the type's
    // default name, size and style.
    static UIDesignElement defaultElement(UIElementType type, double x, double y);

    nlohmann::ordered_json toJson() const;
};

// The canvas settings saved with a design.
struct CanvasConfig
{
    QString backgroundColorHex = QStringLiteral("#F7F3EB");
    bool showGrid = true;
    double gridSize = 16;
    bool showRulers = true;
    double zoom = 1;
    double panX = 0;
    double panY = 0;

    bool operator==(const CanvasConfig &) const = default;

    nlohmann::ordered_json toJson() const;
};

struct UIDesignDocument
{
    QString id;
    QString title;
    QList<UIDesignElement> elements; // drawing order: the first at the bottom
    CanvasConfig canvasConfig;
    Date createdAt;
    Date updatedAt;
    // The canvas text as the store holds it (empty for a design not stored yet): what the next
    // save writes while canvasConfig still reads from it, and where it takes other keys from.
    std::string canvasConfigText;
    // Not stored: set by the store when the stored element list did not decode (the design is
    // damaged). Such a design opens without elements, read-only, and is never written back over
    // the stored text.
    bool isReadOnly = false;

    // First element with the id; null when there is none.
    const UIDesignElement *element(const QString &elementId) const;
};

// What the list of designs shows of one: the number of its elements, without them.
struct UIDesignSummary
{
    QString id;
    QString title;
    qsizetype elementCount = 0;
    Date updatedAt;

    bool operator==(const UIDesignSummary &) const = default;

    static UIDesignSummary of(const UIDesignDocument &document)
    {
        return { document.id, document.title, document.elements.size(), document.updatedAt };
    }
};

// A named frame size offered for insertion.
struct FramePreset
{
    QUuid id;
    QString category;
    QString name;
    double width = 0;
    double height = 0;
    QString iconName;

    bool operator==(const FramePreset &) const = default;

    // The seven presets, built once (their ids stay the same for the run of the program).
    static const QList<FramePreset> &all();
};

namespace UIDesignJson {

// The stored texts, pretty-printed.
std::string encodeElements(const QList<UIDesignElement> &elements);
std::string encodeCanvasConfig(const CanvasConfig &config);
// Nothing unless the text is an array of which every element decodes under the strict rules.
std::optional<QList<UIDesignElement>> decodeElements(const char *utf8, size_t size);
std::optional<QList<UIDesignElement>> decodeElements(const std::string &text);

struct CanvasConfigReading
{
    CanvasConfig config;
    QStringList unreadableKeys; // missing or mistyped, in field order; all seven for a text that
                                // is no JSON object
};
CanvasConfigReading readCanvasConfig(std::string_view text);
// The canvas text to store for config where storedText is stored: storedText itself while it
// still reads as config; otherwise the seven keys with config's values followed by the stored
// object's other keys as they were.
std::string canvasConfigText(const CanvasConfig &config, std::string_view storedText);

} // namespace UIDesignJson

// An upper-case UUID text, the form of every new id.
QString newUIDesignId();

// The demonstration design: a phone prototype and a desktop card, 21 elements, fresh ids and the
// current time at every call.
UIDesignDocument makeDemoUIDesignDocument();
