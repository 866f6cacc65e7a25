#include "state/NavigationSections.h"

#include "platform/Preferences.h"

#include <algorithm>

namespace {

// A value that is missing, not a list of strings, or empty counts as absent.
std::optional<QStringList> storedList(const Preferences &preferences, const char *key)
{
    const auto list = preferences.stringList(QString::fromLatin1(key));
    if (!list || list->isEmpty())
        return std::nullopt;
    return list;
}

} // namespace

NavigationSections::NavigationSections(Preferences &preferences)
    : m_preferences(preferences)
{ }

QStringList NavigationSections::defaultRawValues()
{
    QStringList raws;
    for (NavSection section : defaultNavSections())
        raws.append(EnumText::text(section));
    return raws;
}

void NavigationSections::load()
{
    loadOrder();
    if (const auto current = storedList(m_preferences, visibleStorageKey)) {
        m_visibleIds = QSet<QString>(current->begin(), current->end());
        return;
    }
    if (const auto legacy = storedList(m_preferences, legacyVisibleStorageKey)) {
        m_visibleIds = QSet<QString>(legacy->begin(), legacy->end());
        m_preferences.set(QString::fromLatin1(visibleStorageKey), *legacy);
        return;
    }
    const QStringList defaults = defaultRawValues();
    m_visibleIds = QSet<QString>(defaults.begin(), defaults.end());
}

void NavigationSections::loadOrder()
{
    const auto saved = storedList(m_preferences, orderStorageKey);
    if (!saved) {
        m_order = defaultNavSections();
        return;
    }
    QList<NavSection> order;
    for (const QString &raw : *saved) {
        const auto section = EnumText::value<NavSection>(raw);
        if (!section || !defaultNavSections().contains(*section) || order.contains(*section))
            continue;
        order.append(*section);
    }
    for (NavSection section : defaultNavSections()) {
        if (!order.contains(section))
            order.append(section);
    }
    m_order = order;
}

QList<NavSection> NavigationSections::ordered() const
{
    QList<NavSection> sections;
    for (NavSection section : m_order) {
        if (isVisible(section))
            sections.append(section);
    }
    return sections;
}

void NavigationSections::saveVisible() const
{
    QStringList raws(m_visibleIds.begin(), m_visibleIds.end());
    raws.sort(); // the stored order carries no meaning; sorting keeps the file stable
    m_preferences.set(QString::fromLatin1(visibleStorageKey), raws);
}

void NavigationSections::saveOrder() const
{
    QStringList raws;
    for (NavSection section : m_order)
        raws.append(EnumText::text(section));
    m_preferences.set(QString::fromLatin1(orderStorageKey), raws);
}

bool NavigationSections::move(NavSection source, NavSection target, bool insertAfter)
{
    if (source == target)
        return false;
    const qsizetype from = m_order.indexOf(source);
    const qsizetype onto = m_order.indexOf(target);
    if (from < 0 || onto < 0)
        return false;
    const qsizetype insertion = insertAfter ? onto + 1 : onto;
    const qsizetype destination = from < insertion ? insertion - 1 : insertion;
    if (destination == from)
        return false;
    m_order.removeAt(from);
    m_order.insert(std::clamp<qsizetype>(destination, 0, m_order.size()), source);
    saveOrder();
    return true;
}

bool NavigationSections::moveUp(NavSection section)
{
    const qsizetype index = m_order.indexOf(section);
    if (index < 1)
        return false;
    m_order.swapItemsAt(index, index - 1);
    saveOrder();
    return true;
}

bool NavigationSections::moveDown(NavSection section)
{
    const qsizetype index = m_order.indexOf(section);
    if (index < 0 || index >= m_order.size() - 1)
        return false;
    m_order.swapItemsAt(index, index + 1);
    saveOrder();
    return true;
}

NavigationSections::VisibilityChange NavigationSections::setVisible(
    NavSection section, bool visible)
{
    if (!visible && ordered().size() < 2)
        return VisibilityChange::refusedLastVisible;
    if (visible)
        m_visibleIds.insert(EnumText::text(section));
    else
        m_visibleIds.remove(EnumText::text(section));
    saveVisible();
    return VisibilityChange::changed;
}

void NavigationSections::reset()
{
    m_order = defaultNavSections();
    const QStringList defaults = defaultRawValues();
    m_visibleIds = QSet<QString>(defaults.begin(), defaults.end());
    saveOrder();
    saveVisible();
}

void NavigationSections::showAll()
{
    const QStringList defaults = defaultRawValues();
    m_visibleIds = QSet<QString>(defaults.begin(), defaults.end());
    saveVisible();
}

QString NavigationSections::keepOneVisibleMessage()
{
    return QStringLiteral("至少需保留一个可见功能入口");
}

QString NavigationSections::resetMessage()
{
    return QStringLiteral("已恢复默认功能次序与显隐");
}

QString NavigationSections::showAllMessage()
{
    return QStringLiteral("已启用全部功能入口");
}
