#pragma once

#include "features/settings/AboutTexts.h"

#include "core/ui/HoverButton.h"

#include <functional>

// A link of the about section's footer: an optional symbol and a title, highlighted on a muted
// fill while the pointer is over it.
class FooterLinkButton final : public HoverButton
{
    Q_OBJECT

public:
    FooterLinkButton(const QString &title, const QString &icon, const QColor &iconColor,
        std::function<void()> action, QWidget *parent);

    QString title() const { return m_title; }
    QString icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;

    QString m_title;
    QString m_icon;
    QColor m_iconColor;
};

// The card of one of the maker's other works: its icon (a placeholder without one), its name
// with the "获取 ↗" capsule, its subtitle and two lines of description. A click opens its store
// page.
class OtherWorkCard final : public HoverButton
{
    Q_OBJECT

public:
    OtherWorkCard(const AboutTexts::OtherWork &work, QWidget *parent);

    const AboutTexts::OtherWork &work() const { return m_work; }
    // The address the card opens; empty when it does not parse.
    QString address() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AboutTexts::OtherWork m_work;
};

// The application icon of the about section, a button that shrinks to 94 % while pressed.
class AboutIconButton final : public HoverButton
{
    Q_OBJECT

public:
    static constexpr qreal pressedScale = 0.94;

    explicit AboutIconButton(QWidget *parent);

    qreal scale() const { return m_scale; }
    // Whether the window's icon is shown (else the drawn gradient square).
    bool showsApplicationIcon() const;

    QSize sizeHint() const override { return QSize(96, 100); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void animateTo(qreal scale);

    qreal m_scale = 1.0;
    class QVariantAnimation *m_animation = nullptr;
};
