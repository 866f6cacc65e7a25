#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PdfToolsViewModel;

// Painted pieces of the PDF-to-image and watermark pages: the card of the loaded file, the
// PDF-to-image mode card and progress block, the watermark sketch and the privacy note.
class PdfFileCard final : public QWidget
{
public:
    // The two pages' cards differ in every measure and in their information lines.
    enum class Kind { pdfToImage, watermark };

    PdfFileCard(Kind kind, QWidget *parent);
    void setItem(const std::optional<PdfFileItem> &item);
    const std::optional<PdfFileItem> &item() const { return m_item; }
    // The texts of the information lines as painted (name, figures, path).
    QStringList infoTexts() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    std::optional<PdfFileItem> m_item;
};

// The PDF-to-image mode in a muted card: its symbol (26, accent), "当前输出模式：" and the mode's
// name (13 bold), the mode's description (11.5, wrapped).
class PdfImageModeCard final : public QWidget
{
public:
    explicit PdfImageModeCard(QWidget *parent);
    void setMode(PdfImageMode mode);
    PdfImageMode mode() const { return m_mode; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PdfImageMode m_mode = PdfImageMode::separateImages;
};

// "正在渲染图片..." with the percentage at the right, over a progress bar in the accent.
class PdfProgressBlock final : public QWidget
{
public:
    explicit PdfProgressBlock(QWidget *parent);
    void setProgress(double fraction);
    double progress() const { return m_progress; }
    QString percentText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
};

// The watermark's sketch: the title "水印覆盖模拟效果", then a white page card 220 high with a
// title bar and eight placeholder lines, and over it the watermark as the options set it: 4 rows
// of 3 copies (13 bold, 36 and 30 apart as if level) or one copy (20 bold), each turned about its
// centre by the angle, in the colour at the opacity. The copies may reach past the card, up to
// the widget's own edges (side bleed each side of the card).
class PdfWatermarkSketch final : public QWidget
{
public:
    struct Look
    {
        bool enabled = true;
        QString text;
        WatermarkLayout layout = WatermarkLayout::tile;
        WatermarkColor color = WatermarkColor::gray;
        double opacity = 0.25;
        double angle = -30;
        bool operator==(const Look &) const = default;
    };
    static constexpr qreal cardHeight = 220;
    static constexpr qreal bleed = 20;

    explicit PdfWatermarkSketch(QWidget *parent);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    QRectF cardRect() const;
    // The copies drawn now: their centres (before the turn), empty without a layer.
    QList<QPointF> copyCentres() const;
    QColor textColor() const; // with the opacity
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// The privacy note of the watermark page: a shield and the sentence, wrapped, on the success
// colour at 8 %.
class PdfPrivacyNote final : public QWidget
{
public:
    explicit PdfPrivacyNote(QWidget *parent);
    static QString text();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
