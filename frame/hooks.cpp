// The hooks do nothing. They are alone in this file so that the tests can link recording ones
// instead.
#include "frame/hooks.h"

namespace zelvm {

void own_zels_sError(VmStatus, int, const Flt32*, const Flt32*, Flt32*, Flt32*, const char*) {}
void own_zels_dError(VmStatus, int, const Flt64*, const Flt64*, Flt64*, Flt64*, const char*) {}
void own_zels_cError(VmStatus, int, const Cplx32*, const Cplx32*, Cplx32*, Cplx32*, const char*) {}
void own_zels_zError(VmStatus, int, const Cplx64*, const Cplx64*, Cplx64*, Cplx64*, const char*) {}

}  // namespace zelvm
