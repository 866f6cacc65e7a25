// MemosViewModel: the operations that write memos, from the input card, the clipboard, the
// memo cards and the edit sheet.
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"

#include "core/images/ImageDecoder.h"
#include "platform/BackgroundWork.h"
#include "platform/Uuid.h"
#include "platform/WorkerPool.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// The clipboard's local image files, in order. Remote addresses are never taken.
QStringList clipboardImageFiles(const QMimeData *mime)
{
    QStringList paths;
    // Both clipboard helpers take a null mime and treat it as an empty clipboard, so callers pass
    // mimeData() on without a check of their own.
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Only the name decides, not the file's content. The suffix is lower-cased first, so the
        // case of an extension doesn't matter.
        if (MemosViewModel::imageExtensions().contains(QFileInfo(path).suffix().toLower()))
            paths.append(path);
    }
    return paths;
}

// A null QImage stands for "no image data"; callers test it with isNull().
QImage clipboardImage(const QMimeData *mime)
{
    if (!mime || !mime->hasImage())
        return {};
    return qvariant_cast<QImage>(mime->imageData());
}

// Each file copied into the attachments folder, in order; nothing for a failed copy.
QList<std::optional<QString>> copiedImages(const QStringList &paths, const QString &directory)
{
    // Results keep the positions of paths, so a failed copy is an empty entry rather than a
    // shorter list, and the caller can report it in turn.
    QList<std::optional<QString>> names;
    for (const QString &path : paths)
        names.append(MemoRepository::copyImageToAttachments(path, directory));
    return names;
}

// What is left of the draft's list after the entries that were recorded (each once).
QStringList withoutRecorded(QStringList list, const QStringList &recorded)
{
    // removeOne takes out a single match per entry, so a duplicate added later survives: a, a, b
    // without a leaves a, b.
    for (const QString &entry : recorded)
        list.removeOne(entry);
    return list;
}

} // namespace

// Strips spaces and # signs from both ends and keeps those inside: " ##work item# " gives "work
// item", and "#" alone gives an empty string, which callers treat as no tag.
QString MemosViewModel::trimmedTag(const QString &tag)
{
    qsizetype start = 0;
    qsizetype end = tag.size();
    const auto trim = [](QChar c) { return c.isSpace() || c == QLatin1Char('#'); };
    while (start < end && trim(tag.at(start)))
        ++start;
    while (end > start && trim(tag.at(end - 1)))
        --end;
    return tag.mid(start, end - start);
}

// Builds the memo without storing it. The id is made here, so createMemo can return it and track
// the memo before the database has it. The tags come from the draft's selection, for memos made
// from the clipboard too.
KeloMemo MemosViewModel::newMemo(const QString &content, const QStringList &images) const
{
    KeloMemo memo;
    memo.id = Uuid::upperCase();
    memo.content = content;
    memo.images = images;
    memo.tags = m_newMemoSelectedTags;
    memo.isPinned = false;
    memo.createdAt = Date::now();
    memo.updatedAt = Date::now();
    return memo;
}

// Queues a write. Writes run one at a time on the worker pool, in the order they were asked for,
// and done runs on this object's thread. It may run twice: once with waiting, when the write is
// first refused for now, and later with stored or refused. name is what unsavedWrites lists;
// editOf marks a save of the edit sheet.
void MemosViewModel::writeInBackground(std::function<bool()> write,
    std::function<void(WriteOutcome outcome)> done, const QString &name, const QString &editOf)
{
    m_writes.append({ std::move(write), std::move(done), name, editOf });
    startNextWrite();
}

// Reduces the three outcomes to a bool for callers that need only the end result. A write that is
// waiting shows the failure toast but doesn't call done, which runs once, when the write is
// finally stored or refused.
void MemosViewModel::writeInBackground(std::function<bool()> write,
    std::function<void(bool written)> done, const QString &name, const QString &failureToast)
{
    writeInBackground(
        std::move(write),
        [this, done = std::move(done), failureToast](WriteOutcome outcome) {
            if (outcome == WriteOutcome::stored) {
                done(true);
                return;
            }
            showToast(failureToast, ToastKind::warning);
            if (outcome == WriteOutcome::refused)
                done(false);
        },
        name);
}

