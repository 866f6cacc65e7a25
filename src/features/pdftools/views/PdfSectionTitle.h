#pragma once

#include <QString>
#include <QWidget>

// The title of an options section: the symbol 10.5 in the accent, 6 apart from the title, 11.5
// bold in the primary text colour.
class PdfSectionTitle final : public QWidget
{
public:
    PdfSectionTitle(QString symbol, QString title, QWidget *parent, qreal symbolSize = 10.5);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    qreal m_symbolSize;
};
