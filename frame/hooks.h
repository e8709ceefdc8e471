// The error hooks, told of each element that raises a warning once its result is stored. They get
// the arrays' bases; a function with one source or one destination passes it twice.
#pragma once

#include "zelvm.h"

namespace zelvm {

template <class T>
using ErrorHook = void(VmStatus code, int index, const T* src1, const T* src2, T* dst1, T* dst2,
                       const char* funcName);

ErrorHook<Flt32> own_zels_sError;
ErrorHook<Flt64> own_zels_dError;
ErrorHook<Cplx32> own_zels_cError;
ErrorHook<Cplx64> own_zels_zError;

}  // namespace zelvm
