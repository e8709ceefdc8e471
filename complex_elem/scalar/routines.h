// The complex elementary functions of one Cplx64, on their principal branches. Each works in Flt80
// and rounds each part once, so it needs the x87 unit set to round to nearest, to 64 bits, with its
// exceptions masked. The sign of a zero part chooses the side of a branch cut. A subnormal result
// raises the SSE underflow flag.
#pragma once

#include "zelvm.h"

namespace zelvm {

Cplx64 own_zels_cexp_scalar(Cplx64 z);
Cplx64 own_zels_clog_scalar(Cplx64 z);
Cplx64 own_zels_clog10_scalar(Cplx64 z);
Cplx64 own_zels_csqrt_scalar(Cplx64 z);
Cplx64 own_zels_cpow_scalar(Cplx64 z, Cplx64 w);

Cplx64 own_zels_csinh_scalar(Cplx64 z);
Cplx64 own_zels_ccosh_scalar(Cplx64 z);
Cplx64 own_zels_ctanh_scalar(Cplx64 z);
Cplx64 own_zels_csin_scalar(Cplx64 z);
Cplx64 own_zels_ccos_scalar(Cplx64 z);
Cplx64 own_zels_ctan_scalar(Cplx64 z);

Cplx64 own_zels_casinh_scalar(Cplx64 z);
Cplx64 own_zels_cacosh_scalar(Cplx64 z);
Cplx64 own_zels_catanh_scalar(Cplx64 z);
Cplx64 own_zels_casin_scalar(Cplx64 z);
Cplx64 own_zels_cacos_scalar(Cplx64 z);
Cplx64 own_zels_catan_scalar(Cplx64 z);

}  // namespace zelvm
