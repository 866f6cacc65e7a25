/*
 * Stateless checks: a single unfavourable fact makes decide pass the key on, while isPasteKey
 * needs Ctrl and just one of three signs of V.
 */
#include "features/memos/MemosPasteDecision.h"

namespace MemosPasteDecision {

namespace {

constexpr quint32 kKeycodeV = 55;

} // namespace

Action decide(const Context &context)
{
    if (!context.isPasteKey || !context.mainWindowActive || !context.streamShown
        || context.sheetOpen || context.textFieldFocused)
        return Action::passOn;
    return Action::createMemo;
}

bool isPasteKey(
    Qt::KeyboardModifiers modifiers, int key, quint32 nativeScanCode, const QString &text)
{
    if (!(modifiers & Qt::ControlModifier))
        return false;
    // The scan code goes by position, so a layout with another letter there still matches.
    return key == Qt::Key_V || nativeScanCode == kKeycodeV || text == QLatin1String("v");
}

} // namespace MemosPasteDecision
