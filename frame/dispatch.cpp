// The road from an exported name to its kernel: entry point, entry slot, variant wrapper, kernel
// table. Every hop is constant, so the compiler makes the whole road one jump.
#include "zelvm.h"

namespace zelvm {

enum Slot { LA, HA, EP };

template <class Kernel>
struct KernelTable {
  Kernel* slots[3];
};

// Room for four processor variants, of which this build carries one.
template <class Function>
struct EntrySlot {
  Function* variants[4];
};

template <class Complex>
using Part = decltype(Complex::re);

constexpr LibVersionRecord s_libVer = {
    7, 1, 1, 37466, "q5", "zelVM SSE2 (q5)", "7.1.1 (r37466)", "Sep 25 2012",
};

static const LibVersionRecord* q5_zelvmGetLibVersion() { return &s_libVer; }
constexpr auto* zelvmGetLibVersion_arraddr = q5_zelvmGetLibVersion;

// clang-format off
#define PARAMETERS_Unary(T)       (const T* src, T* dst, int count)
#define PARAMETERS_ToReal(T)      (const T* src, Part<T>* dst, int count)
#define PARAMETERS_FromReal(T)    (const Part<T>* src, T* dst, int count)
#define PARAMETERS_Binary(T)      (const T* src1, const T* src2, T* dst, int count)
#define PARAMETERS_TwoResults(T)  (const T* src, T* dst1, T* dst2, int count)
#define PARAMETERS_WithScalar(T)  (const T* src, T value, T* dst, int count)

#define ARGUMENTS_Unary       (src, dst, count)
#define ARGUMENTS_ToReal      (src, dst, count)
#define ARGUMENTS_FromReal    (src, dst, count)
#define ARGUMENTS_Binary      (src1, src2, dst, count)
#define ARGUMENTS_TwoResults  (src, dst1, dst2, count)
#define ARGUMENTS_WithScalar  (src, value, dst, count)

#define ZELVM_TABLE(function, t, shape, la, ha, ep)                                           \
  using t##function##Kernel = VmStatus PARAMETERS_##shape(ZELVM_ELEMENT_##t);                 \
  t##function##Kernel own_zels_##t##function##_##la, own_zels_##t##function##_##ha,           \
      own_zels_##t##function##_##ep;                                                          \
  [[gnu::used]] constexpr KernelTable<t##function##Kernel> own_zels_##t##function##_Q5_ttab = \
      {{own_zels_##t##function##_##la, own_zels_##t##function##_##ha,                         \
        own_zels_##t##function##_##ep}};

#define ZELVM_EXPORT(name, function, t, shape, slot)                        \
  static VmStatus q5_##name PARAMETERS_##shape(ZELVM_ELEMENT_##t) {         \
    return own_zels_##t##function##_Q5_ttab.slots[slot] ARGUMENTS_##shape;  \
  }                                                                         \
  constexpr EntrySlot<t##function##Kernel> name##_arraddr = {{q5_##name}};

#include "frame/exports.h"

}  // namespace zelvm

using zelvm::Part;

#define ZELVM_TABLE(...)
#define ZELVM_EXPORT(name, function, t, shape, slot)             \
  VmStatus name PARAMETERS_##shape(ZELVM_ELEMENT_##t) {          \
    return zelvm::name##_arraddr.variants[0] ARGUMENTS_##shape;  \
  }

#include "frame/exports.h"
// clang-format on

const LibVersionRecord* zelvmGetLibVersion() { return zelvm::zelvmGetLibVersion_arraddr(); }
