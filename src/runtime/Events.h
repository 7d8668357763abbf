#pragma once
// The program's handlers for the events of its windows and buttons. Layouts
// are data; the program binds its handlers, as a rule before it loads the
// first window, and the runtime runs them on the GUI thread when the events
// happen.
#include <span>

#include "runtime/ControlRef.h"

namespace qv {

// A handler takes nothing and returns nothing.
using Handler = void (*)();

// Created: the window and its controls are built, the window not yet shown.
// DropReceived: a local file or image data dropped anywhere on the window (see
// runtime/Transfer.h). PasteKey, CopyKey: Ctrl+V and Ctrl+C while the window is
// active and the focus is not in an edit box, which keeps them for its text.
// SaveKey: Ctrl+S while the window is active.
enum class WindowEvent {
  Created, DropReceived, PasteKey, CopyKey, SaveKey
};

struct EventBinding {
  // A window's own event.
  constexpr EventBinding(const WindowLayout& window, WindowEvent event, Handler handler)
      : source{&window, {}}, event(event), handler(handler) {}
  // A push button's clicked event, its only one.
  constexpr EventBinding(PushButtonRef button, Handler clicked)
      : source(button), handler(clicked) {}

  ControlAddress source;  // an empty name: the window itself
  WindowEvent event = WindowEvent::Created;  // a window's event; unused for a button
  Handler handler;
};

// Binds each handler to its event, loaded windows included; a handler bound
// earlier to the same event is replaced, and a null one unbinds it. Bindings
// hold for the rest of the process.
void BindEvents(std::span<const EventBinding> bindings);

}  // namespace qv
