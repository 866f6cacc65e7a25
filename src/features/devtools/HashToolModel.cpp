/*
 * Keeps text hashes and file hashes up to date and reports through changed(). A new input or key
 * goes through recomputeText(), which hashes short texts at once and hands longer ones to a
 * background job. A request number decides whether a job's rows still count. File hashing runs
 * through calculateFileHash(), whose cancel flag is kept so that the next file can stop it, and
 * whose callback can outlive the model.
 */
#include "features/devtools/HashToolModel.h"

#include "features/devtools/DevToolsClipboard.h"
#include "features/devtools/DevToolsText.h"

#include "core/ByteCountText.h"

#include <QFileInfo>

HashToolModel::HashToolModel(QObject *parent)
    : QObject(parent)
{
    // The default input needs its rows before any setter is called.
    recomputeText();
}

void HashToolModel::setSubMode(int mode)
{
    if (mode == m_subMode)
        return;
    m_subMode = mode;
    emit changed();
}

const QStringList &HashToolModel::samples()
{
    static const QStringList list { QStringLiteral("123456"), QStringLiteral("admin"),
        QStringLiteral("hello world") };
    return list;
}

void HashToolModel::setInputText(const QString &text)
{
    if (text == m_inputText)
        return;
    m_inputText = text;
    recomputeText();
}

void HashToolModel::setHmacKey(const QString &key)
{
    if (key == m_hmacKey)
        return;
    m_hmacKey = key;
    recomputeText();
}

void HashToolModel::setTargetCompareHash(const QString &text)
{
    if (text == m_targetCompareHash)
        return;
    m_targetCompareHash = text;
    emit changed();
}

// Compares with the field's present text on each call, so setTargetCompareHash() has no stored
// result to refresh.
bool HashToolModel::matches(const DevToolsService::HashResultItem &row) const
{
    return DevToolsText::hashMatches(row.hashValue, m_targetCompareHash);
}

void HashToolModel::recomputeText()
{
    // Counted before the size check, so a short text hashed at once also outdates a long job still
    // running.
    const quint64 request = ++m_textRequest;
    // Sizes are UTF-16 units, not bytes: 1,048,576 units are still hashed here, one more in either
    // field goes to the background.
    if (m_inputText.size() <= kSynchronousTextLimit && m_hmacKey.size() <= kSynchronousTextLimit) {
        m_textRows = DevToolsService::computeTextHashes(m_inputText, m_hmacKey);
        emit changed();
        return;
    }
    // The job takes copies of text and key, so later edits can't touch what it reads.
    m_textJobs.run(
        this,
        [text = m_inputText, key = m_hmacKey] {
            return DevToolsService::computeTextHashes(text, key);
        },
        [this, request](const QList<DevToolsService::HashResultItem> &rows) {
            // Rows of an outdated request are dropped, but changed() still goes out because the
            // end of a job can alter isHashingText().
            if (request == m_textRequest)
                m_textRows = rows;
            emit changed();
        });
    // Until the job reports, textRows() still holds the rows of the earlier text.
    emit changed();
}

void HashToolModel::calculateFileHash(const QString &path)
{
    // A new file supersedes the running computation: its outcome never shows.
    if (m_fileCancel)
        m_fileCancel->store(true);
    m_selectedFile = path;
    m_isCalculatingFile = true;
    m_fileResults.clear();
    m_fileCalcDuration.clear();
    emit changed();

    // Shared, because the callback reads the timer after this function has returned.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // With outcomeContext set, the callback may run after the model is destroyed; self is then
    // null and just the toast remains. That is also why the toast callback is copied.
    QPointer<HashToolModel> self(this);
    auto show = onShowToast;
    QObject *context = outcomeContext ? outcomeContext.data() : this;
    m_fileCancel = DevToolsService::computeFileHashes(
        path, context, [self, show, timer](const DevToolsService::FileHashOutcome &outcome) {
            // Nanoseconds to seconds: 1,500,000,000 gives 1.5, shown as "1.500 秒".
            const double seconds = double(timer->nsecsElapsed()) / 1e9;
            const bool failed = !outcome.error.isEmpty();
            if (self) {
                self->m_isCalculatingFile = false;
                // On failure the rows and duration stay empty, as they were cleared at the start.
                if (!failed) {
                    self->m_fileResults = outcome.rows;
                    self->m_fileCalcDuration = QString::asprintf("%.3f 秒", seconds);
                }
                emit self->changed();
            }
            if (show) {
                if (failed)
                    show(QStringLiteral("计算哈希失败: ") + outcome.error, ToastKind::warning);
                else
                    show(QStringLiteral("文件哈希计算完毕"));
            }
        });
}

QString HashToolModel::fileSizeText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return byteCountText(info.size());
}

void HashToolModel::copyHash(const QString &value, const QString &algorithm)
{
    DevToolsClipboard::copy(value);
    toast(QStringLiteral("已复制 ") + algorithm + QStringLiteral(" 哈希值"));
}

void HashToolModel::toast(const QString &message)
{
    if (onShowToast)
        onShowToast(message);
}