// Starts the first queued write unless one is running, a retry is pending or the queue is empty.
// It can therefore be called after any change to the queue without running two writes at once or
// overtaking a write that waits for its retry.
void MemosViewModel::startNextWrite()
{
    if (m_inFlight || m_retry.isPending() || m_writes.isEmpty())
        return;
    // Lets savePendingWrites wait with a time limit, which QFuture::waitForFinished doesn't offer.
    // The task and m_inFlight share ownership, so it lives until both are done with it.
    auto over = std::make_shared<QSemaphore>();
    // Assigned whole: clang takes a nested struct with member initializers for one that cannot be
    // made without arguments while its enclosing class is still being read.
    m_inFlight = WriteInFlight { QFuture<WriteResult>(), over, nullptr };
    WriteInFlight &inFlight = *m_inFlight;
    // The task runs a copy of the write function; the entry itself stays at the front of m_writes
    // until its result is taken, so it still counts as unsaved and can be run again.
    inFlight.future
        = QtConcurrent::run(WorkerPool::shared(), [write = m_writes.first().write, over] {
              WriteResult result;
              result.stored = write();
              // Asked within the same task, right after the write, before another queued write can
              // run and change the answer.
              result.refusedForNow = !result.stored && MemoRepository::lastWriteWasRefusedForNow();
              over->release();
              return result;
          });
    inFlight.watcher = new QFutureWatcher<WriteResult>(this);
    // Connected before setFuture, so that a write which finishes at once still gives its signal.
    connect(inFlight.watcher, &QFutureWatcherBase::finished, this, [this] { takeWriteResult(); });
    inFlight.watcher->setFuture(inFlight.future);
}

// Takes the result of the running write, called either by the watcher's signal or by
// savePendingWrites. A write refused for now stays first and is retried after a delay; any other
// result removes it, tells its callback and starts the next one.
void MemosViewModel::takeWriteResult()
{
    if (!m_inFlight)
        return;
    // Moved out and reset before any callback runs, so that m_inFlight no longer blocks
    // startNextWrite.
    WriteInFlight inFlight = std::move(*m_inFlight);
    m_inFlight.reset();
    // Taken here once: a finish the watcher still has to tell (the write was waited for) is
    // dropped.
    inFlight.watcher->disconnect(this);
    // Deleted later because this may be running inside the watcher's own finished signal.
    inFlight.watcher->deleteLater();
    // The semaphore is released just before the task returns, so after a wait on it the future may
    // need a moment more to hold its result.
    inFlight.future.waitForFinished();
    const WriteResult result = inFlight.future.result();
    if (!result.stored && result.refusedForNow) {
        // Kept first, with the writes behind it waiting: tried again later, told once.
        m_retry.schedule(m_retryDelays.nextDelayMs(), [this] { startNextWrite(); });
        PendingWrite &first = m_writes.first();
        // failedBefore makes the callback hear of waiting only at the first refusal, however many
        // retries follow.
        if (!std::exchange(first.failedBefore, true)) {
            // Copied because a write appended by the callback can make m_writes reallocate, which
            // would destroy the function while it runs.
            const auto done = first.done; // it may ask for more writes
            done(WriteOutcome::waiting);
        }
        return;
    }
    m_retryDelays.reset();
    // Removed from the queue before its callback runs, so that a write the callback asks for
    // starts the next entry and not this one again.
    const PendingWrite done = m_writes.takeFirst();
    done.done(result.stored ? WriteOutcome::stored : WriteOutcome::refused);
    // Does nothing if the callback has already started the next write by queuing one of its own.
    startNextWrite();
}

// The names of the writes not yet finished, including the running one, in queue order. Several
// writes with the same name are listed once.
QStringList MemosViewModel::unsavedWrites() const
{
    QStringList names;
    for (const PendingWrite &pending : m_writes) {
        if (!names.contains(pending.name))
            names.append(pending.name);
    }
    return names;
}

