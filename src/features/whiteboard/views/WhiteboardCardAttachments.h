#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QImage>
#include <QPixmap>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class PaintedButton;
class QHBoxLayout;
class QLabel;
class WhiteboardViewModel;

// One attachment of the card detail: the picture filling 88 × 62 (cropped), radius 6, decoded off
// the main thread (a quiet placeholder until then); a click is clicked(). In edit mode a round
// remove button overhangs its top-right corner. A file that does not decode hides the item.
class WhiteboardAttachmentThumbnail final : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kThumbnailSize { 88, 62 };
    static constexpr int kOverhang = 4;
    // Decoded at four times the frame, enough to fill it on a 2× screen.
    static QSize decodeSize() { return kThumbnailSize * 4; }

    WhiteboardAttachmentThumbnail(const QString &fileName, const QString &path, QWidget *parent);

    const QString &fileName() const { return m_fileName; }
    const QString &path() const { return m_path; }
    bool isLoaded() const { return !m_image.isNull(); }
    // Made when edit mode first shows it (null before).
    PaintedButton *removeButton() const { return m_remove; }
    void setRemovable(bool removable);

    QSize sizeHint() const override;

signals:
    void clicked();
    void removeRequested();
    void unreadable();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_fileName;
    QString m_path;
    QImage m_image;
    QPixmap m_rendered; // the frame with the picture, made on the first paint
    PaintedButton *m_remove = nullptr;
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
    QList<WhiteboardAttachmentThumbnail *> thumbnails() const { return m_thumbnails; }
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
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<WhiteboardAttachmentThumbnail *> m_thumbnails;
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
