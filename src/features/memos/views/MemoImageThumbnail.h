#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include <optional>

// One memo image of a card: the picture scaled to fit (aspect kept, rounded, outlined) with an
// expand badge in its bottom-right corner, or the "已离线" placeholder when the file cannot be
// read. The file's header and its picture are read off the main thread by the shared image
// loader, the picture only once the thumbnail is painted (on screen); until then the frame is a
// muted tile, 4:3 while the picture's shape is unknown. Clicking emits clicked(); the context
// menu is the card's business (contextMenuRequested).
class MemoImageThumbnail final : public QAbstractButton
{
    Q_OBJECT

public:
    // path: the file inside the attachments folder, or nothing for a name that is never opened.
    MemoImageThumbnail(const QString &fileName, const std::optional<QString> &path, qreal maxHeight,
        qreal placeholderHeight, QWidget *parent = nullptr);

    QString fileName() const { return m_fileName; }
    // The picture's size for a frame of this width (single image: placeholder half as wide).
    QSize sizeForWidth(int width, bool isSingle) const;
    bool isOffline() const;
    // The picture's shape is known (or the file is known to be unreadable).
    bool isSizeKnown() const { return m_sizeKnown; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // A decode was asked for (the thumbnail has been painted).
    bool hasRequestedPicture() const { return m_pictureRequest.isValid(); }

signals:
    void contextMenuRequested(const QString &fileName, const QPoint &globalPosition);
    // The picture's shape became known, or the file turned out unreadable: sizeForWidth changed.
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Takes the picture from the cache or asks for it; true when it was taken from the cache.
    bool requestPicture();
    QSize requestSize() const;

    QString m_fileName;
    std::optional<QString> m_path;
    qreal m_maxHeight;
    qreal m_placeholderHeight;
    QSize m_imageSize; // from the file's header; invalid: unreadable
    bool m_sizeKnown = false;
    QImage m_picture;
    QSize m_pictureRequest;
    bool m_decodeFailed = false;
};
