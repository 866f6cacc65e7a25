#pragma once

#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The Base64 tool's state. Text mode: the plain and Base64 panes, the URL-safe and live-sync
// options and the decoding error; every setter ignores an equal value and each change runs its
// handler once, after the action that made it, so live sync settles by itself. Image mode: the
// picture and its data URI, decoded off the main thread (the latest request wins). No widgets.
class Base64ToolModel final : public QObject
{
    Q_OBJECT

public:
    static const QString kInitialPlainText;

    explicit Base64ToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;

    // Coming into view: the Base64 pane shows the encoding of the plain text, silently.
    void appear();

    int subMode() const { return m_subMode; }
    void setSubMode(int mode);

    // Text mode.
    const QString &plainText() const { return m_plainText; }
    const QString &base64Text() const { return m_base64Text; }
    bool isUrlSafe() const { return m_isUrlSafe; }
    bool isRealtimeSync() const { return m_isRealtimeSync; }
    const std::optional<QString> &decodeErrorMessage() const { return m_decodeErrorMessage; }
    void setPlainText(const QString &text);
    void setBase64Text(const QString &text);
    void setUrlSafe(bool urlSafe);
    void setRealtimeSync(bool sync);
    void encodePlainText(bool silent);
    void decodeBase64Text();
    void pastePlain();
    void pasteBase64();
    void copyPlain();
    void copyBase64();
    void clearPlain();
    void clearBase64();
    // "N 字符": user-perceived characters.
    static QString countText(const QString &text);

    // Image mode.
    const QImage &selectedImage() const { return m_selectedImage; }
    const QString &imageDataUri() const { return m_imageDataUri; }
    // Loads the file off the main thread and converts it; toasts `successToast` when done.
    void loadImageFile(const QString &path, const QString &successToast);
    void chooseImageFile(const QString &path);
    void dropImageFile(const QString &path);
    void setImageDataUri(const QString &text);
    void clearImage();
    void copyDataUri();
    void copyMarkdown();
    void copyHtml();
    // Whether image work is still running (tests wait for it).
    bool isImageBusy() const { return m_imageJobs.isBusy(); }

signals:
    void changed();

private:
    void writePlain(const QString &text);
    void writeBase64(const QString &text);
    void writeError(const std::optional<QString> &message);
    void writeUrlSafe(bool urlSafe);
    // Runs the change handlers of what changed, until nothing more does; then tells the view.
    void settle();
    void encode(bool silent);
    void decode();
    void toast(const QString &message, ToastKind kind = ToastKind::success);
    void decodeDataUri(const QString &text);

    int m_subMode = 0;
    QString m_plainText;
    QString m_base64Text;
    bool m_isUrlSafe = false;
    bool m_isRealtimeSync = false;
    std::optional<QString> m_decodeErrorMessage;
    bool m_plainChanged = false;
    bool m_base64Changed = false;
    bool m_urlSafeChanged = false;
    bool m_settling = false;

    QImage m_selectedImage;
    QString m_imageDataUri;
    quint64 m_loadRequest = 0;
    quint64 m_decodeRequest = 0;
    BackgroundWork m_imageJobs;
};