// Cuts short the wait for a retry. With no retry pending there is nothing to do, since
// startNextWrite already runs whenever a write is queued or finished. The retry delays are not
// reset, so another refusal goes on to the next delay.
void MemosViewModel::startPendingWrites()
{
    if (!m_retry.isPending())
        return;
    m_retry.cancel();
    startNextWrite();
}

// Gives the queued writes up to windowWaitMs in total to finish and returns the names of those
// still unsaved; an empty list means that nothing is left. Blocks the calling thread meanwhile,
// and the callbacks of finished writes run inside this call.
QStringList MemosViewModel::savePendingWrites()
{
    startPendingWrites();
    // Written on the worker as usual; the window's thread only waits a moment for them, so that
    // a write that is about to be stored needs no question.
    const QDeadlineTimer deadline(windowWaitMs);
    // takeWriteResult starts the next write, so the loop works through the queue under a single
    // deadline. It ends when the time is up, when the queue is empty, or when a write is refused
    // for now, as nothing is in flight then.
    while (m_inFlight && m_inFlight->over->tryAcquire(1, int(deadline.remainingTime())))
        takeWriteResult();
    return unsavedWrites();
}

QString MemosViewModel::memoName(const QString &content)
{
    constexpr qsizetype kShown = 12;
    // The whole text is trimmed before the first line is cut out, so leading blank lines don't
    // make a memo with text count as one without. "Buy milk and bread" is longer than 12
    // characters and is shown as "Buy milk and…".
    const QString line = content.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.isEmpty())
        return QStringLiteral("图片笔记");
    return QStringLiteral("笔记「")
        + (line.size() > kShown ? line.left(kShown) + QStringLiteral("…") : line)
        + QStringLiteral("」");
}

QString MemosViewModel::changeName(const KeloMemo &memo)
{
    return QStringLiteral("对") + memoName(memo.content) + QStringLiteral("的修改");
}

// The part of the draft that no memo on its way to the database holds yet. Recordings are taken
// off oldest first: with the text "abc def" and recordings "abc" and " def", first " def" is left,
// then nothing. A recorded text that no longer stands at the start of the draft is not taken off.
std::pair<QString, QStringList> MemosViewModel::unrecordedDraft() const
{
    QString text = m_newMemoText;
    QStringList images = m_newMemoImages;
    for (const Recording &recording : m_recordings) {
        if (text.startsWith(recording.sentText))
            text = text.mid(recording.sentText.size());
        images = withoutRecorded(images, recording.images);
    }
    return { text, images };
}

// Returns the new memo's id while the write is still under way, or nothing when no new memo was
// made. The draft is cleared only once the memo is stored, so a failed save loses no input.
std::optional<QString> MemosViewModel::createMemo()
{
    // A memo recorded from the draft leaves it once stored; what was typed or added since makes
    // the next memo, which is stored after it.
    const auto [unrecorded, images] = unrecordedDraft();
    const QString text = unrecorded.trimmed();
    if (text.isEmpty() && images.isEmpty()) {
        if (!m_recordings.isEmpty()) {
            // One press records once; pressing again tries a refused one again now.
            startPendingWrites();
            return std::nullopt;
        }
        showToast(QStringLiteral("请输入笔记内容或插入图片"), ToastKind::warning);
        return std::nullopt;
    }
    const KeloMemo memo = newMemo(text, images);
    // Keeps the untrimmed text, since it must match the start of the draft exactly when it is
    // taken off; the memo itself gets the trimmed text.
    m_recordings.append({ memo.id, unrecorded, images });
    // The worker gets its own copy of the memo, so typing on in the draft doesn't change what is
    // stored.
    writeInBackground([&repository = m_repository, memo] { return repository.insertMemo(memo); },
        [this, memo, sentText = unrecorded](WriteOutcome outcome) {
            if (outcome != WriteOutcome::stored) {
                // The draft keeps it; a memo refused for now is tried again by itself.
                showToast(QStringLiteral("保存笔记失败"), ToastKind::warning);
                // Refused for good, the text and images count as unrecorded again, and the next
                // press makes a new memo of them. While the memo waits, its recording stays, so
                // that a press doesn't make a second one.
                if (outcome == WriteOutcome::refused)
                    m_recordings.removeIf([&](const Recording &r) { return r.id == memo.id; });
                return;
            }
            // The recording goes together with its text and images. Left behind, it could take the
            // same words off a later draft.
            m_recordings.removeIf([&](const Recording &r) { return r.id == memo.id; });
            // What was typed after the text that was recorded stays in the field.
            m_newMemoText = m_newMemoText.startsWith(sentText) ? m_newMemoText.mid(sentText.size())
                                                               : m_newMemoText;
            m_newMemoImages = withoutRecorded(m_newMemoImages, memo.images);
            m_newMemoSelectedTags = withoutRecorded(m_newMemoSelectedTags, memo.tags);
            // Published after all three draft fields have changed, so that observers don't read a
            // half-cleared draft.
            m_changes.publish(Draft);
            loadMemos();
            showToast(QStringLiteral("已保存笔记"));
        },
        memoName(memo.content));
    return memo.id;
}

