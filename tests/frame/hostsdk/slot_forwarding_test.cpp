// The positions that controls and windows pass on without naming them, against inner elements
// whose unnamed positions take and give what a real framework's might: doubles in registers and
// on the stack, a float, a structure by value and a 64-bit integer. The elements answer only the
// framework's own ids, and their event supporter is a tear-off, made anew for each query.
#include <deque>
#include <ranges>
#include <variant>

#include "devhost/ui/element_impl.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "host/plugin_classes.h"
#include "tests/support/hostsdk_test.h"
#include "tests/support/slots.h"

struct IProbedControl : IYKControl {};
DECLARE_IID(IProbedControl, "00000003-0000-4000-8000-000000000003");

struct IProbedWindow : IYKStandardWin {};
DECLARE_IID(IProbedWindow, "00000004-0000-4000-8000-000000000004");

namespace {

constexpr int kPositions = 320;

struct Arguments {
  double a, b, c;
  RECT rect;
  int i;
  double d;
  float f;
  int64_t l;
  int j;

  auto Fields() const {
    return std::tuple(a, b, c, rect.left, rect.top, rect.right, rect.bottom, i, d, f, l, j);
  }
  bool operator==(const Arguments& other) const { return Fields() == other.Fields(); }
};

void PrintTo(const Arguments& x, std::ostream* out) {
  *out << x.a << ' ' << x.b << ' ' << x.c << " {" << x.rect.left << ',' << x.rect.top << ','
       << x.rect.right << ',' << x.rect.bottom << "} " << x.i << ' ' << x.d << ' ' << x.f << ' '
       << x.l << ' ' << x.j;
}

// Nine arguments, after `this`: 72 bytes of stack in the 32-bit build, and every kind of register
// in the 64-bit one.
template <class Answer>
using ProbeMethod = Answer(STDMETHODCALLTYPE*)(IUnknown*, double, double, double, RECT, int, double,
                                               float, int64_t, int);

// Exact in every precision, so that the 32-bit build's wider registers compare them alike.
Arguments ArgumentsFor(int n) {
  const double p = n;
  return {p + 0.25,
          -p - 0.5,
          p * 0x1p600,
          {n, -n, 1 << 20, 3 * n},
          n + 7,
          p * 0x1p-600,
          static_cast<float>(n) + 0.125f,
          (int64_t{n} << 40) | 0x5A5A,
          -n};
}

// What a position gives back, each kind in the registers that carry it: eax, st(0) or xmm0, and
// edx:eax for a 64-bit integer in the 32-bit build. Position n gives the kind n % 4.
using Result = std::variant<HRESULT, double, float, int64_t>;
constexpr int kResultKinds = std::variant_size_v<Result>;

template <int n>
using ResultAt = std::variant_alternative_t<n % kResultKinds, Result>;

Result ResultFor(int n) {
  switch (n % kResultKinds) {
    case 0:
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0x51, n);
    case 1:
      return n + 0.375;
    case 2:
      return static_cast<float>(n) * 0.5f + 0.0625f;
    default:
      return (int64_t{n} << 33) | 0x600D;
  }
}

// An inner element that the probes stand in for, one record for each element made: the next one
// may be made where a freed one was.
struct ProbedObject {
  IUnknown* address;
  void* const* originalTable;
  std::vector<void*> table;
  bool freed = false;
};

struct ProbeCall {
  const ProbedObject* object;  // Null for a tear-off event supporter.
  IUnknown* self;
  int position;
  Arguments arguments;
  bool held;  // What the call runs on was still referenced while it ran.
};

// What the probes saw, and what a test wants done during one call.
struct Probes {
  std::vector<ProbeCall> calls;
  std::deque<ProbedObject> objects;
  bool eventSupporters = true;  // Whether the elements have one.
  int hookPosition = -1;
  std::function<void()> hook;
};
Probes g_probes;

// The latest record at the address. Only probed elements have tables that lead here.
ProbedObject& ObjectAt(IUnknown* self) {
  return *std::ranges::find(g_probes.objects | std::views::reverse, self, &ProbedObject::address);
}

// The tear-off event supporter: its own object, which passes the named calls on.
struct TearOff {
  void* const* table;
  ULONG references;
  CComPtr<IYKEventSupporter> real;
};
std::deque<TearOff> g_tearOffs;  // Kept when released, so that a late call is seen, not a crash.

