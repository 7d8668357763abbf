// What ApplySkin hands the engine, checked through the recording engine.
#include <climits>
#include <cstring>

#include "SkinLengths.h"
#include "SkinTestSupport.h"
#include "base/ByteBuffer.h"
#include "skin/ApplySkin.h"
#include "skin/SkinTable.h"

namespace qv::skintest {
namespace {

// 64-bit FNV-1a with its standard offset basis and prime, wrapping modulo 2^64, so each skin is
// compared with the engine's recorded hash by one number instead of byte by byte.
std::uint64_t Fnv1a(ByteView bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// What the engine must receive for a number outside the table: one call with null data and zero
// length, a non-null empty text, and all three adjustments zero.
void ExpectNoDataCall(const RecordedAttach& call) {
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.data, nullptr);
  EXPECT_EQ(call.length, 0);
  ASSERT_NE(call.text, nullptr) << "the skin text is the empty text, not null";
  EXPECT_STREQ(call.textCopy, "");
  EXPECT_EQ(call.hue, 0);
  EXPECT_EQ(call.saturation, 0);
  EXPECT_EQ(call.value, 0);
}

// The recording engine is put in the run directory before each test, so ApplySkin binds to it and
// its records can be read back.
class ApplySkinTest : public RunDirectoryTest {
 protected:
  void SetUp() override {
    RunDirectoryTest::SetUp();
    InstallRecordingEngine();
  }
  // Forgets earlier calls once the engine has been loaded.
  void ClearRecord() {
    if (IsLoaded(EnginePath())) ResetRecording(EnginePath(), 0);
  }
};

// Skin numbers start at 1, so skin 25 is SkinTable[24].
TEST_F(ApplySkinTest, Skin25IsAPrivateStoredCopyWithEmptyTextAndNoAdjustment) {
  ApplySkin(25);
  const RecordedAttach call = RecordOf(EnginePath());
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.length, 34523);
  EXPECT_EQ(std::memcmp(call.head, ".SHE\x00\x03", 6), 0);
  const unsigned char header[8] = {1, 0, 0, 0, 0xDB, 0x86, 0, 0};  // 1, 34,523
  EXPECT_EQ(std::memcmp(call.header, header, 8), 0) << "the copy keeps the stored header";
  // Data equal to the stored bytes just past the header would mean the engine was handed the table
  // itself, not a copy.
  EXPECT_NE(call.data, SkinTable[24] + kStoredHeaderSize) << "the engine gets a copy";
  ASSERT_NE(call.text, nullptr);
  EXPECT_STREQ(call.textCopy, "");
  EXPECT_EQ(call.hue, 0);
  EXPECT_EQ(call.saturation, 0);
  EXPECT_EQ(call.value, 0);
}

TEST_F(ApplySkinTest, EveryNumberSelectsItsOwnSkin) {
  for (int n = 1; n <= kSkinCount; ++n) {
    SCOPED_TRACE("skin " + std::to_string(n));
    // Clears the record so that calls == 1 counts only this number's call.
    ClearRecord();
    ApplySkin(n);
    const RecordedAttach call = RecordOf(EnginePath());
    // Length and hash are checked against the stored bytes after the header, while the 8 header
    // bytes are checked against the table entry itself.
    const ByteView skin = StoredBytes(SkinTable[n - 1]);
    EXPECT_EQ(call.calls, 1);
    EXPECT_EQ(call.length, static_cast<int>(skin.size()));
    EXPECT_EQ(call.hash, Fnv1a(skin));
    EXPECT_EQ(std::memcmp(call.header, SkinTable[n - 1], 8), 0);
    EXPECT_STREQ(call.textCopy, "");
  }
}

// 1 and 33 are the table's ends (34 is outside it, below).
TEST_F(ApplySkinTest, FirstAndLastSkinHaveTheirTableLengths) {
  ApplySkin(1);
  EXPECT_EQ(RecordOf(EnginePath()).length, int(skins::kSkinLengths.front().file));
  ApplySkin(33);
  EXPECT_EQ(RecordOf(EnginePath()).length, int(skins::kSkinLengths.back().file));
  // No ClearRecord between the two calls, so the same loaded engine's count reaches 2.
  EXPECT_EQ(RecordOf(EnginePath()).calls, 2) << "the binding is reused";
}

TEST_F(ApplySkinTest, NumbersOutsideTheTableHandNoSkin) {
  // Besides the neighbours of the range, the int extremes test the range check where arithmetic on
  // the number would wrap.
  for (int n : {0, 34, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE("number " + std::to_string(n));
    ClearRecord();
    ApplySkin(n);
    ExpectNoDataCall(RecordOf(EnginePath()));
  }
}

// The preload hands the engine the stored skin itself, and nothing else.
TEST_F(ApplySkinTest, PreloadHandsTheEngineTheStoredSkin) {
  // The preload is recorded on its own: the attach count stays 0 until ApplySkin, and ApplySkin
  // does not preload a second time.
  PreloadSkin(25);
  const RecordedPreload preload = PreloadRecordOf(EnginePath());
  const ByteView skin = StoredBytes(SkinTable[24]);
  EXPECT_EQ(preload.calls, 1);
  EXPECT_EQ(preload.length, 34523);
  EXPECT_EQ(preload.hash, Fnv1a(skin));
  EXPECT_EQ(RecordOf(EnginePath()).calls, 0) << "nothing is applied yet";
  ApplySkin(25);
  EXPECT_EQ(RecordOf(EnginePath()).calls, 1);
  EXPECT_EQ(PreloadRecordOf(EnginePath()).calls, 1);
}

TEST_F(ApplySkinTest, PreloadOfANumberOutsideTheTableDoesNothing) {
  // The engine is removed first, so its absence afterwards shows that out-of-range preloads return
  // before installing anything.
  fs::remove(EnginePath());
  for (int n : {0, 34, -1}) PreloadSkin(n);
  EXPECT_FALSE(fs::exists(EnginePath())) << "not even the engine is installed";
}

}  // namespace
}  // namespace qv::skintest
