#pragma once
// PNG files cut down to what makes their pixels, for readers that would
// otherwise unpack every text chunk and profile they meet.
#include "base/ByteBuffer.h"

namespace qv::imaging {

// The PNG with only its IHDR, PLTE, tRNS, IDAT and IEND chunks, in their
// order. Compressed text, profiles and any other chunk go unread, so they
// cost no time however much they would inflate to. Empty when the bytes are
// no PNG whose chunks run within them from IHDR to IEND.
ByteBuffer KeepPngPixelChunks(ByteView png);

}  // namespace qv::imaging
