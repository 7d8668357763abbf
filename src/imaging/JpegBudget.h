#pragma once
// What a JPEG may cost to decode, from its header and the file's length.
// Beyond the pixel budget: a multi-scan picture keeps every coefficient in
// memory (128 bytes an 8 x 8 block) and can make the decoder go over the whole
// picture once a scan, so both are bounded before decoding starts.
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace qv::imaging {

// libjpeg's own memory limit for a file of this many bytes: a floor that
// every file gets, growing with the file up to a ceiling.
std::uint64_t JpegMemoryLimit(std::uint64_t fileSize);

// After jpeg_read_header: false when a multi-scan picture's coefficients
// would not fit JpegMemoryLimit, or when the file is far too short to hold
// them: a Huffman-coded picture spends at least one bit on every block. With
// mustBeComplete (a cut-short file fails anyway) the length is checked for
// every picture, before its pixels are reserved.
bool JpegFitsBudget(j_decompress_ptr info, std::uint64_t fileSize, bool mustBeComplete);

// The most 8 x 8 blocks the entropy decoder may go through, over all scans:
// a number of full passes over the picture no real progressive file needs.
std::uint64_t JpegMaxBlockVisits(j_decompress_ptr info);

}  // namespace qv::imaging
