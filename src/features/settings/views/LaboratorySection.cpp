/*
 * Builds the laboratory tab and runs the seeding and clearing of test data through m_laboratory.
 * Seeding starts straight from the click, while clearing goes through confirm() and starts only
 * when its sheet reports confirmed. Neither updates the statistics lines itself:
 * KeloState::changed leads to refreshCounts, which rewrites them on all module cards. A busy
 * cursor spans each action, held by a local object for seeding and by the completion callback for
 * clearing, which may end later.
 */
#include "features/settings/views/LaboratorySection.h"

#include "features/settings/views/LaboratoryModuleCard.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include <memory>

namespace {

// A card of the section: its column padded by 16 on the card background, with a 1-point border
// of the colour border() answers.
class LabCard final : public QWidget
{
public:
    // The border is a function, called at each paint, so it follows the theme and must not be
    // empty.
    LabCard(int spacing, std::function<QColor()> border, QWidget *parent)
        : QWidget(parent)
        , m_border(std::move(border))
    {
        // The layout belongs to the card, so widgets added through column() become its children
        // and are deleted with it.
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(16, 16, 16, 16);
        m_column->setSpacing(spacing);
        Painting::repaintOnThemeChange(this);
    }

    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, rect(), 12, Theme::cardBackground(), m_border(), 1);
    }

private:
    std::function<QColor()> m_border;
    QVBoxLayout *m_column = nullptr;
};

// A painted symbol at its size, or a capsule of text.
class Glyph final : public QWidget
{
public:
    // The size is taken once, from the look at construction. Later calls of look may therefore
    // change colours but not text, font or padding, or the painting would no longer fit the
    // widget. Rounding up keeps a fractional size from being cut off.
    Glyph(std::function<Painting::Capsule()> look, QWidget *parent)
        : QWidget(parent)
        , m_look(std::move(look))
    {
        const QSizeF size = Painting::capsuleSize(m_look());
        setFixedSize(qCeil(size.width()), qCeil(size.height()));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintCapsule(painter, rect(), m_look());
    }

private:
    std::function<Painting::Capsule()> m_look;
};

// The captures are copies because the glyph calls the lambda at every paint, long after this call.
Glyph *symbolGlyph(
    const QString &symbol, qreal size, std::function<QColor()> color, QWidget *parent)
{
    return new Glyph([=] { return Painting::symbolCapsule(symbol, size, color()); }, parent);
}

// A block heading: the symbol in the accent and the bold title.
QHBoxLayout *heading(const QString &symbol, qreal symbolSize, std::function<QColor()> color,
    const QString &title, QWidget *parent)
{
    // The row has no parent yet; the caller has to add it to a layout, which then owns it. The
    // glyph and the label already belong to parent.
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(symbolGlyph(symbol, symbolSize, std::move(color), parent));
    row->addWidget(Painting::themedLabel(
        title, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); }, parent));
    // Anything the caller adds after this stretch lands at the right edge, as the hint in
    // makeModuleBlock does.
    row->addStretch(1);
    return row;
}

// fill and color are required, but border may be null for a button without one. All three are
// asked again whenever the capsule is built, so the button follows the theme.
PaintedButton *actionButton(const QString &symbol, const QString &text, QFont::Weight weight,
    qreal horizontalPadding, std::function<QColor()> fill, std::function<QColor()> color,
    std::function<QColor()> border, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [=] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(12, weight);
            capsule.symbol = symbol;
            capsule.symbolSize = 12;
            capsule.symbolWeight = weight;
            capsule.spacing = 6;
            capsule.padding = QMarginsF(horizontalPadding, 8, horizontalPadding, 8);
            capsule.radius = 8;
            capsule.textColor = color();
            capsule.fill = fill();
            // Calling an empty std::function throws, so a missing border has to be tested for
            // first.
            if (border) {
                capsule.border = border();
                capsule.borderWidth = 1;
            }
            return capsule;
        },
        parent);
}

// Reads the theme at the moment of the call. It belongs inside the colour lambdas; a stored result
// would keep the old theme's colour.
QColor red(qreal opacity = 1)
{
    return Painting::withOpacity(Theme::danger(), opacity);
}

