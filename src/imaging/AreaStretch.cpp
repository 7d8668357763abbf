#include "imaging/AreaStretch.h"

#include <algorithm>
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
void Prefetch(const std::uint32_t* at) {
  _mm_prefetch(reinterpret_cast<const char*>(at) + 2048, _MM_HINT_T0);
}

__m128i Load(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }
void Store(void* at, __m128i value) { _mm_store_si128(static_cast<__m128i*>(at), value); }

#if QV_AREA_STRETCH_AVX2
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
bool HasAvx2() { return false; }
#endif

#endif

// One source row's weighted sums for every target column, each divided by
// 16 (the shift that keeps the vertical sums within 32 bits).
//
// With SSE2 the row is first laid out as pixel pairs, the first of each at
// an even index, so that one multiply-add weighs two pixels; every column
// reads the same number of pairs from the one holding its first pixel, the
// pixels outside its span weighing nothing and the pairs past the row's end
// being zero. A sum s (below 2^18) is then kept as two 16-bit halves,
// s mod 2^15 and s / 2^15, so that the vertical pass can weigh it with
// multiply-adds too.
class RowSums {
 public:
  RowSums(const RgbBytes& from, int toWidth)
      : from_(from), columns_(SpansAlong(from.width, toWidth)),
        sums_(InGroupsOfFour(toWidth), Lanes{}), rowWords_(std::size_t(from.width)) {
    PrepareWeights();
  }

  // The sums of source row `row`; the last row asked for is kept, since the
  // next target row usually starts on it.
  const Lanes* Of(int row) {
    if (row != row_) {
      SumRow(from_.bytes + std::size_t(row) * from_.stride);
      row_ = row;
    }
    return sums_.data();
  }

 private:
  // A row is laid out straight from its bytes with AVX2; otherwise it is
  // widened to words first.
  void SumRow(const std::uint8_t* row) {
#if QV_AREA_STRETCH_AVX2
    if (avx2_) return SumRgbAvx2(row);
#endif
    RgbToWords(row, rowWords_.data(), 0, from_.width);
    Sum(rowWords_.data());
  }

#if QV_AREA_STRETCH_SSE2
  // The weights of columns 2c and 2c + 1 for their i-th pairs lie side by
  // side, at WeightsAt(2c, i) and the next; a column past the last (when
  // their number is odd) weighs nothing.
  void PrepareWeights() {
    avx2_ = HasAvx2();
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

  // Lays out the row's pixels from `x` on.
  void LayOutPairs(const std::uint32_t* pixels, int x) {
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

  void Sum(const std::uint32_t* pixels) {
    LayOutPairs(pixels, 0);
    // Locals, so that the stores cannot be taken to change them.
    const PixelPair* weights = weights_.data();
    const PixelPair* pairs = pairs_.data();
    const int* firstPairs = firstPairs_.data();
    const int each = pairsEach_;
    Lanes* sums = sums_.data();
    for (std::size_t x = 0, columns = columns_.spans.size(); x < columns; ++x) {
      const PixelPair* pair = pairs + firstPairs[x];
      const PixelPair* weight = weights + WeightsAt(x, 0);
      __m128i sum = _mm_madd_epi16(Load(pair[0].lanes), Load(weight[0].lanes));
      for (int i = 1; i < each; ++i)
        sum = _mm_add_epi32(sum, _mm_madd_epi16(Load(pair[i].lanes), Load(weight[2 * i].lanes)));
      Store(&sums[x], Halves(sum));
    }
  }

  // The sum divided by 16, as s + (s & ~0x7fff): s / 2^15 in the upper half,
  // s mod 2^15 below.
  static __m128i Halves(__m128i sum) {
    sum = _mm_srli_epi32(sum, 4);
    return _mm_add_epi32(sum, _mm_andnot_si128(_mm_set1_epi32(0x7fff), sum));
  }

#if QV_AREA_STRETCH_AVX2
  // Stores eight pixels whose channels `eight` holds as bytes, pixels x and
  // x + 1, x + 4 and x + 5 in its first lane, the others in its second, each
  // pair interleaved by channel: widened to 16 bits, they are four pairs.
  QV_TARGET_AVX2 static void PutEight(__m256i eight, PixelPair* to) {
    const __m256i zero = _mm256_setzero_si256();
    auto* at = reinterpret_cast<__m256i*>(to->lanes);
    _mm256_storeu_si256(at, _mm256_unpacklo_epi8(eight, zero));
    _mm256_storeu_si256(at + 1, _mm256_unpackhi_epi8(eight, zero));
  }

  QV_TARGET_AVX2 void SumRgbAvx2(const std::uint8_t* rgb) {
    // Eight pixels (24 bytes) at a time from 32 bytes read: the 4-byte pieces
    // holding pixels x, x + 1, x + 4 and x + 5 go to the first lane, those of
    // x + 2, x + 3, x + 6 and x + 7 to the second, and each pair's bytes are
    // picked out by channel in the words' order (blue, green, red; the fourth
    // channel is zero, the result's is set whole). The 32 bytes stay within
    // the row while x + 11 <= width; the rest is widened to words first.
    const __m256i pieces = _mm256_setr_epi32(0, 1, 3, 4, 1, 2, 4, 5);
    const __m256i byChannel =
        _mm256_setr_epi8(2, 5, 1, 4, 0, 3, -1, -1, 10, 13, 9, 12, 8, 11, -1, -1,  //
                         4, 7, 3, 6, 2, 5, -1, -1, 12, 15, 11, 14, 10, 13, -1, -1);
    int x = 0;
    for (; x + 11 <= from_.width; x += 8) {
      const std::uint8_t* at = rgb + std::size_t(x) * 3;
      _mm_prefetch(reinterpret_cast<const char*>(at) + 2048, _MM_HINT_T0);
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      PutEight(_mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, pieces), byChannel),
               &pairs_[std::size_t(x / 2)]);
    }
    RgbToWords(rgb, rowWords_.data(), x, from_.width);
    LayOutPairs(rowWords_.data(), x);
    SumColumnsAvx2();
  }

