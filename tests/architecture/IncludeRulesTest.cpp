// Includes point down, never up. Every quoted #include of src/ and of the probe is read and held
// to the layer rules:
//   platform          -> platform
//   core              -> core, platform
//   core/ui           -> core/ui, core, platform
//   features/F        -> F, core, platform
//   state             -> state, features (not views), core, platform
//   features/F/views  -> F, F's views, state, core/ui, core, platform
//   app               -> anything but host
//   host              -> host, schema
//   schema            -> nothing (plain texts every layer may include)
//   the probe         -> state, features (not views), core, platform
// and nothing outside app includes app.
#include "support/Paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// allowed() refuses unknown as a target to every layer, so a path that placeOf() cannot sort fails
// the check instead of slipping through. placeOf() never returns probe: the probe lies outside
// src/, and its test builds that place by hand.
enum class Layer {
    platform,
    core,
    coreUi,
    feature,
    featureViews,
    state,
    app,
    host,
    schema,
    probe,
    unknown
};

// The feature name stays empty outside the two feature layers, and allowed() compares it only when
// both ends are in one of them.
struct Place
{
    Layer layer = Layer::unknown;
    QString feature; // the feature folder's name for feature and featureViews
};

// Where a path relative to src/ belongs ("features/memos/views/MemoCardView.h").
Place placeOf(const QString &path)
{
    // split() returns at least one part even for an empty path, so first() has something to refer
    // to. A bare "Log.h" gives the single part "Log.h", which matches no folder below and ends as
    // unknown.
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString &top = parts.first();
    if (top == QLatin1String("platform"))
        return { Layer::platform, {} };
    // value(1) yields an empty string where at(1) would run past the end. The size check asks for
    // a file below core/ui: "core/ui/Painting.h" has three parts and is coreUi, "core/Theme.h" has
    // two and is core.
    if (top == QLatin1String("core"))
        return { parts.value(1) == QLatin1String("ui") && parts.size() > 2 ? Layer::coreUi
                                                                           : Layer::core,
            {} };
    if (top == QLatin1String("state"))
        return { Layer::state, {} };
    if (top == QLatin1String("app"))
        return { Layer::app, {} };
    if (top == QLatin1String("host"))
        return { Layer::host, {} };
    if (top == QLatin1String("schema"))
        return { Layer::schema, {} };
    // A file directly in features/ belongs to no feature and falls through to unknown.
    // "features/memos/MemoRepository.h" has three parts and is feature "memos";
    // "features/memos/views/MemoCardView.h" has four with "views" third and is featureViews of the
    // same "memos".
    if (top == QLatin1String("features") && parts.size() > 2) {
        const bool views = parts.size() > 3 && parts.at(2) == QLatin1String("views");
        return { views ? Layer::featureViews : Layer::feature, parts.at(1) };
    }
    return { Layer::unknown, {} };
}

// Whether a file at from may include the file at to.
bool allowed(const Place &from, const Place &to)
{
    // This must come before the schema check below: that one lets any source reach a schema file,
    // while a schema file may include nothing, not even another schema file.
    if (to.layer == Layer::unknown || from.layer == Layer::schema)
        return false;
    if (to.layer == Layer::schema)
        return true;
    // The two layers that every case from core upwards may use, except host. The platform case
    // does not use this flag, because it would let platform reach up into core.
    const bool foundation = to.layer == Layer::core || to.layer == Layer::platform;
    switch (from.layer) {
    case Layer::platform:
        return to.layer == Layer::platform;
    case Layer::core:
        return foundation;
    case Layer::coreUi:
        return foundation || to.layer == Layer::coreUi;
    case Layer::feature:
        return foundation || (to.layer == Layer::feature && to.feature == from.feature);
    // Here the feature name is not compared, so state and the probe reach the models of every
    // feature. Leaving out featureViews and coreUi is what keeps widgets away from them.
    case Layer::state:
    case Layer::probe:
        return foundation || to.layer == Layer::state || to.layer == Layer::feature;
    // The name must match for the feature's models and its views alike, so one page cannot borrow
    // a widget from another feature; shared widgets have to come from core/ui.
    case Layer::featureViews:
        return foundation || to.layer == Layer::state || to.layer == Layer::coreUi
            || ((to.layer == Layer::feature || to.layer == Layer::featureViews)
                && to.feature == from.feature);
    // Unknown targets were refused and schema targets accepted above, so host is the one layer
    // left to exclude.
    case Layer::app:
        return to.layer != Layer::host;
    case Layer::host:
        return to.layer == Layer::host;
    case Layer::schema:
        return false;
    case Layer::unknown:
        return false;
    }
    // Each enumerator returns from its own case, so only a value outside the enumeration gets
    // here.
    return false;
}

// Both paths must be relative to src/. With "src/" still in front, the first part would be "src"
// and the place unknown.
bool allowedPaths(const QString &from, const QString &to)
{
    return allowed(placeOf(from), placeOf(to));
}

struct Include
{
    QString file; // the including file, relative to the repository
    int line = 0;
    QString target; // as written, relative to src/
};

