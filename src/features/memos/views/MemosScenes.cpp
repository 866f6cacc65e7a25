/*
 * Builds the list of screenshot scenes for the memos section. Each one has a name, the steps that
 * bring the window into the wanted state, the thing to picture, and a closing function that puts
 * back what the steps changed. The steps reach the view model and the widgets through the stage,
 * which the lambdas hold by reference, so it must outlive the list.
 */
#include "features/memos/views/MemosScenes.h"

#include "features/memos/MemosViewModel.h"
#include "features/memos/views/EditMemoSheet.h"
#include "features/memos/views/MemoImageGalleryView.h"
#include "features/memos/views/MemosMainView.h"
#include "state/KeloState.h"

#include <QLineEdit>
#include <QStringList>

namespace MemosScenes {

namespace {

// Lines are numbered from 1 and joined without a trailing newline, so a count of 6 gives exactly
// six lines. A count of 0 gives an empty text.
QString memoDraftOfLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第 %1 行：粘贴进来的一段文字").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Returns a step to be run later instead of switching the mode now; the mode is copied into
    // it, the stage is not.
    const auto memoMode = [&stage](MemoSubViewMode mode) {
        return
            [&stage, mode] { stage.state().viewModel<MemosViewModel>().setMemoSubViewMode(mode); };
    };

    QList<ScreenshotScene> scenes;

    // The gallery in its selection mode, at the default and the smallest window: one header row.
    for (const bool minimum : { false, true }) {
        scenes.append({ minimum ? QStringLiteral("memos-gallery-selecting-minimum")
                                : QStringLiteral("memos-gallery-selecting"),
            { stage.resizeTo(minimum ? stage.minimumSize() : stage.defaultSize()),
                stage.showSection(NavSection::memos), memoMode(MemoSubViewMode::gallery),
                [&stage] {
                    // The page has a gallery only once a refresh in gallery mode has built it.
                    // Without the page or the gallery the step does nothing.
                    auto *page = stage.pageAs<MemosMainView>();
                    MemoImageGalleryView *gallery = page ? page->gallery() : nullptr;
                    if (!gallery)
                        return;
                    // With no images there is no card to act on, so the selection mode is switched
                    // directly; otherwise the first card's select action is used.
                    if (gallery->shownItems().isEmpty())
                        gallery->toggleSelectionMode();
                    else
                        gallery->handleCardAction(gallery->shownItems().first(),
                            MemoImageGalleryCard::Action::toggleSelect, false);
                },
                stage.animationsEnd() },
            stage.showWindow(), [&stage, memoMode] {
                // The trailing parentheses run the step that memoMode() returns; without them
                // nothing would happen.
                memoMode(MemoSubViewMode::stream)();
                stage.window()->resize(stage.defaultSize());
            } });
    }

    // The statistics page: the heatmap's empty days on the card.
    scenes.append({ QStringLiteral("memos-statistics"),
        { stage.showSection(NavSection::memos), memoMode(MemoSubViewMode::stats) },
        stage.showWindow(), memoMode(MemoSubViewMode::stream) });

    // A pasted draft of six lines: the input card has grown to show them all.
    scenes.append({ QStringLiteral("memos-input-six-lines"),
        { stage.showSection(NavSection::memos),
            [&stage] {
                stage.state().viewModel<MemosViewModel>().setNewMemoText(memoDraftOfLines(6));
            } },
        stage.showWindow(),
        [&stage] { stage.state().viewModel<MemosViewModel>().setNewMemoText(QString()); } });

    // The edit sheet with a tag too long for its strip: elided, its "×" in sight.
    scenes.append({ QStringLiteral("memos-edit-sheet-long-tag"),
        { stage.showSection(NavSection::memos),
            [&stage] {
                MemosViewModel &memos = stage.state().viewModel<MemosViewModel>();
                // Without memos no sheet is opened, and the next step then finds none and skips
                // its work.
                if (!memos.allMemos().isEmpty())
                    memos.editMemo(memos.allMemos().first());
            },
            [&stage] {
                if (auto *sheet = stage.window()->findChild<EditMemoSheet *>()) {
                    sheet->tagField()->setText(
                        QStringLiteral("一个很长很长的标签名称用来看看标签条放不下时的样子"));
                    // addNewTag() takes no argument, so the field's text has to be set before it.
                    sheet->addNewTag();
                }
            } },
        stage.showChild<EditMemoSheet>(), [&stage] {
            // Looked up again instead of being kept from the earlier step, as the sheet may not
            // exist.
            if (auto *sheet = stage.window()->findChild<EditMemoSheet *>())
                sheet->reject();
        } });

    return scenes;
}

} // namespace MemosScenes
