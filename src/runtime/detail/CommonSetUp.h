#pragma once
// The part of the runtime's set-up that decides what a composition looks
// like and how its files are handled, shared by the program and the
// screenless runtime. Needs an existing QApplication.

namespace qv::detail {

// Windows live and die by the runtime's own rules; writing past a file size
// limit fails instead of ending the process; the codecs get the system's
// services; the default GUI font, fixed in pixels, is set.
void SetUpForCompositions();

}  // namespace qv::detail
