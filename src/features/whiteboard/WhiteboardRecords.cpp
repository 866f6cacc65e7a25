/*
 * Gives the board records their equality, their lookups by id and their geometry, and ties each
 * enum to a table of texts. Equality builds upwards: a document compares its lists element by
 * element through the operators of cards, sections, connectors and resources, and a manifest does
 * the same with its projects. A separate walk over the document tells whether its floating-point
 * numbers are finite, which the JSON form requires.
 */
#include "features/whiteboard/WhiteboardRecords.h"

#include "core/EnumText.h"
#include "core/SameText.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// Each row pairs an enumerator with its texts, and a number after the enum type in the row's
// template counts the text columns. A new enumerator needs a row here as well.
constexpr EnumTextRow<WhiteboardAnchor> kAnchors[] = {
    { WhiteboardAnchor::top, u"top" },
    { WhiteboardAnchor::bottom, u"bottom" },
    { WhiteboardAnchor::left, u"left" },
    { WhiteboardAnchor::right, u"right" },
};
constexpr EnumTextRow<WhiteboardLineStyle, 4> kLineStyles[] = {
    { WhiteboardLineStyle::curved, u"curved", u"平滑曲线", u"point.3.connected.trianglepath.dotted",
        u"point.3.connected.trianglepath.dotted" },
    { WhiteboardLineStyle::straight, u"straight", u"直接连线", u"line.diagonal",
        u"point.3.connected.trianglepath.dotted" },
    { WhiteboardLineStyle::orthogonal, u"orthogonal", u"直角折线", u"arrow.triangle.branch",
        u"arrow.triangle.branch" },
};
constexpr EnumTextRow<WhiteboardArrowType, 3> kArrowTypes[] = {
    { WhiteboardArrowType::none, u"none", u"无箭头", u"minus" },
    { WhiteboardArrowType::end, u"end", u"单向终点", u"arrow.right" },
    { WhiteboardArrowType::both, u"both", u"双向箭头", u"arrow.left.and.right" },
};
constexpr EnumTextRow<WhiteboardToolMode> kToolModes[] = {
    { WhiteboardToolMode::select, u"select" },
    { WhiteboardToolMode::hand, u"hand" },
    { WhiteboardToolMode::card, u"card" },
    { WhiteboardToolMode::section, u"section" },
    { WhiteboardToolMode::connector, u"connector" },
};

} // namespace

// The parameter is unnamed because only its type matters: it selects the overload, and with it the
// table, for an enum. These functions stand outside the unnamed namespace so that other source
// files can link to them.
EnumTextTable<WhiteboardAnchor> enumTextTable(WhiteboardAnchor)
{
    return kAnchors;
}

EnumTextTable<WhiteboardLineStyle, 4> enumTextTable(WhiteboardLineStyle)
{
    return kLineStyles;
}

EnumTextTable<WhiteboardArrowType, 3> enumTextTable(WhiteboardArrowType)
{
    return kArrowTypes;
}

EnumTextTable<WhiteboardToolMode> enumTextTable(WhiteboardToolMode)
{
    return kToolModes;
}

