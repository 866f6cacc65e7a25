/*
 * Holds the mind map tree's operations and its two text forms, JSON and a bullet outline. The tree
 * operations recurse through children held by value: lookups hand back copies, while changes go to
 * the live node and report by a bool whether the id was found. JSON goes both ways through the
 * table kNodeFields, except that children are read by nodeFromJson, which counts the depth. The
 * outline reader first makes a flat list of items with parent indexes, then builds the tree from
 * the end of that list, without recursion.
 */
#include "features/mindmap/MindMapNode.h"

#include "core/JsonRecordList.h"
#include "platform/Uuid.h"

#include <QRegularExpression>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

const QString kUntitledTopic = QStringLiteral("未命名主题");
const QString kCentralTopic = QStringLiteral("中心主题");

// Spaces and tabs only, as the outline reader trims (not every white space).
QString trimmedBlanks(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line.at(start) == u' ' || line.at(start) == u'\t'))
        ++start;
    while (end > start && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
        --end;
    return line.mid(start, end - start);
}

// Leading spaces and tabs as columns, a tab advancing to the next multiple of 4.
int indentation(const QString &line)
{
    int columns = 0;
    // The count stops at the first other character: one space and a tab give 4, a tab and one
    // space give 5.
    for (const QChar c : line) {
        if (c == u' ')
            ++columns;
        else if (c == u'\t')
            columns = (columns / 4 + 1) * 4;
        else
            break;
    }
    return columns;
}

QString withoutBullet(const QString &line)
{
    if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* ")))
        return line.mid(2);
    return line;
}

// One outline line before the tree exists. A parent is an index into the same list and is smaller
// than the item's own, which lets fromMarkdown build from the end.
struct OutlineItem
{
    int indent = 0;
    int parent = -1; // index of the parent item; -1 for the root
    QString title;
    QStringList noteLines;
};

std::optional<QString> joinedNotes(const QStringList &lines)
{
    const QString notes = lines.join(QLatin1Char('\n')).trimmed();
    if (notes.isEmpty())
        return std::nullopt;
    return notes;
}

std::optional<MindMapNode> nodeFromJson(const Json &json, int depth);

// The children are read by nodeFromJson, a level deeper each, so that a tree nested past maxDepth
// is refused before reading it exhausts the stack: the table only requires them to be a list.
constexpr JsonField<MindMapNode> kChildrenField {
    .key = "children",
    .kind = JsonFieldKind::records,
    .setParsed
    = [](MindMapNode &, const Json &value, bool, JsonReadProblem *) { return value.is_array(); },
    .write =
        [](const MindMapNode &node, const char *key, OrderedJson &json) {
            // Starting from an explicit array makes a leaf write [] and not null, which the reader
            // would refuse as it requires a list.
            OrderedJson list = OrderedJson::array();
            for (const MindMapNode &child : node.children)
                list.push_back(child.toJson());
            json[key] = std::move(list);
        },
};

constexpr JsonField<MindMapNode> kNodeFields[] = {
    JsonFields::text<&MindMapNode::id>("id"),
    JsonFields::text<&MindMapNode::title>("title"),
    JsonFields::optionalText<&MindMapNode::notes>("notes"),
    JsonFields::boolean<&MindMapNode::isCollapsed>("isCollapsed"),
    JsonFields::optionalText<&MindMapNode::colorHex>("colorHex"),
    kChildrenField,
    JsonFields::otherKeys<&MindMapNode::otherFields>(),
};

} // namespace

MindMapNode MindMapNode::make(const QString &title)
{
    MindMapNode node;
    node.id = newId();
    node.title = title;
    return node;
}

QString MindMapNode::newId()
{
    return Uuid::upperCase();
}

int MindMapNode::nodeCount() const
{
    int count = 1;
    for (const MindMapNode &child : children)
        count += child.nodeCount();
    return count;
}

// The result is a copy with its whole subtree, so changing it leaves the tree as it was;
// updateNode reaches the node itself.
std::optional<MindMapNode> MindMapNode::findNode(const QString &nodeId) const
{
    if (id == nodeId)
        return *this;
    for (const MindMapNode &child : children) {
        if (auto found = child.findNode(nodeId))
            return found;
    }
    return std::nullopt;
}

