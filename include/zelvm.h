/* zelvm: mathematical functions over arrays. C99 or C++; link with -lzelvm.
 *
 * A function's name gives its element type and its accuracy class: zelsExp_64f_A53.
 *
 *   class                   32f, 32fc   64f, 64fc   error when rounding to nearest
 *   high accuracy           A24         A53         at most 1 ulp
 *   low accuracy            A21         A50         at most 4 ulp
 *   enhanced performance    A11         A26         relative, at most 2^-11 or 2^-26
 *
 * The limits hold over the whole domain, and for each part of a complex result; docs/accuracy.md
 * has the measured errors and the exceptions.
 *
 * Arrays hold `count` elements and need no alignment. A destination may be the very array of a
 * source, but must not otherwise overlap one. Functions keep no state and may run in any number of
 * threads at once.
 *
 * Traps and flags. No call traps, whatever exceptions are unmasked, and the floating-point control
 * settings come back as they were. The flags carry no report: use the returned status. A call that
 * passes its argument checks clears the x87 flags, and also the SSE flags other than inexact, even
 * those raised before it. But
 *   - Ceil, Floor, Trunc and Modf leave the SSE flags as they found them, and so do many other
 *     functions for a caller who has unmasked an SSE exception;
 *   - Expm1_64f_A53, Div_32fc_A24 and _A21, and the functions of the last section keep the SSE
 *     flags that they find, and add their own.
 *
 * Rounding. Under directed rounding the error is at most three times the limit, and results are
 * not bounds of the true ones. Ceil, Floor, Trunc, Round and Modf ignore the caller's direction. So
 * does most work in extended precision, such as that of the last section. These round to nearest:
 *   real     Exp, Sinh, Sin, Cos, SinCos, Tan; Cosh but for A24; Hypot but for A11 and A26;
 *            Pow_32f, Powx_32f, Asinh_32f_A11, Erfc_32f_A11;
 *            CdfNorm in A53 and A50
 *   complex  Abs, CIS, Exp; Mul, MulByConj and Div in A53 and A50
 *
 * Flushing. Under flush-to-zero and denormals-are-zero, normal arguments with normal results keep
 * the limit. The x87 unit has no such modes, and these turn them off for the call:
 *   32f      Sqrt, InvSqrt and Atan2 in A24; Hypot in A24 and A21; Div in A21 and A11;
 *            Pow3o2, Tanh and Atan in A11
 *   64f      Sqrt, InvSqrt, Pow, Powx; Tanh, Atan2, Erf and Erfc in A53; Hypot in A53 and A50;
 *            Exp in A50 and A26; CdfNorm in A26
 *   32fc     Abs; Arg and Ln in A24; Mul, MulByConj and Div in A11
 *   64fc     Abs, Mul, MulByConj, Div, Exp, Sqrt; Arg in A53; Ln in A53 and A50
 * Powx leaves the caller's modes in force where it takes a square, a cube or a fourth power by
 * multiplying.
 */
#ifndef ZELVM_H
#define ZELVM_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __GNUC__
#pragma GCC visibility push(default)
#endif

typedef float Flt32;
typedef double Flt64;

typedef struct Cplx32 {
  Flt32 re, im;
} Cplx32;

typedef struct Cplx64 {
  Flt64 re, im;
} Cplx64;

/* After an error nothing has been read or written. After a warning every element has its result,
 * and the code is that of the last element reported. A function raises only the warnings named with
 * it. */
typedef int VmStatus;

enum {
  VmOk = 0,
  VmErrLength = -6,      /* the count is zero or negative; checked first */
  VmErrNullPointer = -8, /* an array pointer is null */
  VmWarnOverflow = 12,   /* a result is too large for the type */
  VmWarnUnderflow = 17,  /* a result is below the least normal number (but see Erfc) */
  VmWarnPole = 18,       /* an argument lies at a pole, like 0 for the logarithm */
  VmWarnDomain = 19      /* an argument lies outside the domain, like -1 for the logarithm */
};

typedef struct LibVersionRecord {
  int majorVersion;
  int minorVersion;
  int updateVersion;
  int buildNumber;
  char cpuTag[4];
  const char* libraryName;
  const char* versionText;
  const char* buildDateText;
} LibVersionRecord;

/* The library's own constant record, the same on every call. */
const LibVersionRecord* zelvmGetLibVersion(void);

/* ---- Real arithmetic ------------------------------------------------------------------------- */

