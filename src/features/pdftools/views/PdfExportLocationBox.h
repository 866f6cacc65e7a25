#pragma once

#include <QString>
#include <QWidget>

// The folder the outputs go to, on one line in a muted box: 11 monospaced, cut in the middle.
class PdfExportLocationBox final : public QWidget
{
public:
    explicit PdfExportLocationBox(QWidget *parent);
    // A symbol (12, accent) 6 before the text, and the padding above and below (6 by default).
    void setLeadingSymbol(const QString &symbol, qreal verticalPadding);
    const QString &text() const { return m_text; }
    QString shownText() const; // as painted at the current width
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal textLeft() const;

    QString m_text;
    QString m_symbol;
    qreal m_padding = 6;
};
