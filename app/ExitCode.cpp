#include "app/ExitCode.h"

#include <cstdio>
#include <string>

namespace app {

int Fail(ExitCode code, std::string_view reason) {
    std::string line(reason);
    // one line, whatever the reason holds
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "halberd: %s\n", line.c_str());
    return static_cast<int>(code);
}

} // namespace app
