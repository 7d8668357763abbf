#pragma once
// A window's stored description: its settings and its ordered control list,
// data only (handlers are bound apart, see Events.h). Every field here is
// honoured by the runtime. The order of the control list fixes stacking (first
// entry on top), the Tab order (last entry first) and the first focus.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ByteBuffer.h"

namespace qv {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Position modes: 0 as stored, 1 centred on the screen.
enum class WindowPosition : int { AsStored = 0, CentredOnScreen = 1 };

// A font record as a layout stores it. An empty face lets the system choose;
// the glyphs are never stretched or rotated.
struct FontRecord {
  int height = 0;  // negative: character height in pixels; 0: the default GUI font
  int weight = 400;  // 700 is bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string_view faceName;
};

enum class ControlKind { EditBox, PushButton, TransparentLabel, PictureBox, CommonDialog };

// Labels draw one line, centred vertically; horizontally as set here.
enum class HAlign { Left, Centre };

// Picture box border styles: 0 none, 4 sunken client edge inside a raised
// dialog frame.
enum class PictureBorder : int { None = 0, SunkenDialogFrame = 4 };

struct LabelSettings {
  Rgb textColour{0, 0, 0};
  FontRecord font{};  // height 0: the default GUI font
  HAlign hAlign = HAlign::Left;
};

struct PictureBoxSettings {
  PictureBorder border = PictureBorder::None;
  Rgb background{142, 142, 142};
  bool animate = true;
  ByteView picture{};  // stored picture bytes, decoded at creation
};

// A common dialog component runs the system's open dialog: the file must
// exist, the first filter entry is selected, no folder or extension is given.
struct CommonDialogSettings {
  std::string_view title;     // empty: the system's own title
  std::string_view fileName;  // the file the first dialog starts from
  std::string_view filter;    // "description|pattern;pattern|..."
};

struct ControlLayout {
  ControlKind kind = ControlKind::EditBox;
  std::string_view name = {};
  Rect rect;
  std::string_view parent;  // empty: the window's client area; else a container control's name
  bool visible = true;      // a common dialog component is never shown
  bool tabStop = false;  // edit boxes and buttons; the other kinds never take the focus
  std::string_view text;  // caption of a button or label, content of an edit box
  LabelSettings label{};
  PictureBoxSettings picture{};
  CommonDialogSettings dialog{};
};

// A window is top-level, with its own taskbar button unless loaded with a
// parent, of fixed size inside a fixed border, without a control box, shown
// once loaded, dragged by its title bar, never kept on top, drawn in the system's colour for 3-D faces and the default GUI
// font, and Enter does nothing in it; those are not settings.
struct WindowLayout {
  std::string_view name;     // the program's name for the window, e.g. "ToolbarWindow"
  std::string_view caption;  // title bar text; no title bar when empty
  int outerWidth = 0, outerHeight = 0;
  int storedLeft = 0, storedTop = 0;
  WindowPosition position = WindowPosition::AsStored;
  bool escCloses = false;
  std::vector<ControlLayout> controls;
};

}  // namespace qv
