#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include <optional>

// One memo image of a card: the picture scaled to fit (aspect kept, rounded, outlined) with an
// expand badge in its bottom-right corner, or the "已离线" placeholder when the file cannot be
// read. The picture is decoded off the main thread by the shared image loader; until it arrives
// the frame is a muted tile of the right size. Clicking emits clicked(); the context menu is
// the card's business (contextMenuRequested).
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
    bool hasPicture() const { return !m_picture.isNull(); }

signals:
    void contextMenuRequested(const QString &fileName, const QPoint &globalPosition);
    // The file turned out unreadable: the frame is now the placeholder's.
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestPicture();
    QSize requestSize() const;

    QString m_fileName;
    std::optional<QString> m_path;
    qreal m_maxHeight;
    qreal m_placeholderHeight;
    QSize m_imageSize; // from the file's header; invalid: unreadable
    QImage m_picture;
    QSize m_pictureRequest;
    bool m_decodeFailed = false;
};
