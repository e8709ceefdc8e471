// Expands the accuracy map. Before including this file, which undefines them again, define
//
//   ZELVM_TABLE(function, t, shape, la, ha, ep)   called once for each row
//   ZELVM_EXPORT(name, function, t, shape, slot)  called for each name that the row exports
//
// where `slot` is LA, HA or EP, and ZELVM_ELEMENT_##t is the element type.

#define ZELVM_ELEMENT_s Flt32
#define ZELVM_ELEMENT_d Flt64
#define ZELVM_ELEMENT_c Cplx32
#define ZELVM_ELEMENT_z Cplx64

#define ZELVM_NAMES_s(names, ...) names(32f, A21, A24, A11, __VA_ARGS__)
#define ZELVM_NAMES_d(names, ...) names(64f, A50, A53, A26, __VA_ARGS__)
#define ZELVM_NAMES_c(names, ...) names(32fc, A21, A24, A11, __VA_ARGS__)
#define ZELVM_NAMES_z(names, ...) names(64fc, A50, A53, A26, __VA_ARGS__)

#define ZELVM_THREE_CLASSES(code, la, ha, ep, function, t, shape)      \
  ZELVM_EXPORT(zels##function##_##code##_##ha, function, t, shape, HA) \
  ZELVM_EXPORT(zels##function##_##code##_##la, function, t, shape, LA) \
  ZELVM_EXPORT(zels##function##_##code##_##ep, function, t, shape, EP)
#define ZELVM_HIGH_ONLY(code, la, ha, ep, function, t, shape) \
  ZELVM_EXPORT(zels##function##_##code##_##ha, function, t, shape, HA)
#define ZELVM_NO_SUFFIX(code, la, ha, ep, function, t, shape) \
  ZELVM_EXPORT(zels##function##_##code, function, t, shape, HA)

#define ZELVM_ROW(names, function, t, shape, ...) \
  ZELVM_TABLE(function, t, shape, __VA_ARGS__) ZELVM_NAMES_##t(names, function, t, shape)

#define THREE_CLASSES(...) ZELVM_ROW(ZELVM_THREE_CLASSES, __VA_ARGS__)
#define HIGH_ONLY(...) ZELVM_ROW(ZELVM_HIGH_ONLY, __VA_ARGS__)
#define NO_SUFFIX(...) ZELVM_ROW(ZELVM_NO_SUFFIX, __VA_ARGS__)

#include "frame/accuracy_map.def"

#undef THREE_CLASSES
#undef HIGH_ONLY
#undef NO_SUFFIX
#undef ZELVM_TABLE
#undef ZELVM_EXPORT