namespace {

// True for an empty list; one NaN or infinity makes it false.
bool finite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

// Compares every field by hand, so a new field must be added here or a change to it goes
// unnoticed. Numbers are compared exactly, without tolerance, and a card with a NaN coordinate is
// unequal even to itself.
bool WhiteboardCard::operator==(const WhiteboardCard &o) const
{
    return sameText(id, o.id) && sameText(title, o.title) && sameText(content, o.content)
        && x == o.x && y == o.y && width == o.width && height == o.height
        && sameText(colorHex, o.colorHex)
        && sameTexts(attachedResourceFileNames, o.attachedResourceFileNames) && zIndex == o.zIndex
        && isExpanded == o.isExpanded && sameText(sectionId, o.sectionId)
        && createdAt == o.createdAt && updatedAt == o.updatedAt && extraMembers == o.extraMembers;
}

QSizeF WhiteboardCard::boundedSize(double width, double height)
{
    // A side that is not a number takes the smallest size.
    const auto bounded = [](double side, double least, double most) {
        // std::clamp would hand a NaN back, since both of its comparisons are false for it; hence
        // the test before it. An infinite side needs no such test and ends at the nearer bound.
        return std::isnan(side) ? least : std::clamp(side, least, most);
    };
    return { bounded(width, minWidth, maxWidth), bounded(height, minHeight, maxHeight) };
}

// Gives the middle of the chosen side, with y growing downwards. A card at (100, 50) sized 200 by
// 100 has top (200, 50), bottom (200, 150), left (100, 100) and right (300, 100).
QPointF WhiteboardCard::anchorPoint(WhiteboardAnchor anchor) const
{
    switch (anchor) {
    case WhiteboardAnchor::top:
        return { x + width * 0.5, y };
    case WhiteboardAnchor::bottom:
        return { x + width * 0.5, y + height };
    case WhiteboardAnchor::left:
        return { x, y + height * 0.5 };
    case WhiteboardAnchor::right:
        return { x + width, y + height * 0.5 };
    }
    return { x, y };
}

bool WhiteboardSection::operator==(const WhiteboardSection &o) const
{
    return sameText(id, o.id) && sameText(title, o.title) && x == o.x && y == o.y
        && width == o.width && height == o.height && sameText(colorHex, o.colorHex)
        && extraMembers == o.extraMembers;
}

bool WhiteboardSection::contains(QPointF point) const
{
    // The left and top edges belong to the section, the right and bottom ones do not. With x 0 and
    // width 100, 0 is inside and 100 is outside, so two sections that touch never both claim a
    // point on their shared edge. A section of zero width or height contains nothing.
    return x <= point.x() && point.x() < x + width && y <= point.y() && point.y() < y + height;
}

bool WhiteboardConnector::operator==(const WhiteboardConnector &o) const
{
    return sameText(id, o.id) && sameText(fromCardId, o.fromCardId) && fromAnchor == o.fromAnchor
        && sameText(toCardId, o.toCardId) && toAnchor == o.toAnchor && sameText(label, o.label)
        && sameText(colorHex, o.colorHex) && style == o.style && arrow == o.arrow
        && createdAt == o.createdAt && extraMembers == o.extraMembers;
}

bool WhiteboardResource::operator==(const WhiteboardResource &o) const
{
    return sameText(id, o.id) && sameText(fileName, o.fileName)
        && sameText(originalName, o.originalName) && sameText(fileType, o.fileType)
        && fileSize == o.fileSize && createdAt == o.createdAt && extraMembers == o.extraMembers;
}

// The viewport and updatedAt count too, so panning or zooming alone makes two documents unequal.
// The lists must also agree in order, not just in content.
bool WhiteboardDocument::operator==(const WhiteboardDocument &o) const
{
    return sameText(id, o.id) && sameText(name, o.name) && sameText(description, o.description)
        && viewport == o.viewport && cards == o.cards && connectors == o.connectors
        && sections == o.sections && resources == o.resources && createdAt == o.createdAt
        && updatedAt == o.updatedAt && extraMembers == o.extraMembers;
}

// Returns the first card with this id, or null. The pointer leads into the cards list itself, so
// edits through it change the document, and it must not be used after cards are added or removed.
// Ids are matched exactly, case included.
WhiteboardCard *WhiteboardDocument::card(const QString &cardId)
{
    for (WhiteboardCard &c : cards) {
        if (c.id == cardId)
            return &c;
    }
    return nullptr;
}

const WhiteboardCard *WhiteboardDocument::card(const QString &cardId) const
{
    for (const WhiteboardCard &c : cards) {
        if (c.id == cardId)
            return &c;
    }
    return nullptr;
}

WhiteboardSection *WhiteboardDocument::section(const QString &sectionId)
{
    for (WhiteboardSection &s : sections) {
        if (s.id == sectionId)
            return &s;
    }
    return nullptr;
}

const WhiteboardSection *WhiteboardDocument::section(const QString &sectionId) const
{
    for (const WhiteboardSection &s : sections) {
        if (s.id == sectionId)
            return &s;
    }
    return nullptr;
}

WhiteboardConnector *WhiteboardDocument::connector(const QString &connectorId)
{
    for (WhiteboardConnector &c : connectors) {
        if (c.id == connectorId)
            return &c;
    }
    return nullptr;
}

// Covers positions, sizes, the viewport and the dates, since a date is held as floating-point
// seconds. A new floating-point field in any of these records must join its list here. It stops at
// the first value that is not finite.
bool WhiteboardDocument::hasFiniteNumbers() const
{
    if (!finite({ viewport.zoom, viewport.panX, viewport.panY, createdAt.secondsSince1970,
            updatedAt.secondsSince1970 }))
        return false;
    for (const WhiteboardCard &c : cards) {
        if (!finite({ c.x, c.y, c.width, c.height, c.createdAt.secondsSince1970,
                c.updatedAt.secondsSince1970 }))
            return false;
    }
    for (const WhiteboardSection &s : sections) {
        if (!finite({ s.x, s.y, s.width, s.height }))
            return false;
    }
    for (const WhiteboardConnector &c : connectors) {
        if (!finite({ c.createdAt.secondsSince1970 }))
            return false;
    }
    for (const WhiteboardResource &r : resources) {
        if (!finite({ r.createdAt.secondsSince1970 }))
            return false;
    }
    return true;
}

bool WhiteboardProjectMeta::operator==(const WhiteboardProjectMeta &o) const
{
    return sameText(id, o.id) && sameText(name, o.name) && sameText(description, o.description)
        && sameText(folderName, o.folderName) && cardCount == o.cardCount
        && connectorCount == o.connectorCount && sectionCount == o.sectionCount
        && resourceCount == o.resourceCount && createdAt == o.createdAt && updatedAt == o.updatedAt
        && sameText(coverImageFileName, o.coverImageFileName);
}

bool WhiteboardManifest::operator==(const WhiteboardManifest &o) const
{
    return sameText(version, o.version) && updatedAt == o.updatedAt && projects == o.projects;
}

// Null when no entry has the id; otherwise the pointer is valid only as long as the manifest keeps
// its projects list unchanged.
const WhiteboardProjectMeta *WhiteboardManifest::project(const QString &projectId) const
{
    for (const WhiteboardProjectMeta &entry : projects) {
        if (entry.id == projectId)
            return &entry;
    }
    return nullptr;
}

QString newWhiteboardId(const QString &prefix, int length)
{
    // Only the UUID part is cut and lowercased; the prefix stays as given. The text has hyphens
    // after 8, 12, 16 and 20 hex digits, so length 8 gives 8 digits, while 12 gives 8 digits, a
    // hyphen and 3 more. A length of 36 or above takes the whole UUID, and a shorter one makes
    // equal ids more likely, which is not checked here.
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).left(length).toLower();
}
