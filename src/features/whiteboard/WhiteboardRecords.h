#pragma once

#include "core/EnumText.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The records of the card whiteboard: one board (WhiteboardDocument) with its cards, sections,
// connectors and stored files, and the index of all boards (WhiteboardManifest). Geometry is in
// canvas points, origin top left, y downwards; colours are hex texts with "#", never parsed here.
// Records are plain values; two records are equal when every field is, texts compared after
// canonical (NFC) normalisation and dates by the instant. Their JSON form is WhiteboardJson.

enum class WhiteboardAnchor { top, bottom, left, right };
enum class WhiteboardLineStyle { curved, straight, orthogonal };
enum class WhiteboardArrowType { none, end, both };
// The canvas tool in use; held by the view model, never stored.
enum class WhiteboardToolMode { select, hand, card, section, connector };

// Each case is stored as its name. The line styles and arrow settings also have their label
// ("平滑曲线", "无箭头", ...) and the symbol of the connector's button; a line style has a fourth
// column, the symbol of its entry in the connector's menu (lineStyleMenuSymbol).
EnumTextTable<WhiteboardAnchor> enumTextTable(WhiteboardAnchor);
EnumTextTable<WhiteboardLineStyle, 4> enumTextTable(WhiteboardLineStyle);
EnumTextTable<WhiteboardArrowType, 3> enumTextTable(WhiteboardArrowType);
EnumTextTable<WhiteboardToolMode> enumTextTable(WhiteboardToolMode);

// The menu symbol column of a line style's table: lineStyleMenuSymbol(style).
inline constexpr EnumText::Column lineStyleMenuSymbol { 3 };

// The members of a record's JSON object that this version does not know, kept so that writing
// the record back loses none of a newer version's data: each key (UTF-8) with its value as JSON
// text, in key order. Copies of a record carry them along.
using WhiteboardExtraMembers = QList<std::pair<QByteArray, QByteArray>>;

// The zoom and pan at which a board was last shown.
struct CanvasViewport
{
    double zoom = 1.0;
    double panX = 0;
    double panY = 0;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const CanvasViewport &) const = default;
};

struct WhiteboardCard
{
    QString id;
    QString title;
    QString content;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString colorHex;
    QStringList attachedResourceFileNames;
    qint64 zIndex = 0;
    bool isExpanded = false;
    std::optional<QString> sectionId;
    Date createdAt;
    Date updatedAt;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const WhiteboardCard &other) const;

    QRectF frame() const { return { x, y, width, height }; }
    // The sizes a card takes: no smaller than a resize leaves it, no larger than the board's
    // 8000-point world, which the canvas draws whole.
    static constexpr double minWidth = 160;
    static constexpr double minHeight = 100;
    static constexpr double maxWidth = 8000;
    static constexpr double maxHeight = 8000;
    static QSizeF boundedSize(double width, double height);
    // The middle of that side of the card.
    QPointF anchorPoint(WhiteboardAnchor anchor) const;
};

// A titled frame; the cards name the section they belong to.
struct WhiteboardSection
{
    QString id;
    QString title;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString colorHex;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const WhiteboardSection &other) const;

    QRectF frame() const { return { x, y, width, height }; }
    // x ≤ px < x + width and y ≤ py < y + height: the right and bottom edges lie outside.
    bool contains(QPointF point) const;
};

struct WhiteboardConnector
{
    QString id;
    QString fromCardId;
    WhiteboardAnchor fromAnchor = WhiteboardAnchor::right;
    QString toCardId;
    WhiteboardAnchor toAnchor = WhiteboardAnchor::left;
    QString label;
    QString colorHex;
    WhiteboardLineStyle style = WhiteboardLineStyle::curved;
    WhiteboardArrowType arrow = WhiteboardArrowType::end;
    Date createdAt;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const WhiteboardConnector &other) const;
};

// One file in the board's assets folder.
struct WhiteboardResource
{
    QString id;
    QString fileName;
    QString originalName;
    QString fileType;
    qint64 fileSize = 0;
    Date createdAt;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const WhiteboardResource &other) const;
};

struct WhiteboardDocument
{
    QString id;
    QString name;
    QString description;
    CanvasViewport viewport;
    QList<WhiteboardCard> cards;
    QList<WhiteboardConnector> connectors;
    QList<WhiteboardSection> sections;
    QList<WhiteboardResource> resources;
    Date createdAt;
    Date updatedAt;
    WhiteboardExtraMembers extraMembers {};

    bool operator==(const WhiteboardDocument &other) const;

    // The first card, section or connector with the id; null when there is none.
    WhiteboardCard *card(const QString &cardId);
    const WhiteboardCard *card(const QString &cardId) const;
    WhiteboardSection *section(const QString &sectionId);
    const WhiteboardSection *section(const QString &sectionId) const;
    WhiteboardConnector *connector(const QString &connectorId);
    // Whether every number is finite (JSON has no form for the others).
    bool hasFiniteNumbers() const;
};

// One board's entry in the index.
struct WhiteboardProjectMeta
{
    QString id;
    QString name;
    QString description;
    QString folderName;
    qint64 cardCount = 0;
    qint64 connectorCount = 0;
    qint64 sectionCount = 0;
    qint64 resourceCount = 0;
    Date createdAt;
    Date updatedAt;
    std::optional<QString> coverImageFileName;

    bool operator==(const WhiteboardProjectMeta &other) const;
};

// The index of all boards (projects.json), in list order, newest created first.
struct WhiteboardManifest
{
    QString version = QStringLiteral("1.0");
    Date updatedAt = Date::now();
    QList<WhiteboardProjectMeta> projects;

    bool operator==(const WhiteboardManifest &other) const;

    const WhiteboardProjectMeta *project(const QString &projectId) const;
};

// "prefix" and the first 8 characters of a new UUID in lower case ("card_1a2b3c4d").
QString newWhiteboardId(const QString &prefix, int length = 8);
