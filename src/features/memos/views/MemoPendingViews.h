#pragma once

#include <QImage>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MemoIconButton;
class QBoxLayout;
class QHBoxLayout;
class QScrollArea;

// A tag waiting in a draft: "#tag" with a remove button, on the soft accent. Given less width
// than its text needs (a long tag in a narrow strip), it elides the text and keeps the button.
class MemoPendingTagChip final : public QWidget
{
    Q_OBJECT

public:
    MemoPendingTagChip(
        const QString &tag, int horizontalPadding, int verticalPadding, QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    MemoIconButton *removeButton() const { return m_remove; }
    // The text as drawn at the chip's width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void removeRequested(const QString &tag);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_tag;
    int m_paddingX;
    int m_paddingY;
    MemoIconButton *m_remove = nullptr;
};

// An image waiting in a draft or an edit: a 64 × 64 picture cropped to fill (or a placeholder
// when the file cannot be read) with a round remove button over its top-right corner. The
// picture is decoded off the main thread once the image is painted.
class MemoPendingImage final : public QWidget
{
    Q_OBJECT

public:
    enum class Placeholder { mutedWithSymbol, plainCard };

    MemoPendingImage(
        const std::optional<QString> &path, Placeholder placeholder, QWidget *parent = nullptr);

    MemoIconButton *removeButton() const { return m_remove; }
    bool isOffline() const { return m_offline; }
    QSize sizeHint() const override;

signals:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void requestPicture();

    std::optional<QString> m_path;
    Placeholder m_placeholder;
    QImage m_picture;
    bool m_offline = false;
    bool m_requested = false;
    MemoIconButton *m_remove = nullptr;
};

// Replaces the pending views in shown by count fresh ones from make, each put in row before its
// trailing stretch. The old ones are hidden at once and deleted later, since one of them may be
// sending the signal that led here.
void replacePendingViews(QBoxLayout *row, QList<QWidget *> &shown, qsizetype count,
    const std::function<QWidget *(qsizetype index)> &make);

// Clears the backgrounds of scroll areas and their contents so the card behind shows through.
void showCardThrough(std::initializer_list<QWidget *> widgets);

// A strip for pending views that scrolls sideways without showing its bar, the card showing
// through it; row is set to its row of views, which ends in a stretch.
QScrollArea *pendingStrip(
    QWidget *parent, QHBoxLayout *&row, int spacing, const QMargins &padding = QMargins());
