/*
 * Turns the JSON input into an output text or an error message. Edits of the input or indentation
 * run formatInput(), which works at once or in a background job, while minifying, escaping and
 * unescaping write the output directly. These operations share one request counter: raising it
 * makes the result of a formatting job still running count for nothing. Views follow through
 * changed().
 */
#include "features/devtools/JsonToolModel.h"

#include "features/devtools/DevToolsClipboard.h"
#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"

const QString JsonToolModel::kSample = QStringLiteral(
    R"({"name":"kelo","version":1.0,"tools":["timestamp","base64","hash"],"active":true})");

JsonToolModel::JsonToolModel(QObject *parent)
    : QObject(parent)
{ }

void JsonToolModel::appear()
{
    formatInput();
}

void JsonToolModel::setInputJsonText(const QString &text)
{
    if (text == m_input)
        return;
    m_input = text;
    formatInput();
}

void JsonToolModel::setOutputJsonText(const QString &text)
{
    if (text == m_output)
        return;
    m_output = text;
    emit changed();
}

// Formats the input again, so a minified or escaped output is replaced by the formatted one.
void JsonToolModel::setIndentSpaces(int spaces)
{
    if (spaces == m_indent)
        return;
    m_indent = spaces;
    formatInput();
}

void JsonToolModel::formatInput()
{
    const quint64 request = ++m_request;
    // Blank input is no syntax error: output and error are both emptied.
    if (m_input.trimmed().isEmpty()) {
        m_output.clear();
        m_error.reset();
        emit changed();
        return;
    }
    // Shared by both paths. A failure sets the error but leaves the last good output in place.
    const auto apply = [this](const DevToolsService::TextOutcome &outcome) {
        if (outcome.ok()) {
            m_output = outcome.text;
            m_error.reset();
        } else {
            m_error = QStringLiteral("JSON 语法错误: ") + outcome.error->description;
        }
        emit changed();
    };
    // The limit counts UTF-16 units: 262,144 are formatted here, 262,145 in the background.
    if (m_input.size() <= kSynchronousLimit) {
        apply(DevToolsService::formatJson(m_input, m_indent));
        return;
    }
    m_jobs.run(
        this,
        [text = m_input, indent = m_indent] { return DevToolsService::formatJson(text, indent); },
        [this, request, apply](const DevToolsService::TextOutcome &outcome) {
            // An outdated result is dropped, yet changed() is emitted since isFormatting() may
            // have changed with the job's end.
            if (request == m_request)
                apply(outcome);
            else
                emit changed();
        });
    emit changed();
}

// Runs on the calling thread whatever the input's size, unlike formatInput().
void JsonToolModel::minifyInput()
{
    if (m_input.trimmed().isEmpty())
        return;
    ++m_request; // a formatting still running no longer applies
    const auto outcome = DevToolsService::minifyJson(m_input);
    if (!outcome.ok()) {
        // The output is kept, so a failed attempt doesn't wipe the previous result.
        m_error = QStringLiteral("压缩失败: ") + outcome.error->description;
        emit changed();
        return;
    }
    m_output = outcome.text;
    m_error.reset();
    emit changed();
    toast(QStringLiteral("已压缩为单行 JSON"));
}

void JsonToolModel::escapeInput()
{
    // Keeps a late formatting result from overwriting the escaped text. Blank input isn't turned
    // away here, unlike in minifyInput().
    ++m_request;
    m_output = DevToolsText::escapeJson(m_input);
    m_error.reset();
    emit changed();
    toast(QStringLiteral("已完成字符串转义"));
}

void JsonToolModel::unescapeInput()
{
    ++m_request;
    m_output = DevToolsText::unescapeJson(m_input);
    m_error.reset();
    emit changed();
    toast(QStringLiteral("已去除字符串转义"));
}

void JsonToolModel::pasteInput()
{
    const auto text = DevToolsClipboard::pasteText();
    if (!text)
        return;
    // Set directly rather than through the setter, so pasting the same text still formats it and
    // restores a minified output.
    m_input = *text;
    formatInput();
    toast(QStringLiteral("已粘贴剪贴板内容"));
}

void JsonToolModel::clearAll()
{
    // Without this, a job still running would fill the emptied output again.
    ++m_request;
    m_input.clear();
    m_output.clear();
    m_error.reset();
    emit changed();
}

void JsonToolModel::copyOutput()
{
    // With no output the clipboard keeps its content and no toast appears.
    if (m_output.isEmpty())
        return;
    DevToolsClipboard::copy(m_output);
    toast(QStringLiteral("已复制 JSON 结果"));
}

void JsonToolModel::toast(const QString &message)
{
    if (onShowToast)
        onShowToast(message);
}
