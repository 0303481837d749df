// Where this build keeps the data folder and the programs the tests and benchmarks start.
//
// The paths are absolute and differ between checkouts, so they live in one small file of their own: every
// other test and benchmark file then compiles to the same object in any checkout, and the compiler cache
// shares it between them.
#pragma once

namespace buildpaths {

const char* DataDir();
const char* ServerProgram();
const char* GameProgram();
const char* BuildDir();
const char* CMakeProgram();

}  // namespace buildpaths
