/*
 * Copies a font into a temporary folder, points fontconfig at that folder alone through its
 * environment variable, and checks that the painter's font list starts with the copy and holds it
 * once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Painter.h"
#include "support/TempDir.h"

namespace {

// A system that keeps its fonts somewhere of its own: fontconfig is asked, not a list of Debian paths.
TEST(FontLookupTest, FontsAreFoundThroughFontconfigWhereverTheSystemKeepsThem) {
    const std::filesystem::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no DejaVu Sans to copy";
    testsupport::TempDir dir;
    // The spaces in the folder and file names check that paths come through whole.
    const auto fonts = dir.path() / "my fonts";
    std::filesystem::create_directories(fonts);
    const auto copy = fonts / "Unusual Sans.ttf";
    std::filesystem::copy_file(source, copy);
    const auto config = dir.path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>"
                          << fonts.string() << "</dir><cachedir>" << (dir.path() / "cache").string()
                          << "</cachedir></fontconfig>\n";
    const char* saved = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = saved ? saved : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const auto files = engine::render::Painter::FontFiles(false);
    // Put back before the first assertion, as a failing ASSERT leaves the function and later tests
    // would inherit the temporary configuration.
    if (saved) setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");

    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front().path, copy.string()) << "the font fontconfig knows comes first";
    EXPECT_EQ(std::count(files.begin(), files.end(), files.front()), 1) << "each file once";
}

} // namespace
