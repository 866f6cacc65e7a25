/*
 * Shows the extension's status, install wizard, diagnostics and tips as four cards, and passes
 * button clicks on to the service. The cards hold no state of their own: whenever the service
 * reports a change or a test starts or ends, rebuild throws them away and makes new ones from the
 * current status. What must outlive a rebuild is kept in the section's members. Colours are passed
 * as functions rather than values, so that painting picks up the theme in force at that time.
 */
#include "features/extension/views/BrowserExtensionSettingsSection.h"

#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionSectionTexts.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/SettingsCard.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <cmath>

using namespace ExtensionSectionTexts;

namespace {

// The one place where the tones of the section texts become theme colours. It is called from the
// colour functions, not once at build time, so a tone keeps its meaning when the theme changes.
QColor toneColor(Tone tone)
{
    switch (tone) {
    case Tone::green:
        return Theme::success();
    case Tone::orange:
        return Theme::warning();
    case Tone::red:
        return Theme::danger();
    case Tone::accent:
        return Theme::accent();
    case Tone::secondary:
        break;
    }
    return Theme::textSecondary();
}

// Takes the colour as a function and hands it to followThemeColor, so the label is not tied to the
// theme of the moment it was made. The parent owns the label.
QLabel *label(const QString &text, const QFont &font, std::function<QColor()> color,
    QWidget *parent, bool wraps = false)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(wraps);
    // Plain text keeps Qt from guessing at rich text, so a service message or path containing tags
    // or angle brackets is shown literally.
    label->setTextFormat(Qt::PlainText);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

// A widget painted by a function, at a fixed size or height.
class Painted final : public QWidget
{
public:
    // A positive width fixes both dimensions. A width of 0 means "height only", leaving the layout
    // to stretch the widget sideways, as the path rows do with QSize(0, 18).
    Painted(QSize size, std::function<void(QPainter &, const QRectF &)> paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        if (size.width() > 0)
            setFixedSize(size);
        else
            setFixedHeight(size.height());
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect());
    }

private:
    // Kept for the widget's whole life and run on each paint, so it must own what it captures;
    // references to loop variables or to the status would dangle.
    std::function<void(QPainter &, const QRectF &)> m_paint;
};

// A frame painted behind its layout: a rounded fill and outline read at paint time.
class Frame final : public QWidget
{
public:
    // The colours come as functions and are called again in each paint, which is why a repaint on
    // theme change is enough to recolour the frame.
    Frame(
        qreal radius, std::function<QColor()> fill, std::function<QColor()> border, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
        , m_fill(std::move(fill))
        , m_border(std::move(border))
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is 1 wide and centred on the rectangle's edge, so half of it falls outside.
        // Moving the edge in by 0.5 keeps it whole: at a width of 100 the edge runs from 0.5 to
        // 99.5 and the stroke covers 0 to 100.
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius,
            m_fill(), m_border(), 1);
    }

private:
    qreal m_radius;
    std::function<QColor()> m_fill;
    std::function<QColor()> m_border;
};

// The shared look of all four cards; a change here changes them together.
SettingsCard *sectionCard(QWidget *parent)
{
    SettingsCard::Look look;
    look.radius = 12;
    look.padding = 16;
    look.spacing = 14;
    look.shadow = false;
    return new SettingsCard(look, parent);
}

// The grey label of the small header and row buttons.
PaintedButton *smallActionButton(const QString &symbol, qreal symbolSize, const QString &text,
    QFont::Weight weight, qreal spacing, qreal radius, QWidget *parent)
{
    // The capsule is described by a function rather than a finished value, so the theme colours
    // inside it are read when the function runs. [=] copies the strings, which arrive as
    // references and may be temporaries of the caller.
    return PaintedButton::forCapsule(
        [=] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(11, weight);
            capsule.symbol = symbol;
            capsule.symbolSize = symbolSize;
            capsule.spacing = spacing;
            capsule.padding = QMarginsF(8, 4, 8, 4);
            capsule.radius = radius;
            capsule.textColor = Theme::textSecondary();
            capsule.fill = Theme::mutedSurface();
            return capsule;
        },
        parent);
}

