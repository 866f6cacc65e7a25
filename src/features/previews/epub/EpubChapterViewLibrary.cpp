// The chapter module (EpubChapterModule.h): the only code that calls QtWebEngine.

#include "features/previews/epub/EpubBookScheme.h"
#include "features/previews/epub/EpubChapterModule.h"
#include "features/previews/epub/EpubChapterScripts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <unistd.h>

namespace {

const QString kStyleScriptName = QStringLiteral("kelo-epub-style");

bool isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String(EpubBookScheme::kScheme) || scheme == QLatin1String("data");
}

// Answers "kelo-book" requests with the files EpubBookScheme allows: the host names an unpack
// folder of one of the cache folders the views were given, and nothing outside it is served.
class BookSchemeHandler final : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void addCacheFolder(const QString &folder) { m_cacheFolders.insert(folder); }

    // The file a "kelo-book" URL is served from, if any.
    std::optional<EpubBookScheme::ServedFile> resolve(const QUrl &url) const
    {
        for (const QString &cacheFolder : std::as_const(m_cacheFolders)) {
            if (auto served = EpubBookScheme::resolve(url, cacheFolder))
                return served;
        }
        return std::nullopt;
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (const auto served = resolve(job->requestUrl())) {
            auto *file = new QFile(served->filePath, job);
            if (file->open(QIODevice::ReadOnly)) {
                job->reply(served->mimeType.toUtf8(), file);
                return;
            }
        }
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }

private:
    QSet<QString> m_cacheFolders;
};

// The one profile of every chapter view: off the record (nothing written to disk), no page
// scripts, plugins, storage or icons, and the "kelo-book" scheme served by its handler.
struct Engine
{
    QWebEngineProfile *profile = nullptr;
    BookSchemeHandler *handler = nullptr;
};

Engine &engine()
{
    static Engine engine = [] {
        // Chromium's sandbox cannot run for the root user and QtWebEngine refuses to start with
        // it there; every other user keeps it.
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Schemes are locked when the engine starts, which is when the first profile is made:
        // registered here, before it, the scheme gets its host syntax (the unpack folder's name)
        // also though the module is opened long after the application.
        QWebEngineUrlScheme scheme(QByteArray(EpubBookScheme::kScheme));
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(scheme);

        Engine made;
        made.profile = new QWebEngineProfile(qApp); // no storage name: off the record
        made.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        made.profile->setSpellCheckEnabled(false);
        QWebEngineSettings *settings = made.profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        made.handler = new BookSchemeHandler(made.profile);
        made.profile->installUrlSchemeHandler(QByteArray(EpubBookScheme::kScheme), made.handler);
        return made;
    }();
    return engine;
}

// Lets only the book's own requests through: everything else (the network, local files) is
// refused and reported.
class RequestFilter final : public QWebEngineUrlRequestInterceptor
{
public:
    explicit RequestFilter(std::function<void(const QUrl &)> blocked, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_blocked(std::move(blocked))
    { }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (isAllowedScheme(info.requestUrl()))
            return;
        info.block(true);
        m_blocked(info.requestUrl());
    }

private:
    std::function<void(const QUrl &)> m_blocked;
};

// A page that loads only the book's documents and opens no windows; a click on a link to
// another document of the book is handed to linkClicked instead of followed.
class BookPage final : public QWebEnginePage
{
public:
    BookPage(
        QWebEngineProfile *profile, std::function<void(const QUrl &)> linkClicked, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_linkClicked(std::move(linkClicked))
    { }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (url.scheme() != QLatin1String(EpubBookScheme::kScheme))
            return false;
        if (type != NavigationTypeLinkClicked || !isMainFrame)
            return true;
        m_linkClicked(url);
        return false;
    }

private:
    std::function<void(const QUrl &)> m_linkClicked;
};

class ChapterView final : public QWidget, public EpubChapterView
{
public:
    explicit ChapterView(QWidget *parent)
        : QWidget(parent)
    {
        Engine &shared = engine();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        m_page = new BookPage(
            shared.profile, [this](const QUrl &url) { followLink(url); }, m_view);
        m_filter = new RequestFilter(
            [this](const QUrl &url) {
                // Reported after the engine's call returns.
                QMetaObject::invokeMethod(
                    this,
                    [this, url] {
                        if (onRequestBlocked)
                            onRequestBlocked(url);
                    },
                    Qt::QueuedConnection);
            },
            this);
        m_page->setUrlRequestInterceptor(m_filter);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_view, &QWidget::customContextMenuRequested, this, &ChapterView::showMenu);
        layout->addWidget(m_view);
        setFocusProxy(m_view);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) { finishLoad(ok); });
    }

    ~ChapterView() override
    {
        m_closing = true;
        onLoadFinished = nullptr;
        onRequestBlocked = nullptr;
        onLinkActivated = nullptr;
        m_page->setUrlRequestInterceptor(nullptr);
        // The page goes first, while this view is whole: it answers the scripts still awaited
        // (with nothing) as it goes, and those answers find the view closing.
        delete m_view;
    }

    QWidget *widget() override { return this; }

    void show(const EpubChapterPage &page) override
    {
        m_shown = page;
        if (page.bookFolder)
            engine().handler->addCacheFolder(QFileInfo(*page.bookFolder).absolutePath());
        m_page->setBackgroundColor(QColor(EpubReaderThemes::cssBackground(page.theme)));
        if (page.documentPath != m_currentDocument) {
            m_currentDocument = page.documentPath;
            m_currentAnchor = page.anchor;
            if (page.documentPath && page.bookFolder) {
                m_loaded = false;
                m_drawn = false;
                m_page->load(EpubBookScheme::urlFor(*page.bookFolder, *page.documentPath));
            }
        } else if (page.anchor && !page.anchor->isEmpty()) {
            if (page.anchor != m_currentAnchor) {
                m_currentAnchor = page.anchor;
                run(EpubChapterScripts::anchorScript(*page.anchor));
            }
        } else if (m_currentAnchor && !m_currentAnchor->isEmpty()) {
            m_currentAnchor.reset();
            run(EpubChapterScripts::scrollToTopScript());
        }
        applyStyle();
    }

    void evaluate(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
            [done = std::move(done)](const QVariant &result) {
                if (done)
                    done(result);
            });
    }

    bool isLoaded() const override { return m_loaded; }
    bool isDrawn() const override { return m_loaded && m_drawn; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_loaded && !m_drawn)
            awaitDrawing();
    }

