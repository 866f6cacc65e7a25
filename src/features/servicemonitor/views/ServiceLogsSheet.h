#pragma once

#include "core/ui/SheetModalTemplate.h"

class KeloState;
class QPlainTextEdit;
class QStackedWidget;
class ServiceMonitorViewModel;
class PaintedButton;

// The captured output of the active service as a console: read-only, selectable, monospaced
// lines with their numbers, on the chrome surface, scrolled to the end when it opens; refresh,
// clear and copy below. New output shows after a refresh.
class ServiceLogsSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit ServiceLogsSheet(KeloState &state, QWidget *parent = nullptr);

    QPlainTextEdit *console() const { return m_console; }
    bool isEmptyStateShown() const;
    PaintedButton *clearButton() const { return m_clear; }
    void refresh();
    void copyAll();
    void clearAll();

private:
    KeloState &m_state;
    ServiceMonitorViewModel &m_viewModel;
    QStackedWidget *m_stack = nullptr;
    QPlainTextEdit *m_console = nullptr;
    QWidget *m_empty = nullptr;
    PaintedButton *m_clear = nullptr;
    QStringList m_shown;
};
