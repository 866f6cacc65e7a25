#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// A header bar 46 high on the card background: an optional symbol (12, accent), the title 13
// bold (empty: none) and, when badge gives one, a count badge 6 after it. Buttons and other
// content are laid out in it by the caller (its layout's left margin keeps clear of the title).
class PdfHeaderBar final : public QWidget
{
public:
    static constexpr qreal height = 46;

    PdfHeaderBar(QString symbol, QString title, std::function<QString()> badge, QWidget *parent);
    void setTitle(const QString &title);
    // Where the painted title and badge end.
    qreal titleRight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    std::function<QString()> m_badge;
};
