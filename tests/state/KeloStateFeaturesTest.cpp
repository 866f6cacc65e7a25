// The window's state is made from a list of feature models: it makes, wires, loads and releases
// their view models in the list's order and keeps them by type.
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "features/todos/TodosViewModel.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One log for the whole process, created on first use. Entries of earlier tests stay in it, so a
// test must clear it before comparing.
QStringList &events()
{
    static QStringList log;
    return log;
}

// A view model as the features have them: default-constructible, a toast callback, changed().
class FirstViewModel : public QObject
{
    Q_OBJECT

public:
    // The default argument gives the default construction a feature needs, while the subclass can
    // still pass its own name.
    explicit FirstViewModel(const QString &name = QStringLiteral("first"))
        : m_name(name)
    {
        events().append(m_name + QStringLiteral(" made"));
    }
    ~FirstViewModel() override { events().append(m_name + QStringLiteral(" gone")); }
    void load() { events().append(m_name + QStringLiteral(" loaded")); }
    QString name() const { return m_name; }

    std::function<void(const QString &)> onShowToast;

signals:
    void changed();

private:
    QString m_name;
};

// Also a FirstViewModel by inheritance, so it checks that a lookup by type keeps the two apart.
class SecondViewModel final : public FirstViewModel
{
    Q_OBJECT

public:
    SecondViewModel()
        : FirstViewModel(QStringLiteral("second"))
    { }
};

// Builds a feature whose load action is recorded in the log. With onActivation the same action
// also serves as the reload; otherwise that stays empty and activation passes the feature by.
template<typename ViewModel> FeatureModel fakeFeature(const QString &name, bool onActivation)
{
    FeatureModel model = FeatureModel::withViewModel<ViewModel>(name);
    model.load = FeatureModel::calling<ViewModel>(&ViewModel::load);
    if (onActivation)
        model.reloadOnActivation = model.load;
    return model;
}

// Has a name but neither view model nor load action, so the state has to step over it.
FeatureModel featureWithoutViewModel()
{
    FeatureModel model;
    model.name = QStringLiteral("bare");
    return model;
}

} // namespace

TEST(KeloStateFeatures, ViewModelsAreMadeAndLoadedInListOrderKeptByTypeAndReleasedInReverse)
{
    events().clear();
    {
        KeloState state({ fakeFeature<FirstViewModel>(QStringLiteral("first"), false),
            featureWithoutViewModel(),
            fakeFeature<SecondViewModel>(QStringLiteral("second"), true) });
        // Both are made before either is loaded, and the bare feature between them leaves no
        // trace.
        EXPECT_EQ(events(),
            (QStringList { "first made", "second made", "first loaded", "second loaded" }));
        EXPECT_EQ(state.viewModel<FirstViewModel>().name(), QStringLiteral("first"));
        EXPECT_EQ(state.viewModel<SecondViewModel>().name(), QStringLiteral("second"));
        EXPECT_EQ(&state.viewModel<SecondViewModel>(), state.findViewModel<SecondViewModel>());
        // A type that is not in the list gives null.
        EXPECT_EQ(state.findViewModel<TodosViewModel>(), nullptr);

        // Coming back to the application reloads only the features that ask for it.
        events().clear();
        state.reloadOnActivation();
        EXPECT_EQ(events(), QStringList { "second loaded" });
        events().clear();
        state.reloadAllData();
        EXPECT_EQ(events(), (QStringList { "first loaded", "second loaded" }));
        // Cleared just before the scope ends, so only the releases are left to compare.
        events().clear();
    }
    EXPECT_EQ(events(), (QStringList { "second gone", "first gone" }));
}

TEST(KeloStateFeatures, AFeaturesToastsAndChangesReachTheStateAtOnce)
{
    KeloState state({ fakeFeature<FirstViewModel>(QStringLiteral("first"), false) });
    FirstViewModel &viewModel = state.viewModel<FirstViewModel>();
    QSignalSpy changes(&state, &KeloState::changed);

    // The count is read with no event loop turn in between, so a queued connection would fail
    // here.
    emit viewModel.changed();
    EXPECT_EQ(changes.count(), 1);

    // Fatal, because calling an empty std::function throws.
    ASSERT_TRUE(viewModel.onShowToast);
    viewModel.onShowToast(QStringLiteral("已保存"));
    EXPECT_TRUE(state.isToastVisible());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已保存"));
}

TEST(DemoData, EverySeederRunsAndAFailureIsReported)
{
    QStringList ran;
    // The seeder notes its name before returning the preset result, so the log shows which ones
    // ran even when one fails. It holds a reference to the list, which must outlive it.
    const auto seeder = [&ran](const char *name, bool result) {
        return FeatureModel::DemoSeeder { QString::fromLatin1(name), [&ran, name, result] {
                                             ran.append(QString::fromLatin1(name));
                                             return result;
                                         } };
    };
    FeatureModel first = featureWithoutViewModel();
    first.demoSeeders = { seeder("a", true), seeder("b", false) };
    FeatureModel second = featureWithoutViewModel();
    second.demoSeeders = { seeder("c", true) };

    // "b" fails, yet "c" of the next feature still runs: the overall result must not cut the loop
    // short.
    EXPECT_FALSE(DemoData::seedAll({ first, second }));
    EXPECT_EQ(ran, (QStringList { "a", "b", "c" }));

    ran.clear();
    // Without the failing seeder the same two features report success.
    first.demoSeeders = { seeder("a", true) };
    EXPECT_TRUE(DemoData::seedAll({ first, second }));
    EXPECT_EQ(ran, (QStringList { "a", "c" }));
}

#include "KeloStateFeaturesTest.moc"
