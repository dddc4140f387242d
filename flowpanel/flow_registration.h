// Makes the flow panel's classes known to the stored-definition reader and writer.
#pragma once

namespace flow {

// Registers TCustomFlowPanel, TFlowPanel and TFlowPanelControl with their stored properties.
// Idempotent; call it before reading a definition that uses a flow panel.
void RegisterFlowPanelClasses();

}  // namespace flow
