#pragma once

#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The JSON tool's state: the input (the sample at first), the output of the last operation, the
// error and the indentation. The input is formatted on every change of it or of the
// indentation; inputs over 256 KiB are formatted off the main thread, the latest request
// winning. No widgets.
class JsonToolModel final : public QObject
{
    Q_OBJECT

public:
    static const QString kSample;
    static constexpr qsizetype kSynchronousLimit = 256 * 1024;

    explicit JsonToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;

    const QString &inputJsonText() const { return m_input; }
    const QString &outputJsonText() const { return m_output; }
    const std::optional<QString> &errorMessage() const { return m_error; }
    int indentSpaces() const { return m_indent; }
    bool isFormatting() const { return m_jobs.isBusy(); }

    void appear();
    void setInputJsonText(const QString &text);
    void setOutputJsonText(const QString &text);
    void setIndentSpaces(int spaces);
    void formatInput();
    void minifyInput();
    void escapeInput();
    void unescapeInput();
    void pasteInput();
    void clearAll();
    void copyOutput();

signals:
    void changed();

private:
    void toast(const QString &message);

    QString m_input = kSample;
    QString m_output;
    std::optional<QString> m_error;
    int m_indent = 2;
    quint64 m_request = 0;
    BackgroundWork m_jobs;
};