// A step's button: the accent face filled, or soft.
PaintedButton *stepButton(const WizardStep &step, QWidget *parent)
{
    // Copied out, along with the icon and label, because the step lives in the caller's loop and
    // is gone before the button is next painted.
    const bool filled = step.filled;
    return PaintedButton::forCapsule(
        [icon = step.icon, text = step.label, filled] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(12, QFont::Medium);
            capsule.symbol = icon;
            capsule.symbolSize = 11;
            capsule.spacing = 5;
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 6;
            capsule.textColor = filled ? QColor(Qt::white) : Theme::accent();
            capsule.fill = filled ? Theme::accent() : Theme::accentSoft();
            return capsule;
        },
        parent);
}

// A card's header: icon and title, and what follows the flexible space.
QHBoxLayout *cardHeader(const QString &symbol, const QString &title, QWidget *card)
{
    // The layout has no parent yet: the caller must add it to the card's layout, which then owns
    // it. The icon and title already belong to the card.
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new Painted(
                       QSize(16, 16),
                       [symbol](QPainter &painter, const QRectF &rect) {
                           Painting::paintSymbol(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5),
                               symbol, Theme::accent());
                       },
                       card),
        0, Qt::AlignVCenter);
    row->addWidget(label(
        title, Painting::font(14, QFont::Bold), [] { return Theme::textPrimary(); }, card));
    // What a caller adds after this stretch ends up at the right edge, such as the recheck button.
    row->addStretch(1);
    return row;
}

// A check row's mark: green when passed, else orange.
QWidget *checkMark(bool passed, QWidget *parent)
{
    // The symbol is 13 high and starts 3 below the top of an 18-high widget, so it ends at 16. The
    // rows align the mark to the top, and the offset brings it level with the title instead of
    // centring it on a wrapped detail.
    return new Painted(
        QSize(14, 18),
        [passed](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, QRectF(rect.left(), rect.top() + 3, 13, 13),
                passed ? QStringLiteral("checkmark.circle.fill")
                       : QStringLiteral("exclamationmark.circle.fill"),
                passed ? Theme::success() : Theme::warning());
        },
        parent);
}

// A path row: the label in a 100-point column, the value on one line shortened in the middle.
QWidget *pathRow(const PathRow &row, QWidget *parent)
{
    // The row is captured by copy because it comes from a list that is gone after the card is
    // built.
    return new Painted(
        QSize(0, 18),
        [row](QPainter &painter, const QRectF &rect) {
            const QFont labelFont = Painting::font(11, QFont::Medium);
            painter.setFont(labelFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(rect.left(), rect.top(), 100, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(row.label + QLatin1Char(':'), labelFont, 100));
            const QFont valueFont = Painting::latinMonospacedFont(11);
            // The value gets what the label column leaves: in a row 400 wide it has 300. The
            // shortening is worked out in each paint, so it follows the width of the window.
            const QRectF value(rect.left() + 100, rect.top(), rect.width() - 100, rect.height());
            painter.setFont(valueFont);
            painter.setPen(Theme::textSecondary());
            // Cutting in the middle keeps both the start of the path and the file name at its end
            // readable.
            painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(row.value, valueFont, value.width(), Qt::ElideMiddle));
        },
        parent);
}

