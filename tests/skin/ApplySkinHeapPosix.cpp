// What ApplySkin allocates around the engine call, counted on glibc's heap.
#include <cstdlib>
#include <cstring>

#include "HeapInUse.h"
#include "SkinTestSupport.h"
#include "skin/ApplySkin.h"

namespace qv::skintest {
namespace {

constexpr std::size_t kSkin25CopySize = 34523 + 8;

// With glibc's thread cache off (as ctest runs these tests) the count of
// blocks in use is exact; otherwise freed blocks parked in the cache still
// count, and only a leak of a skin's size is told apart.
bool HeapCountIsExact() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables != nullptr && std::strstr(tunables, "glibc.malloc.tcache_count=0") != nullptr;
}

void ExpectNothingLeft(std::size_t before, std::size_t after) {
  if (HeapCountIsExact()) {
    EXPECT_EQ(after, before);
  } else {
    EXPECT_LT(after, before + kSkin25CopySize);
  }
}

class ApplySkinHeapTest : public RunDirectoryTest {
 protected:
  void SetUp() override {
    RunDirectoryTest::SetUp();
    InstallRecordingEngine();
  }
};

// The copy is live during the call and gone afterwards, whatever the engine
// answers.
TEST_F(ApplySkinHeapTest, ReleasesTheCopyAfterTheCall) {
  if (HeapInUse() == 0) GTEST_SKIP() << "no heap statistics (replaced allocator)";
  for (int engineResult : {0, 7}) {
    SCOPED_TRACE("engine result " + std::to_string(engineResult));
    ApplySkin(25);  // binds the engine and settles one-time allocations
    ResetRecording(EnginePath(), engineResult);
    const std::size_t before = HeapInUse();
    ApplySkin(25);
    const std::size_t after = HeapInUse();
    const RecordedAttach call = RecordOf(EnginePath());
    EXPECT_EQ(call.calls, 1);
    EXPECT_GE(call.heapInUse, before + kSkin25CopySize);
    ExpectNothingLeft(before, after);
  }
}

TEST_F(ApplySkinHeapTest, OutOfRangeNumberAllocatesNothing) {
  if (HeapInUse() == 0) GTEST_SKIP() << "no heap statistics (replaced allocator)";
  ApplySkin(0);
  ResetRecording(EnginePath(), 0);
  const std::size_t before = HeapInUse();
  ApplySkin(-1);
  ExpectNothingLeft(before, HeapInUse());
  const std::size_t during = RecordOf(EnginePath()).heapInUse;
  if (HeapCountIsExact()) {
    EXPECT_EQ(during, before);
  } else {
    EXPECT_LT(during, before + kSkin25CopySize);
  }
}

}  // namespace
}  // namespace qv::skintest
