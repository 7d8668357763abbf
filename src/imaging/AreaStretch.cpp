#include "imaging/AreaStretch.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

// SSE2 is part of every x86-64 processor, so the vectorised sums need no
// check at run time; AVX2, twice as wide, is used where the processor has
// it. QV_AREA_STRETCH_PLAIN builds the plain sums instead, as on other
// processors, and QV_AREA_STRETCH_SSE2_ONLY leaves AVX2 out (the tests build
// all three).
#if defined(__SSE2__) && !defined(QV_AREA_STRETCH_PLAIN)
#define QV_AREA_STRETCH_SSE2 1
#include <emmintrin.h>
#if defined(__GNUC__) && !defined(QV_AREA_STRETCH_SSE2_ONLY)
#define QV_AREA_STRETCH_AVX2 1
#include <immintrin.h>
#define QV_TARGET_AVX2 __attribute__((target("avx2")))
#endif
#endif

namespace qv::imaging {

namespace {

// A whole source pixel's weight: a target pixel's weights add up to it.
constexpr int kWhole = 1 << 14;

// A target row adds up its source rows' sums this many at a time, its
// totals held in registers over them; a row under more source rows takes
// more rounds.
constexpr int kRowsAtOnce = 4;

// Four 32-bit lanes, one a channel in the word's byte order (blue, green,
// red, then the unused top byte).
using Lanes = std::uint32_t __attribute__((vector_size(16)));

// The source pixels under each target pixel along one side: the first one's
// index, how many there are and where their weights start in `weights`.
struct Spans {
  struct Span {
    int first = 0;
    int count = 0;
    int weightsAt = 0;
  };
  std::vector<Span> spans;
  std::vector<std::uint16_t> weights;
  int mostPixels = 0;
};

// Target pixel i starts at source position i * step (16 fractional bits);
// the first source pixel weighs what is left of it, the next ones a whole
// target pixel's share each, the last one whatever remains.
Spans SpansAlong(int from, int to) {
  Spans out;
  out.spans.resize(std::size_t(to));
  const std::int64_t step = (std::int64_t(from) << 16) / to;
  const int share = int(((std::int64_t(to) << 14) + from - 1) / from);
  for (int i = 0; i < to; ++i) {
    const std::int64_t position = i * step;
    Spans::Span& span = out.spans[std::size_t(i)];
    span.first = int(position >> 16);
    span.weightsAt = int(out.weights.size());
    const int firstWeight = int(((0x10000 - (position & 0xffff)) * share) >> 16);
    out.weights.push_back(std::uint16_t(firstWeight));
    int left = kWhole - firstWeight;
    for (; left > share; left -= share) out.weights.push_back(std::uint16_t(share));
    out.weights.push_back(std::uint16_t(left));
    span.count = int(out.weights.size()) - span.weightsAt;
    out.mostPixels = std::max(out.mostPixels, span.count);
  }
  return out;
}

// Columns are handled in groups of four; the lanes of the columns past the
// last are zero.
std::size_t InGroupsOfFour(int columns) { return (std::size_t(columns) + 3) / 4 * 4; }

// Widens red, green, blue bytes to the words the sums take.
void RgbToWords(const std::uint8_t* rgb, std::uint32_t* words, int from, int to) {
  for (int x = from; x < to; ++x) {
    const std::uint8_t* pixel = rgb + std::size_t(x) * 3;
    words[x] = 0xff000000u | std::uint32_t(pixel[0]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[2];
  }
}

#if QV_AREA_STRETCH_SSE2

// Eight 16-bit lanes: two neighbouring pixels' channels side by side
// (b0 b1 g0 g1 r0 r1 a0 a1), or the weights of two pixels (a b a b a b a b).
struct alignas(16) PixelPair {
  std::int16_t lanes[8];
};

// Asks for the pixels 2 KiB on: a picture just decoded is rarely still in
// the cache, and the processor's own prefetch stops at each page's end.
void Prefetch(const void* at) {
  _mm_prefetch(static_cast<const char*>(at) + 2048, _MM_HINT_T0);
}

__m128i Load(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }
void Store(void* at, __m128i value) { _mm_store_si128(static_cast<__m128i*>(at), value); }

#if QV_AREA_STRETCH_AVX2
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
bool HasAvx2() { return false; }
#endif

// A row's sum s (below 2^22) divided by 16, as s + (s & ~0x7fff): s / 2^15
// in the upper half, s mod 2^15 below, so that the vertical pass can weigh
// both halves with SSE2's multiply-adds.
__m128i Halves(__m128i sum) {
  sum = _mm_srli_epi32(sum, 4);
  return _mm_add_epi32(sum, _mm_andnot_si128(_mm_set1_epi32(0x7fff), sum));
}

#endif

// One source row's weighted sums for every target column, each divided by
// 16 (the shift that keeps the vertical sums within 32 bits), for the
// columns rounded up to a group of four (the ones past the last are zero).
//
// With AVX2 each column reads the same number of pixels straight from the
// row's bytes, from its first pixel on, four at a time: two neighbouring
// pixels' channels are picked out side by side as 16-bit lanes
// (b0 b1 g0 g1 r0 r1 0 0) so that one multiply-add weighs both, the pixels
// outside the column's span weighing nothing; the sums are kept whole. With
// SSE2 alone the row is first widened to words and laid out as pixel pairs,
// the first of each at an even index, every column reads the same number of
// pairs from the one holding its first pixel, and the sums are kept as
// Halves.
class RowSums {
 public:
  RowSums(const RgbBytes& from, int toWidth)
      : from_(from), columns_(SpansAlong(from.width, toWidth)),
        width_(InGroupsOfFour(toWidth)), sums_(width_ * kRowsAtOnce, Lanes{}) {
    rows_.fill(-1);
    Prepare();
  }

  // The sums of source row `row`. They are kept until a row kRowsAtOnce
  // further on is asked for, so a round's rows (never more than that, and
  // consecutive) are all at hand, and the next target row, which usually
  // starts on the last one, finds it made.
  const Lanes* Of(int row) {
    const std::size_t slot = std::size_t(row % kRowsAtOnce);
    Lanes* sums = sums_.data() + slot * width_;
    if (rows_[slot] != row) {
      SumRow(from_.bytes + std::size_t(row) * from_.stride, sums);
      rows_[slot] = row;
    }
    return sums;
  }

 private:
  void SumRow(const std::uint8_t* row, Lanes* sums) {
#if QV_AREA_STRETCH_AVX2
    if (avx2_) return SumRgbAvx2(row, sums);
#endif
    RgbToWords(row, rowWords_.data(), 0, from_.width);
    Sum(rowWords_.data(), sums);
  }

#if QV_AREA_STRETCH_SSE2
  void Prepare() {
    avx2_ = HasAvx2();
#if QV_AREA_STRETCH_AVX2
    if (avx2_) return PrepareAvx2();
#endif
    PreparePairs();
  }

  // The weights of columns 2c and 2c + 1 for their i-th pairs lie side by
  // side, at WeightsAt(2c, i) and the next; a column past the last (when
  // their number is odd) weighs nothing.
  void PreparePairs() {
    rowWords_.resize(std::size_t(from_.width));
    pairsEach_ = (columns_.mostPixels + 2) / 2;
    pairs_.assign(std::size_t(from_.width + 1) / 2 + std::size_t(pairsEach_) + 1, PixelPair{});
    const std::size_t columns = columns_.spans.size();
    weights_.assign((columns + 1) / 2 * 2 * std::size_t(pairsEach_), PixelPair{});
    firstPairs_.assign((columns + 1) / 2 * 2, 0);
    for (std::size_t x = 0; x < columns; ++x) {
      const Spans::Span& span = columns_.spans[x];
      firstPairs_[x] = span.first / 2;
      for (int i = 0; i < span.count; ++i) {
        const int at = (span.first & 1) + i;  // pixel within the column's pairs
        const auto weight = std::int16_t(columns_.weights[std::size_t(span.weightsAt + i)]);
        for (int channel = 0; channel < 4; ++channel)
          weights_[WeightsAt(x, at / 2)].lanes[channel * 2 + at % 2] = weight;
      }
    }
  }

  std::size_t WeightsAt(std::size_t column, int pair) const {
    return ((column / 2) * std::size_t(pairsEach_) + std::size_t(pair)) * 2 + column % 2;
  }

  // Lays out the row's pixels.
  void LayOutPairs(const std::uint32_t* pixels) {
    const __m128i zero = _mm_setzero_si128();
    auto put = [&](__m128i four, PixelPair* to) {
      const __m128i next = _mm_srli_si128(four, 4);
      const __m128i both = _mm_unpacklo_epi64(_mm_unpacklo_epi8(four, next),
                                              _mm_unpackhi_epi8(four, next));
      Store(to[0].lanes, _mm_unpacklo_epi8(both, zero));
      Store(to[1].lanes, _mm_unpackhi_epi8(both, zero));
    };
    const int width = from_.width;
    PixelPair* laidOut = pairs_.data();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      Prefetch(pixels + x);
      put(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)), laidOut + x / 2);
    }
    if (x < width) {
      std::uint32_t last[4] = {};
      std::memcpy(last, pixels + x, std::size_t(width - x) * sizeof *pixels);
      PixelPair tail[2];
      put(_mm_loadu_si128(reinterpret_cast<const __m128i*>(last)), tail);
      pairs_[std::size_t(x / 2)] = tail[0];
      if (width - x > 2) pairs_[std::size_t(x / 2) + 1] = tail[1];
    }
  }

