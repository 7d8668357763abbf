// A loadable library named "SkinH_EL.dll" that lacks SkinH_AttachRes.
#include "LibraryExport.h"

QV_TEST_LIBRARY_ENTRY int SkinH_AttachResource() { return 0; }
