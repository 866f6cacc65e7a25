#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

// A two-segment switch between preview ("eye") and edit ("pencil") mode. The selected segment is
// a raised white chip inside a muted track. A click writes the mode (also when it is already
// selected) and emits previewModeChanged().
//
// The tabs look (the whiteboard card detail's header) shows two padded tabs ("eye",
// "square.and.pencil") in a bordered track on the content background: the selected one accent on
// the soft accent, the one under the pointer primary text on the muted surface.
class DetailModeSwitchPicker final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailModeSwitchPicker(bool isPreviewMode = true,
        const QString &previewTitle = QStringLiteral("预览"),
        const QString &editTitle = QStringLiteral("编辑"), QWidget *parent = nullptr);

    enum class Look { chip, tabs };
    void setLook(Look look);
    Look look() const { return m_look; }
    // The segment under the pointer; -1 for none.
    int hoveredSegment() const { return m_hoveredSegment; }

    bool isPreviewMode() const { return m_isPreviewMode; }
    void setPreviewMode(bool preview);

    QString previewTitle() const { return m_previewTitle; }
    QString editTitle() const { return m_editTitle; }
    void setTitles(const QString &previewTitle, const QString &editTitle);

    // Segment 0 is preview, 1 is edit, in widget coordinates.
    QRect segmentRect(int segment) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Emitted on every click with the segment's mode.
    void previewModeChanged(bool isPreviewMode);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int segmentWidth(int segment) const;
    int segmentAt(const QPoint &position) const;
    void paintSegment(QPainter &painter, int segment, qreal chipOpacity);
    void paintTab(QPainter &painter, int segment);

    Look m_look = Look::chip;
    int m_hoveredSegment = -1;
    bool m_isPreviewMode = true;
    QString m_previewTitle;
    QString m_editTitle;
    qreal m_editAmount = 0; // 0: chip on preview, 1: chip on edit (animated)
    QVariantAnimation *m_animation = nullptr;
};
