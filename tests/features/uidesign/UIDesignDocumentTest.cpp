// The UI design records: defaults of each kind, the strict JSON form, frame presets and the
// demonstration design.
#include "features/uidesign/UIDesignDocument.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QRandomGenerator>

namespace {

std::optional<QList<UIDesignElement>> decode(const std::string &text)
{
    return UIDesignJson::decodeElements(text);
}

// One element object's text with key replaced by value (or left out when value is empty).
std::string elementWith(const std::string &key, const std::string &value)
{
    nlohmann::ordered_json json
        = UIDesignElement::defaultElement(UIElementType::rectangle, 10, 20).toJson();
    if (value.empty())
        json.erase(key);
    else
        json[key] = nlohmann::ordered_json::parse(value);
    return "[" + json.dump() + "]";
}

} // namespace

TEST(UIDesignDocument, DefaultElementsFollowTheirKind)
{
    struct Case
    {
        UIElementType type;
        const char *name;
        double width, height;
        bool hasFill;
        const char *fill;
        bool hasStroke;
        const char *stroke;
        double strokeWidth;
        double cornerRadius;
    };
    const Case cases[] = {
        { UIElementType::frame, "画框 Frame", 375, 667, true, "#FFFFFF", true, "#E2E8F0", 1, 16 },
        { UIElementType::group, "编组 Group", 200, 150, false, "#3B82F6", false, "#000000", 1, 0 },
        { UIElementType::rectangle, "矩形", 140, 90, true, "#0D99FF", false, "#000000", 1, 8 },
        { UIElementType::ellipse, "圆形", 100, 100, true, "#10B981", false, "#000000", 1, 0 },
        { UIElementType::line, "直线", 160, 2, false, "#3B82F6", true, "#2D261E", 2, 0 },
        { UIElementType::arrow, "箭头", 160, 2, false, "#3B82F6", true, "#D97B29", 2.5, 0 },
        { UIElementType::polygon, "三角形", 100, 90, true, "#F59E0B", false, "#000000", 1, 4 },
        { UIElementType::star, "星形", 100, 100, true, "#EC4899", false, "#000000", 1, 0 },
        { UIElementType::text, "文本", 180, 40, true, "#1E293B", false, "#000000", 1, 0 },
        { UIElementType::image, "图片", 180, 120, true, "#E2E8F0", true, "#CBD5E1", 1, 8 },
    };
    for (const Case &c : cases) {
        const UIDesignElement e = UIDesignElement::defaultElement(c.type, 10, 20);
        SCOPED_TRACE(EnumText::text(c.type).toStdString());
        EXPECT_EQ(e.name, QString::fromUtf8(c.name));
        EXPECT_EQ(e.box(), QRectF(10, 20, c.width, c.height));
        EXPECT_EQ(e.hasFill, c.hasFill);
        EXPECT_EQ(e.fillColor, QLatin1String(c.fill));
        EXPECT_EQ(e.hasStroke, c.hasStroke);
        EXPECT_EQ(e.strokeColor, QLatin1String(c.stroke));
        EXPECT_EQ(e.strokeWidth, c.strokeWidth);
        EXPECT_EQ(e.cornerRadius, c.cornerRadius);
        EXPECT_EQ(e.id.size(), 36);
        EXPECT_EQ(e.id, e.id.toUpper());
        EXPECT_FALSE(e.parentId);
        EXPECT_EQ(e.fontFamily, QStringLiteral("SF Pro Display"));
    }
    const auto line = UIDesignElement::defaultElement(UIElementType::line, 10, 20);
    EXPECT_EQ(line.lineCap, LineCapType::round);
    const auto frame = UIDesignElement::defaultElement(UIElementType::frame, 0, 0);
    EXPECT_TRUE(frame.clipsContent && frame.hasShadow);
    EXPECT_EQ(frame.shadowOpacity, 0.08);
    EXPECT_EQ(frame.shadowY, 8);
    EXPECT_EQ(frame.shadowBlur, 24);
    const auto star = UIDesignElement::defaultElement(UIElementType::star, 0, 0);
    EXPECT_EQ(star.pointCount, 5);
    EXPECT_EQ(star.innerRadiusRatio, 0.4);
    const auto text = UIDesignElement::defaultElement(UIElementType::text, 0, 0);
    EXPECT_EQ(text.text, QStringLiteral("Kelo UI 设计"));
    EXPECT_EQ(text.fontWeight, QStringLiteral("Semibold"));
    EXPECT_EQ(text.fontSize, 18);
    EXPECT_NE(UIDesignElement::defaultElement(UIElementType::text, 0, 0).id, text.id);
}

