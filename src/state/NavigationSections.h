#pragma once

#include "state/NavSection.h"

#include <QList>
#include <QSet>
#include <QString>

class Preferences;

// The user's choice of which sections the sidebar lists and in which order, loaded from and
// saved to the preferences. The order always holds each default section exactly once; the
// visible set holds raw values as stored, foreign strings included (they simply match nothing).
// Each changing operation writes its value at once and says whether anything changed.
class NavigationSections final
{
public:
    static constexpr auto visibleStorageKey = "kelo_visible_nav_sections_v1";
    static constexpr auto orderStorageKey = "kelo_nav_sections_order_v1";
    static constexpr auto legacyVisibleStorageKey = "lumtra_visible_nav_sections_v1";

    explicit NavigationSections(Preferences &preferences);

    // Reads the order, then the visible set (current key, else the legacy key, which is then
    // copied to the current one, else the defaults). Writes nothing else.
    void load();
    void loadOrder();

    const QSet<QString> &visibleIds() const { return m_visibleIds; }
    const QList<NavSection> &order() const { return m_order; }
    // The sections of the order whose raw value is in the visible set.
    QList<NavSection> ordered() const;
    bool isVisible(NavSection section) const
    {
        return m_visibleIds.contains(EnumText::text(section));
    }

    void saveVisible() const;
    void saveOrder() const;

    // Places source directly before target (after it with insertAfter).
    bool move(NavSection source, NavSection target, bool insertAfter);
    bool moveUp(NavSection section);
    bool moveDown(NavSection section);

    enum class VisibilityChange { changed, refusedLastVisible };
    // Hiding is refused while fewer than two sections are listed.
    VisibilityChange setVisible(NavSection section, bool visible);

    void reset(); // default order and visible set
    void showAll(); // every default section visible, order kept

    static QString keepOneVisibleMessage();
    static QString resetMessage();
    static QString showAllMessage();

private:
    static QStringList defaultRawValues();

    Preferences &m_preferences;
    QSet<QString> m_visibleIds;
    QList<NavSection> m_order;
};
