// Sections, connectors and card images of the open board.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "features/whiteboard/WhiteboardStorageService.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Space between the cards and the frame that is fitted around them, larger at the top than at the
// other sides.
constexpr double kSectionMarginSide = 36;
constexpr double kSectionMarginTop = 54;
constexpr double kSectionMarginBottom = 36;
// Smallest size of a fitted frame. Resizing by hand may go lower, down to the resized minimum
// below.
constexpr double kFittedMinWidth = 300;
constexpr double kFittedMinHeight = 220;
constexpr double kResizedMinWidth = 220;
constexpr double kResizedMinHeight = 140;
// A section drag has to be longer than this before it changes the board; a movement of exactly 2
// does not count.
constexpr double kSectionDragThreshold = 2.0;
// How far outside a card's edges the pointer may be and still catch that card as the end of a
// connector.
constexpr double kConnectionCatchDistance = 48;
constexpr double kImageCardMinHeight = 260;
// The largest file a card takes as a picture.
constexpr qint64 kMostImageBytes = qint64(256) << 20;
const QString kSectionColor = QStringLiteral("#EEF2FF");
const QString kSectionTitle = QStringLiteral("新分组");

} // namespace

// Null when no board is open or the id is unknown. As with card, look the section up again after
// pushUndo instead of keeping the pointer.
WhiteboardSection *WhiteboardViewModel::section(const QString &sectionId)
{
    return m_currentDocument ? m_currentDocument->section(sectionId) : nullptr;
}

QString WhiteboardViewModel::newSectionId() const
{
    QString id;
    do
        id = newWhiteboardId(QStringLiteral("sec_"));
    while (m_currentDocument && m_currentDocument->section(id));
    return id;
}

QString WhiteboardViewModel::newConnectorId() const
{
    QString id;
    do
        id = newWhiteboardId(QStringLiteral("conn_"));
    // Compares with all connectors of the open board and draws again on a match. Without a board
    // the first id is taken.
    while (m_currentDocument
        && std::any_of(m_currentDocument->connectors.cbegin(), m_currentDocument->connectors.cend(),
            [&](const WhiteboardConnector &c) { return c.id == id; }));
    return id;
}

// Needs an open board. A card in no section has an empty sectionId, which equals no string, so it
// is not counted as a member for whatever id is passed.
QSet<QString> WhiteboardViewModel::sectionMemberIds(const QString &sectionId) const
{
    QSet<QString> members;
    for (const WhiteboardCard &c : std::as_const(m_currentDocument->cards)) {
        if (c.sectionId == sectionId)
            members.insert(c.id);
    }
    return members;
}

// Tells the delete confirmations how many cards a section holds. Like sectionMemberIds it
// dereferences the document unchecked, so callers look the section up first.
qint64 WhiteboardViewModel::sectionMemberCount(const QString &sectionId) const
{
    return std::count_if(m_currentDocument->cards.cbegin(), m_currentDocument->cards.cend(),
        [&](const WhiteboardCard &c) { return c.sectionId == sectionId; });
}

// The frame around the cards' stored rectangles, with the margins and the smallest size.
QRectF WhiteboardViewModel::sectionFrameAround(const QList<WhiteboardCard> &cards) const
{
    // The list must not be empty, as the first card supplies the starting bounds; both callers
    // test for that.
    double minX = cards.first().x;
    double minY = cards.first().y;
    double maxX = cards.first().x + cards.first().width;
    double maxY = cards.first().y + cards.first().height;
    for (const WhiteboardCard &c : cards) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x + c.width);
        maxY = std::max(maxY, c.y + c.height);
    }
    // One card of 260 x 180 at (100, 100) gives a frame at (64, 46) of 332 x 270. When a minimum
    // applies, the corner stays and the surplus falls to the right and below: a card 100 wide
    // needs 172 and gets 300.
    return QRectF(minX - kSectionMarginSide, minY - kSectionMarginTop,
        std::max(kFittedMinWidth, (maxX - minX) + 2 * kSectionMarginSide),
        std::max(kFittedMinHeight, (maxY - minY) + kSectionMarginTop + kSectionMarginBottom));
}

