// The complex functions that have no vector formula. Each element goes through a scalar routine,
// so one kernel serves all three classes.
#include "complex_elem/scalar_step.h"
#include "frame/loops.h"

namespace zelvm {
namespace {

enum Overflow { Silent, Reported };

template <auto routine, Overflow overflow>
struct ElementAtATime {
  static constexpr Guard guard = Guard::X87Ext64Only;
  static constexpr char report_name[] = "";

  static auto element(auto... operands) {
    if constexpr (overflow == Reported) {
      return through_scalar_checked<routine>(operands...);
    } else {
      return through_scalar<routine>(operands...);
    }
  }
};

using Log10 = ElementAtATime<own_zels_clog10_scalar, Silent>;
using Pow = ElementAtATime<own_zels_cpow_scalar, Reported>;
using Sin = ElementAtATime<own_zels_csin_scalar, Reported>;
using Cos = ElementAtATime<own_zels_ccos_scalar, Reported>;
using Tan = ElementAtATime<own_zels_ctan_scalar, Silent>;
using Sinh = ElementAtATime<own_zels_csinh_scalar, Reported>;
using Cosh = ElementAtATime<own_zels_ccosh_scalar, Reported>;
using Tanh = ElementAtATime<own_zels_ctanh_scalar, Silent>;
using Asin = ElementAtATime<own_zels_casin_scalar, Silent>;
using Acos = ElementAtATime<own_zels_cacos_scalar, Silent>;
using Atan = ElementAtATime<own_zels_catan_scalar, Silent>;
using Asinh = ElementAtATime<own_zels_casinh_scalar, Silent>;
using Acosh = ElementAtATime<own_zels_cacosh_scalar, Silent>;
using Atanh = ElementAtATime<own_zels_catanh_scalar, Silent>;

}  // namespace

VmStatus own_zels_cLog10_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Log10>(src, dst, count);
}

VmStatus own_zels_zLog10_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Log10>(src, dst, count);
}

VmStatus own_zels_cPow_PXHAynn(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count) {
  return by_elements<Pow>(src1, src2, dst, count);
}

VmStatus own_zels_zPow_PXHAynn(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count) {
  return by_elements<Pow>(src1, src2, dst, count);
}

VmStatus own_zels_cPowx_PXHAynn(const Cplx32* src, Cplx32 exponent, Cplx32* dst, int count) {
  return by_elements<Pow>(src, exponent, dst, count);
}

VmStatus own_zels_zPowx_PXHAynn(const Cplx64* src, Cplx64 exponent, Cplx64* dst, int count) {
  return by_elements<Pow>(src, exponent, dst, count);
}

VmStatus own_zels_cSin_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Sin>(src, dst, count);
}

VmStatus own_zels_zSin_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Sin>(src, dst, count);
}

VmStatus own_zels_cCos_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Cos>(src, dst, count);
}

VmStatus own_zels_zCos_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Cos>(src, dst, count);
}

VmStatus own_zels_cTan_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Tan>(src, dst, count);
}

VmStatus own_zels_zTan_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Tan>(src, dst, count);
}

VmStatus own_zels_cSinh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Sinh>(src, dst, count);
}

VmStatus own_zels_zSinh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Sinh>(src, dst, count);
}

VmStatus own_zels_cCosh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Cosh>(src, dst, count);
}

VmStatus own_zels_zCosh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Cosh>(src, dst, count);
}

VmStatus own_zels_cTanh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Tanh>(src, dst, count);
}

VmStatus own_zels_zTanh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Tanh>(src, dst, count);
}

VmStatus own_zels_cAsin_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Asin>(src, dst, count);
}

VmStatus own_zels_zAsin_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Asin>(src, dst, count);
}

VmStatus own_zels_cAcos_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Acos>(src, dst, count);
}

VmStatus own_zels_zAcos_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Acos>(src, dst, count);
}

VmStatus own_zels_cAtan_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Atan>(src, dst, count);
}

VmStatus own_zels_zAtan_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Atan>(src, dst, count);
}

VmStatus own_zels_cAsinh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Asinh>(src, dst, count);
}

VmStatus own_zels_zAsinh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Asinh>(src, dst, count);
}

VmStatus own_zels_cAcosh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Acosh>(src, dst, count);
}

VmStatus own_zels_zAcosh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Acosh>(src, dst, count);
}

VmStatus own_zels_cAtanh_PXHAynn(const Cplx32* src, Cplx32* dst, int count) {
  return by_elements<Atanh>(src, dst, count);
}

VmStatus own_zels_zAtanh_PXHAynn(const Cplx64* src, Cplx64* dst, int count) {
  return by_elements<Atanh>(src, dst, count);
}

}  // namespace zelvm