  void Sum(const std::uint32_t* pixels, Lanes* sums) {
    LayOutPairs(pixels);
    // Locals, so that the stores cannot be taken to change them.
    const PixelPair* weights = weights_.data();
    const PixelPair* pairs = pairs_.data();
    const int* firstPairs = firstPairs_.data();
    const int each = pairsEach_;
    for (std::size_t x = 0, columns = columns_.spans.size(); x < columns; ++x) {
      const PixelPair* pair = pairs + firstPairs[x];
      const PixelPair* weight = weights + WeightsAt(x, 0);
      __m128i sum = _mm_madd_epi16(Load(pair[0].lanes), Load(weight[0].lanes));
      for (int i = 1; i < each; ++i)
        sum = _mm_add_epi32(sum, _mm_madd_epi16(Load(pair[i].lanes), Load(weight[2 * i].lanes)));
      Store(&sums[x], Halves(sum));
    }
  }

#if QV_AREA_STRETCH_AVX2

  // Column x reads pixels first, first + 1, ... in fours, each four from
  // one load of 16 bytes (its pixels and one more) into both halves of a
  // vector and weighed by one multiply-add, pixels 0, 1 in the first half and
  // 2, 3 in the second. A column whose reads would pass the row's end reads a
  // copy of the row's last pixels instead, padded with zeros.
  void PrepareAvx2() {
    fours_ = (columns_.mostPixels + 3) / 4;
    // The bytes a column reads from its first pixel's on.
    const std::int64_t reach = std::int64_t(fours_) * 12 + 4;
    const std::size_t columns = columns_.spans.size();
    // Columns are summed in twos (a column past the last weighs nothing); the
    // sums of the rest of the group of four stay zero.
    paired_ = (columns + 1) / 2 * 2;
    auto firstOf = [&](std::size_t x) { return columns_.spans[std::min(x, columns - 1)].first; };
    const int width = from_.width;
    // The copy serves from an even column on.
    tailFrom_ = paired_;
    for (std::size_t x = 0; x < paired_ && tailFrom_ == paired_; ++x)
      if (std::int64_t(firstOf(x)) * 3 + reach > std::int64_t(width) * 3) tailFrom_ = x / 2 * 2;
    tailPixel_ = tailFrom_ < paired_ ? firstOf(tailFrom_) : width;
    tail_.assign(std::size_t(width - tailPixel_) * 3 + std::size_t(reach), 0);
    offsets_.resize(paired_);
    fourWeights_.assign(paired_ * std::size_t(fours_), FourWeights{});
    for (std::size_t x = 0; x < paired_; ++x) {
      offsets_[x] = std::size_t(firstOf(x) - (x < tailFrom_ ? 0 : tailPixel_)) * 3;
      if (x >= columns) continue;  // past the last column: weighs nothing
      const Spans::Span& span = columns_.spans[x];
      for (int i = 0; i < span.count; ++i) {
        const auto weight = std::int16_t(columns_.weights[std::size_t(span.weightsAt + i)]);
        FourWeights& four = fourWeights_[x * std::size_t(fours_) + std::size_t(i / 4)];
        for (int channel = 0; channel < 3; ++channel)
          four.lanes[i % 4 / 2 * 8 + channel * 2 + i % 2] = weight;
      }
    }
  }