// A tip's badge: small grey text on a faint rounded plate.
QWidget *badgeLabel(const QString &text, QWidget *parent)
{
    // One function describes the badge for both measuring and painting, so the size reserved below
    // matches what is drawn.
    const auto look = [text] {
        Painting::Capsule capsule;
        capsule.text = text;
        capsule.font = Painting::font(10, QFont::Medium);
        capsule.padding = QMarginsF(5, 1, 5, 1);
        capsule.radius = 4;
        capsule.textColor = Theme::textSecondary();
        capsule.fill = Painting::withOpacity(Theme::strongBorder(), 0.5);
        return capsule;
    };
    const QSizeF size = Painting::capsuleSize(look());
    // Rounded up to whole pixels, since rounding down could clip the text: a capsule 41.2 wide
    // gets 42. The size is fixed here and not measured again.
    return new Painted(
        QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))),
        [look](QPainter &painter, const QRectF &rect) {
            Painting::paintCapsule(painter, rect, look());
        },
        parent);
}

} // namespace

// Binds to the shared service for the section's whole life. The first cards are built directly,
// from whatever status the service holds by then; afterwards the changed signal drives the
// rebuilds. Having this section as the receiver ends the connection when it is destroyed.
BrowserExtensionSettingsSection::BrowserExtensionSettingsSection(QWidget *parent)
    : QWidget(parent)
    , m_service(BrowserExtensionService::shared())
{
    setObjectName(QStringLiteral("browserExtensionSettingsSection"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(&m_service, &BrowserExtensionService::changed, this,
        &BrowserExtensionSettingsSection::rebuild);
}

// Searches the current cards alone, so a replaced card that still awaits deletion is not found. A
// returned pointer is good until the next rebuild and should then be looked up again; an unknown
// name gives null.
QAbstractButton *BrowserExtensionSettingsSection::button(const QString &objectName) const
{
    return m_cards ? m_cards->findChild<QAbstractButton *>(objectName) : nullptr;
}

// Asks for a fresh status on the first show only, so a section that is built but not opened starts
// no check. Later shows keep what is there, and the recheck button asks again.
void BrowserExtensionSettingsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_refreshedOnShow) {
        // Set before the call, so that a further show event during the refresh cannot start a
        // second one.
        m_refreshedOnShow = true;
        m_service.refreshStatus();
    }
}

// Replaces all cards at once. Pointers to widgets inside them do not survive, and neither does
// state stored in them; the running test and its result are members for that reason. It may be
// called from a click handler of one of the cards.
void BrowserExtensionSettingsSection::rebuild()
{
    // The cards are made anew from what the service publishes; the old ones may be running the
    // click that changed it, so they go later.
    if (m_cards) {
        // Taken out of the layout and hidden right away, because the old cards exist until the
        // event loop deletes them and would otherwise share the space with the new ones.
        m_layout->removeWidget(m_cards);
        m_cards->hide();
        m_cards->deleteLater();
    }
    m_cards = new QWidget(this);
    auto *column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(statusCard(m_cards));
    column->addWidget(installWizardCard(m_cards));
    column->addWidget(diagnosticsCard(m_cards));
    column->addWidget(tipsCard(m_cards));
    // Takes up spare height, so the cards keep their natural size at the top.
    column->addStretch(1);
    m_layout->addWidget(m_cards);
    // Shown at once, so the old cards never leave a blank turn behind them.
    if (isVisible())
        m_cards->show();
}

