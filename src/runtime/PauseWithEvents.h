#pragma once
// Waiting while the windows stay alive: the pause that keeps dispatching.

namespace qv {

// Dispatches every pending message (nested handlers and queued destructions
// included, a quit request left for the main loop) for the given time.
void PauseWithEvents(int milliseconds);
// Dispatches whatever is queued (restyling, repaints, deferred work) and
// returns without waiting for more.
void DispatchPendingEvents();

}  // namespace qv
