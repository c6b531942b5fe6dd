#include "frame/hostsdk/ui/slot_forwarding.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// In the order of the FORWARDED_ numbers; null for the inner element's main interface.
constexpr const IID* kForwardedInterfaces[] = {nullptr, &IID_IYKEventSupporter};
static_assert(std::size(kForwardedInterfaces) == FORWARDED_IYKEventSupporter + 1);

constexpr uint32_t kPositionBits = 10;
constexpr uint32_t kPositionMask = (1u << kPositionBits) - 1;

// The stub copies this many words of the caller's arguments, `this` included, which is more than
// any position of the framework takes. The 64-bit stub's frame is laid out for 32.
#define FORWARDED_WORDS 32
static_assert(FORWARDED_WORDS == 32);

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

[[noreturn]] void Abort(const wchar_t* text) {
  OutputDebugStringW(text);
  fputws(text, stderr);
  std::abort();
}

}  // namespace

// What the call at `code` goes to, AddRef'd, with the control AddRef'd too; or null, holding
// nothing. The call may drop the control's last reference: the control then goes after it.
extern "C" IUnknown* BeginForwardedCall(IUnknown* self, uint32_t code) noexcept
    asm("begin_forwarded_call");
extern "C" IUnknown* BeginForwardedCall(IUnknown* self, uint32_t code) noexcept {
  CComPtr<IForwardingElement> control;
  self->QueryInterface(IID_IForwardingElement, control.PutVoid());
  IYKElement* inner = control ? control->ForwardingTarget() : nullptr;
  CComPtr<IUnknown> target;
  if (const IID* side = kForwardedInterfaces[code >> kPositionBits]; side && inner) {
    inner->QueryInterface(*side, target.PutVoid());
  } else {
    target = inner;
  }
  if (target) self->AddRef();
  return target.Detach();
}

extern "C" void EndForwardedCall(IUnknown* self, IUnknown* target) noexcept
    asm("end_forwarded_call");
extern "C" void EndForwardedCall(IUnknown* self, IUnknown* target) noexcept {
  CComPtr<IUnknown>::Adopt(target).Reset();
  CComPtr<IUnknown>::Adopt(self).Reset();
}

// A 32-bit stub cannot answer without a target, not knowing how many bytes of arguments to take
// off the stack. Controls hold their inner element from construction on, and have a side interface
// with unnamed positions only where it does, so this is a fault.
extern "C" [[noreturn]] void ForwardingFailed(uint32_t code) noexcept asm("forwarding_failed");
extern "C" void ForwardingFailed(uint32_t code) noexcept {
  wchar_t text[120];
  _snwprintf(text, std::size(text),
             L"A control's inner element does not answer position %u of a framework interface.\n",
             code & kPositionMask);
  Abort(text);
}

// The callee took more arguments off the stack than the stub copied, so the caller's are lost.
extern "C" [[noreturn]] void ForwardingOverran(uint32_t code, uint32_t bytes) noexcept
    asm("forwarding_overran");
extern "C" void ForwardingOverran(uint32_t code, uint32_t bytes) noexcept {
  wchar_t text[120];
  _snwprintf(text, std::size(text), L"Position %u of a framework interface took %u bytes.\n",
             code & kPositionMask, bytes);
  Abort(text);
}

