#include "state/NavigationSections.h"
#include "features/requirements/IssueGroupingMode.h"
#include "state/NavSection.h"

#include "platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

const QString kVisibleKey = QString::fromLatin1(NavigationSections::visibleStorageKey);
const QString kOrderKey = QString::fromLatin1(NavigationSections::orderStorageKey);
const QString kLegacyKey = QString::fromLatin1(NavigationSections::legacyVisibleStorageKey);

QStringList raws(const QList<NavSection> &sections)
{
    QStringList list;
    for (NavSection section : sections)
        list.append(EnumText::text(section));
    return list;
}

QStringList defaultRaws()
{
    return raws(defaultNavSections());
}

class NavigationSectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &key : { kVisibleKey, kOrderKey, kLegacyKey })
            prefs().remove(key);
    }
    static Preferences &prefs() { return Preferences::shared(); }

    // Sets the visible set and order directly through the store, then loads.
    NavigationSections loaded(const QStringList &visible, const QStringList &order)
    {
        prefs().set(kVisibleKey, visible);
        prefs().set(kOrderKey, order);
        NavigationSections sections(prefs());
        sections.load();
        return sections;
    }
};

} // namespace

TEST(NavSectionTest, RawValuesTitlesAndDefaultList)
{
    EXPECT_EQ(EnumText::values<NavSection>().size(), 21);
    EXPECT_EQ(EnumText::values<NavSection>().first(), NavSection::memos);
    EXPECT_EQ(EnumText::values<NavSection>().last(), NavSection::settings);
    EXPECT_EQ(defaultNavSections().size(), 18);
    EXPECT_EQ(defaultNavSections().last(), NavSection::allApps);
    for (NavSection section : EnumText::values<NavSection>())
        EXPECT_EQ(EnumText::value<NavSection>(EnumText::text(section)), section);

    EXPECT_EQ(EnumText::value<NavSection>(QStringLiteral("memos")), NavSection::memos);
    for (const QString &bad : { QStringLiteral("Memos"), QStringLiteral(" memos"), QString() })
        EXPECT_FALSE(EnumText::value<NavSection>(bad).has_value()) << bad.toStdString();
    EXPECT_EQ(EnumText::value<NavSection>(QStringLiteral("settings")), NavSection::settings);
    EXPECT_EQ(EnumText::value<NavSection>(QStringLiteral("apis")), NavSection::apis);
    EXPECT_EQ(EnumText::value<NavSection>(QStringLiteral("deploy")), NavSection::deploy);

    EXPECT_EQ(EnumText::label(NavSection::uiDesign), QStringLiteral("UI 设计"));
    EXPECT_EQ(EnumText::label(NavSection::pdfTools), QStringLiteral("PDF 工具"));
    EXPECT_EQ(NavSections::description(NavSection::database),
        QStringLiteral("本地 SQLite 多库浏览与表字段速查"));
    EXPECT_EQ(
        NavSections::description(NavSection::apis), QStringLiteral("API 联调与调试 (规划中)"));
    EXPECT_EQ(EnumText::icon(NavSection::systemInfo),
        QStringLiteral("gauge.with.dots.needle.bottom.50percent"));
}

TEST(NavSectionTest, IssueGroupingModes)
{
    EXPECT_EQ(EnumText::values<IssueGroupingMode>().size(), 4);
    EXPECT_EQ(EnumText::value<IssueGroupingMode>(QStringLiteral("flat")), IssueGroupingMode::flat);
    EXPECT_FALSE(EnumText::value<IssueGroupingMode>(QStringLiteral("none")).has_value());
}