void MemosViewModel::addNewMemoTag(const QString &tag)
{
    // Cleaned before the duplicate check, so "#work" isn't added beside "work".
    const QString clean = trimmedTag(tag);
    if (clean.isEmpty() || m_newMemoSelectedTags.contains(clean))
        return;
    setNewMemoSelectedTags(m_newMemoSelectedTags + QStringList { clean });
}

void MemosViewModel::removeNewMemoTag(const QString &tag)
{
    QStringList tags = m_newMemoSelectedTags;
    tags.removeAll(tag);
    setNewMemoSelectedTags(tags);
}

void MemosViewModel::pasteImageIntoNewMemo(const QImage &image)
{
    if (image.isNull()) {
        showToast(QStringLiteral("粘贴图片失败"), ToastKind::warning);
        return;
    }
    // Read here so that the worker needs only its own copies of the path and the image, not this
    // object.
    const QString directory = m_repository.attachmentsDirectory();
    storePastedImage(
        [directory, image] { return MemoRepository::savePastedImage(image, directory); });
}

void MemosViewModel::pasteClipboardImageIntoNewMemo()
{
    const QMimeData *mime = clipboard()->mimeData();
    // Image data comes before files; of several copied files only the first is used.
    const QImage image = clipboardImage(mime);
    if (!image.isNull()) {
        pasteImageIntoNewMemo(image);
        return;
    }
    // A copied image file gives its picture, as an image pasted from an application does.
    const QStringList files = clipboardImageFiles(mime);
    if (files.isEmpty()) {
        showToast(QStringLiteral("剪贴板中未找到图片数据"), ToastKind::warning);
        return;
    }
    const QString directory = m_repository.attachmentsDirectory();
    const QString file = files.first();
    // The file is decoded on the worker, since reading and decoding a large picture would hold up
    // the window.
    storePastedImage([directory, file] {
        return MemoRepository::savePastedImage(ImageDecoder::decode(file), directory);
    });
}

// Runs save on the worker and adds the resulting name to the draft. The list is read when the
// result arrives, so images added in the meantime are kept.
void MemosViewModel::storePastedImage(std::function<std::optional<QString>()> save)
{
    runInBackground(this, std::move(save), [this](std::optional<QString> name) {
        if (!name) {
            showToast(QStringLiteral("粘贴图片失败"), ToastKind::warning);
            return;
        }
        setNewMemoImages(m_newMemoImages + QStringList { *name });
        showToast(QStringLiteral("已从剪贴板粘贴图片至集中存储"));
    });
}

void MemosViewModel::addImageFilesToNewMemo(const QStringList &paths, std::function<void()> done)
{
    const QString directory = m_repository.attachmentsDirectory();
    runInBackground(
        this, [paths, directory] { return copiedImages(paths, directory); },
        [this, done](const QList<std::optional<QString>> &names) {
            // One toast per file, in the order picked; a later one replaces an earlier one.
            for (const auto &name : names) {
                if (name) {
                    setNewMemoImages(m_newMemoImages + QStringList { *name });
                    showToast(QStringLiteral("图片已安全集中存储至 ~/Kelo"));
                } else {
                    showToast(QStringLiteral("图片保存失败"), ToastKind::warning);
                }
            }
            // Called even when some or all copies failed; done may be empty.
            if (done)
                done();
        });
}