// Walks the folder with its subfolders and reads each .h and .cpp line by line. A missing folder
// or a file that cannot be opened adds nothing and reports nothing, so callers check the size of
// the list before they trust a loop over it.
QList<Include> quotedIncludes(const QString &folder)
{
    // Includes in angle brackets do not match, which leaves library headers out of the rules. The
    // anchor also leaves out a line that starts with //. From # include "core/Theme.h" the capture
    // is core/Theme.h.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QString root = TestSupport::sourcePath(QString());
    QList<Include> found;
    QDirIterator files(root + folder, { QStringLiteral("*.h"), QStringLiteral("*.cpp") },
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Counted from 1 and raised before the match, so the number in a failure message is the
        // one an editor shows.
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch())
                found.append({ path.mid(root.size()), number, match.captured(1) });
        }
    }
    return found;
}

} // namespace

// Checks the rules on paths alone: placeOf() only splits text, so the files named need not exist.
// The refused pairs matter most, since a tree that keeps the rules never exercises a refusal.
TEST(IncludeRules, TableOfLayers)
{
    struct Case
    {
        const char *from;
        const char *to;
        bool allowed;
    };
    const Case cases[] = {
        { "platform/Log.cpp", "platform/Log.h", true },
        { "platform/Log.cpp", "core/Theme.h", false },
        { "core/Theme.cpp", "platform/Preferences.h", true },
        { "core/markdown/MarkdownParser.cpp", "core/markdown/MarkdownBlock.h", true },
        { "core/Theme.cpp", "core/ui/Painting.h", false },
        { "core/Theme.cpp", "state/KeloState.h", false },
        { "core/ui/Painting.cpp", "core/ui/RoundedPanel.h", true },
        { "core/ui/Painting.cpp", "core/Theme.h", true },
        { "core/ui/StatusBadge.h", "features/requirements/IssueEnums.h", false },
        { "core/ui/ToastView.cpp", "features/memos/views/MemoCardView.h", false },
        { "core/ui/ToastView.cpp", "state/KeloState.h", false },
        { "features/memos/MemosViewModel.cpp", "features/memos/MemoRepository.h", true },
        { "features/memos/MemosViewModel.cpp", "core/SqlStatement.h", true },
        { "features/memos/MemosViewModel.cpp", "features/todos/TodoItem.h", false },
        { "features/memos/MemosViewModel.cpp", "state/KeloState.h", false },
        { "features/memos/MemosViewModel.cpp", "core/ui/Painting.h", false },
        { "features/memos/MemosViewModel.cpp", "features/memos/views/MemoCardView.h", false },
        { "state/KeloState.cpp", "features/todos/TodosViewModel.h", true },
        { "state/KeloState.cpp", "features/todos/views/TodosMainView.h", false },
        { "state/KeloState.cpp", "core/ui/Painting.h", false },
        { "state/KeloState.cpp", "app/RootView.h", false },
        { "features/todos/views/TodoChip.cpp", "features/todos/views/TodoLabel.h", true },
        { "features/todos/views/TodoChip.cpp", "features/todos/TodoItem.h", true },
        { "features/todos/views/TodoChip.cpp", "state/KeloState.h", true },
        { "features/todos/views/TodoChip.cpp", "core/ui/Painting.h", true },
        { "features/todos/views/TodoChip.cpp", "features/memos/MemosViewModel.h", false },
        { "features/todos/views/TodoChip.cpp", "features/memos/views/MemoCardView.h", false },
        { "features/todos/views/TodoChip.cpp", "app/SidebarRow.h", false },
        { "app/RootView.cpp", "features/memos/views/MemosMainView.h", true },
        { "app/RootView.cpp", "host/MemoWriter.h", false },
        { "host/main.cpp", "host/MemoWriter.h", true },
        { "host/main.cpp", "core/SqlStatement.h", false },
        { "host/MemoDatabase.cpp", "schema/StoredSchema.h", true },
        { "core/DatabaseSchema.h", "schema/StoredSchema.h", true },
        { "schema/StoredSchema.h", "core/DatabaseSchema.h", false },
        { "platform/Log.cpp", "Log.h", false }, // not from the src/ root
    };
    for (const Case &c : cases)
        EXPECT_EQ(allowedPaths(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.allowed)
            << c.from << " -> " << c.to;
}

TEST(IncludeRules, EveryIncludeOfTheSourcesPointsDown)
{
    const QList<Include> includes = quotedIncludes(QStringLiteral("src"));
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GT(includes.size(), 100)
        << "the sources were not found under " << TestSupport::sourcePath(QString()).toStdString();
    for (const Include &include : includes) {
        // The file is stored relative to the repository, "src/app/RootView.cpp", while placeOf()
        // wants "app/RootView.cpp".
        const QString from = include.file.mid(QStringLiteral("src/").size());
        EXPECT_TRUE(allowedPaths(from, include.target))
            << include.file.toStdString() << ":" << include.line << " includes "
            << include.target.toStdString();
    }
}

TEST(IncludeRules, TheProbeSeesNoWidgets)
{
    const QList<Include> includes = quotedIncludes(QStringLiteral("tools/kelo-probe"));
    ASSERT_FALSE(includes.isEmpty());
    for (const Include &include : includes) {
        // Only a name without a slash that exists in the probe's folder is let through. Another
        // bare name goes on to placeOf(), becomes unknown and fails.
        if (!include.target.contains(QLatin1Char('/'))
            && QFileInfo::exists(
                TestSupport::sourcePath(QStringLiteral("tools/kelo-probe/") + include.target)))
            continue; // the probe's own headers (Probe.h ...), beside its verbs
        EXPECT_TRUE(allowed({ Layer::probe, {} }, placeOf(include.target)))
            << include.file.toStdString() << ":" << include.line << " includes "
            << include.target.toStdString();
    }
}