TearOff* AsTearOff(IUnknown* object) {
  for (TearOff& tearOff : g_tearOffs) {
    if (static_cast<void*>(&tearOff) == object) return &tearOff;
  }
  return nullptr;
}

template <int n>
ResultAt<n> STDMETHODCALLTYPE Probe(IUnknown* self, double a, double b, double c, RECT rect, int i,
                                    double d, float f, int64_t l, int j) {
  if (n == g_probes.hookPosition && g_probes.hook) g_probes.hook();
  const TearOff* tearOff = AsTearOff(self);
  const ProbedObject* object = tearOff ? nullptr : &ObjectAt(self);
  const bool held = tearOff ? tearOff->references > 0 : !object->freed;
  g_probes.calls.push_back({object, self, n, {a, b, c, rect, i, d, f, l, j}, held});
  return std::get<n % kResultKinds>(ResultFor(n));
}

template <size_t... n>
auto MakeProbes(std::index_sequence<n...>) {
  return std::array<void*, sizeof...(n)>{reinterpret_cast<void*>(&Probe<int{n}>)...};
}
const auto kProbes = MakeProbes(std::make_index_sequence<kPositions>());

template <class Interface, size_t... n>
std::vector<int> UnnamedPositions(std::index_sequence<n...>) {
  std::vector<int> positions;
  ((DeclaresUnnamedSlot<Interface, int{n}> ? positions.push_back(int{n}) : void()), ...);
  return positions;
}
template <class... Interfaces>
std::vector<int> UnnamedPositionsOf() {
  std::vector<int> positions;
  for (const auto& some :
       {UnnamedPositions<Interfaces>(std::make_index_sequence<kPositions>())...}) {
    positions.insert(positions.end(), some.begin(), some.end());
  }
  return positions;
}

void* const* OriginalTable(IUnknown* self) { return ObjectAt(self).originalTable; }

void SpoilArgumentRegisters();
void SpoilResultRegisters();

