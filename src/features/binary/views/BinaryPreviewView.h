#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class BinaryBitView;
class BinaryCopyToast;
class BinaryErrorView;
class BinaryGotoPopover;
class BinaryHexTable;
class BinaryInspectorView;
class BinaryLoadingView;
class BinaryPreviewModel;
class BinaryStringsList;
class KeloState;
class PaintedButton;
class QLabel;
class QStackedWidget;

// The binary preview of one file, laid over the window from the downloads page: from top to
// bottom the header (back, the file with its icon and size, the recognised kind, the view-mode
// switch, "复制 Dump", close), the toolbar (offset range, search, go to offset, page size, pager),
// the content (loading, the read's error, or the hex table, bit view or strings of the page) and
// the selection inspector, always there; the copy toast over them. It owns its model for one
// opening: closing (Esc, back, close) drops both, so every opening starts from the defaults.
class BinaryPreviewView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 180;
    static constexpr int kFadeMs = 200;
    static constexpr int kModeSwitchWidth = 320;

    // Takes model (as its child); reads the first page when first shown.
    BinaryPreviewView(BinaryPreviewModel *model, QWidget *parent);
    // The preview of the window's state: its file, and closing clears the state's hand-off.
    static BinaryPreviewView *forState(KeloState &state, QWidget *parent);

    BinaryPreviewModel &model() const { return *m_model; }

    // Parts, for tests and screenshots.
    PaintedButton *backButton() const { return m_back; }
    PaintedButton *closeButton() const { return m_close; }
    PaintedButton *copyDumpButton() const { return m_copyDump; }
    PaintedButton *gotoButton() const { return m_goto; }
    BinaryGotoPopover *gotoPopover() const { return m_gotoPopover; }
    QWidget *modeSwitch() const;
    // The switch's segment of a view mode (0 hex, 1 bits, 2 strings), in the switch.
    QRect modeSegmentRect(int segment) const;
    QWidget *signatureBadge() const;
    QLabel *fileName() const { return m_fileName; }
    QWidget *shownContent() const;
    BinaryLoadingView *loadingView() const { return m_loading; }
    BinaryErrorView *errorView() const { return m_error; }
    BinaryHexTable *hexTable() const { return m_hex; }
    BinaryBitView *bitView() const { return m_bits; }
    BinaryStringsList *stringsList() const { return m_strings; }
    BinaryInspectorView *inspector() const { return m_inspector; }
    BinaryCopyToast *copyToast() const { return m_toast; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class ModeSwitch;
    class SignatureBadge;

    QWidget *makeHeader();
    QWidget *makeToolbar();
    void refresh();
    void fadeIn();

    BinaryPreviewModel *m_model;
    bool m_appeared = false;
    PaintedButton *m_back = nullptr;
    PaintedButton *m_close = nullptr;
    PaintedButton *m_copyDump = nullptr;
    PaintedButton *m_goto = nullptr;
    BinaryGotoPopover *m_gotoPopover = nullptr;
    ModeSwitch *m_modeSwitch = nullptr;
    SignatureBadge *m_badge = nullptr;
    QLabel *m_fileName = nullptr;
    QStackedWidget *m_content = nullptr;
    BinaryLoadingView *m_loading = nullptr;
    BinaryErrorView *m_error = nullptr;
    BinaryHexTable *m_hex = nullptr;
    BinaryBitView *m_bits = nullptr;
    BinaryStringsList *m_strings = nullptr;
    BinaryInspectorView *m_inspector = nullptr;
    BinaryCopyToast *m_toast = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