  QV_TARGET_AVX2 void SumColumnsAvx2() {
    // Two columns at a time, one in each lane.
    const auto* weights = reinterpret_cast<const __m256i*>(weights_.data());
    const PixelPair* pairs = pairs_.data();
    const int* firstPairs = firstPairs_.data();
    const int each = pairsEach_;
    Lanes* sums = sums_.data();
    for (std::size_t column = 0, columns = firstPairs_.size(); column < columns; column += 2) {
      const PixelPair* left = pairs + firstPairs[column];
      const PixelPair* right = pairs + firstPairs[column + 1];
      __m256i sum = _mm256_setzero_si256();
      for (int i = 0; i < each; ++i, ++weights) {
        const __m256i both = _mm256_inserti128_si256(
            _mm256_castsi128_si256(Load(left[i].lanes)), Load(right[i].lanes), 1);
        sum = _mm256_add_epi32(sum, _mm256_madd_epi16(both, _mm256_loadu_si256(weights)));
      }
      Store(&sums[column], Halves(_mm256_castsi256_si128(sum)));
      Store(&sums[column + 1], Halves(_mm256_extracti128_si256(sum, 1)));
    }
  }
#endif

  bool avx2_ = false;
  int pairsEach_ = 0;
  std::vector<int> firstPairs_;  // each column's first pair
  std::vector<PixelPair> pairs_;
  std::vector<PixelPair> weights_;
#else
  void PrepareWeights() {}

  void Sum(const std::uint32_t* pixels) {
    for (std::size_t x = 0; x < columns_.spans.size(); ++x) {
      const Spans::Span& span = columns_.spans[x];
      const std::uint32_t* pixel = pixels + span.first;
      const std::uint16_t* weight = columns_.weights.data() + span.weightsAt;
      Lanes sum{};
      for (int i = 0; i < span.count; ++i) {
        const std::uint32_t word = pixel[i];
        sum += Lanes{word & 0xff, word >> 8 & 0xff, word >> 16 & 0xff, word >> 24} * weight[i];
      }
      sums_[x] = sum >> 4;
    }
  }

#endif

  RgbBytes from_;
  Spans columns_;
  std::vector<Lanes> sums_;
  std::vector<std::uint32_t> rowWords_;  // a row widened to words
  int row_ = -1;
};

#if QV_AREA_STRETCH_SSE2