void MemosViewModel::removeNewMemoImage(int position)
{
    // A position outside the list is ignored, for instance one from a row that is already gone.
    if (position < 0 || position >= m_newMemoImages.size())
        return;
    const QString name = m_newMemoImages.at(position);
    // The draft's file belongs to no memo yet, unless another memo was given the same name or a
    // memo recorded with it waits to be stored.
    const bool recorded = std::any_of(m_recordings.cbegin(), m_recordings.cend(),
        [&](const Recording &recording) { return recording.images.contains(name); });
    // The draft loses the name in any case; only the file on disk is kept when a stored or waiting
    // memo still needs it.
    if (!recorded && !m_repository.isImageNamedByAnyMemo(name))
        m_repository.deleteAttachment(name);
    QStringList images = m_newMemoImages;
    images.removeAt(position);
    setNewMemoImages(images);
}

// True for raw image data too, not only for files. The formats at the end catch a clipboard that
// offers TIFF or PNG although hasImage() says no.
bool MemosViewModel::pasteboardHasImageFiles() const
{
    const QMimeData *mime = clipboard()->mimeData();
    if (!mime)
        return false;
    if (!clipboardImageFiles(mime).isEmpty())
        return true;
    if (mime->hasImage())
        return true;
    return mime->hasFormat(QStringLiteral("image/tiff"))
        || mime->hasFormat(QStringLiteral("image/png"));
}

// Tries image files, then image data, then text, moving on when a source is missing or its memo is
// refused. Returns true once an attempt has begun, as the outcome is known only later and told by
// toast; false means that nothing usable was found.
bool MemosViewModel::createMemoFromClipboard()
{
    const QMimeData *mime = clipboard()->mimeData();
    // Text and image are read up front because the fallbacks run after a background write, when
    // the clipboard may hold something else.
    const QString text = mime ? mime->text() : QString();
    const QImage image = clipboardImage(mime);

    // 1. Image files; when their memo cannot be stored, the image data, then the text.
    QStringList names;
    for (const QString &path : clipboardImageFiles(mime)) {
        if (const auto name = m_repository.copyImageToAttachments(path))
            names.append(*name);
    }
    if (!names.isEmpty()) {
        insertFromClipboard(newMemo(QString(""), names),
            names.size() == 1 ? QStringLiteral("已通过剪贴板图片自动创建笔记")
                              : QStringLiteral("已通过剪贴板多张图片自动创建笔记"),
            [this, image, text] { insertFromClipboardImage(image, text, true); });
        return true;
    }
    return insertFromClipboardImage(image, text, false);
}

// insertFailed says that an earlier source was there but its memo was refused. It is handed on to
// the text step, where it only chooses the toast shown when there is no text either.
bool MemosViewModel::insertFromClipboardImage(
    const QImage &image, const QString &text, bool insertFailed)
{
    // 2. Image data: encoded off the main thread, then stored; the text is the fallback.
    if (image.isNull())
        return insertFromClipboardText(text, insertFailed);
    const QString directory = m_repository.attachmentsDirectory();
    // Made before the encoding starts, so the memo has the time and the selected tags of the
    // moment of pasting.
    const KeloMemo memo = newMemo(QString(""), {});
    runInBackground(
        this, [directory, image] { return MemoRepository::savePastedImage(image, directory); },
        [this, memo, text, insertFailed](std::optional<QString> name) {
            if (!name) {
                insertFromClipboardText(text, insertFailed);
                return;
            }
            KeloMemo stored = memo;
            stored.images = { *name };
            insertFromClipboard(stored, QStringLiteral("已通过剪贴板图片自动创建笔记"),
                [this, text] { insertFromClipboardText(text, true); });
        });
    return true;
}

bool MemosViewModel::insertFromClipboardText(const QString &text, bool insertFailed)
{
    // 3. Text.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        insertFromClipboard(newMemo(trimmed, {}), QStringLiteral("已通过剪贴板文字自动创建笔记"),
            [this] { showToast(QStringLiteral("保存笔记失败"), ToastKind::warning); });
        return true;
    }
    // A source that was there but could not be stored is a failed save, not an empty clipboard.
    showToast(insertFailed ? QStringLiteral("保存笔记失败")
                           : QStringLiteral("剪贴板中未找到可用图片或文本"),
        ToastKind::warning);
    return false;
}