private:
    void run(const QString &script)
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }

    // The reader's style element, now and (a script of the page's own) as soon as the next
    // document's tree is ready, before its images load.
    void applyStyle()
    {
        const QString source
            = EpubChapterScripts::styleScript(m_shown.theme, m_shown.fontSize, m_shown.fontFamily);
        if (source == m_styleSource)
            return;
        m_styleSource = source;
        QWebEngineScriptCollection &scripts = m_page->scripts();
        for (const QWebEngineScript &old : scripts.find(kStyleScriptName))
            scripts.remove(old);
        QWebEngineScript script;
        script.setName(kStyleScriptName);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        scripts.insert(script);
        run(source);
        if (m_loaded)
            awaitDrawing();
    }

    // Counts a few of the page's frames after a change: by then the frame that shows it has
    // reached the view (the page is drawn on other threads and handed over some frames later).
    // Frames come only while the view is on screen; hidden, it is never counted as drawn.
    void awaitDrawing()
    {
        m_drawn = false;
        const int token = ++m_drawingToken;
        run(QStringLiteral("(function() { var frames = 5; function step() {"
                           " if (--frames <= 0) { window.keloDrawn = %1; return; }"
                           " requestAnimationFrame(step); } requestAnimationFrame(step); })();")
                .arg(token));
        checkDrawn(token);
    }

    void checkDrawn(int token)
    {
        if (token != m_drawingToken || !isVisible())
            return;
        evaluate(QStringLiteral("window.keloDrawn === %1").arg(token),
            [this, token](const QVariant &drawn) {
                if (m_closing || token != m_drawingToken)
                    return;
                if (drawn.toBool())
                    m_drawn = true;
                else
                    QTimer::singleShot(16, this, [this, token] { checkDrawn(token); });
            });
    }

    void finishLoad(bool ok)
    {
        if (ok) {
            run(m_styleSource);
            if (m_shown.anchor && !m_shown.anchor->isEmpty())
                run(EpubChapterScripts::anchorScript(*m_shown.anchor));
        }
        // Known once the scripts above ran: the page answers in order.
        evaluate(QStringLiteral("true"), [this, ok](const QVariant &) {
            if (m_closing)
                return;
            m_loaded = true;
            awaitDrawing();
            if (onLoadFinished)
                onLoadFinished(ok);
        });
    }

    // A link to the same document scrolls to its anchor; one to another document of the book
    // goes to the reader (after the engine's call returns); one to nothing served does nothing.
    void followLink(const QUrl &url)
    {
        QUrl file = url;
        file.setFragment(QString());
        const auto served = engine().handler->resolve(file);
        if (!served)
            return;
        std::optional<QString> anchor;
        if (const QString fragment = url.fragment(QUrl::FullyDecoded); !fragment.isEmpty())
            anchor = fragment;
        if (m_currentDocument
            && QFileInfo(*m_currentDocument).canonicalFilePath() == served->filePath && anchor) {
            run(EpubChapterScripts::anchorScript(*anchor));
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, path = served->filePath, anchor] {
                if (onLinkActivated)
                    onLinkActivated(path, anchor);
            },
            Qt::QueuedConnection);
    }

    void showMenu(const QPoint &position)
    {
        if (!m_page->hasSelection())
            return;
        QMenu menu(this);
        QAction *copy = menu.addAction(QStringLiteral("复制"));
        connect(copy, &QAction::triggered, this,
            [this] { m_page->triggerAction(QWebEnginePage::Copy); });
        menu.exec(m_view->mapToGlobal(position));
    }

    QWebEngineView *m_view = nullptr;
    BookPage *m_page = nullptr;
    RequestFilter *m_filter = nullptr;
    EpubChapterPage m_shown;
    std::optional<QString> m_currentDocument;
    std::optional<QString> m_currentAnchor;
    QString m_styleSource;
    bool m_loaded = false;
    bool m_drawn = false;
    int m_drawingToken = 0;
    bool m_closing = false;
};

EpubChapterView *createView(QWidget *parent)
{
    return new ChapterView(parent);
}

const EpubChapterModule::Functions functions { &createView };

} // namespace

extern "C" const void *kelo_epub_chapter_view()
{
    return &functions;
}
