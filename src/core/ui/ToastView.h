#pragma once

#include "core/ToastKind.h"

#include <QString>
#include <QWidget>

class QVariantAnimation;

// The floating confirmation card ("已保存笔记"): a check-mark symbol (a warning symbol for a
// failure or something not done) and the message on a white rounded card. It only draws: the caller
// decides when it shows, for how long, and replaces the message. It covers its parent (following
// its size, transparent to the pointer) and draws the card top-centred topInset() below the
// parent's top edge. The card slides in from the top edge while fading in, and fades out when it
// goes.
class ToastView final : public QWidget
{
    Q_OBJECT

public:
    explicit ToastView(QWidget *parent = nullptr);

    QString message() const { return m_message; }
    bool isToastVisible() const { return m_isVisible; }
    void setMessage(const QString &message);
    void setToastVisible(bool visible);
    void setState(const QString &message, bool visible, ToastKind kind = ToastKind::success);
    ToastKind kind() const { return m_kind; }
    // The symbol drawn before the message, and its colour, for a kind.
    static QString symbolName(ToastKind kind);
    static QColor symbolColor(ToastKind kind);

    // Whether a card is drawn for these inputs: visible and a non-empty message.
    static bool showsCard(const QString &message, bool visible);
    bool isShowingCard() const { return showsCard(m_message, m_isVisible); }

    int topInset() const { return m_topInset; }
    void setTopInset(int inset);

    // The card's size for a message when at most maxWidth is available (long messages wrap).
    static QSize cardSize(const QString &message, int maxWidth);
    // Where the card rests in this widget.
    QRect cardRect() const;

    // Jumps to the end of a running transition (tests and screenshots).
    void finishTransition();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyState();
    void followParent();

    QString m_message;
    bool m_isVisible = false;
    ToastKind m_kind = ToastKind::success;
    QString m_shownMessage; // what the card shows, kept while it fades out
    ToastKind m_shownKind = ToastKind::success;
    bool m_cardShown = false;
    int m_topInset = 56;
    qreal m_opacity = 0;
    qreal m_slide = 0; // 0: resting; 1: fully above the top edge
    QVariantAnimation *m_animation = nullptr;
};
