#pragma once

#include "platform/CoalescedWork.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QScrollArea;
class QWindow;
class QVBoxLayout;

// The frame of every sheet: a fixed-size, window-modal card with a header (optional symbol,
// title, round close button), a divider, the sheet's content (scrolling or not, padded) and an
// optional footer strip. A sheet is this dialog with its content and footer placed in:
//
//     auto *sheet = new SheetModalTemplate({ .title = "新建项目", .icon = "folder", .width = 480,
//                                            .height = 420 }, parentWindow);
//     sheet->setContent(form);
//     sheet->setFooter(new StandardModalFooter(...));
//     sheet->open();
//
// Dismissing is QDialog::reject(). The header's close button dismisses, unless an onClose
// callback is set, which then runs instead. Escape rejects unless the footer binds it.
//
// A sheet takes the keyboard as soon as it is on the screen, its first text field focused (unless
// it focused a field itself), and hands it back to the window under it as it closes, to the widget
// that had it before, without waiting for the window manager: nothing typed right after it opens
// or closes is lost. While it is open, a window under it that takes the keyboard (clicked, or
// activated) gives it back to the sheet at once.
class SheetModalTemplate : public QDialog
{
    Q_OBJECT

public:
    struct Options
    {
        QString title = QString();
        QString icon = QString(); // symbol name; empty: no symbol
        int width = 480;
        int height = 420;
        bool isScrollable = true;
        int contentPadding = 20;
    };

    explicit SheetModalTemplate(const Options &options, QWidget *parent = nullptr);

    QString title() const { return m_options.title; }
    QString icon() const { return m_options.icon; }
    // Replaces the header symbol (empty: none), for sheets whose symbol follows a choice.
    void setIcon(const QString &icon);
    // Replaces the title, for sheets whose title counts what they show.
    void setTitle(const QString &title);
    bool isScrollable() const { return m_options.isScrollable; }
    int contentPadding() const { return m_options.contentPadding; }

    // Places content in the content area (the sheet owns it). A content whose vertical size
    // policy expands fills the area; any other keeps its height, at the top.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Places footer in the footer strip (the sheet owns it); nullptr removes the strip and its
    // divider.
    void setFooter(QWidget *footer);
    QWidget *footer() const { return m_footer; }
    bool showsFooter() const { return m_footer != nullptr; }

    // Replaces the close button's default dismissal.
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    QAbstractButton *closeButton() const;
    QScrollArea *scrollArea() const { return m_scrollArea; } // null when not scrollable

    // Hiding a sheet that has the keyboard hands it to the window under it first.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeClicked();
    // The first text field a person can type into, in the order Tab follows; null without one.
    QWidget *firstTextField() const;
    void agreeOnPosition();
    void handKeyboardBack();
    // Gives the keyboard back to this sheet when focused is a window it blocks.
    void takeKeyboardFromBlocked(QWindow *focused);

    Options m_options;
    std::function<void()> m_onClose;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_contentArea = nullptr; // scroll area or plain padded holder
    QVBoxLayout *m_contentLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_footer;
    QPointer<QWidget> m_focusBefore; // had the keys in the window under the sheet as it opened
    QWidget *m_footerDivider = nullptr;
    QWidget *m_footerStrip = nullptr;
    bool m_takesKeyboard = false; // until the sheet is first exposed after showing
    // After the window's own handling of a move, when the sheet's geometry has followed it.
    CoalescedWork m_positionCheck { [this] { agreeOnPosition(); } };
};
