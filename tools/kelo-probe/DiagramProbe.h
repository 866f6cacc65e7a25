#pragma once

#include "Probe.h"

#include <QString>
#include <QStringList>

#include <optional>

struct DiagramPicture;

// What the verbs of the stored diagrams (flowcharts, mind maps, whiteboards) share: a view model
// over the stored documents with one of them open, the list verb, numbers as JSON, and reading
// or writing files the way the window exports them.
namespace DiagramProbe {

using Json = nlohmann::ordered_json;

// A whole number as a JSON integer, any other as a double.
Json number(double value);

// A view model over the application's stored documents, listed, whose toasts are kept.
template<typename ViewModel, typename Repository> struct OpenDocument
{
    QStringList toasts;
    ViewModel viewModel { Repository::shared(), [this](const QString &text) { toasts << text; } };

    OpenDocument() { viewModel.loadDocuments(); }

    // Opens the listed document with the id; false when none is listed or it stayed closed.
    bool open(const QString &id)
    {
        for (const auto &document : viewModel.documents()) {
            if (document.id == id)
                return viewModel.selectDocument(id);
        }
        return false;
    }
    // Fails with the last toast, or with fallback when there was none.
    int failWithToast(const QString &fallback) const
    {
        return Probe::fail(toasts.isEmpty() ? fallback : toasts.last());
    }
};

// `list [--search TEXT]`: the stored documents as the sidebar lists them (for the search, in the
// same order), each read whole and described by entry(document).
template<typename Repository, typename Entry> int list(const QStringList &args, Entry entry)
{
    const QString search = Probe::option(args, QStringLiteral("search")).value_or(QString());
    Json documents = Json::array();
    for (const auto &document : Repository::shared().fetchAll(search))
        documents.push_back(entry(document));
    Probe::print(Json { { "count", documents.size() }, { "documents", documents } });
    return 0;
}

// The file's text (UTF-8); nothing when it cannot be read.
std::optional<QString> readText(const QString &path);

// Renders the picture at scale and writes the PNG to path atomically, as the window's export
// does, setting written to its entry (file, width, height, scale). On failure the error is
// printed (noPicture without a picture) and its exit code given.
std::optional<int> writePicture(const std::optional<DiagramPicture> &picture, double scale,
    const QString &path, const QString &noPicture, Json &written);

// Writes the text to path atomically (UTF-8), setting written to its entry (file); on failure
// the error is printed and its exit code given.
std::optional<int> writeText(const QString &text, const QString &path, Json &written);

} // namespace DiagramProbe
