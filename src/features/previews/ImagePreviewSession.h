#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// What the image preview shows of one file: the picture decoded at full size off the main thread
// (through the shared image loader, orientation applied), its "W × H", the zoom, and the error
// when it cannot be read. A decode applies only while its file is still the one shown: stepping
// fast never shows an earlier picture.
class ImagePreviewSession final : public QObject
{
    Q_OBJECT

public:
    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 4.0;
    static constexpr double zoomStep = 0.25;

    explicit ImagePreviewSession(QObject *parent = nullptr);

    // Shows path: loading until its picture is decoded; the zoom goes back to 1.
    void open(const QString &path);
    const QString &path() const { return m_path; }

    bool isLoading() const { return m_isLoading; }
    const QImage &image() const { return m_image; }
    // "无法读取此图片" when the file could not be decoded, else empty.
    const QString &errorMessage() const { return m_errorMessage; }
    // "W × H" of the picture as shown; empty until it is decoded.
    QString resolutionText() const;

    double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // A double click: 1.0 goes to 2.0, any other zoom back to 1.0.
    void toggleZoom();

signals:
    void changed();

private:
    void setZoom(double zoom);

    QString m_path;
    QImage m_image;
    QString m_errorMessage;
    bool m_isLoading = false;
    double m_zoom = 1.0;
    quint64 m_generation = 0;
};
