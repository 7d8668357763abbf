#pragma once
// Words for a screen reader to say at once, without moving the keyboard
// focus or changing what any window shows. The toolkit (6.4) has no
// announcement of its own, a screen reader reads a label's new text only
// while the label has the focus, and the toolkit sends a changed name or
// description without its new text, which screen readers then drop. What
// they do say, wherever the focus is, is a notification that appears: each
// window holds one that is never drawn, which takes the words as its name
// and is announced as appearing.
class QString;
class QWidget;

namespace qv::detail {

inline constexpr const char* kAnnouncerName = "qv_announcer";

void Announce(QWidget& window, const QString& words);

}  // namespace qv::detail
