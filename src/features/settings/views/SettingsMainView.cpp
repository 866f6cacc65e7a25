/*
 * Builds the settings page and keeps it in step with its SettingsPageModel, which answers for the
 * visible and the selected tabs. A click on a tab only asks the model to select it; the model's
 * selectedTabChanged then leads to showSection, which swaps the section widget, while its changed
 * signal leads to rebuildTabs alone. makeSection picks the new section, either one of the
 * settings' own classes or one that KeloState lists for a feature. Showing and hiding the page are
 * passed on to the model.
 */
#include "features/settings/views/SettingsMainView.h"
#include "features/settings/views/LaboratorySection.h"

#include "features/settings/SettingsPageModel.h"
#include "features/settings/views/AboutSection.h"
#include "features/settings/views/AppearanceSettingsSection.h"
#include "features/settings/views/NavConfigSection.h"
#include "features/settings/views/SettingsTabButton.h"
#include "features/settings/views/StorageConfigSection.h"

#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FilledWidget.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/Preferences.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace {

// The title at the header's left: the gear and "偏好设置".
class SettingsTitle final : public QWidget
{
public:
    explicit SettingsTitle(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        const QSizeF text = Painting::textSize(kTitle(), font());
        // Icon, gap and text, rounded up so the last glyph is not cut: a text 56.3 wide gives
        // 78.3, so 79. The 16 and 6 must match paintEvent, which starts the text at 22.
        return QSize(int(std::ceil(16 + 6 + text.width())), 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, QRectF(0, height() / 2.0 - 8, 16, 16),
            QStringLiteral("gearshape.fill"), Theme::accent());
        painter.setFont(font());
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(22, 0, width() - 22, height()), Qt::AlignLeft | Qt::AlignVCenter, kTitle());
    }

private:
    static QString kTitle() { return QStringLiteral("偏好设置"); }
    QFont font() const { return Painting::font(14, QFont::Bold); }
};

} // namespace

