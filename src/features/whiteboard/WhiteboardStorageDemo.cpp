// The demonstration board of the board store: three cards in one section, joined by two lines.
#include "features/whiteboard/WhiteboardStorageService.h"

#include "features/whiteboard/WhiteboardJson.h"

#include "platform/FileLock.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Both texts are used twice, in the board file and in its index entry, so the list and the opened
// board show the same name.
const QString kDemoName = QStringLiteral("概念拓扑与思维模型白板");
const QString kDemoDescription = QStringLiteral("卡片拓扑与逻辑连线演示示例");

// The cards share width, z-index and section; only what differs is passed in. The section id must
// stay the one demoDocument gives its section, or the cards would name a section the board does
// not have.
WhiteboardCard demoCard(const QString &id, const QString &title, const QString &content, double x,
    double y, double height, const QString &color, Date now)
{
    WhiteboardCard card;
    card.id = id;
    card.title = title;
    card.content = content;
    card.x = x;
    card.y = y;
    card.width = 280;
    card.height = height;
    card.colorHex = color;
    card.zIndex = 2;
    card.sectionId = QStringLiteral("sec_demo");
    card.createdAt = now;
    card.updatedAt = now;
    return card;
}

// The values follow the order in which WhiteboardConnector declares its fields, so a field
// inserted there must be inserted here too. The extra members keep their empty default.
WhiteboardConnector demoConnector(const QString &id, const QString &from,
    WhiteboardAnchor fromAnchor, const QString &to, WhiteboardAnchor toAnchor, const QString &label,
    const QString &color, Date now)
{
    return WhiteboardConnector { id, from, fromAnchor, to, toAnchor, label, color,
        WhiteboardLineStyle::curved, WhiteboardArrowType::end, now };
}

// The section covers x 130 to 910 and y 90 to 610, and the cards lie within it: the third, at
// (380, 400) with size 280 × 170, ends at (660, 570). The connectors refer to the cards by id, so
// both must change together.
WhiteboardDocument demoDocument(const QString &id, Date now)
{
    WhiteboardDocument document;
    document.id = id;
    document.name = kDemoName;
    document.description = kDemoDescription;
    document.cards = {
        demoCard(QStringLiteral("card_concept"), QStringLiteral("🧠 原子思考卡片 (Card)"),
            QStringLiteral("每个卡片是一个独立的思考单元。\n"
                           "不同于传统笔记的线性流，卡片可以在二维空间自由排布与聚类。"),
            180, 160, 180, QStringLiteral("#FEF3C7"), now),
        demoCard(QStringLiteral("card_connect"), QStringLiteral("🔗 逻辑连线 (Connector)"),
            QStringLiteral("拖拽卡片边缘锚点建立连线。\n"
                           "连线代表因果推论、对立观点或衍生推演，随卡片移动实时重绘。"),
            580, 160, 180, QStringLiteral("#E0E7FF"), now),
        demoCard(QStringLiteral("card_section"), QStringLiteral("🗂️ 空间区域 (Section)"),
            QStringLiteral("将逻辑紧密的卡片包裹在 Section 区域内，便于整体拖拽归档与视觉分层。"),
            380, 400, 170, QStringLiteral("#DCFCE7"), now),
    };
    document.connectors = {
        demoConnector(QStringLiteral("conn_1"), QStringLiteral("card_concept"),
            WhiteboardAnchor::right, QStringLiteral("card_connect"), WhiteboardAnchor::left,
            QStringLiteral("拓扑衍生"), QStringLiteral("#6366F1"), now),
        demoConnector(QStringLiteral("conn_2"), QStringLiteral("card_connect"),
            WhiteboardAnchor::bottom, QStringLiteral("card_section"), WhiteboardAnchor::top,
            QStringLiteral("结构聚合"), QStringLiteral("#10B981"), now),
    };
    document.sections = {
        WhiteboardSection { QStringLiteral("sec_demo"), QStringLiteral("核心认知模型区"), 130, 90,
            780, 520, QStringLiteral("#F8FAFC") },
    };
    document.createdAt = now;
    document.updatedAt = now;
    return document;
}

} // namespace

// Returns true without writing when the board file is already there, so an existing board is never
// overwritten by the demonstration content.
bool WhiteboardStorageService::writeDemoDocument(const QString &id)
{
    const Turn serialized(*this);
    if (!serialized || !isSafeComponent(id))
        return false;
    const QString folder = baseURL() + QLatin1Char('/') + id;
    // Creating folders and writing below a link would put the board wherever the link leads,
    // outside the store's base folder.
    if (QFileInfo(folder).isSymLink())
        return false;
    const QString file = folder + QStringLiteral("/project.json");
    if (QFileInfo::exists(file))
        return true;
    QDir().mkpath(folder + QStringLiteral("/assets"));
    const std::optional<std::string> json = WhiteboardJson::encode(demoDocument(id, Date::now()));
    if (!json)
        return false;
    QString error;
    return writeAtomically(file, QByteArray::fromStdString(*json), &error)
        || failWrite(QStringLiteral("写入演示工程"), error);
}

std::optional<WhiteboardProjectMeta> WhiteboardStorageService::createDemoProject()
{
    const Turn serialized(*this);
    if (!serialized)
        return std::nullopt;
    // The index is read before asking whether it may be written, because the reading is what
    // settles that. Stopping here leaves no board folder behind.
    WhiteboardManifest manifest = loadManifest();
    if (indexWritesRefused())
        return std::nullopt;
    QString id;
    for (int attempt = 0; attempt < 16; ++attempt) {
        id = newWhiteboardId(QStringLiteral("proj_demo_"), 6);
        const QFileInfo folder(baseURL() + QLatin1Char('/') + id);
        // exists() is false for a link whose target is gone, so links are asked about separately;
        // the index is searched too, as an entry may have lost its folder.
        if (!folder.exists() && !folder.isSymLink() && !manifest.project(id))
            break;
    }
    // An entry without its board file would list a board that never opens.
    if (!writeDemoDocument(id)) {
        Log::failure(logTag(), QStringLiteral("创建演示工程失败: 无法写入 ") + id);
        return std::nullopt;
    }
    const Date now = Date::now();
    WhiteboardProjectMeta entry;
    entry.id = id;
    entry.name = kDemoName;
    entry.description = kDemoDescription;
    entry.folderName = id;
    // These counts repeat what demoDocument builds and must change with it: three cards, two
    // connectors, one section. No files are stored, so the resource count keeps its zero.
    entry.cardCount = 3;
    entry.connectorCount = 2;
    entry.sectionCount = 1;
    entry.createdAt = now;
    entry.updatedAt = now;
    // Re-read under the lock: a board another process made meanwhile stays in the index.
    const FileLock lock = lockIndex();
    manifest = loadManifest();
    // Prepending keeps the newest board first. Whether the lock was really obtained is checked
    // inside saveManifest, which writes nothing without it.
    manifest.projects.prepend(entry);
    if (!saveManifest(manifest))
        return std::nullopt;
    return entry;
}
