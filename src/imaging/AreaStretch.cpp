#include "imaging/AreaStretch.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

// SSE2 is part of every x86-64 processor, so the vectorised sums need no
// check at run time; QV_AREA_STRETCH_PLAIN builds the plain sums instead, as
// on other processors (the tests build both).
#if defined(__SSE2__) && !defined(QV_AREA_STRETCH_PLAIN)
#define QV_AREA_STRETCH_SSE2 1
#include <emmintrin.h>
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

#if QV_AREA_STRETCH_SSE2

// Eight 16-bit lanes: two neighbouring pixels' channels side by side
// (b0 b1 g0 g1 r0 r1 a0 a1), or the weights of two pixels (a b a b a b a b).
struct alignas(16) PixelPair {
  std::int16_t lanes[8];
};

__m128i Load(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }
void Store(void* at, __m128i value) { _mm_store_si128(static_cast<__m128i*>(at), value); }

#endif

// One source row's weighted sums for every target column, each divided by
// 16 (the shift that keeps the vertical sums within 32 bits).
//
// With SSE2 the row is first laid out as pixel pairs, the first of each at an even index, so that
// one multiply-add weighs two pixels; every column reads the same number of
// pairs from the one holding its first pixel, the pixels outside its span
// weighing nothing and the pairs past the row's end being zero.
//
// A sum s (below 2^18) is kept as two 16-bit halves, s mod 2^15 and
// s / 2^15, so that the vertical pass can weigh it with multiply-adds too.
class RowSums {
 public:
  RowSums(const XrgbWords& from, int toWidth)
      : from_(from), columns_(SpansAlong(from.width, toWidth)),
        sums_(InGroupsOfFour(toWidth), Lanes{}) {
    PrepareWeights();
  }

  // The sums of source row `row`; the last row asked for is kept, since the
  // next target row usually starts on it.
  const Lanes* Of(int row) {
    if (row != row_) {
      Sum(from_.words + std::size_t(row) * from_.stride);
      row_ = row;
    }
    return sums_.data();
  }

 private:
#if QV_AREA_STRETCH_SSE2
  void PrepareWeights() {
    pairsEach_ = (columns_.mostPixels + 2) / 2;
    pairs_.assign(std::size_t(from_.width + 1) / 2 + std::size_t(pairsEach_) + 1, PixelPair{});
    weights_.assign(columns_.spans.size() * std::size_t(pairsEach_), PixelPair{});
    for (std::size_t x = 0; x < columns_.spans.size(); ++x) {
      const Spans::Span& span = columns_.spans[x];
      std::int16_t* weights = weights_[x * std::size_t(pairsEach_)].lanes;
      for (int i = 0; i < span.count; ++i) {
        const int at = (span.first & 1) + i;  // pixel within the column's pairs
        const auto weight = std::int16_t(columns_.weights[std::size_t(span.weightsAt + i)]);
        for (int channel = 0; channel < 4; ++channel)
          weights[(at / 2) * 8 + channel * 2 + at % 2] = weight;
      }
    }
  }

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
    int x = 0;
    for (; x + 4 <= width; x += 4)
      put(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)), &pairs_[std::size_t(x / 2)]);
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
    LayOutPairs(pixels);
    const PixelPair* weights = weights_.data();
    const __m128i low15 = _mm_set1_epi32(0x7fff);
    for (std::size_t x = 0; x < columns_.spans.size(); ++x, weights += pairsEach_) {
      const PixelPair* pair = &pairs_[std::size_t(columns_.spans[x].first / 2)];
      __m128i sum = _mm_madd_epi16(Load(pair[0].lanes), Load(weights[0].lanes));
      for (int i = 1; i < pairsEach_; ++i)
        sum = _mm_add_epi32(sum, _mm_madd_epi16(Load(pair[i].lanes), Load(weights[i].lanes)));
      sum = _mm_srli_epi32(sum, 4);
      // s + (s & ~0x7fff) puts s / 2^15 in the upper half, s mod 2^15 below.
      Store(&sums_[x], _mm_add_epi32(sum, _mm_andnot_si128(low15, sum)));
    }
  }

  int pairsEach_ = 0;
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

  XrgbWords from_;
  Spans columns_;
  std::vector<Lanes> sums_;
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
    const __m128i onLow = _mm_set1_epi32(weight), onHigh = _mm_set1_epi32(weight << 16);
    for (std::size_t x = 0; x < low_.size(); ++x) {
      const __m128i sum = Load(&sums[x]);
      __m128i low = _mm_madd_epi16(sum, onLow), high = _mm_madd_epi16(sum, onHigh);
      if (!first) {
        low = _mm_add_epi32(low, Load(&low_[x]));
        high = _mm_add_epi32(high, Load(&high_[x]));
      }
      Store(&low_[x], low);
      Store(&high_[x], high);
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

bool AreaShrink(const XrgbWords& from, std::uint32_t* out, int toWidth, int toHeight) {
  if (from.words == nullptr || from.stride < std::size_t(from.width) ||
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
