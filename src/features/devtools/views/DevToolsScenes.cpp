/*
 * Builds the list of screenshot scenes for the developer tools page, each of which drives the real
 * page and its models instead of a mock. A scene shows the section, runs setUp() to select a tool
 * and fill its model, and finally runs leave() to go back to the timestamp tab. That last step
 * matters because the page rebuilds a tool just when the tab changes, so it is what gives the next
 * scene a fresh model.
 */
#include "features/devtools/views/DevToolsScenes.h"

#include "features/devtools/Base64ToolModel.h"
#include "features/devtools/DevToolsService.h"
#include "features/devtools/HashToolModel.h"
#include "features/devtools/JsonToolModel.h"
#include "features/devtools/UrlToolModel.h"
#include "features/devtools/UuidToolModel.h"
#include "features/devtools/views/Base64ToolView.h"
#include "features/devtools/views/DevToolsMainView.h"
#include "features/devtools/views/HashToolView.h"
#include "features/devtools/views/JsonToolView.h"
#include "features/devtools/views/UrlToolView.h"
#include "features/devtools/views/UuidToolView.h"
#include "state/NavSection.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

namespace DevToolsScenes {

namespace {

// A small picture for the image mode: a gradient with a circle.
QImage samplePicture()
{
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 200);
    gradient.setColorAt(0, QColor(0x4f, 0x8c, 0xf7));
    gradient.setColorAt(1, QColor(0xa8, 0x5c, 0xf0));
    // The gradient covers the whole image, which starts out with uninitialised pixels, so no
    // separate clearing is needed.
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(160, 100), 60, 60);
    return image;
}

// Selects the tab first, because toolView() returns the widget of the current tab. View must be
// the class the page builds for that tab: the cast gives null for any other, and setUp() uses the
// result without a check.
template<typename View> View *tool(DevToolsMainView *page, DevToolTab tab)
{
    page->selectTab(tab);
    return qobject_cast<View *>(page->toolView());
}

// The prefix of a name picks the branch in setUp() and the rest picks the state. Names with no
// special case there, such as "url-encode" or "uuid", show the tool as it starts.
QStringList names()
{
    return { QStringLiteral("base64-error"), QStringLiteral("base64-image"),
        QStringLiteral("hash-text"), QStringLiteral("hash-file"), QStringLiteral("json"),
        QStringLiteral("json-error"), QStringLiteral("url-encode"), QStringLiteral("url-parse"),
        QStringLiteral("uuid"), QStringLiteral("uuid-password") };
}

// Selects the tool of the scene on the page (a DevToolsMainView) and fills it in.
void setUp(QWidget *widget, const QString &name)
{
    auto *page = qobject_cast<DevToolsMainView *>(widget);
    if (!page)
        return;
    if (name.startsWith(QLatin1String("base64"))) {
        auto *view = tool<Base64ToolView>(page, DevToolTab::base64);
        if (name == QLatin1String("base64-error")) {
            view->model().setBase64Text(QStringLiteral("SGVsbG8"));
            view->model().decodeBase64Text();
        } else {
            view->model().setSubMode(1);
            // If the picture cannot be encoded, the scene still shows the image mode, just without
            // a picture.
            if (const auto uri
                = DevToolsService::imageToBase64(samplePicture(), QStringLiteral("image/png")))
                view->model().setImageDataUri(uri->dataUri);
        }
    } else if (name.startsWith(QLatin1String("hash"))) {
        auto *view = tool<HashToolView>(page, DevToolTab::hash);
        view->model().setHmacKey(QStringLiteral("secret"));
        const auto rows = DevToolsService::computeTextHashes(view->model().inputText(), QString());
        // Takes the expected hash from the first row computed for the tool's own input text, so it
        // follows that text if it changes. value(0) gives a default item when there are no rows.
        view->model().setTargetCompareHash(rows.value(0).hashValue.toUpper());
        if (name == QLatin1String("hash-file")) {
            view->model().setSubMode(1);
            // The running program's own executable serves as the sample file, so no test file has
            // to be supplied.
            view->model().calculateFileHash(QCoreApplication::applicationFilePath());
        }
    } else if (name.startsWith(QLatin1String("json"))) {
        auto *view = tool<JsonToolView>(page, DevToolTab::json);
        if (name == QLatin1String("json-error"))
            view->model().setInputJsonText(
                JsonToolModel::kSample.chopped(1) + QStringLiteral(",}"));
    } else if (name.startsWith(QLatin1String("url"))) {
        auto *view = tool<UrlToolView>(page, DevToolTab::url);
        if (name == QLatin1String("url-parse"))
            view->model().setSubMode(1);
    } else if (name.startsWith(QLatin1String("uuid"))) {
        auto *view = tool<UuidToolView>(page, DevToolTab::uuid);
        if (name == QLatin1String("uuid-password"))
            view->model().setSubMode(1);
    }
}

// Back to the timestamp tab.
void leave(QWidget *widget)
{
    if (auto *page = qobject_cast<DevToolsMainView *>(widget))
        page->selectTab(DevToolTab::timestamp);
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // The other tabs and modes (the page's own picture shows the timestamp tab).
    QList<ScreenshotScene> scenes;
    for (const QString &name : names()) {
        // The steps run after this function has returned. The stage is captured by reference and
        // must outlive the scenes, the name is copied because the loop variable is gone by then,
        // and stage.page() is asked for when a step runs, after the section has been shown.
        scenes.append({ QStringLiteral("devtools-") + name,
            { stage.showSection(NavSection::devTools),
                [&stage, name] { setUp(stage.page(), name); } },
            stage.showWindow(), [&stage] { leave(stage.page()); } });
    }
    return scenes;
}

} // namespace DevToolsScenes