  QV_TARGET_AVX2 void SumRgbAvx2(const std::uint8_t* row, Lanes* sums) {
    // The usual counts are fixed at compile time, which unrolls them.
    switch (fours_) {
      case 1: return SumAllAvx2<1>(row, sums);
      case 2: return SumAllAvx2<2>(row, sums);
      case 3: return SumAllAvx2<3>(row, sums);
      default: return SumAllAvx2<0>(row, sums);
    }
  }

  // The columns before tailFrom_ from the row, the others from the copy,
  // which is made once the row's end has been asked for ahead.
  template <int kFours>
  QV_TARGET_AVX2 void SumAllAvx2(const std::uint8_t* row, Lanes* sums) {
    SumColumnsAvx2<kFours>(row, 0, tailFrom_, sums);
    if (tailFrom_ == paired_) return;
    std::memcpy(tail_.data(), row + std::size_t(tailPixel_) * 3,
                std::size_t(from_.width - tailPixel_) * 3);
    SumColumnsAvx2<kFours>(tail_.data(), tailFrom_, paired_, sums);
  }

  // Columns from..to, two at a time, the first from `bytes` on: each
  // column's sums come in two halves, which are added across so that the
  // first half of the result is the left column's, the second the right one's.
  template <int kFours>
  QV_TARGET_AVX2 void SumColumnsAvx2(const std::uint8_t* bytes, std::size_t from, std::size_t to,
                                     Lanes* sums) const {
    const int fours = kFours > 0 ? kFours : fours_;
    const auto* weights = reinterpret_cast<const __m256i*>(fourWeights_.data());
    const std::size_t* offsets = offsets_.data();
    for (std::size_t x = from; x < to; x += 2) {
      const __m256i* weight = weights + x * std::size_t(fours);
      Prefetch(bytes + offsets[x]);
      const __m256i left = ColumnAvx2(bytes + offsets[x], weight, fours);
      const __m256i right = ColumnAvx2(bytes + offsets[x + 1], weight + fours, fours);
      const __m256i both = _mm256_add_epi32(_mm256_blend_epi32(left, right, 0xf0),
                                            _mm256_permute2x128_si256(left, right, 0x21));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(&sums[x]), _mm256_srli_epi32(both, 4));
    }
  }

  QV_TARGET_AVX2 static __m256i ColumnAvx2(const std::uint8_t* at, const __m256i* weights,
                                           int fours) {
    // Pixels 0, 1 of 16 bytes in the first half, 2, 3 in the second, their
    // channels in the words' order (blue, green, red) side by side, each byte
    // widened to 16 bits.
    const __m256i pairs = _mm256_setr_epi8(2, -1, 5, -1, 1, -1, 4, -1, 0, -1, 3, -1, -1, -1, -1, -1,
                                           8, -1, 11, -1, 7, -1, 10, -1, 6, -1, 9, -1, -1, -1, -1,
                                           -1);
    __m256i sum = _mm256_setzero_si256();
    for (int four = 0; four < fours; ++four, at += 12) {
      const __m256i pixels =
          _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, pairs),
                                                    _mm256_loadu_si256(weights + four)));
    }
    return sum;
  }

  // Sixteen 16-bit weights: those of the two pixel pairs one multiply-add
  // takes.
  struct alignas(32) FourWeights {
    std::int16_t lanes[16];
  };

  int fours_ = 0;  // fours of pixels to a column
  std::size_t paired_ = 0;  // columns, rounded up to a pair
  std::size_t tailFrom_ = 0;  // the first column read from the copy
  int tailPixel_ = 0;  // the first pixel of the copy
  std::vector<std::uint8_t> tail_;
  std::vector<std::size_t> offsets_;  // where each column's first pixel's bytes are
  std::vector<FourWeights> fourWeights_;
