#pragma once

#include "features/uidesign/UIDesignDocument.h"
#include "support/StoredRows.h"

#include <QStringList>

// Shared set-up of the UI design tests: an empty table, designs with chosen elements and rows
// written the way another program would write them.
namespace UIDesignTest {

using StoredRows::sql;

inline void reset()
{
    StoredRows::clear("ui_design_documents");
}

// Every column of the row as SQLite holds it (the REAL columns as their exact text).
inline QStringList rawRow(const QString &id)
{
    return StoredRows::row(
        "SELECT id, title, elements_json, canvas_config_json, quote(created_at), "
        "quote(updated_at) FROM ui_design_documents WHERE id = ?;",
        id);
}

inline bool insertRaw(const QString &id, const QString &title, const QString &elementsJson,
    const QString &canvasJson, double updatedAt)
{
    return StoredRows::write("INSERT INTO ui_design_documents (id, title, elements_json, "
                             "canvas_config_json, created_at, updated_at) "
                             "VALUES (?, ?, ?, ?, ?, ?);",
        id, title, elementsJson, canvasJson, updatedAt, updatedAt);
}

inline UIDesignElement element(UIElementType type, double x, double y, double width, double height,
    const QString &id = QString())
{
    UIDesignElement e = UIDesignElement::defaultElement(type, x, y);
    e.width = width;
    e.height = height;
    if (!id.isEmpty())
        e.id = id;
    return e;
}

// The element inside the frame or group with the id parent.
inline UIDesignElement child(UIDesignElement e, const QString &parent)
{
    e.parentId = parent;
    return e;
}

inline UIDesignDocument document(const QString &id, const QString &title,
    const QList<UIDesignElement> &elements = {}, double updatedAt = 1000)
{
    UIDesignDocument d;
    d.id = id;
    d.title = title;
    d.elements = elements;
    d.createdAt = Date { updatedAt };
    d.updatedAt = Date { updatedAt };
    return d;
}

} // namespace UIDesignTest
