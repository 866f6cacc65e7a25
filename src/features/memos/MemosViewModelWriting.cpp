// MemosViewModel: the operations that write memos, from the input card, the clipboard, the
// memo cards and the edit sheet.
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoRepository.h"

#include "core/images/ImageDecoder.h"
#include "platform/BackgroundWork.h"
#include "platform/Uuid.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// The clipboard's local image files, in order. Remote addresses are never taken.
QStringList clipboardImageFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (MemosViewModel::imageExtensions().contains(QFileInfo(path).suffix().toLower()))
            paths.append(path);
    }
    return paths;
}

QImage clipboardImage(const QMimeData *mime)
{
    if (!mime || !mime->hasImage())
        return {};
    return qvariant_cast<QImage>(mime->imageData());
}

// Each file copied into the attachments folder, in order; nothing for a failed copy.
QList<std::optional<QString>> copiedImages(const QStringList &paths, const QString &directory)
{
    QList<std::optional<QString>> names;
    for (const QString &path : paths)
        names.append(MemoRepository::copyImageToAttachments(path, directory));
    return names;
}

// What is left of the draft's list after the entries that were recorded (each once).
QStringList withoutRecorded(QStringList list, const QStringList &recorded)
{
    for (const QString &entry : recorded)
        list.removeOne(entry);
    return list;
}

} // namespace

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

void MemosViewModel::writeInBackground(
    std::function<bool()> write, std::function<void(bool written)> done)
{
    m_writes.append({ std::move(write), std::move(done) });
    if (!m_isWriting)
        startNextWrite();
}

void MemosViewModel::startNextWrite()
{
    if (m_writes.isEmpty())
        return;
    PendingWrite next = m_writes.takeFirst();
    m_isWriting = true;
    m_writeInFlight = runInBackground(
        this, std::move(next.write), [this, done = std::move(next.done)](bool written) {
            m_isWriting = false;
            done(written);
            startNextWrite();
        });
}

std::optional<QString> MemosViewModel::createMemo()
{
    if (m_isCreatingMemo) // one press records once
        return std::nullopt;
    const QString text = m_newMemoText.trimmed();
    if (text.isEmpty() && m_newMemoImages.isEmpty()) {
        showToast(QStringLiteral("请输入笔记内容或插入图片"), ToastKind::warning);
        return std::nullopt;
    }
    const KeloMemo memo = newMemo(text, m_newMemoImages);
    m_isCreatingMemo = true;
    writeInBackground([&repository = m_repository, memo] { return repository.insertMemo(memo); },
        [this, memo, sentText = m_newMemoText](bool stored) {
            m_isCreatingMemo = false;
            if (!stored) {
                showToast(QStringLiteral("保存笔记失败"), ToastKind::warning);
                return;
            }
            // What was typed after the text that was recorded stays in the field.
            m_newMemoText = m_newMemoText.startsWith(sentText) ? m_newMemoText.mid(sentText.size())
                                                               : m_newMemoText;
            m_newMemoImages = withoutRecorded(m_newMemoImages, memo.images);
            m_newMemoSelectedTags = withoutRecorded(m_newMemoSelectedTags, memo.tags);
            m_changes.publish(Draft);
            loadMemos();
            showToast(QStringLiteral("已保存笔记"));
        });
    return memo.id;
}

void MemosViewModel::addNewMemoTag(const QString &tag)
{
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
    const QString directory = m_repository.attachmentsDirectory();
    storePastedImage(
        [directory, image] { return MemoRepository::savePastedImage(image, directory); });
}

void MemosViewModel::pasteClipboardImageIntoNewMemo()
{
    const QMimeData *mime = clipboard()->mimeData();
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
    storePastedImage([directory, file] {
        return MemoRepository::savePastedImage(ImageDecoder::decode(file), directory);
    });
}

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
            if (done)
                done();
        });
}

void MemosViewModel::removeNewMemoImage(int position)
{
    if (position < 0 || position >= m_newMemoImages.size())
        return;
    const QString name = m_newMemoImages.at(position);
    // The draft's file belongs to no memo yet, unless another memo was given the same name.
    if (!m_repository.isImageNamedByAnyMemo(name))
        m_repository.deleteAttachment(name);
    QStringList images = m_newMemoImages;
    images.removeAt(position);
    setNewMemoImages(images);
}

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

