#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class PaintedButton;
class QHBoxLayout;
class QLabel;
class WhiteboardViewModel;

// The card detail's pictures in one painted row: each fills an 88 × 62 frame (cropped), radius 6,
// 10 apart, a quiet placeholder until it is decoded off the main thread; a picture that does not
// decode leaves the row. A click on one asks for its preview; in edit mode a round remove button
// overhangs each one's top-right corner. Opening a card with many pictures costs one widget and
// a placeholder copy per picture.
class WhiteboardAttachmentRow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kThumbnailSize { 88, 62 };
    static constexpr int kOverhang = 4;
    static constexpr int kSpacing = 10;
    static constexpr QMargins kMargins { 20, 0, 20, 8 };
    // Decoded at four times the frame, enough to fill it on a 2× screen.
    static QSize decodeSize() { return kThumbnailSize * 4; }

    explicit WhiteboardAttachmentRow(QWidget *parent);

    // The pictures (stored name and path), placeholders until decoded.
    void setPictures(const QList<std::pair<QString, QString>> &pictures);
    void setRemovable(bool removable);
    bool isRemovable() const { return m_removable; }

    // The pictures shown (unreadable ones leave), in order.
    int count() const;
    QString fileName(int index) const;
    bool isLoaded(int index) const;
    QRect frameRect(int index) const;
    QRect removeRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void previewRequested(const QString &fileName);
    void removeRequested(const QString &fileName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Picture
    {
        QString fileName;
        QString path;
        QImage image;
        QPixmap rendered; // the frame with the picture, made on the first paint
        bool unreadable = false;
    };
    QList<int> shown() const;
    int frameAt(QPoint position) const;
    int removeAt(QPoint position) const;

    QList<Picture> m_pictures;
    bool m_removable = false;
    int m_generation = 0; // answers for an earlier set of pictures are dropped
};

// The card detail's attachments: a divider, "关联图片附件 (n)" (every name counted, readable or
// not) and a row of thumbnails that scrolls sideways. A click on a thumbnail asks for the quick
// preview; in edit mode each one can be removed from the card.
class WhiteboardAttachmentStrip final : public QWidget
{
    Q_OBJECT

public:
    WhiteboardAttachmentStrip(WhiteboardViewModel &viewModel, QWidget *parent);

    // Shows the names (the card's list) for the card; removable in edit mode.
    void setAttachments(const QString &cardId, const QStringList &fileNames, bool removable);
    WhiteboardAttachmentRow *row() const { return m_row; }
    QString headerText() const;

signals:
    void previewRequested(const QString &fileName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WhiteboardViewModel &m_viewModel;
    QString m_cardId;
    QStringList m_fileNames;
    QLabel *m_header = nullptr;
    WhiteboardAttachmentRow *m_row = nullptr;
};

// An attachment at full size: titled with its stored file name, the picture fitted within
// 800 × 600 (the sheet at least 400 × 300), decoded off the main thread, or "无法加载图片资源"
// when the file does not read as an image. Made once the picture's size is known: present() asks.
class WhiteboardImageQuickPreview final : public SheetModalTemplate
{
    Q_OBJECT

public:
    static constexpr QSize kMaxImage { 800, 600 };
    static constexpr QSize kMinSheet { 400, 300 };

    // The picture's size in the sheet for an image of pixelSize (invalid: unreadable).
    static QSize fittedSize(QSize pixelSize);

    // Reads the header of path off the main thread, then shows the sheet over parent; done gets
    // the sheet (still decoding) unless parent went first.
    static void present(const QString &path, QWidget *parent,
        std::function<void(WhiteboardImageQuickPreview *)> done = {});

    WhiteboardImageQuickPreview(const QString &path, QSize pixelSize, QWidget *parent);

    bool isUnreadable() const { return m_unreadable; }
    bool isLoaded() const { return !m_image.isNull(); }
    QSize imageRectSize() const { return m_fitted; }

private:
    class Picture;
    QString m_path;
    QSize m_fitted;
    QImage m_image;
    bool m_unreadable = false;
    QLabel *m_message = nullptr;
    QWidget *m_picture = nullptr;
};
