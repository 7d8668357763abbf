// Prefaulting. The heap: allocations that grow into the prefaulted top do not
// fault page by page; where the allocator would unmap the block, nothing is
// claimed. A fresh block (a picture buffer the decoder is about to fill):
// populated, it fills without faults. ctest runs every case in a fresh
// process, so each starts from the allocator's defaults.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "runtime/Platform.h"

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Minor faults taken while writing every page of a fresh 2 MiB block.
long FaultsTouchingTwoMiB() {
  const long before = MinorFaults();
  auto* block = static_cast<char*>(std::malloc(2 * kMiB));
  std::memset(block, 0x5A, 2 * kMiB);
  // Keeps the compiler from dropping the block and its writes.
  asm volatile("" : : "r"(block) : "memory");
  const long faults = MinorFaults() - before;
  std::free(block);
  return faults;
}

void KeepBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 16 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

TEST(HeapPrefaultTest, AllocationsIntoThePrefaultedTopDoNotFault) {
  KeepBlocksInTheHeap();
  if (!qv::platform::PrefaultHeap(4 * kMiB)) GTEST_SKIP() << "the kernel cannot populate memory";
  EXPECT_LT(FaultsTouchingTwoMiB(), 32);
}

// The control for the case above: the same block without the prefault
// faults once a page (512 pages), so the count above is telling.
TEST(HeapPrefaultTest, WithoutItEveryFreshPageFaults) {
  KeepBlocksInTheHeap();
  EXPECT_GT(FaultsTouchingTwoMiB(), 256);
}

TEST(HeapPrefaultTest, ABlockTheAllocatorMapsOnItsOwnIsNotClaimed) {
  // The allocator's defaults map blocks this large separately and unmap them
  // when freed, so there is nothing to keep populated.
  EXPECT_FALSE(qv::platform::PrefaultHeap(4 * kMiB));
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

// The control for the case above: untouched, the block faults once a page
// (256 pages), so the count above is telling.
TEST(FreshBlockTest, WithoutItEveryPageFaults) {
  char* block = FreshBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_GT(FaultsFilling(block), 128);
  ::munmap(block, kBlock);
}

}  // namespace