SettingsMainView::SettingsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new SettingsPageModel(Preferences::shared(), this))
{
    setObjectName(QStringLiteral("settingsMainView"));
    Painting::repaintOnThemeChange(this);
    // The model is handed the preferences but not KeloState, so its toasts reach the window
    // through this callback.
    m_model->onShowToast
        = [this](const QString &message, ToastKind kind) { m_state.showToast(message, kind); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new FilledWidget([] { return Theme::cardBackground(); }, this);
    header->setObjectName(QStringLiteral("settingsHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(20, 10, 20, 10);
    headerLayout->addWidget(new SettingsTitle(header));
    headerLayout->addStretch(1);
    m_tabBar = new RoundedPanel(
        8, [] { return Theme::mutedSurface(); }, {}, header);
    m_tabBar->setObjectName(QStringLiteral("settingsTabBar"));
    m_tabLayout = new QHBoxLayout(m_tabBar);
    m_tabLayout->setContentsMargins(3, 3, 3, 3);
    m_tabLayout->setSpacing(2);
    headerLayout->addWidget(m_tabBar);
    layout->addWidget(header);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));

    auto *content = new QWidget;
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(content);
    column->setObjectName(QStringLiteral("settingsColumn"));
    column->setMaximumWidth(maxColumnWidth);
    m_columnLayout = new QVBoxLayout(column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->addStretch(1);
    // The stretches of 1 against the column's 100 leave the column nearly the whole width until it
    // meets maxColumnWidth. Beyond that they share the rest equally and keep it centred: with 1000
    // to fill, 720 go to the column and about 140 to each side.
    contentLayout->addStretch(1);
    contentLayout->addWidget(column, 100);
    contentLayout->addStretch(1);
    m_scrollArea = transparentScrollArea(content, this);
    layout->addWidget(m_scrollArea, 1);
    CrossFade::markArea(m_scrollArea);

    connect(m_model, &SettingsPageModel::changed, this, &SettingsMainView::rebuildTabs);
    connect(m_model, &SettingsPageModel::selectedTabChanged, this,
        [this](SettingsTab tab, int animationMs) {
            // Only whether the duration is above 0 counts here: it chooses between a fade around
            // the swap and a plain swap.
            if (animationMs > 0)
                CrossFade::animate(m_scrollArea, [this, tab] { showSection(tab); });
            else
                showSection(tab);
        });
    // Nothing has been signalled yet, so the first tabs and the first section are built by direct
    // calls.
    rebuildTabs();
    showSection(m_model->selectedTab());
}

SettingsMainView::~SettingsMainView() = default;

// Null when the tab is not among the visible ones, so callers must check.
SettingsTabButton *SettingsMainView::tabButton(SettingsTab tab) const
{
    for (SettingsTabButton *button : m_tabButtons) {
        if (button->tab() == tab)
            return button;
    }
    return nullptr;
}

// Makes new buttons only when the list of visible tabs or its order differs from the buttons
// shown; otherwise just the selection is updated. This matters because a tab's own click can lead
// here through selectTab and showSection, and deleting the buttons then would destroy the one
// still handling its click.
void SettingsMainView::rebuildTabs()
{
    const QList<SettingsTab> tabs = m_model->visibleTabs();
    QList<SettingsTab> shown;
    for (SettingsTabButton *button : m_tabButtons)
        shown.append(button->tab());
    if (shown != tabs) {
        qDeleteAll(m_tabButtons);
        m_tabButtons.clear();
        for (SettingsTab tab : tabs) {
            auto *button = new SettingsTabButton(tab, false, m_tabBar);
            connect(
                button, &QAbstractButton::clicked, this, [this, tab] { m_model->selectTab(tab); });
            m_tabLayout->addWidget(button);
            m_tabButtons.append(button);
        }
    }
    for (SettingsTabButton *button : m_tabButtons)
        button->setSelected(button->tab() == m_model->selectedTab());
}

void SettingsMainView::showSection(SettingsTab tab)
{
    // The old section may be running the click that changed the tab: it goes later.
    if (m_section) {
        // Taken out of the layout and hidden at once, so the old section takes no room beside the
        // new one while it waits for its deletion.
        m_columnLayout->removeWidget(m_section);
        m_section->hide();
        m_section->deleteLater();
    }
    m_section = makeSection(tab);
    m_section->setObjectName(QStringLiteral("settingsSection_") + EnumText::text(tab));
    // Index 0 keeps the section above the stretch added in the constructor, which holds a short
    // section at the top. Inserting it also gives the parentless widget its parent.
    m_columnLayout->insertWidget(0, m_section);
    // The selection has moved, so the buttons must show it even if the model sends no changed
    // signal.
    rebuildTabs();
}

// Returns a new widget without a parent; showSection has to put it in the column, which then owns
// it.
QWidget *SettingsMainView::makeSection(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::appearance:
        return new AppearanceSettingsSection(nullptr);
    case SettingsTab::storage:
        return new StorageConfigSection(m_state, nullptr);
    case SettingsTab::about:
        return new AboutSection([this] { m_model->unlockLaboratory(); }, nullptr);
    case SettingsTab::laboratory:
        return new LaboratorySection(
            m_state, [this] { m_model->closeLaboratory(); }, nullptr);
    case SettingsTab::navConfig:
        return new NavConfigSection(m_state, nullptr);
    case SettingsTab::browserExtension:
        break;
    }
    // The other tabs show what a feature provides for them; without one, an empty area.
    for (const Feature::SettingsSection &section : m_state.settingsSections()) {
        // The first entry whose tab text matches and whose create is set wins; later ones for the
        // same tab are not reached.
        if (section.tab == EnumText::text(tab) && section.create)
            return section.create(m_state, nullptr);
    }
    // Never null, since showSection uses the result without a check.
    return new QWidget;
}

void SettingsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

void SettingsMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->appear();
}

void SettingsMainView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_model->disappear();
}
