/*
 * Returns path strings that the build passes in as HALBERD_ macros, which must expand to string
 * literals or other `const char*` expressions.
 */
#include "paths/BuildPaths.h"

namespace buildpaths {

const char* DataDir() { return HALBERD_DATA_DIR; }
const char* ServerProgram() { return HALBERD_SERVER_BIN; }
const char* GameProgram() { return HALBERD_PROGRAM; }
const char* BuildDir() { return HALBERD_BUILD_DIR; }
const char* CMakeProgram() { return HALBERD_CMAKE; }

}  // namespace buildpaths
