// Stored diagrams for the benchmarks: mind maps and flowcharts taken from the samples the
// application stores for a new user, and UI designs of a dozen elements, each under a new id and
// title, one every ten minutes back from now, written straight into a home's database.
#pragma once

#include "features/flowchart/FlowchartRepository.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/uidesign/UIDesignDocument.h"

#include "core/SqlStatement.h"
#include "platform/Date.h"
#include "platform/Uuid.h"

#include <sqlite3.h>

#include <functional>

namespace StoredDiagrams {

// Fills a database with rows for one kind of diagram at a time. The kind passed to seed picks an
// INSERT statement and a matching function that binds one row, and a single loop then runs that
// pair for every row. The two have to change together, since the bound positions follow the column
// order of the SQL text. The whole batch is one transaction, so a failed row leaves none of the
// others behind.
enum class Kind { mindMaps, flowcharts, designs };

inline const char *name(Kind kind)
{
    switch (kind) {
    case Kind::mindMaps:
        return "mind maps";
    case Kind::flowcharts:
        return "flowcharts";
    case Kind::designs:
        return "designs";
    }
    // Reached only by a value outside the three enumerators, since each case above returns.
    return "";
}

// Stores count diagrams of the kind in one transaction; true when every one was stored.
inline bool seed(sqlite3 *db, Kind kind, int count)
{
    // Read once, so the samples and the row times share one instant and the spacing between rows
    // is exact.
    const Date now = Date::now();
    const char *sql = nullptr;
    std::function<void(SqlStatement &, int, double)> bind;
    switch (kind) {
    case Kind::mindMaps: {
        const MindMapDocument samples[]
            = { MindMapRepository::efficiencySample(now), MindMapRepository::growthSample(now) };
        sql = "INSERT INTO mindmap_documents (id, title, root_node_json, theme_id, node_count, "
              "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);";
        // Captures the samples by value, because the array ends with this case block while bind is
        // called later from the loop. Even rows use the first sample and odd rows the second: row
        // 5 takes samples[1] and its title ends in " 5".
        bind = [samples](SqlStatement &statement, int index, double at) {
            const MindMapDocument &sample = samples[index % 2];
            statement.bind(1, Uuid::upperCase())
                .bind(2, sample.title + QStringLiteral(" %1").arg(index))
                .bind(3, sample.rootNode.toJSONString().c_str())
                .bind(4, sample.themeId)
                .bind(5, int(sample.rootNode.nodeCount()))
                .bind(6, at)
                .bind(7, at);
        };
        break;
    }
    case Kind::flowcharts: {
        const FlowchartDocument samples[]
            = { FlowchartRepository::personalSample(now), FlowchartRepository::teamSample(now) };
        sql = "INSERT INTO flowchart_documents (id, title, nodes_json, edges_json, theme_id, "
              "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);";
        bind = [samples](SqlStatement &statement, int index, double at) {
            const FlowchartDocument &sample = samples[index % 2];
            statement.bind(1, Uuid::upperCase())
                .bind(2, sample.title + QStringLiteral(" %1").arg(index))
                .bind(3, FlowchartDocument::encodeNodes(sample.nodes).c_str())
                .bind(4, FlowchartDocument::encodeEdges(sample.edges).c_str())
                .bind(5, sample.themeId)
                .bind(6, at)
                .bind(7, at);
        };
        break;
    }
    case Kind::designs: {
        QList<UIDesignElement> elements;
        const UIElementType types[]
            = { UIElementType::frame, UIElementType::rectangle, UIElementType::text };
        // The three types take turns, giving four elements of each; the last, i = 11, is a text
        // with 440 and 330.
        for (int i = 0; i < 12; ++i)
            elements.append(UIDesignElement::defaultElement(types[i % 3], 40.0 * i, 30.0 * i));
        // Encoded once here, so all designs carry the same JSON and differ only in id, title and
        // time.
        const std::string elementsJson = UIDesignJson::encodeElements(elements);
        const std::string configJson = UIDesignJson::encodeCanvasConfig(CanvasConfig {});
        sql = "INSERT INTO ui_design_documents (id, title, elements_json, canvas_config_json, "
              "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?);";
        bind = [elementsJson, configJson](SqlStatement &statement, int index, double at) {
            statement.bind(1, Uuid::upperCase())
                .bind(2, QStringLiteral("设计稿 %1").arg(index))
                .bind(3, elementsJson.c_str())
                .bind(4, configJson.c_str())
                .bind(5, at)
                .bind(6, at);
        };
        break;
    }
    }
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    SqlStatement insert(db, sql);
    for (int index = 0; index < count; ++index) {
        // Row 0 is dated now and row 3 is dated 1800 seconds earlier.
        bind(insert, index, now.secondsSince1970 - 600.0 * index);
        if (!insert.execute()) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
        // SQLite refuses new bindings on a stepped statement until it is reset.
        insert.reset();
    }
    // With a count of zero the loop is skipped, an empty transaction commits and the result is
    // true.
    return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace StoredDiagrams