ULONG STDMETHODCALLTYPE TearOffAddRef(IUnknown* self) {
  SpoilArgumentRegisters();
  return ++AsTearOff(self)->references;
}
ULONG STDMETHODCALLTYPE TearOffRelease(IUnknown* self) {
  TearOff& tearOff = *AsTearOff(self);
  if (--tearOff.references == 0) tearOff.real.Reset();
  SpoilResultRegisters();
  return tearOff.references;
}
HRESULT STDMETHODCALLTYPE TearOffQueryInterface(IUnknown* self, REFIID iid, void** out) {
  if (iid != IID_IUnknown && iid != IID_IYKEventSupporter) return E_NOINTERFACE;
  TearOffAddRef(self);
  *out = self;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE TearOffNotImplemented(IUnknown*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TearOffAdd(IUnknown* self, YKEventId id, IYKEventListener* listener) {
  return AsTearOff(self)->real->AddEventListener(id, listener);
}
HRESULT STDMETHODCALLTYPE TearOffRaise(IUnknown* self, YKEventId id, IZQData* data) {
  return AsTearOff(self)->real->RaiseEvent(id, data);
}
HRESULT STDMETHODCALLTYPE TearOffRemove(IUnknown* self, IYKEventListener* listener) {
  return AsTearOff(self)->real->RemoveEventListener(listener);
}
void* const kTearOffTable[] = {reinterpret_cast<void*>(&TearOffQueryInterface),
                               reinterpret_cast<void*>(&TearOffAddRef),
                               reinterpret_cast<void*>(&TearOffRelease),
                               reinterpret_cast<void*>(&TearOffNotImplemented),
                               reinterpret_cast<void*>(&TearOffNotImplemented),
                               reinterpret_cast<void*>(&TearOffNotImplemented),
                               reinterpret_cast<void*>(&TearOffNotImplemented),
                               reinterpret_cast<void*>(&TearOffAdd),
                               reinterpret_cast<void*>(&TearOffRaise),
                               kProbes[9],
                               kProbes[10],
                               reinterpret_cast<void*>(&TearOffRemove)};

// The ids that the framework gives its elements; an element answers no other.
constexpr const IID* kFrameworkIds[] = {&IID_IUnknown,
                                        &IID_IDispatch,
                                        &IID_IYKElement,
                                        &IID_IYKFrame,
                                        &IID_IYKControl,
                                        &IID_IYKStandardWin,
                                        &IID_IYKMessageSupporter,
                                        &IID_IYKMessageHandler,
                                        &IID_IYKCalcSizeSupporter,
                                        &IID_IZQDump};

HRESULT STDMETHODCALLTYPE ProbedQueryInterface(IUnknown* self, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const auto original = reinterpret_cast<decltype(&ProbedQueryInterface)>(OriginalTable(self)[0]);
  if (iid == IID_IYKEventSupporter) {
    if (!g_probes.eventSupporters) return E_NOINTERFACE;
    TearOff& tearOff = g_tearOffs.emplace_back(kTearOffTable, 1);
    original(self, iid, tearOff.real.PutVoid());
    *out = &tearOff;
    return S_OK;
  }
  const bool known = std::ranges::any_of(kFrameworkIds, [&](const IID* id) { return *id == iid; });
  return known ? original(self, iid, out) : E_NOINTERFACE;
}

// Spoils the registers that may carry floating-point arguments and that any call may change, as
// a framework's own code may well do.
void SpoilArgumentRegisters() {
#if defined(__x86_64__)
  asm volatile("pcmpeqd %%xmm1, %%xmm1\n\tpcmpeqd %%xmm2, %%xmm2\n\tpcmpeqd %%xmm3, %%xmm3" ::
                   : "xmm1", "xmm2", "xmm3");
#endif
}

// Spoils the registers that carry a result, as the framework's Release may: the result of a call
// that it ends must have been kept elsewhere. The 32-bit build's x87 stack, empty between calls,
// is filled and emptied, so that a result left on it is lost.
void SpoilResultRegisters() {
#if defined(__x86_64__)
  asm volatile("pcmpeqd %%xmm0, %%xmm0" ::: "xmm0");
#elif defined(__i386__)
  asm volatile(
      "fldpi\n\tfldpi\n\tfldpi\n\tfldpi\n\tfldpi\n\tfldpi\n\tfldpi\n\tfldpi\n\t"
      "fcompp\n\tfcompp\n\tfcompp\n\tfcompp\n\t"
      "mov $0xBAD0BAD0, %%edx" ::
          : "edx", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
#endif
}

ULONG STDMETHODCALLTYPE SpoilingAddRef(IUnknown* self) {
  SpoilArgumentRegisters();
  return reinterpret_cast<decltype(&SpoilingAddRef)>(OriginalTable(self)[1])(self);
}

ULONG STDMETHODCALLTYPE CountedRelease(IUnknown* self) {
  ProbedObject& object = ObjectAt(self);
  const ULONG left = reinterpret_cast<decltype(&CountedRelease)>(object.originalTable[2])(self);
  if (left == 0) object.freed = true;
  SpoilResultRegisters();
  return left;
}

// A development-host element of the kind, whose main interface answers the unnamed positions of
// `Interfaces` with the probes. The two entries before a table are the C++ run time's.
template <class Kind, class... Interfaces>
CComPtr<IUnknown> ProbedElement(const CZQStringW& kind, int positions) {
  using Main = typename Kind::Interface;
  const CComPtr<IUnknown> element = Make<Kind>(kind)->KeepAlive();
  IUnknown* main = Query<Main>(element).Get();
  void* const* original = *reinterpret_cast<void* const* const*>(main);
  ProbedObject& object = g_probes.objects.emplace_back(
      main, original, std::vector<void*>(original - 2, original + positions));
  void** patched = object.table.data() + 2;
  patched[0] = reinterpret_cast<void*>(&ProbedQueryInterface);
  patched[1] = reinterpret_cast<void*>(&SpoilingAddRef);
  patched[2] = reinterpret_cast<void*>(&CountedRelease);
  for (int n : UnnamedPositionsOf<Interfaces...>()) patched[n] = kProbes[n];
  *reinterpret_cast<void***>(main) = patched;
  return element;
}

void OfferProbedElements() {
  g_probes = {};
  g_tearOffs.clear();
  The<Core>().OfferClass(IID_IYKControl, [] {
    return ProbedElement<FrameImpl<IYKControl>, IYKElement, IYKFrame>(L"frame", 234);
  });
  The<Core>().OfferClass(IID_IYKStandardWin, [] {
    return ProbedElement<WindowImpl<IYKStandardWin>, IYKElement, IYKFrame, IYKWin>(L"window", 320);
  });
}

template <int kind>
Result CallAs(IUnknown* object, int n) {
  using Method = ProbeMethod<std::variant_alternative_t<kind, Result>>;
  const auto method = reinterpret_cast<Method>((*reinterpret_cast<void** const*>(object))[n]);
  const Arguments x = ArgumentsFor(n);
  return Result(std::in_place_index<kind>,
                method(object, x.a, x.b, x.c, x.rect, x.i, x.d, x.f, x.l, x.j));
}

Result CallAt(IUnknown* object, int n) {
  constexpr Result (*kCalls[])(IUnknown*, int) = {CallAs<0>, CallAs<1>, CallAs<2>, CallAs<3>};
  static_assert(std::size(kCalls) == kResultKinds);
  return kCalls[n % kResultKinds](object, n);
}

#if defined(__i386__)
// Calls `method` with `this` and one pointer, and gives the bytes that it took off the stack.
extern "C" HRESULT CallTakingStack(void* method, IUnknown* object, void* argument,
                                   size_t* taken) asm("call_taking_stack");
asm(R"(
  .text
call_taking_stack:
  push %ebp
  mov %esp, %ebp
  push %ebx
  mov %esp, %ebx
  pushl 16(%ebp)
  pushl 12(%ebp)
  call *8(%ebp)
  mov %esp, %ecx
  sub %ebx, %ecx
  add $8, %ecx
  mov 20(%ebp), %edx
  mov %ecx, (%edx)
  mov %ebx, %esp
  pop %ebx
  pop %ebp
  ret
)");
#endif

// Without an event supporter of the element's, the control's own answers E_FAIL at every position,
// named or not, calls nothing, and takes off the stack what the caller put there: an unnamed
// position is called as the host's header declares it, with one pointer.
void ExpectEveryEventSupporterPositionToFail(IYKEventSupporter* supporter) {
  g_probes.calls.clear();
  EXPECT_HR(supporter->AddEventListener(YKEventId{1}, nullptr), E_FAIL);
  EXPECT_HR(supporter->RaiseEvent(YKEventId{1}, nullptr), E_FAIL);
  for (int n : UnnamedPositionsOf<IYKEventSupporter>()) {
    void* const method = (*reinterpret_cast<void** const*>(supporter))[n];
    void* const argument = reinterpret_cast<void*>(uintptr_t{0x5100} + n);
#if defined(__i386__)
    size_t taken = 0;
    EXPECT_HR(CallTakingStack(method, supporter, argument, &taken), E_FAIL) << "position " << n;
    EXPECT_EQ(taken, sizeof(IUnknown*) + kEventSupporterUnnamedArgumentBytes) << "position " << n;
#else
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, void*);
    EXPECT_HR(reinterpret_cast<Method>(method)(supporter, argument), E_FAIL) << "position " << n;
#endif
  }
  EXPECT_HR(supporter->RemoveEventListener(nullptr), E_FAIL);
  EXPECT_TRUE(g_probes.calls.empty());
}

// Calls every unnamed position of the control or window, and expects each to reach its inner
// element, or the element's event supporter if it has one, with the arguments it was given and
// while held, and to give back what they gave. A control has the event supporter either way.
void ExpectEveryUnnamedPositionPassedOn(IUnknown* object) {
  const bool window = Query<IYKStandardWin>(object);
  std::vector<int> positions = window ? UnnamedPositionsOf<IYKElement, IYKFrame, IYKWin>()
                                      : UnnamedPositionsOf<IYKElement, IYKFrame>();
  const auto supporter = Query<IYKEventSupporter>(object);
  ASSERT_TRUE(supporter);
  if (!g_probes.eventSupporters) ExpectEveryEventSupporterPositionToFail(supporter);
  const std::vector<int> supporterPositions =
      g_probes.eventSupporters ? UnnamedPositionsOf<IYKEventSupporter>() : std::vector<int>();

  g_probes.calls.clear();
  for (int n : positions) EXPECT_EQ(CallAt(object, n), ResultFor(n)) << "position " << n;
  for (int n : supporterPositions) EXPECT_EQ(CallAt(supporter.Get(), n), ResultFor(n)) << n;

  positions.insert(positions.end(), supporterPositions.begin(), supporterPositions.end());
  ASSERT_EQ(g_probes.calls.size(), positions.size());
  for (size_t k = 0; k < positions.size(); ++k) {
    const ProbeCall& call = g_probes.calls[k];
    EXPECT_EQ(call.position, positions[k]);
    EXPECT_EQ(call.arguments, ArgumentsFor(positions[k])) << "position " << positions[k];
    EXPECT_TRUE(call.held) << "position " << positions[k];
    EXPECT_NE(call.self, object);
    EXPECT_EQ(AsTearOff(call.self) != nullptr, k >= positions.size() - supporterPositions.size());
  }
}

struct ProbedControl : TYKCustomControl<IProbedControl> {};
struct ProbedWindow : TYKCustomStandardWin<IProbedWindow> {};

class ForwardingTest : public HostSdkTest {
 protected:
  void OnLogIn() override {
    HostSdkTest::OnLogIn();
    OfferProbedElements();
  }
};

TEST_F(ForwardingTest, EveryUnnamedPositionArrivesWithEveryKindOfArgument) {
  ExpectEveryUnnamedPositionPassedOn(CComPtr<IProbedControl>(Make<ProbedControl>()).Get());
  ExpectEveryUnnamedPositionPassedOn(CComPtr<IProbedWindow>(Make<ProbedWindow>()).Get());
}

// A control has every interface of its kind, whatever its element has. Everything else is passed
// on as ever.
TEST_F(ForwardingTest, AControlOverAnElementWithoutAnEventSupporterFailsAtEachOfItsPositions) {
  g_probes.eventSupporters = false;
  ExpectEveryUnnamedPositionPassedOn(CComPtr<IProbedControl>(Make<ProbedControl>()).Get());
  ExpectEveryUnnamedPositionPassedOn(CComPtr<IProbedWindow>(Make<ProbedWindow>()).Get());
}

// The framework may let a control go inside a call that reaches its inner element: a window that
// closes, say. The element and the control both last until the call has returned.
TEST_F(ForwardingTest, AControlWhoseLastReferenceGoesInACallOutlivesTheCall) {
  for (const int position : {60, 240}) {
    IUnknown* control = CComPtr<IProbedWindow>(Make<ProbedWindow>()).Detach();
    g_probes.calls.clear();
    g_probes.hookPosition = position;
    g_probes.hook = [&] {
      g_probes.hook = nullptr;
      control->Release();
      EXPECT_GT(ATL::ModuleLock::Count(), 0) << "the control went during its call";
    };
    EXPECT_EQ(CallAt(control, position), ResultFor(position));
    ASSERT_EQ(g_probes.calls.size(), 1u);
    EXPECT_TRUE(g_probes.calls[0].held) << "position " << position;
    EXPECT_EQ(ATL::ModuleLock::Count(), 0) << "position " << position;
    EXPECT_TRUE(g_probes.calls[0].object->freed) << "position " << position;
  }
}

// What an inner element's call may throw: a C++ exception, or an SEH exception that a handler of
// the caller's catches. Both stay in this program, as an exception can't pass between two modules
// of the 32-bit build.
struct ProbeThrow {};
constexpr DWORD kProbeRaise = 0xE0A10001;

extern "C" bool CallCatchingRaise(void (*call)(void*), void* context) asm("call_catching_raise");
extern "C" void CaughtProbeRaise() asm("caught_probe_raise");

// The handler of CallCatchingRaise's frame, for the probe's raise only: it unwinds the frames in
// between, as a caller's handler does, and goes on where CallCatchingRaise returns true.
#if defined(__x86_64__)
extern "C" EXCEPTION_DISPOSITION OnProbeRaise(EXCEPTION_RECORD* record, void* frame,
                                              CONTEXT* context,
                                              DISPATCHER_CONTEXT* dispatch) asm("on_probe_raise");
extern "C" EXCEPTION_DISPOSITION OnProbeRaise(EXCEPTION_RECORD* record, void* frame,
                                              CONTEXT* context, DISPATCHER_CONTEXT* dispatch) {
  if (IS_UNWINDING(record->ExceptionFlags) || record->ExceptionCode != kProbeRaise) {
    return ExceptionContinueSearch;
  }
  RtlUnwindEx(frame, reinterpret_cast<void*>(&CaughtProbeRaise), record, reinterpret_cast<void*>(1),
              context, dispatch->HistoryTable);
  std::abort();
}

asm(R"(
  .text
  .def call_catching_raise; .scl 3; .type 32; .endef
  .seh_proc call_catching_raise
  .seh_handler on_probe_raise, @except
call_catching_raise:
  sub $40, %rsp
  .seh_stackalloc 40
  .seh_endprologue
  mov %rcx, %rax
  mov %rdx, %rcx
  call *%rax
  xor %eax, %eax
caught_probe_raise:
  add $40, %rsp
  ret
  .seh_endproc
)");
#elif defined(__i386__)
// The frame: the SEH record at the stack pointer, then edi, esi, ebx and ebp.
extern "C" [[noreturn]] void ResumeCaughtRaise(void* frame) asm("resume_caught_raise");

extern "C" EXCEPTION_DISPOSITION OnProbeRaise(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                              void*) asm("on_probe_raise");
extern "C" EXCEPTION_DISPOSITION OnProbeRaise(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                              void*) {
  if (IS_UNWINDING(record->ExceptionFlags) || record->ExceptionCode != kProbeRaise) {
    return ExceptionContinueSearch;
  }
  RtlUnwind(frame, nullptr, record, nullptr);
  ResumeCaughtRaise(frame);
}

asm(R"(
  .text
call_catching_raise:
  push %ebp
  mov %esp, %ebp
  push %ebx
  push %esi
  push %edi
  push $on_probe_raise
  pushl %fs:0
  mov %esp, %fs:0
  pushl 12(%ebp)
  call *8(%ebp)
  add $4, %esp
  xor %eax, %eax
caught_probe_raise:
  popl %fs:0
  add $4, %esp
  pop %edi
  pop %esi
  pop %ebx
  pop %ebp
  ret
resume_caught_raise:
  mov 4(%esp), %esp
  lea 20(%esp), %ebp
  mov $1, %eax
  jmp caught_probe_raise
)");
#endif

// Whether `call` ended in the probe's exception of the kind, caught by the caller.
bool CallCatching(bool raise, const std::function<void()>& call) {
  if (raise) {
    const auto run = [](void* context) { (*static_cast<const std::function<void()>*>(context))(); };
    return CallCatchingRaise(run, const_cast<std::function<void()>*>(&call));
  }
  try {
    call();
  } catch (const ProbeThrow&) {
    return true;
  }
  return false;
}

// The inner element's call throws, or raises: the exception reaches the caller, and the control
// and its element, which the call held, go with the caller's last reference.
TEST_F(ForwardingTest, AnExceptionFromTheInnerElementReachesTheCallerHoldingNothing) {
  for (const bool raise : {false, true}) {
    for (const int position : {60, 240, 9}) {
      const bool side = position < 12;  // The event supporter's, a tear-off.
      IUnknown* control = CComPtr<IProbedWindow>(Make<ProbedWindow>()).Detach();
      const ProbedObject& element = g_probes.objects.back();
      IUnknown* called = control;
      if (side) called = Query<IYKEventSupporter>(control).Detach();
      g_probes.hookPosition = position;
      g_probes.hook = [raise] {
        if (raise) RaiseException(kProbeRaise, 0, 0, nullptr);
        throw ProbeThrow();
      };
      const auto where = testing::Message() << (raise ? "raised" : "thrown") << " at " << position;
      EXPECT_TRUE(CallCatching(raise, [&] { CallAt(called, position); })) << where;
      g_probes.hookPosition = -1;
      if (side) called->Release();
      control->Release();
      EXPECT_EQ(ATL::ModuleLock::Count(), 0) << where;
      EXPECT_TRUE(element.freed) << where;
      if (side) {
        EXPECT_EQ(g_tearOffs.back().references, 0u) << where;
      }
    }
  }
}

#if defined(__x86_64__)
extern "C" void forward_to_inner_element();

// A run of single steps through one forwarded call, unwinding one frame at each instruction of
// the stub, as a debugger, a profiler or an exception there would.
struct Stepping {
  struct Step {
    DWORD64 offset, rip, rsp;
  };

  DWORD64 begin = 0, end = 0, imageBase = 0;
  PRUNTIME_FUNCTION function = nullptr;
  DWORD64 returnAddress = 0, callerRsp = 0;
  std::vector<Step> steps;
  int left = 100000;
};
Stepping* g_stepping = nullptr;

constexpr DWORD kTrapFlag = 0x100;

LONG CALLBACK OnSingleStep(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP || !g_stepping) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  Stepping& stepping = *g_stepping;
  CONTEXT& context = *info->ContextRecord;
  const DWORD64 rip = context.Rip;
  if (rip == stepping.returnAddress) return EXCEPTION_CONTINUE_EXECUTION;
  if (rip == stepping.begin) {
    stepping.returnAddress = *reinterpret_cast<const DWORD64*>(context.Rsp);
    stepping.callerRsp = context.Rsp + 8;
  }
  if (rip >= stepping.begin && rip < stepping.end && stepping.steps.size() < 1000) {
    CONTEXT unwound = context;
    PVOID handlerData = nullptr;
    DWORD64 establisherFrame = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, stepping.imageBase, rip, stepping.function, &unwound,
                     &handlerData, &establisherFrame, nullptr);
    stepping.steps.push_back({rip - stepping.begin, unwound.Rip, unwound.Rsp});
  }
  if (--stepping.left > 0) context.EFlags |= kTrapFlag;
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST_F(ForwardingTest, EveryInstructionOfTheStubUnwindsToItsCaller) {
  Stepping stepping;
  stepping.begin = reinterpret_cast<DWORD64>(&forward_to_inner_element);
  stepping.function = RtlLookupFunctionEntry(stepping.begin, &stepping.imageBase, nullptr);
  ASSERT_TRUE(stepping.function);
  stepping.end = stepping.imageBase + stepping.function->EndAddress;
  stepping.steps.reserve(1000);
  const CComPtr<IProbedWindow> window = Make<ProbedWindow>();
  g_probes.calls.reserve(10);

  PVOID handler = AddVectoredExceptionHandler(1, &OnSingleStep);
  g_stepping = &stepping;
  __writeeflags(__readeflags() | kTrapFlag);
  const Result result = CallAt(window, 240);
  g_stepping = nullptr;
  RemoveVectoredExceptionHandler(handler);

  EXPECT_EQ(result, ResultFor(240));
  EXPECT_GT(stepping.steps.size(), 40u);
  for (const Stepping::Step& step : stepping.steps) {
    EXPECT_EQ(step.rip, stepping.returnAddress) << "at +" << step.offset;
    EXPECT_EQ(step.rsp, stepping.callerRsp) << "at +" << step.offset;
  }
}
#endif

// The plug-in's own controls and windows, fresh from their class objects and never created.
class ControlClassesTest : public PluginTest, public testing::WithParamInterface<CLSID> {
 protected:
  void OnLogIn() override {
    OfferProbedElements();
    PluginTest::OnLogIn();
  }
};

TEST_P(ControlClassesTest, PassEveryUnnamedPositionOnAndSurviveADestroyBeforeCreate) {
  const auto control = The<Plugin>().Create<IYKElement>(GetParam());
  ASSERT_TRUE(control);
  ExpectEveryUnnamedPositionPassedOn(control.Get());

  EXPECT_HR(control->Destroy(), S_OK);
  EXPECT_TRUE(Element::From(control)->Destroyed());
}

TEST_P(ControlClassesTest, FailAtEachEventSupporterPositionWhereTheirElementHasNone) {
  g_probes.eventSupporters = false;
  const auto control = The<Plugin>().Create<IYKElement>(GetParam());
  ASSERT_TRUE(control);
  ExpectEveryUnnamedPositionPassedOn(control.Get());
}

INSTANTIATE_TEST_SUITE_P(, ControlClassesTest,
                         testing::Values(CLSID_CDMCtrl, CLSID_CGroupFileTaskCtrl,
                                         CLSID_CGroupPicFileCtrlProxy,
                                         CLSID_CGroupPictureDownloadTaskCtrl,
                                         CLSID_CDownloadTaskTips, CLSID_CGroupSharePreViewer,
                                         CLSID_CStashbayAppWin, CLSID_CCirrumAppWin));

}  // namespace
