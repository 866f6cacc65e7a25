#pragma once

#include "features/previews/PreviewFile.h"
#include "features/previews/epub/EpubBookModel.h"
#include "features/previews/epub/EpubParserService.h"
#include "features/previews/epub/EpubReaderTheme.h"

#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"

#include <QObject>

#include <functional>
#include <optional>
#include <stop_token>

// The state of one opening of the EPUB reader and its rules without widgets: loading the book on
// a worker (and again on retry; a result applies only to the loading that started it, and an
// earlier loading is asked to stop, as is the one running when the session goes), the
// chapter shown, the table-of-contents clicks and the chapter steps, the sidebar and the reading
// settings. Made when the reader opens and discarded with it, so every opening starts at the
// defaults (sepia, 17, system font, sidebar shown, first chapter). Main thread; emits changed()
// after every change.
class EpubReaderSession final : public QObject
{
    Q_OBJECT

public:
    static constexpr double minimumFontSize = 12;
    static constexpr double maximumFontSize = 30;
    static constexpr double defaultFontSize = 17;

    // Parses on a worker; the token asks it to stop once the loading is no longer wanted.
    using Parser
        = std::function<EpubParserService::Result(const QString &path, std::stop_token stop)>;

    struct Hooks
    {
        ToastCallback showToast;
        // Parses a book on a worker; EpubParserService::parseEpub when not given.
        Parser parse;
    };

    EpubReaderSession(std::optional<PreviewFile> item, Hooks hooks, QObject *parent = nullptr);
    ~EpubReaderSession() override; // stops a parse still running

    const std::optional<PreviewFile> &item() const { return m_item; }

    // Loading.
    void loadBook(); // resets the reading state and parses the item; nothing without an item
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<EpubBookModel> &book() const { return m_book; }
    int loadsInFlight() const { return m_loads.inFlight(); }
    // Changes with every loading: a book shown is another one after a retry.
    quint64 loadGeneration() const { return m_generation; }

    // Navigation.
    int currentChapterIndex() const { return m_currentChapterIndex; }
    const std::optional<QString> &currentAnchor() const { return m_currentAnchor; }
    const std::optional<QString> &directViewingPath() const { return m_directViewingPath; }
    double readingProgress() const { return 0; } // kept for the record: nothing reports it
    std::optional<EpubChapter> currentChapter() const;
    // The document the chapter pane shows: the direct one, else the current chapter's file.
    std::optional<QString> shownDocument() const;
    static QList<EpubTocItem> flattenTocItems(const QList<EpubTocItem> &items);
    bool isTocItemActive(const EpubTocItem &item) const;
    void selectTocItem(const EpubTocItem &item);
    // A link in the shown page to a file of the book: the chapter of that file, else the file
    // shown directly, with the anchor.
    void followLink(const QString &filePath, const std::optional<QString> &anchor);
    bool canGoToPreviousChapter() const;
    bool canGoToNextChapter() const;
    void goToPreviousChapter();
    void goToNextChapter();
    const std::optional<QString> &hoveredTocId() const { return m_hoveredTocId; }
    void setHoveredTocId(const std::optional<QString> &id);

    // Header and footer texts.
    QString headerTitle() const; // the book's title, else the file's name
    QString formatBadge() const; // "EPUB", then "EPUB <version>"
    QString chapterCounter() const; // "第 i / n 章", empty without chapters
    QString footerCounter() const; // "i / n", empty without chapters

    // Sidebar and settings.
    bool isSidebarOpen() const { return m_isSidebarOpen; }
    void toggleSidebar();
    bool isSettingsPopoverOpen() const { return m_isSettingsPopoverOpen; }
    void setSettingsPopoverOpen(bool open);
    EpubReaderTheme theme() const { return m_theme; }
    void selectTheme(EpubReaderTheme theme);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size); // whole steps, kept within 12 and 30
    void decreaseFontSize();
    void increaseFontSize();
    QString fontSizeText() const; // "17 px"
    EpubFontFamily fontFamily() const { return m_fontFamily; }
    void setFontFamily(EpubFontFamily family);

signals:
    void changed();

private:
    void setChapter(int index);

    std::optional<PreviewFile> m_item;
    Hooks m_hooks;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    std::optional<EpubBookModel> m_book;
    int m_currentChapterIndex = 0;
    std::optional<QString> m_currentAnchor;
    std::optional<QString> m_directViewingPath;
    bool m_isSidebarOpen = true;
    EpubReaderTheme m_theme = EpubReaderTheme::sepia;
    double m_fontSize = defaultFontSize;
    EpubFontFamily m_fontFamily = EpubFontFamily::system;
    bool m_isSettingsPopoverOpen = false;
    std::optional<QString> m_hoveredTocId;
    quint64 m_generation = 0;
    std::stop_source m_loadStop; // of the latest loading
    BackgroundWork m_loads;
};
