// libFuzzer entry: arbitrary bytes to the codeplug-file handler and the
// image reader. Built only with clang (tests/udc/fuzz/CMakeLists.txt).
#include "tests/udc/fuzz/fuzz_codeplug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzCodeplugInput(data, size);
    return 0;
}