#endif

  bool avx2_ = false;
  int pairsEach_ = 0;
  std::vector<int> firstPairs_;  // each column's first pair
  std::vector<PixelPair> pairs_;
  std::vector<PixelPair> weights_;
#else
  void Prepare() { rowWords_.resize(std::size_t(from_.width)); }

  void Sum(const std::uint32_t* pixels, Lanes* sums) {
    for (std::size_t x = 0; x < columns_.spans.size(); ++x) {
      const Spans::Span& span = columns_.spans[x];
      const std::uint32_t* pixel = pixels + span.first;
      const std::uint16_t* weight = columns_.weights.data() + span.weightsAt;
      Lanes sum{};
      for (int i = 0; i < span.count; ++i) {
        const std::uint32_t word = pixel[i];
        sum += Lanes{word & 0xff, word >> 8 & 0xff, word >> 16 & 0xff, word >> 24} * weight[i];
      }
      sums[x] = sum >> 4;
    }
  }

#endif

  RgbBytes from_;
  Spans columns_;
  std::size_t width_;  // columns, rounded up to a group of four
  std::vector<Lanes> sums_;  // kRowsAtOnce rows of sums
  std::array<int, kRowsAtOnce> rows_;  // the source row whose sums each holds
  std::vector<std::uint32_t> rowWords_;  // a row widened to words
};