/* Each is one IEEE operation, correctly rounded in the caller's mode. None warns. */

/* |x|. A NaN keeps its sign. */
VmStatus zelsAbs_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAbs_64f_A53(const Flt64* src, Flt64* dst, int count);

/* src1 + src2 */
VmStatus zelsAdd_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsAdd_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* src1 - src2 */
VmStatus zelsSub_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsSub_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* src1 * src2 */
VmStatus zelsMul_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsMul_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* x * x */
VmStatus zelsSqr_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSqr_64f_A53(const Flt64* src, Flt64* dst, int count);

/* ---- Rounding to integral values ------------------------------------------------------------- */

/* Results are exact, and a zero has the sign of x. None warns. */

/* Upward. */
VmStatus zelsCeil_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCeil_64f(const Flt64* src, Flt64* dst, int count);

/* Downward. */
VmStatus zelsFloor_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsFloor_64f(const Flt64* src, Flt64* dst, int count);

/* Toward zero. */
VmStatus zelsTrunc_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTrunc_64f(const Flt64* src, Flt64* dst, int count);

/* To nearest, halves away from zero. */
VmStatus zelsRound_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsRound_64f(const Flt64* src, Flt64* dst, int count);

/* In the caller's rounding mode. */
VmStatus zelsRint_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsRint_64f(const Flt64* src, Flt64* dst, int count);

/* The same as Rint, the inexact flag included. */
VmStatus zelsNearbyInt_32f(const Flt32* src, Flt32* dst, int count);
VmStatus zelsNearbyInt_64f(const Flt64* src, Flt64* dst, int count);

/* The integral part into dst1 and the fraction into dst2, both with the sign of x. */
VmStatus zelsModf_32f(const Flt32* src, Flt32* dst1, Flt32* dst2, int count);
VmStatus zelsModf_64f(const Flt64* src, Flt64* dst1, Flt64* dst2, int count);

/* ---- Exponentials, logarithms and hyperbolic functions --------------------------------------- */

/* e^x. Overflow or Underflow for a finite x whose result is infinite, subnormal or zero. */
VmStatus zelsExp_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExp_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExp_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExp_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsExp_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsExp_64f_A26(const Flt64* src, Flt64* dst, int count);

/* e^x - 1, accurate near zero. Overflow for a finite x whose result is infinite; a subnormal result
 * is x itself and raises no warning. */
VmStatus zelsExpm1_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExpm1_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExpm1_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsExpm1_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsExpm1_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsExpm1_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The natural logarithm. Pole for a zero of either sign (the result is -infinity); Domain for a
 * negative x (NaN). */
VmStatus zelsLn_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLn_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLn_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLn_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLn_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLn_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The decimal logarithm, with the warnings of Ln. */
VmStatus zelsLog10_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog10_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog10_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog10_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLog10_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLog10_64f_A26(const Flt64* src, Flt64* dst, int count);

/* ln(1 + x), accurate near zero. Pole for -1 (the result is -infinity); Domain below it (NaN). A
 * subnormal result raises no warning. */
VmStatus zelsLog1p_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog1p_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog1p_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsLog1p_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLog1p_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsLog1p_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The hyperbolic sine. Overflow for a finite x whose result is infinite; a subnormal result raises
 * no warning. */
VmStatus zelsSinh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSinh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSinh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSinh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSinh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSinh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The hyperbolic cosine. Overflow for a finite x whose result is infinite. */
VmStatus zelsCosh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCosh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCosh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCosh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCosh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCosh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The hyperbolic tangent. No warnings, even for a subnormal result. */
VmStatus zelsTanh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTanh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTanh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTanh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsTanh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsTanh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse hyperbolic sine. No warnings, even for a subnormal result. */
VmStatus zelsAsinh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsinh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsinh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsinh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAsinh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAsinh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse hyperbolic cosine, which is never negative. Domain for x < 1 (the result is NaN). */
VmStatus zelsAcosh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcosh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcosh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcosh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAcosh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAcosh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse hyperbolic tangent. Pole for 1 and -1 (the result is infinite); Domain beyond them
 * (NaN). A call that has both may return either. A subnormal result raises no warning. */
VmStatus zelsAtanh_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtanh_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtanh_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtanh_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAtanh_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAtanh_64f_A26(const Flt64* src, Flt64* dst, int count);

