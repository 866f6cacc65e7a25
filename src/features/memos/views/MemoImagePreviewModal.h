#pragma once

#include "platform/CoalescedWork.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class KeloState;
class MemoCapsuleButton;
class MemoImageListing;
class MemoIconButton;
class MemosViewModel;
class QMenu;

// The full-size view of one memo image over the whole window: a dark backdrop, the file name and
// its position in the gallery's list, five actions (edit, copy, save to Downloads, show in the
// file manager, open with the default application), previous and next (buttons and the arrow
// keys) and three ways to close (the close button, Escape, a click on the backdrop). It shows the
// view model's previewingImageURL while isImagePreviewModalOpen holds; closing only resets that
// flag. The picture is decoded off the main thread; the position and the previous / next steps
// come from the gallery's listing, so stepping never scans the folder on the main thread.
class MemoImagePreviewModal final : public QWidget
{
    Q_OBJECT

public:
    // host: the widget the preview covers (the window's content); images: the gallery's
    // listing, filtered as the gallery shows it.
    MemoImagePreviewModal(KeloState &state, MemoImageListing &images, QWidget *host);
    ~MemoImagePreviewModal() override;

    static constexpr qreal kMaxImageWidth = 900;
    static constexpr qreal kMaxImageHeight = 600;

    // Follows the view model: shows, hides and loads the picture.
    void refresh();

    // What is shown, for tests.
    std::optional<QUrl> shownURL() const { return m_url; }
    QString fileNameText() const;
    QString positionText() const; // empty when the image is not in the list
    bool isImageLoaded() const { return !m_picture.isNull(); }
    bool isMissingStateShown() const { return m_loadFinished && m_picture.isNull(); }
    bool areArrowsShown() const;
    QRectF imageRect() const;
    QMenu *createImageMenu();
    MemoCapsuleButton *toolbarButton(int index) const;
    MemoIconButton *previousButton() const { return m_previous; }
    MemoIconButton *nextButton() const { return m_next; }
    MemoIconButton *closeButton() const { return m_close; }

    // Previous and next over the filtered gallery list, wrapping around.
    void showPrevious();
    void showNext();

signals:
    void pictureLoaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void close();
    void step(int delta);
    void loadPicture();
    void layoutParts();
    qreal topBarBottom() const;
    QRectF imageArea() const;
    void revealInFileManager(const QUrl &url);
    void openWithDefaultApplication(const QUrl &url);

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoImageListing &m_images;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_focusBefore;
    std::optional<QUrl> m_url;
    QImage m_picture;
    QSize m_pictureRequest;
    bool m_loadFinished = false;
    std::unique_ptr<QObject> m_request;
    std::optional<std::pair<int, int>> m_position;
    int m_listCount = 0;
    QList<MemoCapsuleButton *> m_toolbar;
    MemoIconButton *m_close = nullptr;
    MemoIconButton *m_previous = nullptr;
    MemoIconButton *m_next = nullptr;
    bool m_pressOnBackdrop = false;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
