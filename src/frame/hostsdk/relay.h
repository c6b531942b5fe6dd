// Overrides an interface method without spelling its parameters out again.
#pragma once

#include <windows.h>

#include <tuple>

template <class Method>
struct MethodTraits;

template <class Interface, class... Params>
struct MethodTraits<HRESULT (STDMETHODCALLTYPE Interface::*)(Params...)> {
  using Class = Interface;
  using Signature = HRESULT(Params...);
  using Parameters = std::tuple<Params...>;
};

template <auto Method, size_t Index>
using ParameterOf =
    std::tuple_element_t<Index, typename MethodTraits<decltype(Method)>::Parameters>;

// Implements Interface::Name, which takes `arity` parameters, as
// Relay<&Interface::Name>(arguments). A wrong arity does not compile.
#define RELAY_METHOD(Interface, Name, arity, Relay)                         \
  STDMETHODIMP Name(RELAY_PARAMETERS_##arity(&Interface::Name)) override {  \
    return this->template Relay<&Interface::Name>(RELAY_ARGUMENTS_##arity); \
  }                                                                         \
  static_assert(true)

// clang-format off
#define RELAY_PARAMETERS_0(m)
#define RELAY_PARAMETERS_1(m) ParameterOf<m, 0> a0
#define RELAY_PARAMETERS_2(m) RELAY_PARAMETERS_1(m), ParameterOf<m, 1> a1
#define RELAY_PARAMETERS_3(m) RELAY_PARAMETERS_2(m), ParameterOf<m, 2> a2
#define RELAY_PARAMETERS_4(m) RELAY_PARAMETERS_3(m), ParameterOf<m, 3> a3
#define RELAY_PARAMETERS_5(m) RELAY_PARAMETERS_4(m), ParameterOf<m, 4> a4
#define RELAY_PARAMETERS_6(m) RELAY_PARAMETERS_5(m), ParameterOf<m, 5> a5
#define RELAY_PARAMETERS_7(m) RELAY_PARAMETERS_6(m), ParameterOf<m, 6> a6
#define RELAY_PARAMETERS_8(m) RELAY_PARAMETERS_7(m), ParameterOf<m, 7> a7
#define RELAY_PARAMETERS_9(m) RELAY_PARAMETERS_8(m), ParameterOf<m, 8> a8
#define RELAY_PARAMETERS_10(m) RELAY_PARAMETERS_9(m), ParameterOf<m, 9> a9
#define RELAY_PARAMETERS_11(m) RELAY_PARAMETERS_10(m), ParameterOf<m, 10> a10
#define RELAY_PARAMETERS_12(m) RELAY_PARAMETERS_11(m), ParameterOf<m, 11> a11
#define RELAY_ARGUMENTS_0
#define RELAY_ARGUMENTS_1 a0
#define RELAY_ARGUMENTS_2 RELAY_ARGUMENTS_1, a1
#define RELAY_ARGUMENTS_3 RELAY_ARGUMENTS_2, a2
#define RELAY_ARGUMENTS_4 RELAY_ARGUMENTS_3, a3
#define RELAY_ARGUMENTS_5 RELAY_ARGUMENTS_4, a4
#define RELAY_ARGUMENTS_6 RELAY_ARGUMENTS_5, a5
#define RELAY_ARGUMENTS_7 RELAY_ARGUMENTS_6, a6
#define RELAY_ARGUMENTS_8 RELAY_ARGUMENTS_7, a7
#define RELAY_ARGUMENTS_9 RELAY_ARGUMENTS_8, a8
#define RELAY_ARGUMENTS_10 RELAY_ARGUMENTS_9, a9
#define RELAY_ARGUMENTS_11 RELAY_ARGUMENTS_10, a10
#define RELAY_ARGUMENTS_12 RELAY_ARGUMENTS_11, a11
// clang-format on
