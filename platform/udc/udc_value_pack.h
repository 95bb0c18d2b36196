// A pack that writes what its fields hold whether or not they apply (a list
// index as its code, a value a second key repeats). While its fields do not
// apply it has nothing of its own to write, unlike the packs that write 0
// then: like every field the user did not change, its fields keep the bits
// read.
#pragma once

#include "platform/udc/udc_xchg.h"

void udcDeclareValuePack(CudcPackFn pack);
bool udcIsValuePack(CudcPackFn pack);