// Built from top to bottom: header with recheck button, coloured status box, divider, check rows,
// then the service's messages if there are any. The status reference is used while building; the
// lambdas take copies of what they need.
QWidget *BrowserExtensionSettingsSection::statusCard(QWidget *parent)
{
    const BrowserExtensionStatus &status = m_service.status();
    // Read once and passed to both checkRows and browserLoaded, so the text of the browser row
    // cannot disagree with its colour and button when a limit passes between two clock readings.
    const Date now = Date::now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    SettingsCard *card = sectionCard(parent);
    card->setObjectName(QStringLiteral("extensionStatusCard"));

    QHBoxLayout *header = cardHeader(
        QStringLiteral("puzzlepiece.extension.fill"), QStringLiteral("浏览器助手状态"), card);
    PaintedButton *recheck = smallActionButton(QStringLiteral("arrow.clockwise"), 11,
        QStringLiteral("重新检测"), QFont::Medium, 4, 6, card);
    recheck->setObjectName(QStringLiteral("extensionRecheckButton"));
    connect(recheck, &QAbstractButton::clicked, this, [this] { m_service.refreshStatus(); });
    header->addWidget(recheck);
    card->column()->addLayout(header);

    // The status box: the overall state in its colour.
    const OverallState state = overallState(status);
    // Holds the tone by value and looks up the colour at each call. The box uses the same colour
    // at 0.08 for its fill and 0.2 for its outline, and the dot uses it at full strength.
    const auto color = [tone = state.tone] { return toneColor(tone); };
    auto *box = new Frame(
        8, [color] { return Painting::withOpacity(color(), 0.08); },
        [color] { return Painting::withOpacity(color(), 0.2); }, card);
    box->setObjectName(QStringLiteral("extensionStatusBox"));
    // Keeps the tone readable by name from outside, next to the object name, since the painted
    // colour alone is not exposed.
    box->setProperty("tone", toneName(state.tone));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(14, 12, 14, 12);
    boxRow->setSpacing(12);
    boxRow->addWidget(new Painted(
                          QSize(10, 10),
                          [color](QPainter &painter, const QRectF &rect) {
                              painter.setPen(Qt::NoPen);
                              painter.setBrush(color());
                              painter.drawEllipse(rect);
                          },
                          box),
        0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(
        state.title, Painting::font(13, QFont::DemiBold), [] { return Theme::textPrimary(); },
        box));
    texts->addWidget(label(
        state.subtitle, Painting::font(11), [] { return Theme::textSecondary(); }, box, true));
    boxRow->addLayout(texts, 1);
    // Read while building, so the spinner comes and goes only through a rebuild; the service has
    // to report a change when deployment starts and when it ends.
    if (m_service.isDeploying()) {
        auto *spinner = new ActivitySpinner(0.8, box);
        spinner->setObjectName(QStringLiteral("extensionDeployingSpinner"));
        boxRow->addWidget(spinner, 0, Qt::AlignVCenter);
    }
    card->column()->addWidget(box);
    card->column()->addWidget(
        new DividerLine([] { return Painting::withOpacity(Theme::strongBorder(), 0.6); }, card));

    // The four checks; the browser row carries its own detail colour and button.
    const QList<CheckRow> rows = checkRows(status, now, zone);
    // Needed beside the rows because a CheckRow carries the detail text but not its tone or
    // button.
    const BrowserLoaded loaded = browserLoaded(status, now, zone);
    auto *checks = new QVBoxLayout;
    checks->setSpacing(12);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CheckRow &check = rows[i];
        // Relies on the order set in checkRows, where the browser row is the third.
        const bool isBrowserRow = i == 2;
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(checkMark(check.passed, card), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(label(
            check.title, Painting::font(12, QFont::DemiBold), [] { return Theme::textPrimary(); },
            card));
        // Each lambda has a type of its own, so both branches are turned into std::function to
        // give the conditional one common type.
        QLabel *value = label(check.value, Painting::font(11),
            isBrowserRow ? std::function<QColor()>([tone = loaded.tone] { return toneColor(tone); })
                         : std::function<QColor()>([] { return Theme::textSecondary(); }),
            card, true);
        // The names count from 0, so the four rows are extensionCheckValue0 to
        // extensionCheckValue3; the browser's is number 2.
        value->setObjectName(QStringLiteral("extensionCheckValue%1").arg(i));
        column->addWidget(value);
        row->addLayout(column, 1);
        if (isBrowserRow) {
            PaintedButton *action = nullptr;
            // Exactly one of the two buttons exists at a time, so looking up the other by name
            // gives null. A click changes the service, and the rebuild that follows its signal
            // swaps the buttons.
            if (loaded.button == BrowserLoaded::Button::resetDetection) {
                action = smallActionButton(QStringLiteral("arrow.counterclockwise"), 10,
                    QStringLiteral("重置检测"), QFont::Normal, 3, 5, card);
                action->setObjectName(QStringLiteral("extensionResetButton"));
                action->setToolTip(
                    QStringLiteral("清除探活缓存与手动点亮标记，重新由浏览器握手判定"));
                connect(action, &QAbstractButton::clicked, this,
                    [this] { m_service.resetDetection(); });
            } else {
                // Made here rather than through smallActionButton, which is fixed to the grey
                // look; this one takes the accent colours and a bold symbol.
                action = PaintedButton::forCapsule(
                    [] {
                        Painting::Capsule capsule;
                        capsule.text = QStringLiteral("已加载，点此点亮");
                        capsule.font = Painting::font(11, QFont::Medium);
                        capsule.symbol = QStringLiteral("checkmark");
                        capsule.symbolSize = 10;
                        capsule.symbolWeight = QFont::Bold;
                        capsule.spacing = 3;
                        capsule.padding = QMarginsF(8, 4, 8, 4);
                        capsule.radius = 5;
                        capsule.textColor = Theme::accent();
                        capsule.fill = Theme::accentSoft();
                        return capsule;
                    },
                    card);
                action->setObjectName(QStringLiteral("extensionConfirmButton"));
                connect(action, &QAbstractButton::clicked, this,
                    [this] { m_service.confirmLoadedManually(); });
            }
            row->addWidget(action, 0, Qt::AlignTop);
        }
        checks->addLayout(row);
    }
    card->column()->addLayout(checks);

    // Zero, one or two lines, success first. The list is a temporary that lives as long as the
    // loop, hence the tone copied into the colour function.
    for (const Message &message : messages(m_service.lastMessage(), m_service.lastErrorMessage())) {
        QLabel *line = label(
            message.text, Painting::font(11), [tone = message.tone] { return toneColor(tone); },
            card, true);
        // The tone tells the two kinds apart, so a message of any tone but green gets the error
        // name.
        line->setObjectName(message.tone == Tone::green
                ? QStringLiteral("extensionLastMessage")
                : QStringLiteral("extensionLastErrorMessage"));
        line->setContentsMargins(0, 4, 0, 0);
        card->column()->addWidget(line);
    }
    return card;
}

