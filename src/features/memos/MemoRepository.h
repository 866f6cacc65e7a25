#pragma once

#include "features/memos/KeloMemo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DatabaseManager;
class QImage;

// The one store of the memos table and of the memo image files in the attachments folder.
// Every statement binds its values and runs inside DatabaseManager::dbQueue.sync; without an
// open connection the reads return empty lists and the writes false.
//
// Image names read from the table (the browser extension's host writes rows too) are only ever
// used as a single file name inside the attachments folder: any other name is never opened or
// deleted.
class MemoRepository final
{
public:
    static MemoRepository &shared();
    explicit MemoRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // Pinned first, newest first. A search text or tag that is blank after trimming adds no
    // condition; otherwise the content must contain the text (unchanged, taken literally: "%"
    // and "_" are no wildcards; ASCII letters ignore case), and the tag must stand as an element
    // of the JSON tag list or as a hashtag in the content (alike).
    QList<KeloMemo> fetchMemos(const std::optional<QString> &searchText = std::nullopt,
        const std::optional<QString> &tag = std::nullopt) const;
    // The memos of fetchMemos(searchText, tag), in its order, handed over one at a time as they
    // are read, so no list of them need exist; each returns false to stop the read. counted, when
    // given, first receives how many memos follow (from the same snapshot). Runs on the database
    // queue: each and counted must not touch the database. False when the read failed or stopped.
    bool readMemos(const std::optional<QString> &searchText, const std::optional<QString> &tag,
        const std::function<bool(KeloMemo &&memo)> &each,
        const std::function<void(qsizetype count)> &counted = {}) const;
    // Every memo, as fetchMemos() gives them, read in slices on the calling thread (a worker's):
    // the first of firstSlice memos, the others of sliceSize. The read has a read-only
    // connection of its own, so it sees one state of the table throughout and the program's
    // connection and its queue stay free meanwhile. slice receives each slice with its position
    // in the list and the number of memos stored, and returns false to stop. False when the read
    // failed or stopped.
    bool readMemosInSlices(qsizetype firstSlice, qsizetype sliceSize,
        const std::function<bool(qsizetype position, QList<KeloMemo> &&memos, qsizetype total)>
            &slice) const;
    // The ids of the memos that fetchMemos(searchText, tag) would give, without reading them.
    QSet<QString> fetchMatchingIds(
        const std::optional<QString> &searchText, const std::optional<QString> &tag) const;
    // Every distinct tag of every memo, trimmed, non-empty, sorted by code point.
    QStringList fetchAllTags() const;
    static QStringList distinctTags(const QList<KeloMemo> &memos);
    // A number that changes whenever another connection (kelo_host, kelo-probe) commits to the
    // database, and stays the same while only this program writes; nothing without a database.
    std::optional<qint64> externalChangeCounter() const;

    bool insertMemo(const KeloMemo &memo) const;
    // Whether the last of the writes below (insert, update, pin, delete, tag removal) that this
    // thread asked for failed for a reason that passes: another connection held the database
    // locked, or the disk was full. Such a write is worth trying again later; one refused for
    // another reason (a constraint, a damaged file) is not.
    static bool lastWriteWasRefusedForNow();
    // Writes every field but created_at; updated_at becomes now. changedRows, when given, receives
    // the number of rows the statement changed (0 when no memo has that id). An image or tag list
    // stored as text that does not decode was read as empty: an empty list written back keeps
    // that text.
    bool updateMemo(const KeloMemo &memo, int *changedRows = nullptr) const;
    // Flips the stored pin flag of the memo.
    bool togglePinned(const QString &id) const;
    // Deletes the row and then those of its image files that no other memo names.
    bool deleteMemo(const QString &id) const;
    // Removes the tag (exact text) from the tag list of every memo that has it; false when a
    // write failed.
    bool removeTagFromAllMemos(const QString &tag) const;

    // A copy of the image file in the attachments folder under a new name; the new name.
    std::optional<QString> copyImageToAttachments(const QString &sourcePath) const;
    // The same into the given folder; touches nothing else, so it may run on a worker thread.
    static std::optional<QString> copyImageToAttachments(
        const QString &sourcePath, const QString &directory);
    // The image written as a PNG file in the attachments folder; the new name.
    std::optional<QString> savePastedImage(const QImage &image) const;
    // The same into the given folder; touches nothing else, so it may run on a worker thread.
    static std::optional<QString> savePastedImage(const QImage &image, const QString &directory);
    // Removes the file of that name from the attachments folder; failures are ignored.
    void deleteAttachment(const QString &fileName) const;
    // Whether any stored memo names the file in its image list.
    bool isImageNamedByAnyMemo(const QString &fileName) const;

    // Three demonstration memos (an idea, pinned; a plan with a checklist; a tip) under fresh ids;
    // true when all three were stored.
    bool seedDemoMemos() const;
    // Deletes every memo row and the files of the attachments folder that they named (other
    // files there stay).
    bool deleteAll() const;

    QString attachmentsDirectory() const;
    // The full path of a file name inside the attachments folder, or nothing when the name is
    // not exactly one plain file name there.
    std::optional<QString> attachmentPath(const QString &fileName) const;
    // The same inside a given attachments folder (read once for many names).
    static std::optional<QString> attachmentPathIn(
        const QString &directory, const QString &fileName);
    static bool isPlainFileName(const QString &fileName);
    // "yyyyMMdd_HHmmss_" + 6 lower-case hexadecimal digits.
    static QString makeAttachmentStem();

    // The images_json and tags_json columns (a JsonStringList), read with a fast path for plain
    // arrays of strings without escapes: nothing when the text is not such an array.
    static std::optional<QStringList> decodeStringList(const char *utf8, qsizetype size);

private:
    static std::optional<QString> newAttachmentName(
        const QString &directory, const QString &extension);

    DatabaseManager &m_databaseManager;
};
