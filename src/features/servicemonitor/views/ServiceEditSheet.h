#pragma once

#include "features/servicemonitor/MonitoredService.h"

#include "core/ui/SheetModalTemplate.h"

#include <optional>

class KeloState;
class ServiceFormView;
class ServiceMonitorViewModel;
class StandardModalFooter;

// The sheet that registers a service (no service given) or edits one: the shared field block,
// and when editing, a hint that a running service needs a restart and the removal row. A write
// that fails keeps the sheet open with what was typed.
class ServiceEditSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    ServiceEditSheet(
        KeloState &state, std::optional<MonitoredService> editing, QWidget *parent = nullptr);

    ServiceFormView *form() const { return m_form; }
    StandardModalFooter *buttons() const { return m_buttons; }
    void confirm();
    void askToRemove();

private:
    ServiceMonitorViewModel &m_viewModel;
    std::optional<MonitoredService> m_editing;
    ServiceFormView *m_form = nullptr;
    StandardModalFooter *m_buttons = nullptr;
};