// Shows the busy cursor while it lives.
class BusyCursor
{
public:
    // Qt keeps override cursors on a stack, so overlapping instances nest, and the normal cursor
    // returns when the last one is gone.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for a single set and so take away an override that
    // belongs to someone else.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// The state is held by reference and must outlive the section. The cards are built in the order
// they appear from top to bottom.
LaboratorySection::LaboratorySection(
    KeloState &state, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_laboratory(state)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("laboratorySection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makeHeaderCard());
    layout->addWidget(makeAllModulesCard());
    layout->addWidget(makeModuleBlock());
    layout->addWidget(makeStateCard());
    // Has to come after makeModuleBlock, which fills m_cards. This first call gives the statistics
    // lines their text without waiting for a change of the state.
    refreshCounts();
    connect(&m_state, &KeloState::changed, this, &LaboratorySection::refreshCounts);
}

QWidget *LaboratorySection::makeHeaderCard()
{
    auto *card = new LabCard(
        12, [] { return Painting::withOpacity(Theme::accent(), 0.25); }, this);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // The padding of 8.5 on each side of the symbol of 17 makes a tile of 34.
    auto *tile = new Glyph(
        [] {
            Painting::Capsule capsule
                = Painting::symbolCapsule(QStringLiteral("flask.fill"), 17, Theme::accent());
            capsule.symbolWeight = QFont::Bold;
            capsule.padding = QMarginsF(8.5, 8.5, 8.5, 8.5);
            capsule.radius = 8;
            capsule.fill = Painting::withOpacity(Theme::accent(), 0.15);
            return capsule;
        },
        card);
    // Aligned to the top, the tile stays beside the title even if the text column grows taller.
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(Painting::themedLabel(
        QStringLiteral("Kelo 研发实验室"), Painting::font(15, QFont::Bold),
        [] { return Theme::textPrimary(); }, card));
    titleRow->addWidget(new Glyph(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("已动态开启");
            capsule.font = Painting::font(10, QFont::Bold);
            capsule.padding = QMarginsF(6, 2, 6, 2);
            capsule.radius = 4;
            capsule.textColor = Theme::accent();
            capsule.fill = Painting::withOpacity(Theme::accent(), 0.18);
            return capsule;
        },
        card));
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    titles->addWidget(Painting::themedLabel(
        QStringLiteral("内部调试与测试数据调度工具，可在页面最下方随时关闭"), Painting::font(11),
        [] { return Theme::textSecondary(); }, card));
    row->addLayout(titles, 1);
    card->column()->addLayout(row);
    QLabel *note = Painting::themedLabel(
        QStringLiteral(
            "为了保证应用初始状态纯净，各业务模块在初次启动时不再自动填充预置数据。你可以"
            "在实验室随时为指定模块或全量模块一键注入高仿真测试数据，以验证界面渲染、多层级"
            "过滤与各类交互体验。"),
        Painting::font(12), [] { return Theme::textSecondary(); }, card);
    // Without wrapping, this long text would be one line and force the card to its full width.
    note->setWordWrap(true);
    card->column()->addWidget(note);
    return card;
}

QWidget *LaboratorySection::makeAllModulesCard()
{
    auto *card = new LabCard(
        14, [] { return Theme::strongBorder(); }, this);
    card->column()->addLayout(heading(
        QStringLiteral("bolt.horizontal.fill"), 14, [] { return Theme::accent(); },
        QStringLiteral("全量数据快捷调度"), card));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // The null passed for the border becomes an empty function, which actionButton takes as no
    // border.
    m_seedAllButton = actionButton(
        QStringLiteral("sparkles"), QStringLiteral("一键初始化所有模块测试数据"), QFont::DemiBold,
        14, [] { return Theme::accent(); }, [] { return QColor(Qt::white); }, nullptr, card);
    m_seedAllButton->setObjectName(QStringLiteral("laboratorySeedAllButton"));
    connect(m_seedAllButton, &QAbstractButton::clicked, this, &LaboratorySection::seedAllModules);
    m_clearAllButton = actionButton(
        QStringLiteral("trash.fill"), QStringLiteral("清空所有模块数据"), QFont::Medium, 12,
        [] { return red(0.12); }, [] { return red(); }, nullptr, card);
    m_clearAllButton->setObjectName(QStringLiteral("laboratoryClearAllButton"));
    // The click only opens the question; clearAllModules runs from the confirmed signal of the
    // sheet.
    connect(m_clearAllButton, &QAbstractButton::clicked, this,
        [this] { confirm(Laboratory::clearAllConfirmation(), [this] { clearAllModules(); }); });
    row->addWidget(m_seedAllButton);
    row->addWidget(m_clearAllButton);
    row->addStretch(1);
    card->column()->addLayout(row);
    return card;
}

QWidget *LaboratorySection::makeModuleBlock()
{
    // A plain widget without a background, since each module card paints its own.
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QHBoxLayout *title = heading(
        QStringLiteral("square.grid.2x2.fill"), 14, [] { return Theme::accent(); },
        QStringLiteral("分模块测试数据管理"), block);
    title->addWidget(Painting::themedLabel(
        QStringLiteral("点击即可独立生成或清空指定模块"), Painting::font(11),
        [] { return Theme::textSecondary(); }, block));
    column->addLayout(title);
    auto *cards = new QVBoxLayout;
    cards->setSpacing(10);
    // Each view copies its card, so nothing refers to this list after the loop.
    for (const Laboratory::Card &card : m_laboratory.cards()) {
        auto *view = new LaboratoryModuleCard(card, block);
        // Capturing the view is fine here: it is the sender, so the connection ends when it is
        // deleted. The cursor stays busy until seed() returns.
        connect(view, &LaboratoryModuleCard::seedRequested, this, [this, view] {
            const BusyCursor busy;
            m_laboratory.seed(view->card());
        });
        connect(view, &LaboratoryModuleCard::clearRequested, this, [this, view] {
            // The action runs later, once the question is answered, so it carries its own copy of
            // the card and does not need the view to exist by then.
            confirm(Laboratory::moduleClearConfirmation(view->card().module.title),
                [this, card = view->card()] {
                    // Busy until the clear has ended, also when it waits for a feature.
                    auto busy = std::make_shared<BusyCursor>();
                    // The callback does nothing when called; its capture is what matters. The
                    // shared cursor object lives until this lambda has returned and the last copy
                    // of the callback is gone.
                    m_laboratory.clear(card, [busy] {});
                });
        });
        cards->addWidget(view);
        // m_cards only refers to the views, which block owns, and lists them in display order for
        // refreshCounts.
        m_cards.append(view);
    }
    column->addLayout(cards);
    return block;
}

QWidget *LaboratorySection::makeStateCard()
{
    auto *card = new LabCard(
        12, [] { return Theme::strongBorder(); }, this);
    card->column()->addLayout(heading(
        QStringLiteral("power"), 13, [] { return red(0.85); }, QStringLiteral("实验室状态管理"),
        card));
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(Painting::themedLabel(
        QStringLiteral("退出并关闭实验室"), Painting::font(12, QFont::DemiBold),
        [] { return Theme::textPrimary(); }, card));
    QLabel *hint = Painting::themedLabel(
        QStringLiteral("关闭后将从偏好设置顶栏隐藏「实验室」选项卡。后续如需重新开启，可在「关于 "
                       "Kelo」页面连续点击 App 图标 10 次以上。"),
        Painting::font(11), [] { return Theme::textSecondary(); }, card);
    hint->setWordWrap(true);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    m_closeButton = actionButton(
        QStringLiteral("xmark.circle.fill"), QStringLiteral("关闭实验室"), QFont::DemiBold, 14,
        [] { return red(0.12); }, [] { return red(); }, [] { return red(0.28); }, card);
    m_closeButton->setObjectName(QStringLiteral("laboratoryCloseButton"));
    // onClose may be empty, and then the click does nothing. The section does not hide or delete
    // itself; that is up to the callback.
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    card->column()->addLayout(row);
    return card;
}

ConfirmationSheet *LaboratorySection::confirmation() const
{
    return m_confirmation;
}

// The local cursor object ends with this function, so it covers just the part of seedAll that runs
// before it returns.
void LaboratorySection::seedAllModules()
{
    const BusyCursor busy;
    m_laboratory.seedAll();
}

// Unlike seeding, clearing reports its end through a callback, so the cursor is shared with that
// callback, as for a single module.
void LaboratorySection::clearAllModules()
{
    auto busy = std::make_shared<BusyCursor>();
    m_laboratory.clearAll([busy] {});
}

// Shows one question at a time: an earlier sheet is closed before the new one replaces it. The
// action is tied to the new sheet alone, so confirming can never run the action of an earlier
// question.
void LaboratorySection::confirm(const Laboratory::Confirmation &texts, std::function<void()> action)
{
    if (m_confirmation)
        m_confirmation->close();
    m_confirmation = new ConfirmationSheet({ .title = texts.title,
                                               .message = texts.message,
                                               .confirmTitle = texts.confirmTitle,
                                               .cancelTitle = texts.cancelTitle,
                                               .returnConfirms = true },
        window());
    // Connected before open(), so no answer can be missed. The sheet is a child of the window and
    // not of the section; with this as the receiver, the action is not run once the section has
    // been deleted.
    connect(m_confirmation, &ConfirmationSheet::confirmed, this, std::move(action));
    m_confirmation->open();
}

// Asks for the statistics of every card at each change, whichever module it concerned;
// setStatistics skips the lines that stayed the same. The const view of the list keeps the loop
// from detaching it.
void LaboratorySection::refreshCounts()
{
    for (LaboratoryModuleCard *card : std::as_const(m_cards))
        card->setStatistics(m_laboratory.statistics(card->card()));
}
