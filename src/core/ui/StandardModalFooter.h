#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The usual footer of a sheet: a right-aligned cancel button (Escape) and an optional prominent
// confirm button (Return) tinted with the accent, or the danger colour when destructive. Cancel
// dismisses the sheet (rejects its dialog) unless onCancel is given; confirm only runs onConfirm
// and never dismisses: the sheet closes itself once its work succeeded. Escape cancels when it
// reaches the sheet's window: a drop-down or popover open in the sheet takes its Escape for
// itself and closes, and the sheet stays.
class StandardModalFooter final : public QWidget
{
    Q_OBJECT

public:
    StandardModalFooter(const QString &cancelTitle, const std::optional<QString> &confirmTitle,
        bool confirmDisabled = false, bool isDestructive = false,
        std::function<void()> onCancel = {}, std::function<void()> onConfirm = {},
        QWidget *parent = nullptr);

    void setConfirmDisabled(bool disabled);
    bool isConfirmDisabled() const { return m_confirmDisabled; }

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; } // null without a confirm title

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancel();
    void watchWindow();

    bool m_confirmDisabled = false;
    std::function<void()> m_onCancel;
    std::function<void()> m_onConfirm;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    QPointer<QWidget> m_window; // whose Escape cancels
};
