#include "frame/hostsdk/ui/slot_forwarding.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// In the order of the FORWARDED_ numbers.
constexpr const IID* kForwardedInterfaces[] = {&IID_IYKElement, &IID_IYKFrame, &IID_IYKWin,
                                               &IID_IYKEventSupporter};
static_assert(std::size(kForwardedInterfaces) == FORWARDED_IYKEventSupporter + 1);

constexpr uint32_t kPositionBits = 10;
constexpr uint32_t kPositionMask = (1u << kPositionBits) - 1;

// The lists of unnamed runs must be the interfaces' own reserved slots, no more and no fewer: an
// extra one does not compile as an override, and a missing one would leave a position unforwarded.
template <class Interface, int n>
concept DeclaresUnnamedSlot = requires(Interface* object, ReservedSlot<n>* slot) {
  object->Reserved(slot);
};

template <class Interface, int... n>
constexpr int CountUnnamedSlots(std::integer_sequence<int, n...>) {
  return (0 + ... + int{DeclaresUnnamedSlot<Interface, n>});
}

constexpr auto kAllPositions = std::make_integer_sequence<int, 320>();
#define COUNTED_RUN(_, first, count) +(count)
static_assert(CountUnnamedSlots<IYKElement>(kAllPositions) ==
              0 IYKElement_UNNAMED_SLOTS(COUNTED_RUN, _));
static_assert(CountUnnamedSlots<IYKFrame>(kAllPositions) ==
              0 IYKFrame_UNNAMED_SLOTS(COUNTED_RUN, _));
static_assert(CountUnnamedSlots<IYKWin>(kAllPositions) == 0 IYKWin_UNNAMED_SLOTS(COUNTED_RUN, _));
static_assert(CountUnnamedSlots<IYKEventSupporter>(kAllPositions) ==
              0 IYKEventSupporter_UNNAMED_SLOTS(COUNTED_RUN, _));

}  // namespace

// The inner element's interface whose slot the stub jumps to, or null. The control holds its inner
// element, so the pointer outlives the reference that the query gave.
extern "C" void* ForwardingTarget(IUnknown* self, uint32_t code) noexcept asm("forwarding_target");
extern "C" void* ForwardingTarget(IUnknown* self, uint32_t code) noexcept {
  CComPtr<IForwardingElement> control;
  self->QueryInterface(IID_IForwardingElement, control.PutVoid());
  IYKElement* inner = control ? control->ForwardingTarget() : nullptr;
  CComPtr<IUnknown> target;
  if (inner) inner->QueryInterface(*kForwardedInterfaces[code >> kPositionBits], target.PutVoid());
  return target.Get();
}

// A 32-bit thunk cannot answer without a target, not knowing how many bytes of arguments to take
// off the stack. Controls hold their inner element from construction on, so this is a fault.
extern "C" [[noreturn]] void ForwardingFailed(uint32_t code) noexcept asm("forwarding_failed");
extern "C" void ForwardingFailed(uint32_t code) noexcept {
  wchar_t text[120];
  _snwprintf(text, std::size(text),
             L"A control has no inner element for position %u of a framework interface.\n",
             code & kPositionMask);
  OutputDebugStringW(text);
  fputws(text, stderr);
  std::abort();
}

// The common stub. On entry eax holds the interface's number times 1024 plus the position, and the
// arguments are as the caller passed them to the thunk.
#if defined(__x86_64__)
// `this` is in rcx. The caller cleans the stack, so without a target it can answer E_FAIL.
asm(R"(
  .text
  .globl forward_to_inner_element
  .def forward_to_inner_element; .scl 2; .type 32; .endef
  .seh_proc forward_to_inner_element
forward_to_inner_element:
  push %rcx
  .seh_pushreg %rcx
  push %rdx
  .seh_pushreg %rdx
  push %r8
  .seh_pushreg %r8
  push %r9
  .seh_pushreg %r9
  sub $104, %rsp
  .seh_stackalloc 104
  .seh_endprologue
  movdqu %xmm0, 32(%rsp)
  movdqu %xmm1, 48(%rsp)
  movdqu %xmm2, 64(%rsp)
  movdqu %xmm3, 80(%rsp)
  mov %eax, 96(%rsp)
  mov %eax, %edx
  call forwarding_target
  movdqu 32(%rsp), %xmm0
  movdqu 48(%rsp), %xmm1
  movdqu 64(%rsp), %xmm2
  movdqu 80(%rsp), %xmm3
  mov 96(%rsp), %r10d
  add $104, %rsp
  pop %r9
  pop %r8
  pop %rdx
  pop %rcx
  test %rax, %rax
  jz 1f
  mov %rax, %rcx
  and $1023, %r10d
  mov (%rax), %r11
  jmp *(%r11, %r10, 8)
1:
  mov $0x80004005, %eax
  ret
  .seh_endproc
)");
#elif defined(__i386__)
// `this` is at [esp + 4], and the callee takes the arguments off the stack.
asm(R"(
  .text
  .globl forward_to_inner_element
forward_to_inner_element:
  push %eax
  push %eax
  pushl 12(%esp)
  call forwarding_target
  add $8, %esp
  pop %ecx
  test %eax, %eax
  jz 1f
  mov %eax, 4(%esp)
  and $1023, %ecx
  mov (%eax), %eax
  jmp *(%eax, %ecx, 4)
1:
  push %ecx
  call forwarding_failed
)");
#endif
