#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// What the image preview shows of one file: the picture decoded off the main thread (through the
// shared image loader, orientation applied) at the size the view shows it, its "W × H" from the
// file, the zoom, and the error when it cannot be read. Zooming in or a larger view decodes a
// larger copy while the smaller one stays on screen. A decode applies only while its file is
// still the one shown: stepping fast never shows an earlier picture.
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
    // The device pixels the view fits the picture into at zoom 1; empty (the default): the
    // picture is decoded at full size.
    void setViewPixelSize(const QSize &size);
    const QString &path() const { return m_path; }

    bool isLoading() const { return m_isLoading; }
    const QImage &image() const { return m_image; }
    // Why the file could not be decoded ("无法读取此图片", with the image tools' bound when its
    // header declares a picture past it; "不是普通文件"), else empty.
    const QString &errorMessage() const { return m_errorMessage; }
    // A warning about a picture that shows, else empty: "图片文件不完整，只显示了读到的部分" for
    // a file cut short (a JPEG whose last part is missing shows grey where it ends).
    const QString &warningMessage() const { return m_warningMessage; }
    // "W × H" of the file's picture; empty until it is decoded.
    QString resolutionText() const;

    double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // A double click: a zoom above 1.0 goes back to 1.0, any other to 2.0.
    void toggleZoom();

signals:
    void changed();

private:
    void setZoom(double zoom);
    // The box the picture is decoded to fit at the current view size and zoom (empty: full size).
    QSize decodeBox() const;
    // Decodes a larger copy when the one shown is smaller than the view needs.
    void sharpen();
    void request(const QSize &box);

    QString m_path;
    QImage m_image;
    QSize m_fileSize; // upright pixels, from the file's header
    QSize m_viewPixels;
    QSize m_requestedBox; // of the latest decode asked for
    QString m_errorMessage;
    QString m_warningMessage;
    bool m_isLoading = false;
    double m_zoom = 1.0;
    quint64 m_generation = 0;
};