// Stores the memo and runs otherwise, the next source to try, only when the write is refused for
// good.
void MemosViewModel::insertFromClipboard(
    const KeloMemo &memo, const QString &storedText, std::function<void()> otherwise)
{
    writeInBackground([&repository = m_repository, memo] { return repository.insertMemo(memo); },
        [this, storedText, otherwise = std::move(otherwise)](WriteOutcome outcome) {
            // A memo refused for now is this paste's memo, stored once the database lets it:
            // another source would make a second one.
            if (outcome == WriteOutcome::waiting) {
                showToast(QStringLiteral("保存笔记失败"), ToastKind::warning);
                return;
            }
            if (outcome == WriteOutcome::refused) {
                otherwise();
                return;
            }
            loadMemos();
            showToast(storedText);
        },
        memoName(memo.content));
}

void MemosViewModel::toggleMemoPin(const KeloMemo &memo)
{
    // memo may be a row of the list that the reload replaces: what is needed is copied.
    const bool wasPinned = memo.isPinned;
    // The repository does the toggling by id; wasPinned only picks the wording of the toast.
    writeInBackground(
        [&repository = m_repository, id = memo.id] { return repository.togglePinned(id); },
        [this, wasPinned](bool written) {
            if (!written)
                return;
            loadMemos();
            showToast(wasPinned ? QStringLiteral("已取消置顶") : QStringLiteral("已置顶笔记"));
        },
        changeName(memo), QStringLiteral("更新置顶状态失败"));
}

void MemosViewModel::toggleMemoTag(const KeloMemo &memo, const QString &tag)
{
    const QString clean = trimmedTag(tag);
    if (clean.isEmpty())
        return;
    // The whole memo is written back, so the change is made on a copy and the caller's row stays
    // as it is until the reload.
    KeloMemo updated = memo;
    const qsizetype index = updated.tags.indexOf(clean);
    const bool adding = index < 0;
    if (adding)
        updated.tags.append(clean);
    else
        updated.tags.removeAt(index);
    updated.updatedAt = Date::now();
    writeInBackground(
        [&repository = m_repository, updated] {
            int changedRows = 0;
            // A memo deleted meanwhile has no row to change: that is no success either.
            return repository.updateMemo(updated, &changedRows) && changedRows > 0;
        },
        [this, adding, clean](bool written) {
            if (!written)
                return;
            loadMemos();
            showToast(
                (adding ? QStringLiteral("已为笔记添加标签: #") : QStringLiteral("已移除标签: #"))
                + clean);
        },
        changeName(memo), QStringLiteral("更新标签失败"));
}

void MemosViewModel::toggleChecklistLine(const KeloMemo &memo, int lineIndex)
{
    // split keeps empty parts, so joining the lines again gives back the same text apart from the
    // toggled line. lineIndex counts from 0 over all lines, blank ones included.
    QStringList lines = memo.content.split(QLatin1Char('\n'));
    if (lineIndex < 0 || lineIndex >= lines.size())
        return;
    const QString toggled = toggledChecklistLine(lines.at(lineIndex));
    // A line without a checkbox comes back unchanged, and then nothing is written.
    if (toggled == lines.at(lineIndex))
        return;
    lines[lineIndex] = toggled;
    KeloMemo updated = memo;
    updated.content = lines.join(QLatin1Char('\n'));
    updated.updatedAt = Date::now();
    writeInBackground(
        [&repository = m_repository, updated] { return repository.updateMemo(updated); },
        [this](bool written) {
            if (written)
                loadMemos();
        },
        changeName(memo), QStringLiteral("更新待办状态失败"));
}