// Lays out each wizard step as a numbered disc, its texts and a button. Labels and emphasis come
// from wizardSteps and the status, while the action behind a button is chosen here, so a new step
// needs a change in both places.
QWidget *BrowserExtensionSettingsSection::installWizardCard(QWidget *parent)
{
    SettingsCard *card = sectionCard(parent);
    card->setObjectName(QStringLiteral("extensionWizardCard"));
    QHBoxLayout *header = cardHeader(
        QStringLiteral("arrow.down.doc.fill"), QStringLiteral("一键安装与加载向导"), card);
    header->addWidget(label(
        QStringLiteral("无需配置 Python 或终端命令"), Painting::font(11),
        [] { return Theme::textTertiary(); }, card));
    card->column()->addLayout(header);

    for (const WizardStep &step : wizardSteps(m_service.status())) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        // Made into a string outside the lambda so that the disc owns its digit and does not refer
        // to the loop's step.
        const QString digit = QString::number(step.step);
        row->addWidget(new Painted(
                           QSize(20, 20),
                           [digit](QPainter &painter, const QRectF &rect) {
                               painter.setPen(Qt::NoPen);
                               painter.setBrush(Theme::accent());
                               painter.drawEllipse(rect);
                               painter.setFont(Painting::font(12, QFont::Bold));
                               painter.setPen(Qt::white);
                               painter.drawText(rect, Qt::AlignCenter, digit);
                           },
                           card),
            0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(label(
            step.title, Painting::font(12, QFont::DemiBold), [] { return Theme::textPrimary(); },
            card));
        texts->addWidget(label(
            step.detail, Painting::font(11), [] { return Theme::textSecondary(); }, card, true));
        row->addLayout(texts, 1);
        PaintedButton *button = stepButton(step, card);
        button->setObjectName(QStringLiteral("extensionStepButton%1").arg(step.step));
        // Records the emphasis as a property, because the button's look is otherwise hidden in its
        // paint function.
        button->setProperty("filled", step.filled);
        // Joins on the step number: 1 deploys, 2 reveals the folder, and the default serves step
        // 3. A fourth step would open the browser as well until it gets its own case.
        switch (step.step) {
        case 1:
            connect(
                button, &QAbstractButton::clicked, this, [this] { m_service.deployAndRegister(); });
            break;
        case 2:
            connect(button, &QAbstractButton::clicked, this,
                [this] { m_service.revealExtensionFolder(); });
            break;
        default:
            connect(button, &QAbstractButton::clicked, this, [this] { m_service.openBrowser(); });
            break;
        }
        row->addWidget(button, 0, Qt::AlignTop);
        card->column()->addLayout(row);
    }
    return card;
}

