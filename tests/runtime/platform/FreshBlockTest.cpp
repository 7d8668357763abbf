// Populating a fresh block (a picture buffer the decoder is about to fill):
// populated, it fills without faults, however much of it was mapped in before.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/platform/Platform.h"

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

constexpr std::size_t kBlock = kMiB;

// Minor faults taken while writing every page of the block.
long FaultsFilling(char* block) {
  const long before = MinorFaults();
  std::memset(block, 0x5A, kBlock);
  // Keeps the compiler from dropping the writes.
  asm volatile("" : : "r"(block) : "memory");
  return MinorFaults() - before;
}

// How many pages of the block are not mapped in.
std::size_t PagesMissing(char* block) {
  const std::size_t pages = kBlock / 4096;
  std::vector<unsigned char> resident(pages);
  if (::mincore(block, kBlock, resident.data()) != 0) return pages;
  return std::size_t(std::count_if(resident.begin(), resident.end(),
                                   [](unsigned char r) { return (r & 1) == 0; }));
}

// A block no page of which was touched yet, as a new picture buffer is.
char* FreshBlock() {
  void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : static_cast<char*>(block);
}

bool KernelCanPopulate() {
#ifdef MADV_POPULATE_WRITE
  char* probe = FreshBlock();
  const bool can = probe && ::madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
  if (probe) ::munmap(probe, kBlock);
  return can;
#else
  return false;
#endif
}

TEST(FreshBlockTest, APopulatedBlockFillsWithoutFaults) {
  if (!KernelCanPopulate()) GTEST_SKIP() << "the kernel cannot populate memory";
  char* block = FreshBlock();
  ASSERT_NE(block, nullptr);
  // Not page-aligned, as a buffer from the allocator need not be.
  qv::platform::PopulateFreshBlock(block + 16, kBlock - 16);
  EXPECT_LT(FaultsFilling(block), 16);
  ::munmap(block, kBlock);
}

// A block the allocator hands out again may be partly mapped in already
// (the end of a freed block, then fresh pages): the pages still missing are
// populated all the same.
TEST(FreshBlockTest, APartlyMappedBlockIsPopulatedWhole) {
  if (!KernelCanPopulate()) GTEST_SKIP() << "the kernel cannot populate memory";
  for (const std::size_t touched : {std::size_t(4096), kBlock / 2, kBlock - 4096}) {
    char* block = FreshBlock();
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, touched);
    qv::platform::PopulateFreshBlock(block, kBlock);
    EXPECT_EQ(PagesMissing(block), 0u) << touched << " bytes mapped in before";
    ::munmap(block, kBlock);
  }
}

// The control for the case above: untouched, the block faults once a page
// (256 pages), so the count above is telling.
TEST(FreshBlockTest, WithoutItEveryPageFaults) {
  char* block = FreshBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_GT(FaultsFilling(block), 128);
  ::munmap(block, kBlock);
}

}  // namespace