QPointF WhiteboardViewModel::defaultSectionPlace() const
{
    // Follows pan and zoom like the default place of a new card: a horizontal pan of 100 at zoom 2
    // gives x = 160 - 50 = 110.
    return { 160 - m_panOffset.width() / m_zoom, 120 - m_panOffset.height() / m_zoom };
}

// Sections

void WhiteboardViewModel::groupCardsIntoSection(const QString &title)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    // Collected from the board's cards rather than from the selected ids, so an id without a card
    // adds nothing and the count in the title is right.
    QList<WhiteboardCard> members;
    for (const WhiteboardCard &c : std::as_const(m_currentDocument->cards)) {
        if (m_selectedCardIds.contains(c.id))
            members.append(c);
    }
    pushUndo();
    WhiteboardSection s;
    s.id = newSectionId();
    s.colorHex = kSectionColor;
    // Without a selected card the section is created empty, at the default place and with a fixed
    // size, because sectionFrameAround cannot take an empty list.
    if (members.isEmpty()) {
        const QPointF place = defaultSectionPlace();
        s.x = place.x();
        s.y = place.y();
        s.width = 500;
        s.height = 380;
        s.title = title;
    } else {
        const QRectF frame = sectionFrameAround(members);
        s.x = frame.x();
        s.y = frame.y();
        s.width = frame.width();
        s.height = frame.height();
        // The given title is used for one card or none. With several cards it is replaced by a
        // generated one that holds their number.
        s.title = members.size() == 1 ? title
                                      : QStringLiteral("分组 (") + QString::number(members.size())
                + QStringLiteral("张卡片)");
    }
    // A card belongs to one section at most, so a card from another section changes over to this
    // one. The frame of the section it leaves is not refitted.
    for (WhiteboardCard &c : m_currentDocument->cards) {
        if (m_selectedCardIds.contains(c.id))
            c.sectionId = s.id;
    }
    m_currentDocument->sections.append(s);
    // The selection passes from the cards to the new section.
    m_selectedSectionId = s.id;
    m_selectedCardIds.clear();
    publish(Document | Selection);
    markChanged();
    showToast(QStringLiteral("已创建分组「") + s.title + QStringLiteral("」"));
}

void WhiteboardViewModel::addSection(std::optional<QPointF> point)
{
    // With cards selected this becomes a grouping: the new frame goes around those cards and the
    // given point is ignored.
    if (!m_selectedCardIds.isEmpty()) {
        groupCardsIntoSection(kSectionTitle);
        return;
    }
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    pushUndo();
    const QPointF place = point.value_or(defaultSectionPlace());
    // The values are assigned by position, so their order has to match the fields of
    // WhiteboardSection; reordering two fields of the same type there would still compile.
    const WhiteboardSection s { newSectionId(), kSectionTitle, place.x(), place.y(), 480, 340,
        kSectionColor };
    m_currentDocument->sections.append(s);
    m_selectedSectionId = s.id;
    publish(Document | Selection);
    markChanged();
}