// A target row's weighted sums of its source rows' sums, column by column:
// the lower and the upper halves of each sum weighed apart, then joined.
class ColumnTotals {
 public:
  explicit ColumnTotals(int toWidth)
      : width_(toWidth), low_(InGroupsOfFour(toWidth)), high_(InGroupsOfFour(toWidth)) {}

  void Add(const Lanes* sums, int weight, bool first) {
#if QV_AREA_STRETCH_AVX2
    if (avx2_) return AddAvx2(sums, weight, first);
#endif
    const __m128i onLow = _mm_set1_epi32(weight), onHigh = _mm_set1_epi32(weight << 16);
    Lanes* lows = low_.data();
    Lanes* highs = high_.data();
    for (std::size_t x = 0, columns = low_.size(); x < columns; ++x) {
      const __m128i sum = Load(&sums[x]);
      __m128i low = _mm_madd_epi16(sum, onLow), high = _mm_madd_epi16(sum, onHigh);
      if (!first) {
        low = _mm_add_epi32(low, Load(&lows[x]));
        high = _mm_add_epi32(high, Load(&highs[x]));
      }
      Store(&lows[x], low);
      Store(&highs[x], high);
    }
  }

  // Each channel is the total's top byte; four columns are packed at once.
  void Write(std::uint32_t* line) const {
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    auto channels = [&](std::size_t x) {
      const __m128i total =
          _mm_add_epi32(Load(&low_[x]), _mm_slli_epi32(Load(&high_[x]), 15));
      return _mm_srli_epi32(total, 24);
    };
    for (std::size_t x = 0; x < low_.size(); x += 4) {
      const __m128i words = _mm_or_si128(
          opaque, _mm_packus_epi16(_mm_packs_epi32(channels(x), channels(x + 1)),
                                   _mm_packs_epi32(channels(x + 2), channels(x + 3))));
      const std::size_t count = std::min<std::size_t>(4, std::size_t(width_) - x);
      if (count == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), words);
      } else {
        alignas(16) std::uint32_t four[4];
        Store(four, words);
        std::memcpy(line + x, four, count * sizeof *line);
      }
    }
  }

 private:
#if QV_AREA_STRETCH_AVX2
  // Two columns at a time (there are four to a group).
  QV_TARGET_AVX2 void AddAvx2(const Lanes* sums, int weight, bool first) {
    const __m256i onLow = _mm256_set1_epi32(weight), onHigh = _mm256_set1_epi32(weight << 16);
    Lanes* lows = low_.data();
    Lanes* highs = high_.data();
    for (std::size_t x = 0, columns = low_.size(); x < columns; x += 2) {
      const __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&sums[x]));
      __m256i low = _mm256_madd_epi16(sum, onLow), high = _mm256_madd_epi16(sum, onHigh);
      auto* lowAt = reinterpret_cast<__m256i*>(&lows[x]);
      auto* highAt = reinterpret_cast<__m256i*>(&highs[x]);
      if (!first) {
        low = _mm256_add_epi32(low, _mm256_loadu_si256(lowAt));
        high = _mm256_add_epi32(high, _mm256_loadu_si256(highAt));
      }
      _mm256_storeu_si256(lowAt, low);
      _mm256_storeu_si256(highAt, high);
    }
  }
#endif

  bool avx2_ = HasAvx2();
  int width_;
  std::vector<Lanes> low_, high_;
};

#else

class ColumnTotals {
 public:
  explicit ColumnTotals(int toWidth) : totals_(std::size_t(toWidth)) {}

  void Add(const Lanes* sums, int weight, bool first) {
    for (std::size_t x = 0; x < totals_.size(); ++x)
      totals_[x] = (first ? Lanes{} : totals_[x]) + sums[x] * std::uint32_t(weight);
  }

  void Write(std::uint32_t* line) const {
    for (std::size_t x = 0; x < totals_.size(); ++x) {
      const Lanes channels = totals_[x] >> 24;
      line[x] = 0xff000000u | channels[2] << 16 | channels[1] << 8 | channels[0];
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
      for (int i = 0; i < span.count; ++i)
        totals.Add(rows.Of(span.first + i), lines.weights[std::size_t(span.weightsAt + i)], i == 0);
      totals.Write(out + std::size_t(y) * std::size_t(toWidth));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace qv::imaging