// A target row's weighted sums of its source rows' sums, column by column,
// kRowsAtOnce source rows at most at a time: the totals of the first round
// start from zero, those of a round that does not finish the row are kept
// for the next, and the last round writes the row's pixels, each channel the
// total's top byte.
#if QV_AREA_STRETCH_SSE2

// With SSE2 alone the lower and upper halves of each sum are weighed apart
// and joined when the row is written; with AVX2 the sums are whole and are
// weighed as they are.
class ColumnTotals {
 public:
  explicit ColumnTotals(int toWidth)
      : width_(toWidth), low_(InGroupsOfFour(toWidth)), high_(InGroupsOfFour(toWidth)) {}

  // `line` is null for a round that does not finish the row.
  void Add(const Lanes* const* sums, const int* weights, int count, bool first,
           std::uint32_t* line) {
    switch (count) {
      case 1: return AddRows<1>(sums, weights, first, line);
      case 2: return AddRows<2>(sums, weights, first, line);
      case 3: return AddRows<3>(sums, weights, first, line);
      default: return AddRows<4>(sums, weights, first, line);
    }
  }

 private:
  static_assert(kRowsAtOnce == 4);

  template <int kCount>
  void AddRows(const Lanes* const* sums, const int* weights, bool first, std::uint32_t* line) {
#if QV_AREA_STRETCH_AVX2
    if (avx2_) return AddRowsAvx2<kCount>(sums, weights, first, line);
#endif
    __m128i onLow[kCount], onHigh[kCount];
    for (int i = 0; i < kCount; ++i) {
      onLow[i] = _mm_set1_epi32(weights[i]);
      onHigh[i] = _mm_set1_epi32(weights[i] << 16);
    }
    for (std::size_t x = 0, columns = low_.size(); x < columns; x += 4) {
      __m128i low[4], high[4];
#pragma GCC unroll 4
      for (std::size_t c = 0; c < 4; ++c) {
        low[c] = first ? _mm_setzero_si128() : Load(&low_[x + c]);
        high[c] = first ? _mm_setzero_si128() : Load(&high_[x + c]);
#pragma GCC unroll 4
        for (int i = 0; i < kCount; ++i) {
          const __m128i sum = Load(&sums[i][x + c]);
          low[c] = _mm_add_epi32(low[c], _mm_madd_epi16(sum, onLow[i]));
          high[c] = _mm_add_epi32(high[c], _mm_madd_epi16(sum, onHigh[i]));
        }
      }
      if (line == nullptr) {
        for (std::size_t c = 0; c < 4; ++c) {
          Store(&low_[x + c], low[c]);
          Store(&high_[x + c], high[c]);
        }
        continue;
      }
      auto channels = [&](std::size_t c) {
        return _mm_srli_epi32(_mm_add_epi32(low[c], _mm_slli_epi32(high[c], 15)), 24);
      };
      Put(line, x, _mm_packus_epi16(_mm_packs_epi32(channels(0), channels(1)),
                                    _mm_packs_epi32(channels(2), channels(3))));
    }
  }

  // Writes the four pixels from column x on whose channels `bytes` holds,
  // those that are in the row.
  void Put(std::uint32_t* line, std::size_t x, __m128i bytes) const {
    const __m128i words = _mm_or_si128(bytes, _mm_set1_epi32(int(0xff000000u)));
    const std::size_t count = std::min<std::size_t>(4, std::size_t(width_) - x);
    if (count == 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), words);
    } else {
      alignas(16) std::uint32_t four[4];
      Store(four, words);
      std::memcpy(line + x, four, count * sizeof *line);
    }
  }

