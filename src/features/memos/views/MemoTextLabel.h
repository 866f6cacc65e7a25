#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

// A one-line painted text whose colour is asked for at paint time (a theme role), so it follows
// palette and appearance changes without restyling. Optionally elided to its width.
class MemoTextLabel final : public QWidget
{
    Q_OBJECT

public:
    MemoTextLabel(const QString &text, const QFont &font, std::function<QColor()> color,
        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(std::function<QColor()> color);
    void setAlignment(Qt::Alignment alignment);
    void setElideMode(Qt::TextElideMode mode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    std::function<QColor()> m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
};
