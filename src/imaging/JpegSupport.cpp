/*
 * Connects libjpeg to the imaging code through three callback sets. Each is installed by storing a
 * struct whose first member is the libjpeg manager into the matching pointer. The error manager
 * longjmps to the trap on fatal errors and drops messages. The source manager pulls 4096-byte
 * chunks from an ImageSource at a tracked position. The progress monitor counts entropy-decoded
 * blocks per scan and raises a fatal error past the scan or block limit. The callbacks cast
 * libjpeg's pointers back to these structs, so each struct must outlive its use by libjpeg.
 */
#include "imaging/JpegSupport.h"

#include <jerror.h>

namespace qv::imaging {
namespace {

void JumpOnError(j_common_ptr info) {
  auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
  // Control lands at the setjmp the caller made before handing libjpeg this manager; this function
  // never returns.
  std::longjmp(trap->jump, 1);
}

void IgnoreMessage(j_common_ptr info, int level) {
  // Negative levels are warnings and are only counted; trace messages at level 0 and above are
  // dropped.
  if (level < 0) ++info->err->num_warnings;
}

void IgnoreOutput(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* chunks = reinterpret_cast<JpegChunkSource*>(info->src);
  std::size_t n = chunks->source->ReadAt(chunks->position, chunks->buffer, chunks->kChunkSize);
  chunks->position += n;
  // No bytes left: with cutShortFails a premature-end error goes through error_exit and longjmps
  // out; otherwise a supplied end-of-image marker lets the decoder finish with what it has.
  if (n == 0) {
    chunks->ranOut = true;
    if (chunks->cutShortFails) {
      info->err->msg_code = JERR_INPUT_EOF;
      info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    chunks->buffer[0] = 0xFF;
    chunks->buffer[1] = JPEG_EOI;
    n = 2;
  }
  chunks->manager.next_input_byte = chunks->buffer;
  chunks->manager.bytes_in_buffer = n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  auto* chunks = reinterpret_cast<JpegChunkSource*>(info->src);
  std::size_t skip = std::size_t(count);
  if (skip <= chunks->manager.bytes_in_buffer) {
    chunks->manager.next_input_byte += skip;
    chunks->manager.bytes_in_buffer -= skip;
    return;
  }
  // Past the buffered bytes: move the read position, refill on next use.
  chunks->position += skip - chunks->manager.bytes_in_buffer;
  chunks->manager.next_input_byte = chunks->buffer;
  // An empty buffer makes libjpeg call FillInputBuffer next, which reads from the moved position:
  // skipping 5000 with 1000 buffered moves position by 4000.
  chunks->manager.bytes_in_buffer = 0;
}

void TermSource(j_decompress_ptr) {}

// The blocks one iMCU row of the current scan holds: a full MCU row in an
// interleaved scan, v_samp_factor block rows of its one component otherwise.
std::uint64_t BlocksPerRow(j_decompress_ptr info) {
  std::uint64_t blocks = std::uint64_t(info->MCUs_per_row) * std::uint64_t(info->blocks_in_MCU);
  // In a single-component scan an iMCU row spans v_samp_factor block rows, so the per-row block
  // count is scaled by it.
  if (info->comps_in_scan == 1 && info->cur_comp_info[0] != nullptr)
    blocks *= std::uint64_t(info->cur_comp_info[0]->v_samp_factor);
  return blocks;
}

void CheckWork(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* limit = reinterpret_cast<JpegWorkLimit*>(info->progress);
  // Each scan restarts its iMCU rows at 0, so the row mark is reset to count the new scan from its
  // start.
  if (info->input_scan_number != limit->lastScan) {
    limit->lastScan = info->input_scan_number;
    limit->lastRow = 0;
  }
  if (info->input_iMCU_row > limit->lastRow) {
    // Only the growth since the last call is added: moving from row 3 to row 7 with 100 blocks a
    // row adds 400.
    limit->blocks += std::uint64_t(info->input_iMCU_row - limit->lastRow) * BlocksPerRow(info);
    limit->lastRow = info->input_iMCU_row;
  }
  // The message code is only what error_exit reports; the trap's longjmp turns this into a failed
  // decode.
  if (info->input_scan_number > JpegWorkLimit::kMaxScans || limit->blocks > limit->maxBlocks) {
    common->err->msg_code = JERR_BAD_SCAN_SCRIPT;
    common->err->error_exit(common);
  }
}

}  // namespace

jpeg_error_mgr* InstallJpegErrorTrap(JpegErrorTrap& trap) {
  jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JumpOnError;
  trap.manager.emit_message = IgnoreMessage;
  trap.manager.output_message = IgnoreOutput;
  return &trap.manager;
}

void AttachJpegChunkSource(j_decompress_ptr info, JpegChunkSource& chunks, ImageSource& source,
                           bool cutShortFails) {
  chunks.source = &source;
  chunks.position = 0;
  chunks.cutShortFails = cutShortFails;
  chunks.ranOut = false;
  chunks.manager.init_source = InitSource;
  chunks.manager.fill_input_buffer = FillInputBuffer;
  chunks.manager.skip_input_data = SkipInputData;
  chunks.manager.resync_to_restart = jpeg_resync_to_restart;
  chunks.manager.term_source = TermSource;
  // An empty buffer at the start makes the first read call FillInputBuffer.
  chunks.manager.next_input_byte = nullptr;
  chunks.manager.bytes_in_buffer = 0;
  info->src = &chunks.manager;
}

void AttachJpegWorkLimit(j_decompress_ptr info, JpegWorkLimit& limit) {
  limit.manager.progress_monitor = CheckWork;
  info->progress = &limit.manager;
}

void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    // Adobe-inverted values already measure light left; plain CMYK measures ink, so each value is
    // flipped first.
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Here each value is the amount of light left: 255 means no ink.
    rgb[0] = std::uint8_t((c * k + 127) / 255);
    // Product scaled back to 0..255 with rounding: m 200 and k 128 give (25600 + 127) / 255 = 100.
    rgb[1] = std::uint8_t((m * k + 127) / 255);
    rgb[2] = std::uint8_t((y * k + 127) / 255);
  }
}

}  // namespace qv::imaging