// Flips the checkbox in a line, or turns a bracketed text into a ticked item. A line with neither
// is returned as it is.
QString MemosViewModel::toggledChecklistLine(const QString &line)
{
    static const std::pair<const char *, const char *> kMarkers[] = {
        { "- [ ]", "- [x]" },
        { "- [x]", "- [ ]" },
        { "- [X]", "- [ ]" },
        { "* [ ]", "* [x]" },
        { "* [x]", "* [ ]" },
        { "* [X]", "* [ ]" },
        { "[ ]", "[x]" },
        { "[x]", "[ ]" },
        { "[X]", "[ ]" },
    };
    // Returns after the first marker found: going on, the next pair would turn the new "- [x]"
    // straight back into "- [ ]". The markers with a dash or star come first, so in "- [ ] see
    // [x]" only the leading box changes.
    for (const auto &[marker, replacement] : kMarkers) {
        if (line.contains(QLatin1String(marker))) {
            QString result = line;
            result.replace(QLatin1String(marker), QLatin1String(replacement));
            return result;
        }
    }
    // Reached only when no plain box was found. "[Buy milk] today" has no list sign, so it gets "-
    // " and becomes "- [x] Buy milk today"; with "* " in front, that sign is kept.
    static const QRegularExpression bracketed(QStringLiteral("^([-*]?\\s*)\\[([^\\]]+)\\](.*)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto match = bracketed.match(line);
    if (!match.hasMatch())
        return line;
    QString prefix = match.captured(1);
    if (prefix.isEmpty())
        prefix = QStringLiteral("- ");
    QString mark = match.captured(2);
    while (
        !mark.isEmpty() && (mark.front() == QLatin1Char(' ') || mark.front() == QLatin1Char('\t')))
        mark.remove(0, 1);
    while (!mark.isEmpty() && (mark.back() == QLatin1Char(' ') || mark.back() == QLatin1Char('\t')))
        mark.chop(1);
    return prefix + QStringLiteral("[x] ") + mark + match.captured(3);
}

void MemosViewModel::deleteMemo(const KeloMemo &memo)
{
    writeInBackground(
        [&repository = m_repository, id = memo.id] { return repository.deleteMemo(id); },
        [this](bool written) {
            if (!written)
                return;
            loadMemos();
            showToast(QStringLiteral("已删除笔记"));
        },
        memoName(memo.content).append(QStringLiteral("的删除")), QStringLiteral("删除笔记失败"));
}

void MemosViewModel::copyMemoContent(const KeloMemo &memo)
{
    clipboard()->clear();
    clipboard()->setText(memo.content);
    showToast(QStringLiteral("已复制笔记内容到剪贴板"));
}

std::optional<QUrl> MemosViewModel::sourceAddress(const QString &sourceUrl)
{
    const QString trimmed = sourceUrl.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lower = trimmed.toLower();
    const QString address
        = lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        ? trimmed
        : QStringLiteral("https://") + trimmed;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void MemosViewModel::openSourceUrl(const KeloMemo &memo)
{
    // No source is nothing to report; only an address that can't be read gets a toast.
    if (!memo.sourceUrl || memo.sourceUrl->trimmed().isEmpty())
        return;
    const auto url = sourceAddress(*memo.sourceUrl);
    if (!url) {
        showToast(QStringLiteral("无法打开来源网址: ") + *memo.sourceUrl, ToastKind::warning);
        return;
    }
    QDesktopServices::openUrl(*url);
}

void MemosViewModel::editMemo(const KeloMemo &memo)
{
    // Set before the sheet opens, so that the sheet finds its memo.
    setEditingMemo(memo);
    setEditingMemoSheetOpen(true);
}

// Hands the names of the copied files to the edit sheet without touching the new-memo draft.
// Failed copies are left out, so names can be shorter than paths.
void MemosViewModel::copyImagesForEditing(
    const QStringList &paths, QObject *context, std::function<void(const QStringList &names)> done)
{
    const QString directory = m_repository.attachmentsDirectory();
    QPointer<QObject> alive(context);
    runInBackground(
        this, [paths, directory] { return copiedImages(paths, directory); },
        [this, alive, done](const QList<std::optional<QString>> &copied) {
            QStringList names;
            for (const auto &name : copied) {
                if (name)
                    names.append(*name);
                else
                    showToast(QStringLiteral("图片保存失败"), ToastKind::warning);
            }
            // The context may be destroyed while the files are copied; done is then skipped, but
            // failures are still told.
            if (alive && done)
                done(names);
        });
}

// Builds the full memo to store from the sheet's values. m_editingMemo must be set; both callers
// check it first.
KeloMemo MemosViewModel::editedMemo(const MemoEdit &edit) const
{
    KeloMemo memo;
    memo.id = m_editingMemo->id;
    memo.content = edit.content;
    memo.images = edit.images;
    memo.tags = edit.tags;
    memo.isPinned = edit.isPinned;
    const QString source = edit.sourceUrl.trimmed();
    if (!source.isEmpty())
        memo.sourceUrl = source;
    // Stands only when the memo is not in the loaded list; otherwise the creation time shown there
    // replaces it.
    memo.createdAt = Date::now();
    memo.updatedAt = Date::now();
    // A blank source field keeps the address the memo already had.
    const auto shown = std::find_if(
        m_memos.cbegin(), m_memos.cend(), [&](const KeloMemo &m) { return m.id == memo.id; });
    if (shown != m_memos.cend()) {
        memo.createdAt = shown->createdAt;
        if (!memo.sourceUrl)
            memo.sourceUrl = shown->sourceUrl;
    }
    return memo;
}

// An update that changes no row means the memo is gone, which counts as a failure. The repository
// is passed in, so a queued write can call this without using the view model.
bool MemosViewModel::storeEditedMemo(const MemoRepository &repository, const KeloMemo &memo)
{
    int changedRows = 0;
    return repository.updateMemo(memo, &changedRows) && changedRows > 0;
}

// On failure the sheet stays open with its memo, so the user's input isn't lost and can be saved
// again.
bool MemosViewModel::tellEditStored(bool stored)
{
    if (!stored) {
        showToast(QStringLiteral("更新笔记失败"), ToastKind::warning);
        return false;
    }
    setEditingMemoSheetOpen(false);
    setEditingMemo(std::nullopt);
    loadMemos();
    showToast(QStringLiteral("已更新笔记"));
    return true;
}

// Stores the edit on the calling thread, past the queue, and returns whether it was stored. With
// no memo being edited there is nothing to save, which counts as success.
bool MemosViewModel::saveEditingMemo(const MemoEdit &edit)
{
    if (!m_editingMemo)
        return true;
    const KeloMemo memo = editedMemo(edit);
    const bool stored = storeEditedMemo(m_repository, memo);
    // A save of the sheet that still waits for its turn holds older values of the same memo:
    // stored now, it has nothing left to write; else it writes these, so it never goes back.
    for (qsizetype index = m_inFlight ? 1 : 0; index < m_writes.size();) {
        PendingWrite &pending = m_writes[index];
        // Only saves of the edit sheet are queued with a memo id in editOf, so a waiting pin, tag
        // or delete of the same memo is left alone.
        if (pending.editOf != memo.id) {
            ++index;
        } else if (stored) {
            m_writes.removeAt(index);
        } else {
            pending.write
                = [&repository = m_repository, memo] { return storeEditedMemo(repository, memo); };
            ++index;
        }
    }
    return tellEditStored(stored);
}

// Queues the edit instead of holding up the caller. done can run twice, with false when the write
// has to wait and with true when a later try stores it; it is skipped once context is gone.
void MemosViewModel::saveEditingMemoInBackground(
    const MemoEdit &edit, QObject *context, std::function<void(bool stored)> done)
{
    if (!m_editingMemo) {
        done(true);
        return;
    }
    QPointer<QObject> alive(context);
    // Built now, because by the time the write runs the sheet may be closed or show another memo.
    const KeloMemo memo = editedMemo(edit);
    writeInBackground(
        [&repository = m_repository, memo] { return storeEditedMemo(repository, memo); },
        [this, alive, id = memo.id, done = std::move(done)](WriteOutcome outcome) {
            const bool stored = outcome == WriteOutcome::stored;
            // Stored by a later try, the sheet open may show another memo by now.
            if (!stored || (m_editingMemo && m_editingMemo->id == id)) {
                tellEditStored(stored);
            } else {
                loadMemos();
                showToast(QStringLiteral("已更新笔记"));
            }
            if (alive)
                done(stored);
        },
        memoName(memo.content), memo.id);
}
