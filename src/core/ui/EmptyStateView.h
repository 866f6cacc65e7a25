#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PaintedButton;

class QPainter;

// What a page, list or table shows while it has nothing to show: a symbol, a title and a
// subtitle, centred across its width, optionally with one widget (a button that leads back)
// centred below them. The look is read at paint time, so colours come from the theme and texts
// may follow a view model; call refresh() when what the look depends on changed.
class EmptyStateView : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QString symbol;
        qreal symbolSize = 40;
        QColor symbolColor;
        qreal symbolSpacing = 12; // between the symbol and the title
        QString title;
        QFont titleFont;
        QColor titleColor;
        qreal titleSpacing = 12; // between the title and the subtitle
        // Lines separated by '\n'; empty: no subtitle.
        QString subtitle;
        QFont subtitleFont;
        QColor subtitleColor;
        qreal lineSpacing = 0; // added between the subtitle's lines
        // How a subtitle wider than the room fits: as written, wrapped or elided at the end.
        enum class Fit { asWritten, wrap, elide };
        Fit subtitleFit = Fit::asWritten;
        qreal subtitleInset = 0; // kept free at both sides when wrapping or eliding
    };
    using LookFunction = std::function<Look()>;

    // The look of a page with nothing set up yet: a large quiet symbol, a title and a subtitle
    // wrapped clear of the page's sides, in the theme's text colours.
    static Look pageLook(const QString &symbol, const QString &title, const QString &subtitle);
    // The look of a list or panel with nothing in it: a quiet symbol and, symbolSpacing below it,
    // one line of title in the secondary text colour.
    static Look noticeLook(const QString &symbol, qreal symbolSize, qreal symbolSpacing,
        const QString &title, const QFont &titleFont);
    // The page's first action under such a look ("新建…"): an accent capsule with a plus.
    static PaintedButton *pageActionButton(const QString &text, QWidget *parent);

    // The measuring and painting pair of the symbol and texts: their height in width, and their
    // painting centred across rect from its top.
    static qreal blockHeight(const Look &look, qreal width);
    static void paintBlock(QPainter &painter, const QRectF &rect, const Look &look);

    explicit EmptyStateView(LookFunction look, QWidget *parent = nullptr);

    // Keeps top free above the block and bottom below it, the view as high as that needs; with
    // no top (the default) the block is centred in whatever height the view is given.
    void setInsets(std::optional<qreal> top, qreal bottom = 0);
    // Fills the view first (none by default).
    void setBackground(std::function<QColor()> fill);
    // Places accessory (the view takes it) centred spacing below the texts; while it is hidden
    // it takes no room.
    void setAccessory(QWidget *accessory, qreal spacing);
    QWidget *accessory() const { return m_accessory; }

    // Reads the look again: new texts, sizes or a shown or hidden accessory.
    void refresh();

    Look look() const { return m_look(); }

    // Sized to fit only with a top inset; a centred block takes the height it is given.
    bool hasHeightForWidth() const override { return m_top.has_value(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal accessoryHeight() const;
    qreal blockTop(const Look &look) const;
    void placeAccessory();

    LookFunction m_look;
    std::optional<qreal> m_top;
    qreal m_bottom = 0;
    std::function<QColor()> m_background;
    QPointer<QWidget> m_accessory;
    qreal m_accessorySpacing = 0;
};
