/*
 * Sets up the screenshots of the binary preview, using a copy of the system's ls as the file.
 * Every scene runs the same course: openBinary opens the preview and waits for it, an act brings
 * it into the wanted state, a function supplies the widget to picture, and closeBinary clears up.
 * The scenes share one holder for the composed picture, so they have to run one after another.
 */
#include "features/binary/views/BinaryScenes.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/views/BinaryGotoPopover.h"
#include "features/binary/views/BinaryPreviewView.h"
#include "state/KeloState.h"

#include "core/FileEntryText.h"
#include "core/ui/PaintedButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <memory>

namespace BinaryScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;
    // Gives null when the top overlay is missing or of another type, so the users below check it
    // first.
    const auto binaryPreview = [&stage]() -> BinaryPreviewView * {
        return qobject_cast<BinaryPreviewView *>(stage.topOverlay());
    };
    const auto openBinary = [&stage, binaryPreview] {
        const QString folder = QDir::homePath() + QStringLiteral("/Downloads");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/ls");
        // An ls already in the folder is kept and used as it is; its size is read afterwards, so
        // the text fits whichever file is there.
        if (!QFileInfo::exists(path))
            QFile::copy(QStringLiteral("/bin/ls"), path);
        KeloState &state = stage.state();
        state.setSelectedNav(NavSection::downloads);
        state.openBinaryPreview(
            { path, QStringLiteral("ls"), FileEntryText::sizeText(QFileInfo(path).size(), false) });
        // Reading and the strings search must both be finished, and only then are the animations
        // waited for, so that the picture shows neither a loading page nor a half-faded view.
        ScreenshotStage::waitUntil([binaryPreview] {
            const BinaryPreviewView *view = binaryPreview();
            return view && !view->model().isReading() && !view->model().isStringsLoading();
        });
        ScreenshotStage::waitForAnimationsUnder(stage.window());
    };
    const auto onBinary = [binaryPreview](std::function<void(BinaryPreviewView &)> act) {
        // The act may start new reading, so the step waits again afterwards. Without a preview it
        // does nothing.
        return [binaryPreview, act] {
            if (BinaryPreviewView *view = binaryPreview()) {
                act(*view);
                ScreenshotStage::waitUntil([view] {
                    return !view->model().isReading() && !view->model().isStringsLoading();
                });
            }
        };
    };
    // The window with the go-to popover drawn where it shows (a popup is a window of its own).
    auto composed = std::make_shared<QPointer<QLabel>>();
    const auto closeBinary = [&stage, composed] {
        // Deleting null is harmless, so scenes that composed no picture can share this clean-up.
        delete composed->data();
        stage.state().closeBinaryPreview();
        ScreenshotStage::waitForAnimationsUnder(stage.window());
    };
    const QList<std::pair<QString, std::function<void(BinaryPreviewView &)>>> binaryScenes {
        { QStringLiteral("binary-preview-hex"), [](BinaryPreviewView &) {} },
        { QStringLiteral("binary-preview-bits"),
            [](BinaryPreviewView &view) { view.model().setViewMode(BinaryViewMode::binary); } },
        { QStringLiteral("binary-preview-strings"),
            [](BinaryPreviewView &view) { view.model().setViewMode(BinaryViewMode::strings); } },
        { QStringLiteral("binary-preview-range"),
            [](BinaryPreviewView &view) {
                // The two calls cover offsets 0 to 31, which is 32 bytes.
                view.model().selectByte(0, false);
                view.model().selectByte(31, true);
            } },
        { QStringLiteral("binary-preview-search"),
            [](BinaryPreviewView &view) {
                BinaryPreviewModel &model = view.model();
                // A toggle would switch hex mode off if it were already on, so the mode is checked
                // first.
                if (!model.isSearchHexMode())
                    model.toggleSearchMode();
                model.setSearchKeyword(QStringLiteral("45 4C 46"));
                model.performSearch();
            } },
        { QStringLiteral("binary-preview-goto"),
            [](BinaryPreviewView &view) {
                view.gotoPopover()->openFor(view.gotoButton());
                view.gotoPopover()->field()->setText(QStringLiteral("0x1F0"));
                // Text set by code does not emit textEdited, so the model is given the same input
                // directly and agrees with the field.
                view.model().setGotoOffsetInput(QStringLiteral("0x1F0"));
            } },
    };
    for (const auto &[name, act] : binaryScenes) {
        const bool withPopover = name.endsWith(QStringLiteral("goto"));
        scenes.append({ name, { openBinary, onBinary(act) },
            [&stage, binaryPreview, composed, withPopover]() -> QWidget * {
                BinaryPreviewView *view = binaryPreview();
                QWidget *window = stage.window();
                if (!withPopover || !view || !view->gotoPopover()->isVisible())
                    return window;
                QPixmap picture = window->grab();
                {
                    QPainter painter(&picture);
                    QWidget *popover = view->gotoPopover();
                    // The popover's corner is mapped through screen coordinates into the window:
                    // with the window at (100, 50) and the popover at (640, 180), it is drawn at
                    // (540, 130).
                    painter.drawPixmap(
                        window->mapFromGlobal(popover->mapToGlobal(QPoint(0, 0))), popover->grab());
                }
                // A repeated call drops the earlier label first, so at most one exists; the
                // guarded pointer turns null by itself if the label is deleted elsewhere.
                delete composed->data();
                *composed = new QLabel;
                (*composed)->setPixmap(picture);
                (*composed)->resize(picture.deviceIndependentSize().toSize());
                return composed->data();
            },
            closeBinary });
    }

    return scenes;
}

} // namespace BinaryScenes
