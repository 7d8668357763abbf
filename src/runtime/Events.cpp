// The tables of bound handlers: windows' own events and buttons' clicks.
#include "runtime/Events.h"

#include <map>
#include <string>
#include <utility>

#include "runtime/detail/EventTable.h"

namespace qv {

namespace {

// Both tables are keyed by the layout's address, so a binding holds only for that very
// WindowLayout object. Window events are keyed by event kind, clicks by the button's name.
struct Tables {
  std::map<std::pair<const WindowLayout*, WindowEvent>, Handler> windows;
  std::map<std::pair<const WindowLayout*, std::string>, Handler> clicks;
};

Tables& Bound() {
  static Tables tables;
  return tables;
}

// A key with no entry yields a null handler, the same as a key whose handler was bound as null.
template <typename Map, typename Key>
Handler Lookup(const Map& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

// An empty control name sends the binding to the window table; otherwise b.event is ignored and
// the button name is copied into the click table's key. Assigning replaces any earlier handler for
// that key.
void BindEvents(std::span<const EventBinding> bindings) {
  for (const EventBinding& b : bindings) {
    if (b.source.name.empty())
      Bound().windows[{b.source.window, b.event}] = b.handler;
    else
      Bound().clicks[{b.source.window, std::string(b.source.name)}] = b.handler;
  }
}

namespace detail {

Handler WindowHandler(const WindowLayout& window, WindowEvent event) {
  return Lookup(Bound().windows, std::pair(&window, event));
}

Handler ClickedHandler(const WindowLayout& window, std::string_view button) {
  return Lookup(Bound().clicks, std::pair(&window, std::string(button)));
}

}  // namespace detail

}  // namespace qv