// A child's own subtree is searched before the next child is compared. The copy returned holds the
// full children list, which siblings relies on.
std::optional<MindMapNode> MindMapNode::findParent(const QString &nodeId) const
{
    for (const MindMapNode &child : children) {
        if (child.id == nodeId)
            return *this;
        if (auto found = child.findParent(nodeId))
            return found;
    }
    return std::nullopt;
}

MindMapSiblings MindMapNode::siblings(const QString &nodeId) const
{
    const std::optional<MindMapNode> parent = findParent(nodeId);
    if (!parent)
        return {};
    const std::vector<MindMapNode> &list = parent->children;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != nodeId)
            continue;
        MindMapSiblings result;
        if (i > 0)
            result.previous = list[i - 1];
        if (i + 1 < list.size())
            result.next = list[i + 1];
        return result;
    }
    return {};
}

bool MindMapNode::addChild(const MindMapNode &node, const QString &parentId)
{
    if (id == parentId) {
        children.push_back(node);
        // A collapsed parent would hide the new child, so it is expanded; its ancestors keep their
        // state.
        isCollapsed = false;
        return true;
    }
    for (MindMapNode &child : children) {
        if (child.addChild(node, parentId))
            return true;
    }
    return false;
}

bool MindMapNode::insertSibling(const MindMapNode &node, const QString &afterNodeId)
{
    // Every direct child is compared before the search goes deeper. Inserting at i + 1 also covers
    // the last child, where it appends.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].id == afterNodeId) {
            children.insert(children.begin() + std::ptrdiff_t(i) + 1, node);
            return true;
        }
    }
    for (MindMapNode &child : children) {
        if (child.insertSibling(node, afterNodeId))
            return true;
    }
    return false;
}