bool MemosViewModel::createMemoFromClipboard()
{
    const QMimeData *mime = clipboard()->mimeData();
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

bool MemosViewModel::insertFromClipboardImage(
    const QImage &image, const QString &text, bool insertFailed)
{
    // 2. Image data: encoded off the main thread, then stored; the text is the fallback.
    if (image.isNull())
        return insertFromClipboardText(text, insertFailed);
    const QString directory = m_repository.attachmentsDirectory();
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

void MemosViewModel::insertFromClipboard(
    const KeloMemo &memo, const QString &storedText, std::function<void()> otherwise)
{
    writeInBackground([&repository = m_repository, memo] { return repository.insertMemo(memo); },
        [this, storedText, otherwise = std::move(otherwise)](bool stored) {
            if (!stored) {
                otherwise();
                return;
            }
            loadMemos();
            showToast(storedText);
        });
}

void MemosViewModel::toggleMemoPin(const KeloMemo &memo)
{
    // memo may be a row of the list that the reload replaces: what is needed is copied.
    const bool wasPinned = memo.isPinned;
    writeInBackground(
        [&repository = m_repository, id = memo.id] { return repository.togglePinned(id); },
        [this, wasPinned](bool written) {
            if (!written) {
                showToast(QStringLiteral("更新置顶状态失败"), ToastKind::warning);
                return;
            }
            loadMemos();
            showToast(wasPinned ? QStringLiteral("已取消置顶") : QStringLiteral("已置顶笔记"));
        });
}

void MemosViewModel::toggleMemoTag(const KeloMemo &memo, const QString &tag)
{
    const QString clean = trimmedTag(tag);
    if (clean.isEmpty())
        return;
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
            if (!written) {
                showToast(QStringLiteral("更新标签失败"), ToastKind::warning);
                return;
            }
            loadMemos();
            showToast(
                (adding ? QStringLiteral("已为笔记添加标签: #") : QStringLiteral("已移除标签: #"))
                + clean);
        });
}

void MemosViewModel::toggleChecklistLine(const KeloMemo &memo, int lineIndex)
{
    QStringList lines = memo.content.split(QLatin1Char('\n'));
    if (lineIndex < 0 || lineIndex >= lines.size())
        return;
    const QString toggled = toggledChecklistLine(lines.at(lineIndex));
    if (toggled == lines.at(lineIndex))
        return;
    lines[lineIndex] = toggled;
    KeloMemo updated = memo;
    updated.content = lines.join(QLatin1Char('\n'));
    updated.updatedAt = Date::now();
    writeInBackground(
        [&repository = m_repository, updated] { return repository.updateMemo(updated); },
        [this](bool written) {
            if (!written) {
                showToast(QStringLiteral("更新待办状态失败"), ToastKind::warning);
                return;
            }
            loadMemos();
        });
}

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
    for (const auto &[marker, replacement] : kMarkers) {
        if (line.contains(QLatin1String(marker))) {
            QString result = line;
            result.replace(QLatin1String(marker), QLatin1String(replacement));
            return result;
        }
    }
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
            if (!written) {
                showToast(QStringLiteral("删除笔记失败"), ToastKind::warning);
                return;
            }
            loadMemos();
            showToast(QStringLiteral("已删除笔记"));
        });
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
    setEditingMemo(memo);
    setEditingMemoSheetOpen(true);
}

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
            if (alive && done)
                done(names);
        });
}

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

bool MemosViewModel::storeEditedMemo(const MemoRepository &repository, const KeloMemo &memo)
{
    int changedRows = 0;
    return repository.updateMemo(memo, &changedRows) && changedRows > 0;
}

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

bool MemosViewModel::saveEditingMemo(const MemoEdit &edit)
{
    if (!m_editingMemo)
        return true;
    return tellEditStored(storeEditedMemo(m_repository, editedMemo(edit)));
}

void MemosViewModel::saveEditingMemoInBackground(
    const MemoEdit &edit, QObject *context, std::function<void(bool stored)> done)
{
    if (!m_editingMemo) {
        done(true);
        return;
    }
    QPointer<QObject> alive(context);
    writeInBackground([&repository = m_repository,
                          memo = editedMemo(edit)] { return storeEditedMemo(repository, memo); },
        [this, alive, done = std::move(done)](bool stored) {
            tellEditStored(stored);
            if (alive)
                done(stored);
        });
}
