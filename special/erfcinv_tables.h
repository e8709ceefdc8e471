// The tables of F, by type and class, for the inverses of erf and erfc.
#pragma once

#include "special/inverse_scheme.h"
#include "special/tables/kderfinv_data_ep.h"
#include "special/tables/kderfinv_data_ha.h"
#include "special/tables/kderfinv_data_la.h"
#include "special/tables/kserfinv_data_ep.h"
#include "special/tables/kserfinv_data_ha.h"
#include "special/tables/kserfinv_data_la.h"

namespace zelvm::erfcinv_tables {

using HA64 = CompensatedInverse<kderfinv_data_ha, 2>;
using LA64 = PlainInverse<kderfinv_data_la, 2>;
using EP64 = PlainInverse<kderfinv_data_ep, 4>;
using HA32 = CompensatedInverse<kserfinv_data_ha, 3>;
using LA32 = PlainInverse<kserfinv_data_la, 3>;
using EP32 = PlainInverse<kserfinv_data_ep, 4>;

}  // namespace zelvm::erfcinv_tables
