#pragma once

#include "core/ToastKind.h"
#include "features/devtools/DevToolsService.h"
#include "platform/BackgroundWork.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The hash tool's state: the text mode's input, key and rows (a text over 1 MiB is hashed off
// the main thread, the latest request winning), the compare field, and the file mode's file,
// rows and duration. A newly chosen file supersedes a running computation: it is cancelled and
// its outcome dropped. No widgets.
class HashToolModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kSynchronousTextLimit = 1024 * 1024;

    explicit HashToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;
    // Where a file computation reports when the tool is gone: it still finishes and toasts
    // as long as this object lives (the window's state).
    QPointer<QObject> outcomeContext;

    int subMode() const { return m_subMode; }
    void setSubMode(int mode);

    const QString &inputText() const { return m_inputText; }
    const QString &hmacKey() const { return m_hmacKey; }
    const QString &targetCompareHash() const { return m_targetCompareHash; }
    void setInputText(const QString &text);
    void setHmacKey(const QString &key);
    void setTargetCompareHash(const QString &text);
    const QList<DevToolsService::HashResultItem> &textRows() const { return m_textRows; }
    bool isHashingText() const { return m_textJobs.isBusy(); }
    bool matches(const DevToolsService::HashResultItem &row) const;
    static const QStringList &samples();

    const QString &selectedFile() const { return m_selectedFile; }
    const QList<DevToolsService::HashResultItem> &fileResults() const { return m_fileResults; }
    bool isCalculatingFile() const { return m_isCalculatingFile; }
    const QString &fileCalcDuration() const { return m_fileCalcDuration; }
    void calculateFileHash(const QString &path);
    // The file's size as byteCountText writes it ("1.5 MB"), or empty text.
    static QString fileSizeText(const QString &path);

    void copyHash(const QString &value, const QString &algorithm);

signals:
    void changed();

private:
    void recomputeText();
    void toast(const QString &message);

    int m_subMode = 0;
    QString m_inputText = QStringLiteral("kelo");
    QString m_hmacKey;
    QString m_targetCompareHash;
    QList<DevToolsService::HashResultItem> m_textRows;
    quint64 m_textRequest = 0;
    BackgroundWork m_textJobs;

    QString m_selectedFile;
    QList<DevToolsService::HashResultItem> m_fileResults;
    bool m_isCalculatingFile = false;
    QString m_fileCalcDuration;
    DevToolsService::CancelFlag m_fileCancel;
};
