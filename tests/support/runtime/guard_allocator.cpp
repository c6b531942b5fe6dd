// operator new and delete for the checked build. A block ends against an inaccessible page and its
// address is never used again, so an overflow or a use after free faults where it happens.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// One arena, because a reservation for each block is very slow under Wine.
constexpr size_t kArenaSize = size_t{64} << 30;
constexpr size_t kMagic = 0x600DB10C;
constexpr unsigned char kFill = 0xCD;

struct Header {
  size_t size;
  size_t magic;
};

size_t RoundUp(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

size_t SpanOf(size_t size) { return RoundUp(RoundUp(size, kAlignment) + sizeof(Header), kPage); }

}  // namespace

void* operator new(size_t size) {
  static auto* const arena =
      static_cast<char*>(VirtualAlloc(nullptr, kArenaSize, MEM_RESERVE, PAGE_NOACCESS));
  static std::atomic<size_t> used;
  if (!arena || size >= kArenaSize) throw std::bad_alloc();

  const size_t span = SpanOf(size);
  const size_t at = used.fetch_add(span + kPage);
  if (at + span >= kArenaSize || !VirtualAlloc(arena + at, span, MEM_COMMIT, PAGE_READWRITE)) {
    throw std::bad_alloc();
  }
  char* block = arena + at + span - RoundUp(size, kAlignment);
  reinterpret_cast<Header*>(block)[-1] = {size, kMagic};
  memset(block, kFill, RoundUp(size, kAlignment));  // In the padding it is a canary.
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  const Header* header = static_cast<Header*>(block) - 1;
  if (header->magic != kMagic) __builtin_trap();
  for (size_t i = header->size; i < RoundUp(header->size, kAlignment); ++i) {
    if (static_cast<unsigned char*>(block)[i] != kFill) __builtin_trap();
  }
  VirtualFree(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(header) / kPage * kPage),
              SpanOf(header->size), MEM_DECOMMIT);
}

void operator delete(void* block, size_t) noexcept { operator delete(block); }
