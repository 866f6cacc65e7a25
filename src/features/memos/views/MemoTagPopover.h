#pragma once

#include "core/ui/Popover.h"

#include <QElapsedTimer>
#include <QStringList>

class MemoCapsuleButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class MemoTagGrid;

// The small tag picker that opens below a tag button: a header with a close button, a field for
// a new tag with an "添加" button, and a grid of existing tags that can be switched on and off.
// The memo card and the input card each configure their own texts and sizes. It only emits
// requests; the owner decides what a click changes and feeds the new selection back. closed()
// reports the close button or a click outside.
class MemoTagPopover final : public Popover
{
    Q_OBJECT

public:
    struct Options
    {
        int width = 260;
        int padding = 12;
        QString title;
        qreal fieldFontSize = 11;
        QString emptyHint;
        int emptyHintPadding = 6;
        QString caption;
        int maxGridHeight = 120;
        int minColumnWidth = 70;
        int maxColumnWidth = 110;
    };

    explicit MemoTagPopover(const Options &options, QWidget *parent = nullptr);

    void setTags(const QStringList &tags, const QStringList &selected);
    QStringList tags() const { return m_tags; }
    QStringList selectedTags() const { return m_selected; }

    QLineEdit *field() const { return m_field; }
    MemoCapsuleButton *addButton() const { return m_addButton; }
    QWidget *closeButton() const { return m_closeButton; }
    // The cell of a tag (tests click it).
    QWidget *cell(const QString &tag) const;

    // Shows the popover at anchor (see Popover) with the focus in the new-tag field.
    void showBelow(QWidget *anchor);
    // Closed a moment ago (the press that closes a popup is also delivered where it landed).
    bool wasJustClosed() const;
    // For a click on the button that toggles popover (null before its first opening): hides a
    // shown popover, and says whether the click should open it, which it should not when that
    // same press just closed it.
    static bool clickShouldOpen(MemoTagPopover *popover);

signals:
    void tagClicked(const QString &tag);
    void submitted(const QString &text); // Return in the field or "添加"

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refreshColors();
    void rebuild();

    Options m_options;
    QStringList m_tags;
    QStringList m_selected;
    QLabel *m_title = nullptr;
    QWidget *m_closeButton = nullptr;
    QLineEdit *m_field = nullptr;
    MemoCapsuleButton *m_addButton = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_caption = nullptr;
    QScrollArea *m_scroll = nullptr;
    MemoTagGrid *m_grid = nullptr;
    QElapsedTimer m_sinceClosed;
};
