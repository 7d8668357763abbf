#pragma once
// The program's event bindings: which handler runs for which event.
namespace qv {

// Binds the handlers of both windows; StartProgram does so before loading.
void BindProgramEvents();

}  // namespace qv
