/*
 * Gives whiteboard tests a storage service on a temporary folder and a way round it. Relative
 * paths are resolved under base(), the "base" folder below the one the service is built with, so
 * read, write and writeBoard touch the stored files directly and can plant or inspect bytes
 * without the service taking part.
 */
#pragma once

#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "support/TextPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A board store over a fresh temporary data folder, and the files in it.
namespace WhiteboardTest {

class Store
{
public:
    Store()
        : m_store(std::make_unique<WhiteboardStorageService>(m_folder.path()))
    { }

    WhiteboardStorageService &operator*() { return *m_store; }
    WhiteboardStorageService *operator->() { return m_store.get(); }
    QString base() const { return m_folder.path() + QStringLiteral("/base"); }
    QString path(const QString &relative) const { return base() + QLatin1Char('/') + relative; }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        // A file that does not open reads as empty, so an empty result does not tell a missing
        // file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void writeBoard(const QString &folder, const WhiteboardDocument &document) const
    {
        write(folder + QStringLiteral("/project.json"),
            QByteArray::fromStdString(*WhiteboardJson::encode(document)));
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }
    QStringList entries() const
    {
        return QDir(base()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }

private:
    // Declared before m_store, which is built from its path and so is destroyed before the folder
    // is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<WhiteboardStorageService> m_store;
};

inline WhiteboardDocument document(const QString &id, const QString &name, double updatedAt)
{
    WhiteboardDocument d;
    d.id = id;
    d.name = name;
    d.createdAt = Date { 1700000000 };
    d.updatedAt = Date { updatedAt };
    return d;
}

} // namespace WhiteboardTest
