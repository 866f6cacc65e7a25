#pragma once

// Writes small ZIP archives for tests with libzip, entry names exactly as given (also unsafe
// ones, which a real packer would refuse to write).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <sys/stat.h>
#include <vector>

struct ZipEntry
{
    QByteArray name; // ending in "/" for a folder
    QByteArray content;
    unsigned mode = 0644;
};

inline bool writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry &entry : entries) {
        zip_int64_t index = -1;
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *source = zip_source_buffer(archive, entry.content.constData(),
                static_cast<zip_uint64_t>(entry.content.size()), 0);
            index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        const zip_uint32_t type = entry.name.endsWith('/') ? S_IFDIR : S_IFREG;
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
            ZIP_OPSYS_UNIX, (type | entry.mode) << 16);
    }
    return zip_close(archive) == 0;
}

// A package laid out as the build packs it, with a stand-in host program.
inline std::vector<ZipEntry> packageEntries(const QByteArray &marker = "v1")
{
    return {
        { "kelo-chrome-extension/", {}, 0755 },
        { "kelo-chrome-extension/manifest.json",
            "{\"manifest_version\": 3, \"name\": \"" + marker + "\"}" },
        { "kelo-chrome-extension/background.js", "// " + marker },
        { "kelo-chrome-extension/native_host/", {}, 0755 },
        { "kelo-chrome-extension/native_host/kelo_host", "#!/bin/sh\n# " + marker + "\n", 0755 },
    };
}
