#pragma once

#include "features/previews/epub/EpubReaderTheme.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

// What the chapter pane shows: a content document of an unpacked book, the anchor to scroll to
// and the reading settings the page is restyled with.
struct EpubChapterPage
{
    std::optional<QString> documentPath; // the file shown, inside bookFolder
    std::optional<QString> bookFolder; // the unpack folder; nothing is served from outside it
    std::optional<QString> anchor;
    EpubReaderTheme theme = EpubReaderTheme::sepia;
    double fontSize = 17;
    EpubFontFamily fontFamily = EpubFontFamily::system;

    bool operator==(const EpubChapterPage &) const = default;
};

// The chapter view: a web page of its own (the chapter module, EpubChapterModule.h) that loads a
// document through the "kelo-book" scheme, refuses every other request, runs none of the book's
// scripts and restyles the page in place. The view is its widget: whoever parents widget() owns
// it. Main thread.
class EpubChapterView
{
public:
    virtual ~EpubChapterView() = default;

    virtual QWidget *widget() = 0;
    // Brings the page in line with page: another document is loaded (then styled and scrolled to
    // its anchor once loaded); in the same document a new non-empty anchor is scrolled to, and a
    // dropped anchor scrolls back to the top, as a new view of the document would show it; the
    // reader's style is injected again in every case.
    virtual void show(const EpubChapterPage &page) = 0;
    // Runs script in the page beside the reader's own scripts (not the book's), with its result.
    virtual void evaluate(const QString &script, std::function<void(const QVariant &)> done) = 0;
    // Whether the last document asked for has finished loading (and been styled).
    virtual bool isLoaded() const = 0;
    // Whether the view also shows it as last styled: a few frames were drawn since (for pictures
    // of the page; false while the view is hidden).
    virtual bool isDrawn() const = 0;

    // A document finished loading (ok false when it could not be loaded).
    std::function<void(bool ok)> onLoadFinished;
    // A request the page made that was refused (every scheme but "kelo-book" and "data").
    std::function<void(const QUrl &url)> onRequestBlocked;
    // A link of the page to another document of the book was clicked: the view does not follow
    // it, the reader shows that document (and anchor) as its own. Links that leave the book do
    // nothing; links within the document scroll the page.
    std::function<void(const QString &filePath, const std::optional<QString> &anchor)>
        onLinkActivated;
};