/* ---- Reciprocals, square roots and magnitudes ------------------------------------------------ */

/* 1/x. Pole for a zero; an overflow or underflow is silent. A24 and A53 are correctly rounded. */
VmStatus zelsInv_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInv_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInv_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInv_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInv_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInv_64f_A26(const Flt64* src, Flt64* dst, int count);

/* src1 / src2. Pole for a zero divisor, 0/0 included, except that NaN/0 warns only in A50 and A26
 * and that infinity/0 is silent in A53. An overflow or underflow is silent. A24 and A53 are
 * correctly rounded; A53 is also faster than A50 and A26, which work in extended precision. */
VmStatus zelsDiv_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsDiv_32f_A21(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsDiv_32f_A11(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsDiv_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsDiv_64f_A50(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsDiv_64f_A26(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* The square root. Domain for x < 0; the root of -0 is -0. */
VmStatus zelsSqrt_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSqrt_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSqrt_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSqrt_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSqrt_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSqrt_64f_A26(const Flt64* src, Flt64* dst, int count);

/* 1/sqrt(x). Pole for a zero, Domain for x < 0. In A24 a Domain may be reported after the Pole of a
 * slightly later element. */
VmStatus zelsInvSqrt_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvSqrt_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvSqrt_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvSqrt_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInvSqrt_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInvSqrt_64f_A26(const Flt64* src, Flt64* dst, int count);

/* x^(3/2). Domain for x < 0; an overflow or underflow is silent. -0 gives a zero of either sign. */
VmStatus zelsPow3o2_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow3o2_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow3o2_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow3o2_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsPow3o2_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsPow3o2_64f_A26(const Flt64* src, Flt64* dst, int count);

/* sqrt(src1^2 + src2^2), without overflow or underflow on the way. An infinite operand gives
 * infinity even beside a NaN. Never warns, not even when the result overflows. */
VmStatus zelsHypot_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsHypot_32f_A21(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsHypot_32f_A11(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsHypot_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsHypot_64f_A50(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsHypot_64f_A26(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* The magnitude of a complex number, as Hypot of its parts. Never warns. */
VmStatus zelsAbs_32fc_A24(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsAbs_32fc_A21(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsAbs_32fc_A11(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsAbs_64fc_A53(const Cplx64* src, Flt64* dst, int count);
VmStatus zelsAbs_64fc_A50(const Cplx64* src, Flt64* dst, int count);
VmStatus zelsAbs_64fc_A26(const Cplx64* src, Flt64* dst, int count);

/* ---- Cube roots ------------------------------------------------------------------------------ */

/* The real cube root, with the sign of x. Never warns. */
VmStatus zelsCbrt_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCbrt_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCbrt_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCbrt_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCbrt_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCbrt_64f_A26(const Flt64* src, Flt64* dst, int count);

/* 1/cbrt(x). Pole for a zero. */
VmStatus zelsInvCbrt_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvCbrt_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvCbrt_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsInvCbrt_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInvCbrt_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsInvCbrt_64f_A26(const Flt64* src, Flt64* dst, int count);

/* |x|^(2/3). Never warns. */
VmStatus zelsPow2o3_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow2o3_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow2o3_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsPow2o3_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsPow2o3_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsPow2o3_64f_A26(const Flt64* src, Flt64* dst, int count);

/* ---- General powers -------------------------------------------------------------------------- */

/* src1^src2, with the special values of C's pow. Domain for a finite negative base with a finite
 * exponent that is no integer, and for a zero base with a negative exponent. An overflow or
 * underflow is silent. */
VmStatus zelsPow_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsPow_32f_A21(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsPow_32f_A11(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsPow_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsPow_64f_A50(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsPow_64f_A26(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* x^value, with the special values and warnings of Pow. */
VmStatus zelsPowx_32f_A24(const Flt32* src, Flt32 value, Flt32* dst, int count);
VmStatus zelsPowx_32f_A21(const Flt32* src, Flt32 value, Flt32* dst, int count);
VmStatus zelsPowx_32f_A11(const Flt32* src, Flt32 value, Flt32* dst, int count);
VmStatus zelsPowx_64f_A53(const Flt64* src, Flt64 value, Flt64* dst, int count);
VmStatus zelsPowx_64f_A50(const Flt64* src, Flt64 value, Flt64* dst, int count);
VmStatus zelsPowx_64f_A26(const Flt64* src, Flt64 value, Flt64* dst, int count);

/* ---- Trigonometric functions ----------------------------------------------------------------- */

/* Angles are in radians, and may be of any size. An infinity gives a NaN and, except in CIS, the
 * warning Domain. */

/* sin x */
VmStatus zelsSin_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSin_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSin_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsSin_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSin_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsSin_64f_A26(const Flt64* src, Flt64* dst, int count);

/* cos x. A11 gives 0.9998483 at zero, not 1. */
VmStatus zelsCos_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCos_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCos_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCos_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCos_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCos_64f_A26(const Flt64* src, Flt64* dst, int count);

/* sin x into dst1 and cos x into dst2. */
VmStatus zelsSinCos_32f_A24(const Flt32* src, Flt32* dst1, Flt32* dst2, int count);
VmStatus zelsSinCos_32f_A21(const Flt32* src, Flt32* dst1, Flt32* dst2, int count);
VmStatus zelsSinCos_32f_A11(const Flt32* src, Flt32* dst1, Flt32* dst2, int count);
VmStatus zelsSinCos_64f_A53(const Flt64* src, Flt64* dst1, Flt64* dst2, int count);
VmStatus zelsSinCos_64f_A50(const Flt64* src, Flt64* dst1, Flt64* dst2, int count);
VmStatus zelsSinCos_64f_A26(const Flt64* src, Flt64* dst1, Flt64* dst2, int count);

/* tan x */
VmStatus zelsTan_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTan_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTan_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsTan_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsTan_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsTan_64f_A26(const Flt64* src, Flt64* dst, int count);

/* cos x + i sin x, for a real x. An infinity gives NaNs without a warning. */
VmStatus zelsCIS_32fc_A24(const Flt32* src, Cplx32* dst, int count);
VmStatus zelsCIS_32fc_A21(const Flt32* src, Cplx32* dst, int count);
VmStatus zelsCIS_32fc_A11(const Flt32* src, Cplx32* dst, int count);
VmStatus zelsCIS_64fc_A53(const Flt64* src, Cplx64* dst, int count);
VmStatus zelsCIS_64fc_A50(const Flt64* src, Cplx64* dst, int count);
VmStatus zelsCIS_64fc_A26(const Flt64* src, Cplx64* dst, int count);

/* ---- Inverse trigonometric functions --------------------------------------------------------- */

/* Results are in radians. A NaN gives a NaN without a warning. */

/* asin x, in [-pi/2, pi/2]. Domain for |x| > 1, which gives a NaN. */
VmStatus zelsAsin_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsin_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsin_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAsin_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAsin_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAsin_64f_A26(const Flt64* src, Flt64* dst, int count);

/* acos x, in [0, pi]. Domain for |x| > 1, which gives a NaN. */
VmStatus zelsAcos_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcos_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcos_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAcos_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAcos_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAcos_64f_A26(const Flt64* src, Flt64* dst, int count);

/* atan x, in [-pi/2, pi/2]. Never warns. */
VmStatus zelsAtan_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtan_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtan_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsAtan_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAtan_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsAtan_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The angle of the point (x, y), in [-pi, pi], with y from src1 and x from src2. Zeros and
 * infinities give what C's atan2 gives. Never warns, not even at the origin or on underflow. */
VmStatus zelsAtan2_32f_A24(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsAtan2_32f_A21(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsAtan2_32f_A11(const Flt32* src1, const Flt32* src2, Flt32* dst, int count);
VmStatus zelsAtan2_64f_A53(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsAtan2_64f_A50(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);
VmStatus zelsAtan2_64f_A26(const Flt64* src1, const Flt64* src2, Flt64* dst, int count);

/* The argument of z, which is Atan2 of its imaginary and real parts. Never warns. */
VmStatus zelsArg_32fc_A24(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsArg_32fc_A21(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsArg_32fc_A11(const Cplx32* src, Flt32* dst, int count);
VmStatus zelsArg_64fc_A53(const Cplx64* src, Flt64* dst, int count);
VmStatus zelsArg_64fc_A50(const Cplx64* src, Flt64* dst, int count);
VmStatus zelsArg_64fc_A26(const Cplx64* src, Flt64* dst, int count);

/* ---- Error functions and the normal distribution --------------------------------------------- */

/* The error function. Does not warn. */
VmStatus zelsErf_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErf_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErf_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErf_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErf_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErf_64f_A26(const Flt64* src, Flt64* dst, int count);

/* 1 - erf(x), accurate however small it is. Underflow for a finite x whose result is subnormal or
 * zero. Erfc_32f_A11 warns for every finite x from 9.19454956 on, the least x whose exact result is
 * subnormal, and so also for seven results just above the least normal number. */
VmStatus zelsErfc_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfc_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfc_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfc_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfc_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfc_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The standard normal distribution function. Underflow for a finite x whose result rounds to zero;
 * a subnormal result does not warn. */
VmStatus zelsCdfNorm_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNorm_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNorm_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNorm_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCdfNorm_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCdfNorm_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse of erf. Pole for x = -1 and 1; Domain, with a NaN, for |x| > 1. A subnormal result
 * does not warn. */
VmStatus zelsErfInv_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfInv_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfInv_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfInv_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfInv_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfInv_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse of erfc; -0 at 1. Pole for x = 0 and 2; Domain, with a NaN, outside [0, 2]. */
VmStatus zelsErfcInv_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfcInv_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfcInv_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsErfcInv_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfcInv_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsErfcInv_64f_A26(const Flt64* src, Flt64* dst, int count);

/* The inverse of the standard normal distribution function. Pole for x = 0 and 1; Domain, with a
 * NaN, outside [0, 1]. */
VmStatus zelsCdfNormInv_32f_A24(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNormInv_32f_A21(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNormInv_32f_A11(const Flt32* src, Flt32* dst, int count);
VmStatus zelsCdfNormInv_64f_A53(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCdfNormInv_64f_A50(const Flt64* src, Flt64* dst, int count);
VmStatus zelsCdfNormInv_64f_A26(const Flt64* src, Flt64* dst, int count);

/* ---- Complex arithmetic ---------------------------------------------------------------------- */

/* src1 + src2 and src1 - src2, each part correctly rounded in the caller's mode. Overflow for an
 * infinite part where no part of either operand is infinite. */
VmStatus zelsAdd_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsAdd_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsSub_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsSub_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);

/* z with the sign bit of its imaginary part turned, and no other bit changed. No warning. */
VmStatus zelsConj_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsConj_64fc_A53(const Cplx64* src, Cplx64* dst, int count);

/* Mul, MulByConj and Div in high and low accuracy keep their limit in each part, however deeply it
 * cancels. An operand with an infinite part is infinite even if its other part is a NaN. They
 * return Overflow for an infinite part only where all four parts of the operands are finite and
 * nonzero: the square of (3e38, 0) is infinite with VmOk. Underflow and division by zero are not
 * reported.
 *
 * In enhanced performance they are the textbook formulas, and never warn. Their error is relative
 * to the magnitude of the result, and is bounded only while |src1| |src2|, and for Div also
 * |src2|^2, is a normal number. Where several NaNs meet, the result may carry any of them. */

/* src1 * src2 */
VmStatus zelsMul_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMul_32fc_A21(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMul_32fc_A11(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMul_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsMul_64fc_A50(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsMul_64fc_A26(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);

/* src1 * conj(src2) */
VmStatus zelsMulByConj_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMulByConj_32fc_A21(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMulByConj_32fc_A11(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsMulByConj_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsMulByConj_64fc_A50(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsMulByConj_64fc_A26(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);

/* src1 / src2 */
VmStatus zelsDiv_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsDiv_32fc_A21(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsDiv_32fc_A11(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsDiv_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsDiv_64fc_A50(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsDiv_64fc_A26(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);

/* ---- Complex exponential, logarithm and square root ------------------------------------------ */

/* e^z. Overflow for an infinite part only where both parts of z are finite and nonzero: (1000, 0)
 * gives (infinity, 0) with VmOk. Underflow is not reported. */
VmStatus zelsExp_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsExp_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsExp_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsExp_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsExp_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsExp_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* The principal logarithm ln|z| + i arg z, with arg z in [-pi, pi]. On the negative real axis the
 * sign of the zero chooses the side. No warning, not even for z = 0, where the real part is
 * -infinity. */
VmStatus zelsLn_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLn_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLn_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLn_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsLn_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsLn_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* The principal square root: its real part is not negative, and its imaginary part has the sign of
 * that of z, zero or not. No warning. */
VmStatus zelsSqrt_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSqrt_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSqrt_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSqrt_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSqrt_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSqrt_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* ---- Other complex elementary functions ------------------------------------------------------ */

/* The three classes of each give the same results. On a branch cut the sign of the zero part
 * chooses the side. Overflow is reported for an infinite part of a result only when every part of
 * every operand is finite and nonzero; poles and underflow are never reported. */

/* ln(z) / ln(10), cut along the negative real axis. The real part at 0 is -infinity. No warning. */
VmStatus zelsLog10_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLog10_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLog10_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsLog10_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsLog10_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsLog10_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* src1^src2 = e^(src2 ln src1), cut along the negative real axis of src1. No operand is a special
 * case, so 0^0 is a NaN. The error is relative to the magnitude of the result, and grows with
 * |src2 ln src1|. Overflow, and so never for a real base or a real exponent. */
VmStatus zelsPow_32fc_A24(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsPow_32fc_A21(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsPow_32fc_A11(const Cplx32* src1, const Cplx32* src2, Cplx32* dst, int count);
VmStatus zelsPow_64fc_A53(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsPow_64fc_A50(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);
VmStatus zelsPow_64fc_A26(const Cplx64* src1, const Cplx64* src2, Cplx64* dst, int count);

/* Pow with one exponent for all elements. */
VmStatus zelsPowx_32fc_A24(const Cplx32* src, Cplx32 exponent, Cplx32* dst, int count);
VmStatus zelsPowx_32fc_A21(const Cplx32* src, Cplx32 exponent, Cplx32* dst, int count);
VmStatus zelsPowx_32fc_A11(const Cplx32* src, Cplx32 exponent, Cplx32* dst, int count);
VmStatus zelsPowx_64fc_A53(const Cplx64* src, Cplx64 exponent, Cplx64* dst, int count);
VmStatus zelsPowx_64fc_A50(const Cplx64* src, Cplx64 exponent, Cplx64* dst, int count);
VmStatus zelsPowx_64fc_A26(const Cplx64* src, Cplx64 exponent, Cplx64* dst, int count);

/* sin z. Overflow. */
VmStatus zelsSin_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSin_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSin_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSin_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSin_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSin_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* cos z. Overflow. */
VmStatus zelsCos_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCos_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCos_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCos_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsCos_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsCos_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* tan z. No warning. */
VmStatus zelsTan_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTan_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTan_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTan_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsTan_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsTan_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* sinh z. Overflow. */
VmStatus zelsSinh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSinh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSinh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsSinh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSinh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsSinh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* cosh z. Overflow. */
VmStatus zelsCosh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCosh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCosh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsCosh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsCosh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsCosh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* tanh z. No warning. */
VmStatus zelsTanh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTanh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTanh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsTanh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsTanh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsTanh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* asin z, cut along the real axis outside [-1, 1]; the real part is in [-pi/2, pi/2]. No
 * warning. */
VmStatus zelsAsin_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsin_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsin_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsin_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAsin_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAsin_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* acos z, cut along the real axis outside [-1, 1]; the real part is in [0, pi]. No warning. */
VmStatus zelsAcos_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcos_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcos_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcos_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAcos_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAcos_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* atan z, cut along the imaginary axis outside [-i, i]; the real part is in [-pi/2, pi/2]. No
 * warning, even at the poles -i and i. */
VmStatus zelsAtan_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtan_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtan_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtan_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAtan_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAtan_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* asinh z, cut along the imaginary axis outside [-i, i]; the imaginary part is in [-pi/2, pi/2].
 * No warning. */
VmStatus zelsAsinh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsinh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsinh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAsinh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAsinh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAsinh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* acosh z, cut along the real axis left of 1; the real part is not negative and the imaginary
 * part is in [-pi, pi]. No warning. */
VmStatus zelsAcosh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcosh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcosh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAcosh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAcosh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAcosh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

/* atanh z, cut along the real axis outside [-1, 1]; the imaginary part is in [-pi/2, pi/2]. No
 * warning, even at the poles -1 and 1. */
VmStatus zelsAtanh_32fc_A24(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtanh_32fc_A21(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtanh_32fc_A11(const Cplx32* src, Cplx32* dst, int count);
VmStatus zelsAtanh_64fc_A53(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAtanh_64fc_A50(const Cplx64* src, Cplx64* dst, int count);
VmStatus zelsAtanh_64fc_A26(const Cplx64* src, Cplx64* dst, int count);

#ifdef __GNUC__
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif /* ZELVM_H */