void WhiteboardViewModel::resizeSection(
    const QString &sectionId, double widthChange, double heightChange)
{
    WhiteboardSection *s = section(sectionId);
    if (!s)
        return;
    // The changes are differences to the stored size, and the top left corner stays. A width of
    // 300 changed by -120 would be 180 and is raised to 220. The section's cards neither move nor
    // change membership.
    const double width = std::max(kResizedMinWidth, s->width + widthChange);
    const double height = std::max(kResizedMinHeight, s->height + heightChange);
    // Compared after the minimum is applied, so pulling further on a section already at its
    // smallest size adds no undo step.
    if (std::fabs(width - s->width) <= 0.5 && std::fabs(height - s->height) <= 0.5)
        return;
    const Batch batch(m_changes);
    pushUndo();
    s = section(sectionId);
    s->width = width;
    s->height = height;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::fitSectionToCards(const QString &sectionId)
{
    if (!section(sectionId))
        return;
    // Members are found by their sectionId, not by where they lie, so a member far outside the old
    // frame stretches the new one to reach it.
    QList<WhiteboardCard> members;
    for (const WhiteboardCard &c : std::as_const(m_currentDocument->cards)) {
        if (c.sectionId == sectionId)
            members.append(c);
    }
    // Checked before pushUndo, so that the message alone leaves no undo step behind, and before
    // sectionFrameAround, which needs at least one card.
    if (members.isEmpty()) {
        showToast(QStringLiteral("该分组内暂无卡片，无需自适应"));
        return;
    }
    const Batch batch(m_changes);
    pushUndo();
    const QRectF frame = sectionFrameAround(members);
    WhiteboardSection *s = section(sectionId);
    s->x = frame.x();
    s->y = frame.y();
    s->width = frame.width();
    s->height = frame.height();
    publish(Document);
    markChanged();
    showToast(QStringLiteral("已自适应调整分组大小"));
}

// As with cards, the offset is the total since the drag began and replaces the previous one. The
// document stays unchanged meanwhile; liveCards adds the offset to the member cards.
void WhiteboardViewModel::beginSectionDrag(const QString &sectionId, QSizeF offset)
{
    if (m_draggingSectionId != sectionId)
        m_draggingSectionId = sectionId;
    m_draggingSectionOffset = offset;
    publish(Drag);
}

void WhiteboardViewModel::endSectionDrag(const QString &sectionId, QSizeF offset)
{
    const Batch batch(m_changes);
    // An offset of (2, 0) has length 2 and is dropped, while (2, 1) has length 2.24 and is
    // applied.
    if (section(sectionId) && std::hypot(offset.width(), offset.height()) > kSectionDragThreshold) {
        pushUndo();
        WhiteboardSection *s = section(sectionId);
        s->x += offset.width();
        s->y += offset.height();
        const Date now = Date::now();
        // The members move by the same offset as the frame and so keep their places within it, and
        // no membership has to be worked out again. Cards that merely lie over the section stay
        // where they are.
        for (WhiteboardCard &c : m_currentDocument->cards) {
            if (c.sectionId == sectionId) {
                c.x += offset.width();
                c.y += offset.height();
                c.updatedAt = now;
            }
        }
        publish(Document);
        markChanged();
    }
    // Reached also after a drag that was too short or whose section is gone, so liveCards stops
    // adding the offset.
    m_draggingSectionId.reset();
    m_draggingSectionOffset = QSizeF(0, 0);
    publish(Drag);
}

void WhiteboardViewModel::renameSection(const QString &sectionId, const QString &title)
{
    // Surrounding space is removed first, so a title of blanks counts as empty and the old title
    // stays.
    const QString trimmed = title.trimmed();
    if (!section(sectionId) || trimmed.isEmpty())
        return;
    const Batch batch(m_changes);
    pushUndo();
    section(sectionId)->title = trimmed;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::setSectionColor(const QString &sectionId, const QString &color)
{
    if (!section(sectionId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    section(sectionId)->colorHex = color;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::selectSection(const QString &sectionId)
{
    if (!m_currentDocument)
        return;
    // Selects the section together with its member cards, so that card commands act on the whole
    // group. selectOnlySection marks the section alone.
    m_selectedCardIds = sectionMemberIds(sectionId);
    m_selectedSectionId = sectionId;
    publish(Selection);
}

void WhiteboardViewModel::selectOnlySection(const QString &sectionId)
{
    m_selectedSectionId = sectionId;
    // With the cards deselected, commands for selected cards find nothing to act on.
    m_selectedCardIds.clear();
    m_selectedConnectorId.reset();
    publish(Selection);
}

void WhiteboardViewModel::dissolveSection(const QString &sectionId)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    pushUndo();
    m_currentDocument->sections.removeIf(
        [&](const WhiteboardSection &s) { return s.id == sectionId; });
    // The cards stay on the board at their places and merely lose their membership, so none refers
    // to a section that no longer exists.
    for (WhiteboardCard &c : m_currentDocument->cards) {
        if (c.sectionId == sectionId)
            c.sectionId.reset();
    }
    if (m_selectedSectionId == sectionId)
        m_selectedSectionId.reset();
    publish(Document | Selection);
    markChanged();
    showToast(QStringLiteral("已解散分组 (卡片已保留)"));
}

void WhiteboardViewModel::deleteSectionAndMembers(const QString &sectionId)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Gathered before the cards are removed, because the connectors and the selection below still
    // need the ids and could not find them afterwards.
    const QSet<QString> members = sectionMemberIds(sectionId);
    m_currentDocument->cards.removeIf(
        [&](const WhiteboardCard &c) { return members.contains(c.id); });
    // One end in the section is enough: a connector from a member to a card outside goes too,
    // while the outside card stays.
    m_currentDocument->connectors.removeIf([&](const WhiteboardConnector &c) {
        return members.contains(c.fromCardId) || members.contains(c.toCardId);
    });
    m_currentDocument->sections.removeIf(
        [&](const WhiteboardSection &s) { return s.id == sectionId; });
    if (m_selectedSectionId == sectionId)
        m_selectedSectionId.reset();
    // Removes just the deleted cards from the selection; other selected cards stay selected.
    m_selectedCardIds -= members;
    publish(Document | Selection);
    markChanged();
    showToast(QStringLiteral("已删除分组及其内部卡片"));
}

// Connectors

void WhiteboardViewModel::beginConnecting(
    const QString &cardId, WhiteboardAnchor anchor, QPointF point)
{
    // Starts the gesture that updateConnecting follows and that endConnecting or cancelConnecting
    // finishes. Until then the document is not changed.
    m_isConnecting = true;
    m_connectingSourceCardId = cardId;
    m_connectingSourceAnchor = anchor;
    m_connectingCurrentPoint = point;
    // A target left from an earlier gesture would otherwise be joined when the pointer is released
    // without moving.
    m_hoveredTargetCardId.reset();
    m_hoveredTargetAnchor.reset();
    publish(Connecting);
}

void WhiteboardViewModel::updateConnecting(QPointF point)
{
    // Pointer moves that arrive before a gesture starts or after it has ended are ignored.
    if (!m_isConnecting || !m_connectingSourceCardId)
        return;
    m_connectingCurrentPoint = point;
    const auto target = connectionTarget(*m_connectingSourceCardId, point);
    // Both target fields are set or cleared together; endConnecting requires the two of them.
    if (target) {
        m_hoveredTargetCardId = target->first;
        m_hoveredTargetAnchor = target->second;
    } else {
        m_hoveredTargetCardId.reset();
        m_hoveredTargetAnchor.reset();
    }
    publish(Connecting);
}

std::optional<std::pair<QString, WhiteboardAnchor>> WhiteboardViewModel::connectionTarget(
    const QString &excludedCardId, QPointF point) const
{
    const double d = kConnectionCatchDistance;
    // Uses the places shown during a drag instead of the stored ones. The first card in list order
    // whose enlarged rectangle holds the point is taken, even if a later card is nearer.
    for (const WhiteboardCard &c : liveCards()) {
        if (c.id == excludedCardId)
            continue;
        // Left and top edges count as inside, right and bottom edges do not: a card from x 100 to
        // 360 catches points from 52 up to, but not including, 408.
        if (!(c.x - d <= point.x() && point.x() < c.x + c.width + d && c.y - d <= point.y()
                && point.y() < c.y + c.height + d))
            continue;
        // Strictly nearer replaces: on a tie the earlier of top, bottom, left, right wins.
        WhiteboardAnchor best = WhiteboardAnchor::top;
        // Starts at infinity so that the first anchor measured replaces it.
        double bestDistance = INFINITY;
        for (WhiteboardAnchor anchor : EnumText::values<WhiteboardAnchor>()) {
            const QPointF p = c.anchorPoint(anchor);
            const double distance = std::hypot(p.x() - point.x(), p.y() - point.y());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = anchor;
            }
        }
        return std::make_pair(c.id, best);
    }
    return std::nullopt;
}

void WhiteboardViewModel::endConnecting()
{
    const Batch batch(m_changes);
    if (m_currentDocument && m_connectingSourceCardId && m_connectingSourceAnchor
        && m_hoveredTargetCardId && m_hoveredTargetAnchor
        && *m_hoveredTargetCardId != *m_connectingSourceCardId) {
        // Both references lead into members that cancelConnecting resets, so that call has to stay
        // after their last use.
        const QString &from = *m_connectingSourceCardId;
        const QString &to = *m_hoveredTargetCardId;
        // Direction is ignored: with a connector from A to B on the board, drawing one from B to A
        // adds nothing, and neither does drawing A to B again.
        const bool joined = std::any_of(m_currentDocument->connectors.cbegin(),
            m_currentDocument->connectors.cend(), [&](const WhiteboardConnector &c) {
                return (c.fromCardId == from && c.toCardId == to)
                    || (c.fromCardId == to && c.toCardId == from);
            });
        if (!joined) {
            pushUndo();
            // Filled by position, as with a section, so the order must match the fields of
            // WhiteboardConnector.
            const WhiteboardConnector connector { newConnectorId(), from, *m_connectingSourceAnchor,
                to, *m_hoveredTargetAnchor, QString(), QStringLiteral("#6366F1"),
                WhiteboardLineStyle::curved, WhiteboardArrowType::end, Date::now() };
            m_currentDocument->connectors.append(connector);
            m_selectedConnectorId = connector.id;
            publish(Document | Selection);
            markChanged();
        }
    }
    // Ends the gesture whether or not a connector was added, so a release over empty board simply
    // drops the line.
    cancelConnecting();
}

void WhiteboardViewModel::cancelConnecting()
{
    m_isConnecting = false;
    m_connectingSourceCardId.reset();
    m_connectingSourceAnchor.reset();
    m_hoveredTargetCardId.reset();
    m_hoveredTargetAnchor.reset();
    publish(Connecting);
}

void WhiteboardViewModel::updateConnectorLabel(const QString &connectorId, const QString &label)
{
    if (!m_currentDocument || !m_currentDocument->connector(connectorId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Looked up a second time because pushUndo lies between the test above and this write.
    m_currentDocument->connector(connectorId)->label = label;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::deleteConnector(const QString &connectorId)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    pushUndo();
    m_currentDocument->connectors.removeIf(
        [&](const WhiteboardConnector &c) { return c.id == connectorId; });
    // A selected connector must not stay selected once it is removed; a selection of another one
    // is kept.
    if (m_selectedConnectorId == connectorId)
        m_selectedConnectorId.reset();
    publish(Document | Selection);
    markChanged();
}

void WhiteboardViewModel::setConnectorStyle(const QString &connectorId, WhiteboardLineStyle style)
{
    WhiteboardConnector *c
        = m_currentDocument ? m_currentDocument->connector(connectorId) : nullptr;
    if (!c)
        return;
    const Batch batch(m_changes);
    // Written through the pointer from the test above, which works because no pushUndo comes in
    // between. If one is added, the connector has to be looked up again after it.
    c->style = style;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::setConnectorArrow(const QString &connectorId, WhiteboardArrowType arrow)
{
    WhiteboardConnector *c
        = m_currentDocument ? m_currentDocument->connector(connectorId) : nullptr;
    if (!c)
        return;
    const Batch batch(m_changes);
    c->arrow = arrow;
    publish(Document);
    markChanged();
}

// Images

void WhiteboardViewModel::attachImage(const QString &cardId, const QString &filePath)
{
    if (!m_currentDocument)
        return;
    // Remembered by value, since the user can open another board while the file is being copied.
    const QString boardId = m_currentDocument->id;
    const std::optional<QString> folder = m_storage.projectFolder(boardId);
    const std::optional<QString> assets
        = folder ? m_storage.assetsURL(QFileInfo(*folder).fileName()) : std::nullopt;
    // Without a folder to write to, the attempt ends here, and the signal still reports the
    // failure to whoever waits for it.
    if (!assets) {
        emit imageAttachFinished(false);
        return;
    }
    // Names and folder are worked out before the worker starts, so its function captures plain
    // values and does not touch the view model from another thread.
    const QString originalName = QFileInfo(filePath).fileName();
    const QString fileType = WhiteboardStorageService::fileTypeForExtension(filePath);
    const QString assetsFolder = *assets;
    // Reading and writing the file run on a worker; the board changes back on the main thread.
    struct Copied
    {
        std::optional<WhiteboardResource> resource;
        QString refusal; // why the file is not taken, for the user; empty when it was read
    };
    m_imageCopies.run(
        this,
        [filePath, assetsFolder, originalName, fileType]() -> Copied {
            // Only a regular file, and only up to the bound: a device (/dev/zero) or a FIFO
            // named like a picture is refused at once, never read.
            const RegularFile::Opened opened = RegularFile::open(filePath);
            // This error is passed on as text for the user. Other failures to open or read return
            // neither resource nor text, and are reported by the signal alone.
            if (!opened.file && opened.error == RegularFile::notRegularFileText())
                return { std::nullopt, opened.error };
            if (!opened.file)
                return {};
            // Turns away a file that is too large before its contents are read into memory.
            if (opened.file->size() > kMostImageBytes)
                return { std::nullopt,
                    QStringLiteral("文件超过 %1 MB").arg(kMostImageBytes / (1024 * 1024)) };
            // Asks for one byte more than the bound. A file that grew after the size check then
            // yields more than the bound and is refused below, rather than being cut off and
            // stored as if complete.
            const QByteArray bytes = opened.file->read(kMostImageBytes + 1);
            if (opened.file->error() != QFileDevice::NoError)
                return {};
            if (bytes.size() > kMostImageBytes)
                return { std::nullopt,
                    QStringLiteral("文件超过 %1 MB").arg(kMostImageBytes / (1024 * 1024)) };
            return { WhiteboardStorageService::writeResource(
                         assetsFolder, bytes, originalName, fileType),
                {} };
        },
        [this, boardId, cardId, originalName](const Copied &copied) {
            const std::optional<WhiteboardResource> &resource = copied.resource;
            // Compares ids, so a board that was closed and opened again in the meantime still
            // counts as the same one.
            const bool stillOpen = m_currentDocument && m_currentDocument->id == boardId;
            if (resource && !stillOpen) {
                // Another board is open now: the file this board will never list goes again.
                QFile::remove(
                    m_storage.resourceURL(boardId, resource->fileName).value_or(QString()));
            }
            // The board is changed before the signal goes out, so a receiver already finds the
            // picture on the card.
            if (resource && stillOpen)
                applyImage(cardId, *resource);
            if (!copied.refusal.isEmpty())
                showToast(
                    QStringLiteral("无法添加图片「%1」：%2").arg(originalName, copied.refusal),
                    ToastKind::warning);
            // True when the file was stored and its board is still open. A refusal has shown its
            // message by this point.
            emit imageAttachFinished(resource && stillOpen);
        });
}

// Needs an open board, which attachImage has checked before calling.
void WhiteboardViewModel::applyImage(const QString &cardId, const WhiteboardResource &resource)
{
    const Batch batch(m_changes);
    pushUndo();
    // Listed even if the card was deleted while the file was being copied; the resource then
    // belongs to the board without being attached to a card.
    m_currentDocument->resources.append(resource);
    if (WhiteboardCard *c = card(cardId)) {
        c->attachedResourceFileNames.append(resource.fileName);
        // Raises a low card to make room for the picture and leaves a tall one alone: 180 becomes
        // 260, 400 stays 400.
        c->height = std::max(kImageCardMinHeight, c->height);
        // Comes last, so an open drawer or modal receives both the new attachment and the new
        // height.
        syncDetailCopies(*c);
    }
    publish(Document);
    markChanged();
}

std::optional<QString> WhiteboardViewModel::resourcePath(const QString &fileName) const
{
    if (!m_currentDocument)
        return std::nullopt;
    return m_storage.resourceURL(m_currentDocument->id, fileName);
}

QList<std::optional<QString>> WhiteboardViewModel::resourcePaths(const QStringList &fileNames) const
{
    // Without a board the result still has one entry per name, each of them empty, so callers can
    // match paths to names by index.
    if (!m_currentDocument)
        return QList<std::optional<QString>>(fileNames.size());
    return m_storage.resourceURLs(m_currentDocument->id, fileNames);
}
