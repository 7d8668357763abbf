#pragma once
// Shrinking a picture of 32-bit 0xFFRRGGBB words along both sides by area
// averaging: each target pixel is the mean of the source pixels under it, each
// weighted by how much of it is covered, in the same fixed-point arithmetic,
// with the same truncations, as Qt 6's smooth scaling of a 32-bit RGB image
// that shrinks both ways. The result is that scaling's bytes exactly, so a
// saved picture does not change with the stretch that made it.
//
// Each source row's horizontal sums are made once and shared by the target
// rows that cover it (Qt makes them again for every target row), and the
// sums are vectorised on x86.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace qv::imaging {

// Source words: `height` rows of `width` words, `stride` words apart.
struct XrgbWords {
  const std::uint32_t* words = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
};

// Whether Qt's smooth scaling of a 32-bit picture averages the pixels under
// each target pixel (which AreaShrink gives where both sides shrink): for a
// picture of a megapixel or more, or one shrunk below half along a side. A
// smaller one it filters bilinearly.
bool SmoothScalingAverages(int fromWidth, int fromHeight, int toWidth, int toHeight);

// Whether AreaShrink takes this stretch: both sides get smaller (and stay
// above zero), and the target is small enough for the fixed-point weights.
bool AreaShrinkTakes(int fromWidth, int fromHeight, int toWidth, int toHeight);

// Writes the shrunk picture to `out`, toHeight rows of toWidth words packed.
// False, with nothing written, when AreaShrinkTakes is false or the working
// memory cannot be had.
bool AreaShrink(const XrgbWords& from, std::uint32_t* out, int toWidth, int toHeight);

// The same shrink fed the source rows in order, a band at a time, as a
// decoder makes them: each row's sums are made while the row is still in the
// processor's cache, and each target row is written to `out` as soon as its
// last source row has come. The bytes are AreaShrink's.
class AreaShrinker {
 public:
  // Not Ready when AreaShrinkTakes is false or the working memory cannot be
  // had; Feed then does nothing.
  AreaShrinker(int fromWidth, int fromHeight, std::uint32_t* out, int toWidth, int toHeight);
  ~AreaShrinker();
  AreaShrinker(const AreaShrinker&) = delete;
  AreaShrinker& operator=(const AreaShrinker&) = delete;

  bool Ready() const { return pass_ != nullptr; }
  // The next `count` source rows (`fromWidth` words each), `stride` words
  // apart; rows past the picture's height are ignored.
  void Feed(const std::uint32_t* rows, int count, std::size_t stride);
  // Whether every target row has been written.
  bool Finished() const { return pass_ != nullptr && written_ == toHeight_; }

 private:
  struct Pass;
  int fromHeight_;
  int toWidth_;
  int toHeight_;
  std::uint32_t* out_;
  int fed_ = 0;      // source rows fed so far
  int written_ = 0;  // target rows written, from the top
  std::unique_ptr<Pass> pass_;
};

}  // namespace qv::imaging
