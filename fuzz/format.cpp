// Format texts come from the text tables and from mail rows the backend sends: any text must format
// without a crash, whatever its placeholders ask of the arguments.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/shell/BigInteger.h"
#include "game/shell/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const game::BigInteger big = game::BigInteger::Pow(7, 90);
    (void)game::Format(text, -12345, 2.675, 0.1f, big, "name", true, std::uint64_t{18446744073709551615ULL});
    // The text as a single value format too ("{0:<text>}").
    (void)game::FormatValue(game::FormatArg(-1234.5678), text);
    (void)game::FormatValue(game::FormatArg(big), text);
    return 0;
}