TEST(UIDesignDocument, ElementsSurviveTheStoredTextFieldForField)
{
    QList<UIDesignElement> elements;
    for (UIElementType type : EnumText::values<UIElementType>())
        elements << UIDesignElement::defaultElement(type, -12.25, 1e6 / 3);
    elements[1].parentId = elements[0].id;
    elements[3].rotation = 359.999;
    elements[4].pointCount = -7;
    elements[5].text = QStringLiteral("多行\n\"引号\" 😀");
    // A picture of several megabytes.
    QByteArray bytes(3 * 1024 * 1024, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    elements[9].imageData = QString::fromLatin1(bytes.toBase64());

    const std::string text = UIDesignJson::encodeElements(elements);
    EXPECT_NE(text.find("\n  {\n    \"id\""), std::string::npos) << "pretty, in field order";
    // Absent optionals leave no key.
    const auto json = nlohmann::json::parse(text);
    EXPECT_FALSE(json[0].contains("parentId"));
    EXPECT_FALSE(json[0].contains("imageData"));
    EXPECT_TRUE(json[0]["pointCount"].is_number_integer());

    const auto back = decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, elements);
}

TEST(UIDesignDocument, ReadingIsStrict)
{
    struct Case
    {
        const char *key;
        const char *value; // "" leaves the key out
        bool decodes;
    };
    const Case cases[] = {
        { "parentId", "null", true },
        { "imageData", "null", true },
        { "parentId", "\"P\"", true },
        { "x", "100", true }, // whole numbers as other writers store them
        { "opacity", "1", true },
        { "extra", "{\"a\":[1,{\"b\":null}]}", true },
        { "shadowSpread", "", false }, // a required key missing
        { "isLocked", "", false },
        { "isLocked", "1", false }, // a number for a boolean
        { "hasFill", "\"true\"", false },
        { "pointCount", "2.5", false },
        { "pointCount", "3.0", false }, // an integer, not a number with a fraction
        { "type", "\"circle\"", false }, // no such kind
        { "lineCap", "\"Round\"", false },
        { "x", "\"1\"", false },
        { "x", "null", false },
        { "parentId", "12", false },
        { "name", "[\"a\"]", false },
    };
    for (const Case &c : cases) {
        const std::string text = elementWith(c.key, c.value);
        EXPECT_EQ(decode(text).has_value(), c.decodes) << c.key << " = " << c.value;
    }
    const auto parentNull = decode(elementWith("parentId", "null"));
    ASSERT_TRUE(parentNull);
    EXPECT_FALSE(parentNull->first().parentId);
    EXPECT_EQ(decode(elementWith("x", "100"))->first().x, 100);
    for (const char *text : { "", "{}", "[1]", "[[]]", "[] []", "null", "[{}]" })
        EXPECT_FALSE(decode(text)) << text;
    EXPECT_TRUE(decode("[]"));
    EXPECT_TRUE(decode(" [ ] "));
}

