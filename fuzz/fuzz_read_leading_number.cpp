// readLeadingNumber on the whole input as its text.
//
// The result must be exactly the reference's: space, tab and line feed taken
// out wherever they stand, then the longest beginning that is a plain number,
// correctly rounded (+0 when no beginning is one). On a text that is all one
// plain number it must agree with readMeasure to the last bit.
#include "fuzz_support.h"
#include "measure/measure.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input buffer is a heap block of exactly this size.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::setContext("text \"" + fuzz::escaped(text) + "\"");

    const double value = measure::readLeadingNumber(text);
    FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(fuzz::referenceLeadingNumber(text)));
    if (fuzz::isPlainNumber(text))
        FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(measure::readMeasure(text)));

    // Reading a beginning of the text in place (more bytes follow it) gives
    // what reading it alone in a block of its own size gives.
    const std::string_view head = text.substr(0, size == 0 ? 0 : data[0] % (size + 1));
    const fuzz::ExactCopy headCopy(head);
    FUZZ_CHECK(fuzz::bits(measure::readLeadingNumber(head)) ==
               fuzz::bits(measure::readLeadingNumber(headCopy.view())));
    return 0;
}
