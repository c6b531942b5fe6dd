#include "frame/hostsdk/ui/slot_forwarding.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(__i386__)
#include <unwind.h>
#endif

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

namespace {

// While the call is out, the stub's frame holds its target at `target`: an exception that ends
// the call lets go of both holds on its way to the caller, once.
void EndUnwoundCall(IUnknown* self, IUnknown*& target) noexcept {
  if (target) EndForwardedCall(self, std::exchange(target, nullptr));
}

IUnknown*& SlotAt(void* base, int offset) {
  return *reinterpret_cast<IUnknown**>(static_cast<char*>(base) + offset);
}

}  // namespace

// The stub's frame, from its base: the stack pointer after the prologue in the 64-bit build, the
// frame pointer in the 32-bit one. The 32-bit frame also holds the record of its handler.
#if defined(__x86_64__)
#define FORWARDED_SELF 384
#define FORWARDED_TARGET 336
#elif defined(__i386__)
#define FORWARDED_SELF 8
#define FORWARDED_TARGET -60
#define FORWARDED_RECORD -56
#endif

// The handler of the stub's frame for an unwind that passes it: an SEH exception in either build,
// and a C++ exception in the 64-bit one, which throws through SEH. It lets the caller's handler
// have the exception.
extern "C" EXCEPTION_DISPOSITION ForwardedCallRaised(EXCEPTION_RECORD* record, void* frame,
                                                     CONTEXT*, void*) noexcept
    asm("forwarded_call_raised");
extern "C" EXCEPTION_DISPOSITION ForwardedCallRaised(EXCEPTION_RECORD* record, void* frame,
                                                     CONTEXT*, void*) noexcept {
#if defined(__i386__)
  frame = static_cast<char*>(frame) - FORWARDED_RECORD;  // The record is this frame's.
#endif
  if (IS_UNWINDING(record->ExceptionFlags)) {
    EndUnwoundCall(SlotAt(frame, FORWARDED_SELF), SlotAt(frame, FORWARDED_TARGET));
  }
  return ExceptionContinueSearch;
}

#if defined(__i386__)
// A C++ exception in the 32-bit build unwinds by the stub's call frame information, which names
// this for the frame. The unwind skips the SEH record, which goes with the holds.
extern "C" _Unwind_Reason_Code ForwardedCallThrown(int, _Unwind_Action actions,
                                                   _Unwind_Exception_Class, _Unwind_Exception*,
                                                   _Unwind_Context* context) noexcept
    asm("forwarded_call_personality");
extern "C" _Unwind_Reason_Code ForwardedCallThrown(int, _Unwind_Action actions,
                                                   _Unwind_Exception_Class, _Unwind_Exception*,
                                                   _Unwind_Context* context) noexcept {
  // The unwinder has the registers as they were at the call out of the stub, and ebp is its 5.
  void* const frame = reinterpret_cast<void*>(_Unwind_GetGR(context, 5));
  if (actions & _UA_CLEANUP_PHASE && SlotAt(frame, FORWARDED_TARGET)) {
    const auto* seh = reinterpret_cast<EXCEPTION_REGISTRATION_RECORD*>(static_cast<char*>(frame) +
                                                                       FORWARDED_RECORD);
    reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList = seh->Next;  // The TEB begins so.
    EndUnwoundCall(SlotAt(frame, FORWARDED_SELF), SlotAt(frame, FORWARDED_TARGET));
  }
  return _URC_CONTINUE_UNWIND;
}

// A 32-bit callee takes its arguments off the stack, so an answer without a target must know how
// many bytes they fill. Only a side interface can be missing, and the host's header declares the
// size of its unnamed positions' arguments (IYKEventSupporter); the control's main interface is
// its inner element's, which it holds from construction on, so there it is a fault.
extern "C" uint32_t UnansweredCallBytes(uint32_t code) noexcept asm("unanswered_call_bytes");
extern "C" uint32_t UnansweredCallBytes(uint32_t code) noexcept {
  if (!kForwardedInterfaces[code >> kPositionBits]) {
    wchar_t text[120];
    _snwprintf(text, std::size(text),
               L"A control has no inner element for position %u of a framework interface.\n",
               code & kPositionMask);
    Abort(text);
  }
  static_assert(std::size(kForwardedInterfaces) == 2, "the event supporter is the only side one");
  return sizeof(IUnknown*) + kEventSupporterUnnamedArgumentBytes;
}
#endif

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
// 312 rax and 320 xmm0 afterwards, 336 the target while the call is out; the caller's home space
// from 384 holds rcx, rdx, r8 and r9.
asm(R"(
  .text
  .globl forward_to_inner_element
  .def forward_to_inner_element; .scl 2; .type 32; .endef
  .seh_proc forward_to_inner_element
  .seh_handler forwarded_call_raised, @unwind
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
  movq $0, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%rsp)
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
  mov %rbx, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%rsp)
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
  movq $0, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%rsp)
  mov %rax, 312(%rsp)
  movdqu %xmm0, 320(%rsp)
  mov )" FORWARDED_TEXT(FORWARDED_SELF) R"((%rsp), %rcx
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
// -52 and -56 the SEH record and -60 the target while the call is out, and below the end of the
// frame the copied words.
asm(R"(
  .text
  .globl forward_to_inner_element
forward_to_inner_element:
  .cfi_startproc
  .cfi_personality 0, forwarded_call_personality
  push %ebp
  .cfi_def_cfa_offset 8
  .cfi_offset %ebp, -8
  mov %esp, %ebp
  .cfi_def_cfa_register %ebp
  push %ebx
  .cfi_offset %ebx, -12
  push %esi
  .cfi_offset %esi, -16
  push %edi
  .cfi_offset %edi, -20
  sub $48, %esp
  movl $0, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%ebp)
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
  mov %ebx, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%ebp)
  movl $forwarded_call_raised, )" FORWARDED_TEXT(FORWARDED_RECORD) R"( + 4(%ebp)
  mov %fs:0, %eax
  mov %eax, )" FORWARDED_TEXT(FORWARDED_RECORD) R"((%ebp)
  lea )" FORWARDED_TEXT(FORWARDED_RECORD) R"((%ebp), %eax
  mov %eax, %fs:0
  mov -28(%ebp), %ecx
  and $1023, %ecx
  mov (%ebx), %eax
  call *(%eax, %ecx, 4)
  mov %eax, -16(%ebp)
  mov %edx, -20(%ebp)
  mov )" FORWARDED_TEXT(FORWARDED_RECORD) R"((%ebp), %eax
  mov %eax, %fs:0
  movl $0, )" FORWARDED_TEXT(FORWARDED_TARGET) R"((%ebp)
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
  je 4f
  fldt -48(%ebp)
4:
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
  call unanswered_call_bytes
  add $4, %esp
  mov %eax, -24(%ebp)
  movl $0x80004005, -16(%ebp)
  movl $0, -20(%ebp)
  jmp 4b
3:
  pushl -24(%ebp)
  pushl -28(%ebp)
  call forwarding_overran
  .cfi_endproc
)");
#endif