TEST(UIDesignDocument, CanvasConfigReadsEachKeyOnItsOwn)
{
    const CanvasConfig defaults;
    const std::string all = R"({"backgroundColorHex":"#112233","showGrid":false,"gridSize":8,)"
                            R"("showRulers":false,"zoom":2,"panX":-5,"panY":6})";
    const CanvasConfig set { "#112233", false, 8, false, 2, -5, 6 };
    const auto read = UIDesignJson::readCanvasConfig(all);
    EXPECT_EQ(read.config, set);
    EXPECT_TRUE(read.unreadableKeys.isEmpty());

    // A mistyped or missing key defaults alone; no object at all defaults everything.
    const auto mistyped = UIDesignJson::readCanvasConfig(
        R"({"backgroundColorHex":"#112233","showGrid":1,"gridSize":"8","showRulers":false,)"
        R"("zoom":2,"panY":6})");
    CanvasConfig expected = set;
    expected.showGrid = defaults.showGrid;
    expected.gridSize = defaults.gridSize;
    expected.panX = defaults.panX;
    EXPECT_EQ(mistyped.config, expected);
    EXPECT_EQ(mistyped.unreadableKeys, QStringList({ "showGrid", "gridSize", "panX" }));
    for (const char *text : { "", "not json", "[]", "null" }) {
        EXPECT_EQ(UIDesignJson::readCanvasConfig(text).config, defaults) << text;
        EXPECT_EQ(UIDesignJson::readCanvasConfig(text).unreadableKeys.size(), 7) << text;
    }

    // The text to store: the stored one while it still reads the same, else the seven keys in
    // order followed by the stored object's other keys.
    const std::string withMore = R"({"showGrid":"yes","gridSize":8,"layout":{"columns":12}})";
    const CanvasConfig fromMore = UIDesignJson::readCanvasConfig(withMore).config;
    EXPECT_EQ(UIDesignJson::canvasConfigText(fromMore, withMore), withMore);
    CanvasConfig changed = fromMore;
    changed.showRulers = false;
    const std::string rewritten = UIDesignJson::canvasConfigText(changed, withMore);
    EXPECT_EQ(UIDesignJson::readCanvasConfig(rewritten).config, changed);
    const auto json = nlohmann::ordered_json::parse(rewritten);
    QStringList keys;
    for (const auto &item : json.items())
        keys << QString::fromStdString(item.key());
    EXPECT_EQ(keys,
        QStringList({ "backgroundColorHex", "showGrid", "gridSize", "showRulers", "zoom", "panX",
            "panY", "layout" }));
    EXPECT_EQ(json["layout"]["columns"], 12);
    EXPECT_EQ(UIDesignJson::canvasConfigText(changed, rewritten), rewritten);
    EXPECT_EQ(UIDesignJson::readCanvasConfig(UIDesignJson::canvasConfigText(defaults, "")).config,
        defaults);
}

// The stored canvas text: the seven keys in order, two spaces a level, every number with its
// fraction (8.0) as designs saved so far have it.
TEST(UIDesignDocument, CanvasConfigIsWrittenInItsStoredForm)
{
    EXPECT_EQ(UIDesignJson::encodeCanvasConfig({ "#112233", false, 8, true, 1.25, -5, 0 }),
        "{\n"
        "  \"backgroundColorHex\": \"#112233\",\n"
        "  \"showGrid\": false,\n"
        "  \"gridSize\": 8.0,\n"
        "  \"showRulers\": true,\n"
        "  \"zoom\": 1.25,\n"
        "  \"panX\": -5.0,\n"
        "  \"panY\": 0.0\n"
        "}");
}

TEST(UIDesignDocument, FramePresetsAreBuiltOnce)
{
    const QList<FramePreset> &presets = FramePreset::all();
    ASSERT_EQ(presets.size(), 7);
    EXPECT_EQ(presets, FramePreset::all());
    EXPECT_EQ(presets.first().name, QStringLiteral("iPhone 16 Pro"));
    EXPECT_EQ(presets.first().width, 393);
    EXPECT_EQ(presets.at(5).category, QStringLiteral("手表"));
    EXPECT_EQ(presets.last().name, QStringLiteral("卡片封面 (16:9)"));
    EXPECT_EQ(presets.last().iconName, QStringLiteral("photo"));
}

TEST(UIDesignDocument, DemoDesignsDifferOnlyInIdsAndSurviveTheStoredText)
{
    const UIDesignDocument a = makeDemoUIDesignDocument();
    const UIDesignDocument b = makeDemoUIDesignDocument();
    ASSERT_EQ(a.elements.size(), 21);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.title, b.title);
    EXPECT_TRUE(a.title.endsWith(QStringLiteral("Demo")));
    EXPECT_EQ(a.canvasConfig, b.canvasConfig);
    EXPECT_EQ(a.canvasConfig.panX, 40);
    EXPECT_EQ(a.canvasConfig.panY, 30);
    for (const UIDesignDocument *d : { &a, &b }) {
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(d->elements[i].parentId.has_value(), i >= 1 && i <= 16) << i;
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(d->elements[i].parentId, d->elements[0].id);
    }
    for (int i = 0; i < 21; ++i) {
        UIDesignElement x = a.elements[i];
        UIDesignElement y = b.elements[i];
        EXPECT_NE(x.id, y.id);
        x.id = y.id;
        x.parentId = y.parentId;
        EXPECT_EQ(x, y) << i;
    }
    EXPECT_EQ(a.elements[4].rotation, 6);
    EXPECT_EQ(a.elements[5].fillOpacity, 0.25);
    EXPECT_EQ(a.elements[18].strokeStyle, StrokeStyleType::dashed);
    EXPECT_EQ(a.elements[20].pointCount, 6);
    EXPECT_EQ(UIDesignJson::decodeElements(UIDesignJson::encodeElements(a.elements)), a.elements);
}
