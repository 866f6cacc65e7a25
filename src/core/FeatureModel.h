#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

// What a feature gives the window's state (KeloState) besides its page, written once in the
// feature's own folder: how its view model is made, how its stored data loads, and its
// demonstration data. It uses no widget, so kelo-probe and the tests build the same view models
// as the window. KeloState makes the view model once, owns it for the life of the window and keeps
// it by type, sets its toast callback, forwards its changed() signal, calls load() on every full
// reload and reloadOnActivation(), when set, whenever the application becomes active again. A
// feature without a view model of its own leaves makeViewModel empty.
struct FeatureModel
{
    // Shows a toast in the window: the message and its kind as a number (0: a success).
    using ShowToast = std::function<void(const QString &message, int kind)>;

    struct DemoSeeder
    {
        QString name; // names it in the log when it fails
        std::function<bool()> seed; // true when every sample was stored
    };

    // One store's share of a card of the settings laboratory, which fills the feature's stored
    // data with demonstration records or empties it. moduleKey names the card (its title without
    // the bracketed English part), place orders the parts of one card (0 first). seed and clear
    // return true when every step went through (a demonstration row already stored under its fixed
    // id counts as stored); reload re-reads the view model; counts are the numbers of the card's
    // statistics line that this part gives, in order.
    struct LaboratoryPart
    {
        QString moduleKey;
        int place = 0;
        std::function<bool()> seed;
        std::function<bool()> clear;
        std::function<void(QObject &viewModel)> reload;
        std::function<QList<qsizetype>(const QObject &viewModel)> counts;
    };

    QString name; // the feature's folder name
    const QMetaObject *viewModelType = nullptr;
    std::function<std::unique_ptr<QObject>()> makeViewModel;
    std::function<void(QObject &viewModel, ShowToast show)> setToast;
    std::function<void(QObject &viewModel, QObject *context, std::function<void()> onChanged)>
        connectChanged;
    std::function<void(QObject &viewModel)> load;
    // Whether the stored data waits for the feature's page: a window that reads the first page
    // first (KeloState::InitialLoad::memosFirst) leaves it to the page, which asks its view model
    // when it first needs it; a full reload still calls load.
    bool loadsWithItsPage = false;
    // What such a window reads instead once its first frame is painted, when anything: a cheap
    // figure of the stored data (a count, taken off the main thread) that a sidebar badge shows
    // until the page reads the data itself.
    std::function<void(QObject &viewModel)> loadFigures;
    // What coming back to the application does: load again, or only what changed meanwhile.
    std::function<void(QObject &viewModel)> reloadOnActivation;
    // Writes what the view model holds unsaved now (an autosave still waiting, a save that
    // failed), when the window closes, a page is left or the application quits; returns what
    // still could not be written, each named for the user ("思维导图「计划」"), empty when all of
    // it was. Empty for a feature that keeps nothing unsaved.
    std::function<QStringList(QObject &viewModel)> savePending;
    // Starts writing what savePending would write, without waiting for a write that can go on on
    // a worker (a page is left); savePending, when the window closes or the application quits,
    // waits for it. Empty: a page left calls savePending.
    std::function<void(QObject &viewModel)> startSaving;
    QList<DemoSeeder> demoSeeders;
    QList<LaboratoryPart> laboratory;
    // What has to finish before the laboratory clears the feature's parts, when anything does
    // (the service monitor stops the services it started): the parts clear once it reports true;
    // false is a failed step that leaves their data as it is. It may report at once or later, on
    // the main thread.
    std::function<void(QObject &viewModel, std::function<void(bool ready)> done)>
        beforeLaboratoryClear;

    // A feature whose view model is ViewModel: made with its default constructor, with a
    // changed() signal and an onShowToast callback. The feature adds load and its seeders.
    template<typename ViewModel> static FeatureModel withViewModel(const QString &name);

    // Laboratory counts: the sizes of the view model's lists that the getters return, or the
    // numbers they return (a list its page reads later counted as its sidebar badge counts it).
    template<typename ViewModel, typename... Getters>
    static std::function<QList<qsizetype>(const QObject &)> counting(Getters... getters)
    {
        return [getters...](const QObject &viewModel) {
            const auto &model = static_cast<const ViewModel &>(viewModel);
            return QList<qsizetype> { countOf((model.*getters)())... };
        };
    }
    template<typename Counted> static qsizetype countOf(const Counted &counted)
    {
        if constexpr (std::is_integral_v<Counted>)
            return qsizetype(counted);
        else
            return qsizetype(counted.size());
    }

    // A savePending that calls operation on the view model.
    template<typename ViewModel>
    static std::function<QStringList(QObject &)> saving(QStringList (ViewModel::*operation)())
    {
        return [operation](QObject &viewModel) {
            return (static_cast<ViewModel &>(viewModel).*operation)();
        };
    }

    // A load() (or a laboratory reload) that calls operation on the view model.
    template<typename ViewModel>
    static std::function<void(QObject &)> calling(void (ViewModel::*operation)())
    {
        return
            [operation](QObject &viewModel) { (static_cast<ViewModel &>(viewModel).*operation)(); };
    }
};

template<typename ViewModel> FeatureModel FeatureModel::withViewModel(const QString &name)
{
    FeatureModel model;
    model.name = name;
    model.viewModelType = &ViewModel::staticMetaObject;
    model.makeViewModel = [] { return std::make_unique<ViewModel>(); };
    model.setToast = [](QObject &viewModel, ShowToast show) {
        // The view model's callback takes the message, and the toast's kind where its toasts
        // have one.
        static_cast<ViewModel &>(viewModel).onShowToast
            = [show = std::move(show)](
                  const QString &message, auto... kind) { show(message, (0 + ... + int(kind))); };
    };
    model.connectChanged
        = [](QObject &viewModel, QObject *context, std::function<void()> onChanged) {
              QObject::connect(&static_cast<ViewModel &>(viewModel), &ViewModel::changed, context,
                  std::move(onChanged));
          };
    return model;
}
