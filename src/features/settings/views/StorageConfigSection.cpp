/*
 * Shows how much room the storage folder takes, a button that reveals the folder, and a card of
 * fixed statements about storage. The size lives in m_size, from which the bar and the info row
 * both derive what they show. Each time the section is shown, and after each reveal, measure
 * starts a new walk over the folder; its result updates m_size, the widgets and the value kept for
 * the next section. The painted parts are small widgets that call a paint function on each
 * repaint, so they pick up theme changes and new sizes without being rebuilt.
 */
#include "features/settings/views/StorageConfigSection.h"

#include "core/ui/SettingsCard.h"
#include "features/settings/StorageSummary.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/FileManager.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// The last size measured in this process: a section made anew shows it until its own walk ends.
qint64 s_lastSize = 0;

// A widget painted by a function, at a fixed height.
class PaintedStrip final : public QWidget
{
public:
    // The function is kept and called at each repaint, long after the caller has returned: it must
    // capture by value whatever doesn't live as long as the strip.
    PaintedStrip(int height, std::function<void(QPainter &, const QRectF &)> paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    std::function<void(QPainter &, const QRectF &)> m_paint;
};

} // namespace

// The usage bar: a track with an accent part over its left end. The fill is a share of the width
// from 0 to 1 and isn't clamped here; 0.25 on a track 300 wide paints 75.
class StorageUsageBar final : public QWidget
{
public:
    explicit StorageUsageBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Painting::repaintOnThemeChange(this);
    }

    void setFill(double fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = rect();
        Painting::paintRoundedRect(painter, track, 3, Theme::mutedSurface());
        Painting::paintRoundedRect(painter,
            QRectF(track.topLeft(), QSizeF(track.width() * m_fill, track.height())), 3,
            Theme::accent());
    }

private:
    double m_fill = 0.04;
};

StorageConfigSection::StorageConfigSection(KeloState &state, QWidget *parent, const QString &folder)
    : QWidget(parent)
    , m_state(state)
    , m_folder(folder)
    , m_size(s_lastSize)
{
    setObjectName(QStringLiteral("storageConfigSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    // One look for both cards, so that they stay alike.
    SettingsCard::Look look;
    look.radius = 12;
    look.padding = 18;
    look.spacing = 12;
    look.shadow = false;

    auto *storageCard = new SettingsCard(look, this);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *headerTitle = new PaintedStrip(
        22,
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, QRectF(0, rect.center().y() - 8, 16, 16),
                QStringLiteral("internaldrive.fill"), Theme::accent());
            painter.setFont(Painting::font(14, QFont::Bold));
            painter.setPen(Theme::textPrimary());
            // The text starts at 24: the icon's 16 and a gap of 8.
            painter.drawText(rect.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Kelo 物理存储空间"));
        },
        storageCard);
    header->addWidget(headerTitle, 1);
    m_revealButton = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule = Painting::symbolTextCapsule(QStringLiteral("folder.fill"),
                QStringLiteral("在文件管理器中定位"), 12, QFont::Medium, Theme::accent());
            capsule.spacing = 5;
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 6;
            // Colours are looked up inside the function rather than captured, so a capsule built
            // after a theme change has the new ones.
            capsule.fill = Theme::accentSoft();
            return capsule;
        },
        storageCard);
    m_revealButton->setObjectName(QStringLiteral("storageRevealButton"));
    connect(m_revealButton, &QAbstractButton::clicked, this, &StorageConfigSection::reveal);
    header->addWidget(m_revealButton);
    storageCard->column()->addLayout(header);

    m_bar = new StorageUsageBar(storageCard);
    // Starts from the last size measured, before this section's own walk has run.
    m_bar->setFill(fill());
    storageCard->column()->addWidget(m_bar);

    m_infoRow = new PaintedStrip(
        18,
        [this](QPainter &painter, const QRectF &rect) {
            painter.setFont(Painting::latinMonospacedFont(11));
            painter.setPen(Theme::textSecondary());
            painter.drawText(
                rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("主根目录：~/Kelo/"));
            painter.setFont(Painting::latinMonospacedFont(11, QFont::Bold));
            painter.setPen(Theme::accent());
            // Both texts share the row's rect, one held left and one right. The size is read while
            // painting, so after a change of m_size a plain update() of the row is enough.
            painter.drawText(
                rect, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("当前占用: ") + sizeText());
        },
        storageCard);
    m_infoRow->setObjectName(QStringLiteral("storageInfoRow"));
    storageCard->column()->addWidget(m_infoRow);
    layout->addWidget(storageCard);

    auto *statementsCard = new SettingsCard(look, this);
    statementsCard->column()->addWidget(Painting::themedLabel(
        QStringLiteral("数据存储规范与安全承诺"), Painting::font(13, QFont::Bold),
        [] { return Theme::textPrimary(); }, statementsCard));
    const QList<StorageSummary::Statement> statements = StorageSummary::statements();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const StorageSummary::Statement &statement = statements[i];
        // A line goes before each statement but the first, so three statements get two lines and
        // none hangs at the top or the bottom.
        if (i > 0) {
            statementsCard->column()->addWidget(new DividerLine(
                [] { return Painting::withOpacity(Theme::strongBorder(), 0.6); }, statementsCard));
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Copied for the paint function below: the list of statements is a local and is gone once
        // the constructor ends.
        const QString symbol = statement.symbol;
        const QColor color(statement.colorHex);
        auto *icon = new PaintedStrip(
            20,
            [symbol, color](QPainter &painter, const QRectF &rect) {
                // Centred across the strip of 20, from 3 to 17, but held 2 from the top so that it
                // stays beside the title when the text below wraps.
                Painting::paintSymbol(
                    painter, QRectF(rect.center().x() - 7, 2, 14, 14), symbol, color);
            },
            statementsCard);
        // Overrides the strip's expanding width; the texts, added with stretch 1, take the rest of
        // the row.
        icon->setFixedWidth(20);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(Painting::themedLabel(
            statement.title, Painting::font(12, QFont::DemiBold),
            [] { return Theme::textPrimary(); }, statementsCard));
        QLabel *text = Painting::themedLabel(
            statement.text, Painting::font(11), [] { return Theme::textSecondary(); },
            statementsCard);
        text->setWordWrap(true);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        statementsCard->column()->addLayout(row);
    }
    layout->addWidget(statementsCard);
}