// Holds the test button with its latest result, and below them the two installation paths. Both
// the busy look and the result are read from members at build time, so each change to them has to
// be followed by rebuild.
QWidget *BrowserExtensionSettingsSection::diagnosticsCard(QWidget *parent)
{
    SettingsCard *card = sectionCard(parent);
    card->setObjectName(QStringLiteral("extensionDiagnosticsCard"));
    card->column()->addLayout(cardHeader(
        QStringLiteral("wrench.and.screwdriver.fill"), QStringLiteral("通信诊断与测试"), card));

    auto *testRow = new QHBoxLayout;
    testRow->setSpacing(10);
    // A copy for the paint function, which keeps showing the state of this build; the next build
    // makes a new button with the new state.
    const bool testing = m_isTesting;
    auto *test = new PaintedButton(
        [] {
            const QSizeF text = Painting::textSize(
                QStringLiteral("发送一条测试剪藏记录"), Painting::font(12, QFont::Medium));
            // Left margin 12, symbol 12, gap 6, the text and right margin 12. A text 130.2 wide
            // gives 172.2, rounded up to 173. The symbol's place is counted even while testing, so
            // the button does not change width when the spinner takes over.
            return QSize(int(std::ceil(12 + 12 + 6 + text.width() + 12)), 28);
        },
        [testing](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 6, Theme::accent());
            const qreal x = rect.left() + 12;
            // While testing the symbol is left out, and its place stays free for the spinner laid
            // over the button.
            if (!testing) {
                Painting::paintSymbol(painter, QRectF(x, rect.center().y() - 6, 12, 12),
                    QStringLiteral("paperplane.fill"), Qt::white);
            }
            painter.setFont(Painting::font(12, QFont::Medium));
            painter.setPen(Qt::white);
            // The text starts 18 after x, which is the symbol's 12 and the gap of 6, or 30 from
            // the left edge. The width is reduced by the same 30, so the rectangle ends at the
            // button's right edge.
            painter.drawText(QRectF(x + 18, rect.top(), rect.width() - 30, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("发送一条测试剪藏记录"));
        },
        card);
    test->setObjectName(QStringLiteral("extensionTestButton"));
    // Together with the test at the top of sendTestClip, this keeps a second clip from being sent
    // while one is under way.
    test->setEnabled(!testing);
    if (testing) {
        auto *spinner = new ActivitySpinner(0.7, test);
        spinner->setObjectName(QStringLiteral("extensionTestSpinner"));
        // Placed by hand because the button has no layout: 12 from the left, where the symbol
        // would be, and centred in the height of 28. A spinner 16 high would sit at y = 6.
        spinner->move(12, (28 - spinner->sizeHint().height()) / 2);
    }
    connect(test, &QAbstractButton::clicked, this, &BrowserExtensionSettingsSection::sendTestClip);
    testRow->addWidget(test);
    // Empty until a first test has finished. During a later test the previous result stays
    // visible, since sendTestClip does not clear it.
    if (m_testResultText) {
        QLabel *result = label(
            *m_testResultText, Painting::font(11), [] { return Theme::textSecondary(); }, card);
        result->setObjectName(QStringLiteral("extensionTestResult"));
        testRow->addWidget(result, 1);
    } else {
        testRow->addStretch(1);
    }
    card->column()->addLayout(testRow);

    auto *paths = new QVBoxLayout;
    paths->setSpacing(6);
    for (const PathRow &row : pathRows(m_service.status()))
        paths->addWidget(pathRow(row, card));
    card->column()->addLayout(paths);
    return card;
}