// What a load makes of the stored values: visible set, listed sections, and what the store
// holds afterwards under the current visible key.
TEST_F(NavigationSectionsTest, LoadTable)
{
    struct Case
    {
        const char *name;
        std::optional<QStringList> visible;
        std::optional<QStringList> legacy;
        std::optional<QStringList> order;
        QStringList expectedListed;
        std::optional<QStringList> expectedVisibleKey; // nullopt: the key stays absent
    };
    const QStringList all = defaultRaws();
    QStringList todosFirst = { QStringLiteral("todos"), QStringLiteral("memos") };
    for (const QString &raw : all) {
        if (!todosFirst.contains(raw))
            todosFirst.append(raw);
    }
    const std::vector<Case> cases = {
        { "empty store", std::nullopt, std::nullopt, std::nullopt, all, std::nullopt },
        { "legacy only", std::nullopt, QStringList { "todos", "memos" }, std::nullopt,
            { "memos", "todos" }, QStringList { "todos", "memos" } },
        { "empty current array, no legacy", QStringList {}, std::nullopt, std::nullopt, all,
            QStringList {} },
        { "empty current array falls back to legacy", QStringList {}, QStringList { "calendar" },
            std::nullopt, { "calendar" }, QStringList { "calendar" } },
        { "current wins over legacy", QStringList { "todos" }, QStringList { "memos" },
            std::nullopt, { "todos" }, QStringList { "todos" } },
        { "unknown and duplicate order entries", std::nullopt, std::nullopt,
            QStringList { "todos", "settings", "foo", "todos", "memos" }, todosFirst,
            std::nullopt },
        { "sections outside the default list are never listed",
            QStringList { "apis", "deploy", "settings", "memos" }, std::nullopt, std::nullopt,
            { "memos" }, QStringList { "apis", "deploy", "settings", "memos" } },
        { "only foreign strings", QStringList { "foo" }, std::nullopt, std::nullopt, {},
            QStringList { "foo" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.visible)
            prefs().set(kVisibleKey, *c.visible);
        if (c.legacy)
            prefs().set(kLegacyKey, *c.legacy);
        if (c.order)
            prefs().set(kOrderKey, *c.order);
        NavigationSections sections(prefs());
        sections.load();

        EXPECT_EQ(raws(sections.ordered()), c.expectedListed);
        EXPECT_EQ(sections.order().size(), 18);
        const auto storedVisible = prefs().stringList(kVisibleKey);
        if (c.expectedVisibleKey) {
            ASSERT_TRUE(storedVisible.has_value());
            EXPECT_EQ(QSet<QString>(storedVisible->begin(), storedVisible->end()),
                QSet<QString>(c.expectedVisibleKey->begin(), c.expectedVisibleKey->end()));
        } else {
            EXPECT_FALSE(storedVisible.has_value());
        }
        // The legacy key is never removed, and the load never writes the order.
        EXPECT_EQ(prefs().contains(kLegacyKey), c.legacy.has_value());
        EXPECT_EQ(prefs().contains(kOrderKey), c.order.has_value());
    }
}

TEST_F(NavigationSectionsTest, MoveTable)
{
    struct Case
    {
        NavSection source;
        NavSection target;
        bool after;
        QStringList expectedHead; // first four entries afterwards
        bool changed;
    };
    using S = NavSection;
    const std::vector<Case> cases = {
        { S::memos, S::mindMap, false, { "todos", "memos", "mindMap", "flowchart" }, true },
        { S::memos, S::mindMap, true, { "todos", "mindMap", "memos", "flowchart" }, true },
        { S::flowchart, S::todos, false, { "memos", "flowchart", "todos", "mindMap" }, true },
        { S::memos, S::memos, false, { "memos", "todos", "mindMap", "flowchart" }, false },
        { S::memos, S::todos, false, { "memos", "todos", "mindMap", "flowchart" }, false },
        { S::todos, S::memos, true, { "memos", "todos", "mindMap", "flowchart" }, false },
        { S::memos, S::settings, false, { "memos", "todos", "mindMap", "flowchart" }, false },
        { S::allApps, S::memos, false, { "allApps", "memos", "todos", "mindMap" }, true },
        { S::memos, S::allApps, true, { "todos", "mindMap", "flowchart", "uiDesign" }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(EnumText::text(c.source).toStdString() + " onto "
            + EnumText::text(c.target).toStdString() + (c.after ? " after" : ""));
        SetUp();
        NavigationSections sections(prefs());
        sections.load();
        EXPECT_EQ(sections.move(c.source, c.target, c.after), c.changed);
        EXPECT_EQ(raws(sections.order()).mid(0, 4), c.expectedHead);
        EXPECT_EQ(sections.order().size(), 18);
        EXPECT_EQ(prefs().contains(kOrderKey), c.changed);
        if (c.changed) {
            EXPECT_EQ(prefs().stringList(kOrderKey), raws(sections.order()));
        }
    }
}

TEST_F(NavigationSectionsTest, UpAndDownStopAtTheEnds)
{
    NavigationSections sections(prefs());
    sections.load();
    EXPECT_FALSE(sections.moveUp(NavSection::memos));
    EXPECT_FALSE(sections.moveDown(NavSection::allApps));
    EXPECT_FALSE(sections.moveUp(NavSection::settings));
    EXPECT_FALSE(prefs().contains(kOrderKey));

    EXPECT_TRUE(sections.moveDown(NavSection::memos));
    EXPECT_EQ(raws(sections.order()).mid(0, 2), (QStringList { "todos", "memos" }));
    EXPECT_TRUE(sections.moveUp(NavSection::allApps));
    EXPECT_EQ(sections.order().last(), NavSection::systemInfo);
    EXPECT_EQ(prefs().stringList(kOrderKey), raws(sections.order()));
}

TEST_F(NavigationSectionsTest, HidingIsRefusedForTheLastListedSection)
{
    auto sections = loaded({ "memos", "todos" }, {});
    EXPECT_EQ(sections.setVisible(NavSection::todos, false),
        NavigationSections::VisibilityChange::changed);
    EXPECT_EQ(prefs().stringList(kVisibleKey), QStringList { "memos" });
    EXPECT_EQ(sections.setVisible(NavSection::memos, false),
        NavigationSections::VisibilityChange::refusedLastVisible);
    EXPECT_EQ(raws(sections.ordered()), QStringList { "memos" });
    EXPECT_EQ(prefs().stringList(kVisibleKey), QStringList { "memos" });

    // Foreign strings do not count as listed sections.
    auto foreign = loaded({ "foo", "apis" }, {});
    EXPECT_EQ(foreign.setVisible(NavSection::memos, false),
        NavigationSections::VisibilityChange::refusedLastVisible);
    foreign.showAll();
    EXPECT_EQ(raws(foreign.ordered()), defaultRaws());
    EXPECT_FALSE(foreign.visibleIds().contains(QStringLiteral("foo")));
}

TEST_F(NavigationSectionsTest, ShowAllKeepsOrderAndResetRestoresEverything)
{
    NavigationSections sections(prefs());
    sections.load();
    sections.move(NavSection::allApps, NavSection::memos, false);
    sections.setVisible(NavSection::todos, false);
    sections.showAll();
    EXPECT_EQ(sections.ordered().first(), NavSection::allApps);
    EXPECT_EQ(sections.ordered().size(), 18);

    sections.setVisible(NavSection::calendar, false);
    sections.reset();
    EXPECT_EQ(sections.ordered(), defaultNavSections());
    EXPECT_EQ(prefs().stringList(kOrderKey), defaultRaws());
    const auto visible = prefs().stringList(kVisibleKey);
    ASSERT_TRUE(visible.has_value());
    const QStringList defaults = defaultRaws();
    EXPECT_EQ(QSet<QString>(visible->begin(), visible->end()),
        QSet<QString>(defaults.begin(), defaults.end()));

    // A fresh load reads back exactly what was saved.
    sections.moveDown(NavSection::memos);
    sections.setVisible(NavSection::whiteboard, false);
    NavigationSections reloaded(prefs());
    reloaded.load();
    EXPECT_EQ(reloaded.order(), sections.order());
    EXPECT_EQ(reloaded.visibleIds(), sections.visibleIds());
}