#if QV_AREA_STRETCH_AVX2
  // Two columns to a vector, four at a time; the totals are kept in low_.
  template <int kCount>
  QV_TARGET_AVX2 void AddRowsAvx2(const Lanes* const* sums, const int* weights, bool first,
                                  std::uint32_t* line) {
    __m256i on[kCount];
    for (int i = 0; i < kCount; ++i) on[i] = _mm256_set1_epi32(weights[i]);
    auto at = [](const Lanes* lanes) { return reinterpret_cast<const __m256i*>(lanes); };
    for (std::size_t x = 0, columns = low_.size(); x < columns; x += 4) {
      __m256i totals[2];
#pragma GCC unroll 2
      for (std::size_t c = 0; c < 2; ++c) {
        totals[c] = first ? _mm256_setzero_si256() : _mm256_loadu_si256(at(&low_[x + 2 * c]));
#pragma GCC unroll 4
        for (int i = 0; i < kCount; ++i)
          totals[c] = _mm256_add_epi32(
              totals[c], _mm256_mullo_epi32(_mm256_loadu_si256(at(&sums[i][x + 2 * c])), on[i]));
      }
      if (line == nullptr) {
        for (std::size_t c = 0; c < 2; ++c)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(&low_[x + 2 * c]), totals[c]);
        continue;
      }
      // Packed within each half: columns x, x + 2 in the first, x + 1, x + 3
      // in the second.
      const __m256i packed = _mm256_packs_epi32(_mm256_srli_epi32(totals[0], 24),
                                                _mm256_srli_epi32(totals[1], 24));
      const __m256i bytes = _mm256_packus_epi16(packed, packed);
      Put(line, x, _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes),
                                      _mm256_extracti128_si256(bytes, 1)));
    }
  }

  bool avx2_ = HasAvx2();
#endif

  int width_;
  std::vector<Lanes> low_, high_;
};

#else

class ColumnTotals {
 public:
  explicit ColumnTotals(int toWidth) : totals_(std::size_t(toWidth)) {}

  void Add(const Lanes* const* sums, const int* weights, int count, bool first,
           std::uint32_t* line) {
    for (std::size_t x = 0; x < totals_.size(); ++x) {
      Lanes total = first ? Lanes{} : totals_[x];
      for (int i = 0; i < count; ++i) total += sums[i][x] * std::uint32_t(weights[i]);
      if (line == nullptr) {
        totals_[x] = total;
      } else {
        const Lanes channels = total >> 24;
        line[x] = 0xff000000u | channels[2] << 16 | channels[1] << 8 | channels[0];
      }
    }
  }

 private:
  std::vector<Lanes> totals_;
};

#endif

}  // namespace

bool AreaShrinkTakes(int fromWidth, int fromHeight, int toWidth, int toHeight) {
  // The share of a target pixel is worked out as (to << 14) + from - 1 in
  // an int; beyond that the weights are not defined.
  auto fits = [](int from, int to) {
    return to > 0 && to < from && (std::int64_t(to) << 14) + from - 1 <= INT_MAX;
  };
  return fits(fromWidth, toWidth) && fits(fromHeight, toHeight);
}

bool AreaShrink(const RgbBytes& from, std::uint32_t* out, int toWidth, int toHeight) {
  if (from.bytes == nullptr || from.stride < std::size_t(from.width) * 3 ||
      !AreaShrinkTakes(from.width, from.height, toWidth, toHeight))
    return false;
  try {
    RowSums rows(from, toWidth);
    ColumnTotals totals(toWidth);
    const Spans lines = SpansAlong(from.height, toHeight);
    for (int y = 0; y < toHeight; ++y) {
      const Spans::Span& span = lines.spans[std::size_t(y)];
      for (int i = 0; i < span.count; i += kRowsAtOnce) {
        const int count = std::min(kRowsAtOnce, span.count - i);
        const Lanes* sums[kRowsAtOnce];
        int weights[kRowsAtOnce];
        for (int j = 0; j < count; ++j) {
          sums[j] = rows.Of(span.first + i + j);
          weights[j] = lines.weights[std::size_t(span.weightsAt + i + j)];
        }
        const bool last = i + count == span.count;
        totals.Add(sums, weights, count, i == 0,
                   last ? out + std::size_t(y) * std::size_t(toWidth) : nullptr);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace qv::imaging