QString StorageConfigSection::sizeText() const
{
    return StorageSummary::sizeText(m_size);
}

double StorageConfigSection::fill() const
{
    return StorageSummary::fill(m_size);
}

// An empty m_folder stands for the database's base directory, which is asked for at each call
// rather than stored.
QString StorageConfigSection::folder() const
{
    return m_folder.isEmpty() ? DatabaseManager::shared().baseDirectory() : m_folder;
}

void StorageConfigSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    measure();
}

// Starts a walk and returns; the size shown stays the old one until the result arrives. The walk's
// function holds only a copy of the path and touches no widget, and all changes to the section are
// left to the second function.
void StorageConfigSection::measure()
{
    const QString path = folder();
    m_walks.run(
        this, [path] { return DatabaseManager::storageSizeOf(path); },
        [this](qint64 size) {
            // m_size is set first because fill() and the info row read it. The signal goes last,
            // so a listener finds the section already up to date.
            m_size = size;
            s_lastSize = size;
            m_bar->setFill(fill());
            m_infoRow->update();
            emit measured(size);
        });
}

// Reveals the folder and shows one toast at once. The failure callback can run inside revealItem
// or long after, and the two flags tell these apart. Inside: returned is still false, so it only
// sets failedAtOnce and the code below shows the warning. Later: returned is true, so the callback
// shows the warning itself.
void StorageConfigSection::reveal()
{
    const QString path = folder();
    QPointer<KeloState> state(&m_state);
    // A failure known at once (no session bus) gives the warning in place of the success; one
    // answered later replaces the success toast.
    struct Attempt
    {
        bool returned = false;
        bool failedAtOnce = false;
    };
    // Shared with the callback, which may run after this function has ended. It doesn't capture
    // the section, which a change of tab may have deleted by then, and it checks KeloState through
    // a QPointer.
    auto attempt = std::make_shared<Attempt>();
    FileManager::revealItem(path, path, [state, attempt] {
        if (!attempt->returned)
            attempt->failedAtOnce = true;
        else if (state)
            state->showToast(QStringLiteral("无法打开 Kelo 集中存储目录"), ToastKind::warning);
    });
    // Must come after the call and before the check: set earlier, a failure inside the call would
    // show its warning and then be covered by the success toast.
    attempt->returned = true;
    if (attempt->failedAtOnce)
        m_state.showToast(QStringLiteral("无法打开 Kelo 集中存储目录"), ToastKind::warning);
    else
        m_state.showToast(QStringLiteral("已在文件管理器中打开 Kelo 集中存储目录"));
    // Measured again whether or not the folder could be opened.
    measure();
}