// The common stub. On entry eax holds the interface's number times 1024 plus the position, and the
// arguments are as the caller passed them to the thunk.
#if defined(__x86_64__)
// `this` is in rcx, the next three in rdx, r8 and r9 or xmm1 to xmm3, the rest from [rsp + 40].
// The caller cleans the stack, so the stub copies a fixed number of words, and it answers E_FAIL
// without a target. Frame: 0 shadow space, 32 the copied words, 256 xmm1-3, 304 the code,
// 312 rax and 320 xmm0 afterwards; the caller's home space from 384 holds rcx, rdx, r8 and r9.
asm(R"(
  .text
  .globl forward_to_inner_element
  .def forward_to_inner_element; .scl 2; .type 32; .endef
  .seh_proc forward_to_inner_element
forward_to_inner_element:
  mov %rcx, 8(%rsp)
  mov %rdx, 16(%rsp)
  mov %r8, 24(%rsp)
  mov %r9, 32(%rsp)
  push %rbx
  .seh_pushreg %rbx
  push %rsi
  .seh_pushreg %rsi
  push %rdi
  .seh_pushreg %rdi
  sub $352, %rsp
  .seh_stackalloc 352
  .seh_endprologue
  movdqu %xmm1, 256(%rsp)
  movdqu %xmm2, 272(%rsp)
  movdqu %xmm3, 288(%rsp)
  mov %eax, 304(%rsp)
  mov %eax, %edx
  call begin_forwarded_call
  test %rax, %rax
  jz 2f
  mov %rax, %rbx
  lea 416(%rsp), %rsi
  lea 32(%rsp), %rdi
  mov $()" FORWARDED_TEXT(FORWARDED_WORDS) R"( - 4), %ecx
  rep movsq
  mov %rbx, %rcx
  mov 392(%rsp), %rdx
  mov 400(%rsp), %r8
  mov 408(%rsp), %r9
  movdqu 256(%rsp), %xmm1
  movdqu 272(%rsp), %xmm2
  movdqu 288(%rsp), %xmm3
  mov 304(%rsp), %eax
  and $1023, %eax
  mov (%rbx), %r11
  call *(%r11, %rax, 8)
  mov %rax, 312(%rsp)
  movdqu %xmm0, 320(%rsp)
  mov 384(%rsp), %rcx
  mov %rbx, %rdx
  call end_forwarded_call
  mov 312(%rsp), %rax
  movdqu 320(%rsp), %xmm0
1:
  add $352, %rsp
  pop %rdi
  pop %rsi
  pop %rbx
  ret
2:
  mov $0x80004005, %eax
  jmp 1b
  .seh_endproc
)");
#elif defined(__i386__)
// `this` is at [ebp + 8] once the frame is made, and the callee takes the arguments off the stack:
// the stub copies a fixed number of words, learns from the stack pointer how many the callee
// took, and takes as many. It keeps a floating-point result in st(0) over its own call. Frame:
// -16 eax, -20 edx, -24 the bytes taken, -28 the code, -32 whether st(0) is kept, -48 st(0),
// -60 the end of the frame, and below it the copied words.
asm(R"(
  .text
  .globl forward_to_inner_element
forward_to_inner_element:
  push %ebp
  mov %esp, %ebp
  push %ebx
  push %esi
  push %edi
  sub $48, %esp
  mov %eax, -28(%ebp)
  push %eax
  pushl 8(%ebp)
  call begin_forwarded_call
  add $8, %esp
  test %eax, %eax
  jz 2f
  mov %eax, %ebx
  sub $()" FORWARDED_TEXT(FORWARDED_WORDS) R"( * 4), %esp
  lea 8(%ebp), %esi
  mov %esp, %edi
  mov $)" FORWARDED_TEXT(FORWARDED_WORDS) R"(, %ecx
  rep movsl
  mov %ebx, (%esp)
  mov -28(%ebp), %ecx
  and $1023, %ecx
  mov (%ebx), %eax
  call *(%eax, %ecx, 4)
  mov %eax, -16(%ebp)
  mov %edx, -20(%ebp)
  lea -(60 + )" FORWARDED_TEXT(FORWARDED_WORDS) R"( * 4)(%ebp), %eax
  mov %esp, %ecx
  sub %eax, %ecx
  mov %ecx, -24(%ebp)
  movl $0, -32(%ebp)
  fxam
  fnstsw %ax
  and $0x4500, %ax
  cmp $0x4100, %ax
  je 1f
  fstpt -48(%ebp)
  movl $1, -32(%ebp)
1:
  lea -60(%ebp), %esp
  cmpl $()" FORWARDED_TEXT(FORWARDED_WORDS) R"( * 4), -24(%ebp)
  ja 3f
  push %ebx
  pushl 8(%ebp)
  call end_forwarded_call
  add $8, %esp
  cmpl $0, -32(%ebp)
  je 1f
  fldt -48(%ebp)
1:
  mov -24(%ebp), %ecx
  mov -16(%ebp), %eax
  mov -20(%ebp), %edx
  mov -4(%ebp), %ebx
  mov -8(%ebp), %esi
  mov -12(%ebp), %edi
  pushl 4(%ebp)
  popl 4(%ebp, %ecx)
  lea 4(%ebp, %ecx), %ecx
  mov (%ebp), %ebp
  mov %ecx, %esp
  ret
2:
  pushl -28(%ebp)
  call forwarding_failed
3:
  pushl -24(%ebp)
  pushl -28(%ebp)
  call forwarding_overran
)");
#endif