bool MindMapNode::removeNode(const QString &nodeId)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].id == nodeId) {
            children.erase(children.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    for (MindMapNode &child : children) {
        if (child.removeNode(nodeId))
            return true;
    }
    return false;
}

bool MindMapNode::toggleCollapse(const QString &nodeId)
{
    return updateNode(nodeId, [](MindMapNode &node) { node.isCollapsed = !node.isCollapsed; });
}

bool MindMapNode::updateNode(
    const QString &nodeId, const std::function<void(MindMapNode &)> &change)
{
    if (id == nodeId) {
        // The callback gets the live node and may replace its children: nothing of the node is
        // read after it runs.
        change(*this);
        return true;
    }
    for (MindMapNode &child : children) {
        if (child.updateNode(nodeId, change))
            return true;
    }
    return false;
}

void MindMapNode::regenerateIds()
{
    id = newId();
    for (MindMapNode &child : children)
        child.regenerateIds();
}

OrderedJson MindMapNode::toJson() const
{
    return writeJsonRecord<MindMapNode>(*this, kNodeFields);
}

std::optional<MindMapNode> MindMapNode::fromJson(const Json &json)
{
    return nodeFromJson(json, 0);
}

namespace {

std::optional<MindMapNode> nodeFromJson(const Json &json, int depth)
{
    // With the root at 0, levels 0 to 256 are read, and a node at 257 fails the whole tree, since
    // each caller passes the empty result up.
    if (depth > MindMapNode::maxDepth)
        return std::nullopt;
    std::optional<MindMapNode> node = readJsonRecord<MindMapNode>(json, kNodeFields);
    if (!node)
        return std::nullopt;
    const Json &children = json.at("children"); // an array, as the table requires
    node->children.reserve(children.size());
    for (const Json &element : children) {
        std::optional<MindMapNode> child = nodeFromJson(element, depth + 1);
        if (!child)
            return std::nullopt;
        node->children.push_back(std::move(*child));
    }
    return node;
}

} // namespace

std::string MindMapNode::toJSONString() const
{
    try {
        // The replace handler puts U+FFFD for invalid UTF-8 where the default would throw;
        // non-ASCII text is written as it is.
        return toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception &) {
        // This text cannot be read back as a node, as the required keys are missing.
        return "{}";
    }
}

std::optional<MindMapNode> MindMapNode::fromJSONString(const std::string &utf8Text)
{
    const Json json = Json::parse(utf8Text, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return fromJson(json);
}

QString MindMapNode::toMarkdown(int level) const
{
    // Level 2 gives four spaces, which indentation counts as 4 columns, so fromMarkdown finds the
    // same nesting.
    const QString prefix = QString(qsizetype(2) * qMax(0, level), u' ');
    QString result
        = prefix + QStringLiteral("- ") + (title.isEmpty() ? kUntitledTopic : title) + u'\n';
    if (notes && !notes->trimmed().isEmpty()) {
        // "\r\n" stands first so that it counts as one break and not as two.
        static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const QString &line : notes->split(kLineBreak))
            result += prefix + QStringLiteral("  > ") + line + u'\n';
    }
    for (const MindMapNode &child : children)
        result += child.toMarkdown(level + 1);
    return result;
}

// Collapse state, colours and ids are not part of an outline: every node made here has a fresh id
// and is expanded.
MindMapNode MindMapNode::fromMarkdown(const QString &text)
{
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression kHeading(QStringLiteral("^#+\\s*"));

    OutlineItem root;
    QList<OutlineItem> items;
    bool haveRoot = false;
    int lastMade = -1; // the item that note lines belong to; -1 for the root
    QList<int> open; // indexes of the items that a deeper line may hang under, indents rising

    for (const QString &raw : text.split(kLineBreak)) {
        const QString line = trimmedBlanks(raw);
        if (line.isEmpty())
            continue;
        if (!haveRoot) {
            QString title = line;
            title.remove(kHeading);
            root.title = withoutBullet(title);
            haveRoot = true;
            continue;
        }
        // The indentation of a note line is not looked at; it goes to the item made last. Only one
        // space goes after the mark, so further indentation inside the note stays.
        if (line.startsWith(u'>')) {
            QString note = line.mid(1);
            if (note.startsWith(u' '))
                note.remove(0, 1);
            (lastMade < 0 ? root : items[lastMade]).noteLines.append(note);
            continue;
        }
        const QString title = trimmedBlanks(withoutBullet(line));
        if (title.isEmpty())
            continue;
        const int indent = indentation(raw);
        // Equal indentation closes an item too, which makes the two siblings: with indents 0, 2,
        // 4, 2 the fourth item closes the 4 and the first 2 and hangs under the 0. The size test
        // leaves at most 255 items open, so with the root at level 0 a new item reaches level 256
        // at most, the deepest that nodeFromJson accepts.
        while (
            !open.isEmpty() && (items.at(open.last()).indent >= indent || open.size() >= maxDepth))
            open.removeLast();
        items.append({ indent, open.isEmpty() ? -1 : open.last(), title, {} });
        open.append(int(items.size() - 1));
        lastMade = int(items.size() - 1);
    }
    if (!haveRoot)
        return make(kCentralTopic);

    // Children lists per item (in order), then the tree built from the leaves up.
    QList<QList<int>> childIndexes(items.size());
    QList<int> rootChildren;
    for (int i = 0; i < items.size(); ++i)
        (items.at(i).parent < 0 ? rootChildren : childIndexes[items.at(i).parent]).append(i);
    std::vector<MindMapNode> built(std::size_t(items.size()));
    // A parent stands before its children in items, so going backwards each child is complete when
    // its parent takes it. With A at 0 and its child B at 1, B is built first and then moved into
    // A. Each item has one parent, so no moved-from slot is read again.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        MindMapNode node = make(items.at(i).title);
        node.notes = joinedNotes(items.at(i).noteLines);
        for (int child : std::as_const(childIndexes.at(i)))
            node.children.push_back(std::move(built[child]));
        built[i] = std::move(node);
    }
    MindMapNode tree = make(root.title);
    tree.notes = joinedNotes(root.noteLines);
    for (int child : std::as_const(rootChildren))
        tree.children.push_back(std::move(built[child]));
    return tree;
}
