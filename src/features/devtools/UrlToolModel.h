#pragma once

#include "core/ToastKind.h"
#include "features/devtools/DevToolsService.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The URL tool's state: the raw and encoded panes kept in step (each change runs its handler
// once; an equal write is no change, so an edit settles after one encoding and one decoding),
// the strict option, and the parse mode's URL. No widgets.
class UrlToolModel final : public QObject
{
    Q_OBJECT

public:
    static const QString kRawSample;
    static const QString kParseSample;

    explicit UrlToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;

    void appear();
    int subMode() const { return m_subMode; }
    void setSubMode(int mode);

    const QString &rawUrlText() const { return m_raw; }
    const QString &encodedUrlText() const { return m_encoded; }
    bool encodeAllSpecial() const { return m_strict; }
    void setRawUrlText(const QString &text);
    void setEncodedUrlText(const QString &text);
    void setEncodeAllSpecial(bool strict);
    void pasteRaw();
    void clear();
    void copyEncoded();
    void swap();

    const QString &inputUrlForParse() const { return m_parseInput; }
    void setInputUrlForParse(const QString &text);
    std::optional<DevToolsService::UrlParseResult> parse() const;
    void pasteParseInput();
    void copyValue(const DevToolsService::QueryParamItem &item);
    void copyQueryJson();

signals:
    void changed();

private:
    void writeRaw(const QString &text);
    void writeEncoded(const QString &text);
    void settle();
    void encodeRawText();
    void decodeEncodedText();
    void toast(const QString &message);

    int m_subMode = 0;
    QString m_raw = kRawSample;
    QString m_encoded;
    bool m_strict = false;
    QString m_parseInput = kParseSample;
    bool m_rawChanged = false;
    bool m_encodedChanged = false;
    bool m_settling = false;
};