// The one card that does not depend on the status. It is still remade with the others, so that
// rebuild can treat all of them alike.
QWidget *BrowserExtensionSettingsSection::tipsCard(QWidget *parent)
{
    SettingsCard *card = sectionCard(parent);
    card->setObjectName(QStringLiteral("extensionTipsCard"));
    card->column()->addLayout(
        cardHeader(QStringLiteral("sparkles"), QStringLiteral("剪藏核心功能与使用技巧"), card));
    for (const Tip &tip : tips()) {
        auto *tile = new Frame(
            8, [] { return Theme::mutedSurface(); },
            [] { return Painting::withOpacity(Theme::strongBorder(), 0.3); }, card);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        // The tile's paint function owns this copy and so does not depend on the tip it was made
        // from.
        const QString icon = tip.icon;
        row->addWidget(new Painted(
                           QSize(32, 32),
                           [icon](QPainter &painter, const QRectF &rect) {
                               Painting::paintRoundedRect(painter, rect, 8, Theme::accentSoft());
                               // A 14-point symbol centred on the 32-point plate: the centre is
                               // 16, so it spans 9 to 23 in both directions.
                               Painting::paintSymbol(painter,
                                   QRectF(rect.center() - QPointF(7, 7), QSizeF(14, 14)), icon,
                                   Theme::accent());
                           },
                           tile),
            0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        titleRow->addWidget(label(
            tip.title, Painting::font(13, QFont::DemiBold), [] { return Theme::textPrimary(); },
            tile));
        // The badge has a fixed size, so the stretch after it takes the rest of the line and keeps
        // it next to the title.
        titleRow->addWidget(badgeLabel(tip.badge, tile), 0, Qt::AlignVCenter);
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        texts->addWidget(label(
            tip.text, Painting::font(11), [] { return Theme::textSecondary(); }, tile, true));
        row->addLayout(texts, 1);
        card->column()->addWidget(tile);
    }
    return card;
}

// Runs one test clip at a time. The section is rebuilt twice: at the start to show the busy
// button, and in the callback to show the result. The click comes from a button that the first
// rebuild retires, which works because that button is deleted later.
void BrowserExtensionSettingsSection::sendTestClip()
{
    if (m_isTesting)
        return;
    // Set before rebuild, which reads it to disable the new button and add the spinner.
    m_isTesting = true;
    rebuild();
    // The answer may come after the section is closed and destroyed. QPointer then turns null and
    // the callback returns without touching it; a captured this would dangle.
    QPointer<BrowserExtensionSettingsSection> self(this);
    // The success flag is ignored, as the message is shown in the same place and colour either
    // way. The callback rebuilds widgets, so it has to run on the GUI thread.
    m_service.sendTestClip([self](bool, const QString &message) {
        if (!self)
            return;
        // Both members are updated before rebuild so that one pass shows the enabled button and
        // the result together. This callback is what ends the busy state, so the service must call
        // it on failure too.
        self->m_isTesting = false;
        self->m_testResultText = message;
        self->rebuild();
    });
}
