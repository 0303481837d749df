// Every sprite the shipped data and the code's literals name resolves, to art or to its placeholder: the
// pictures of the title data's rows, and each sprite path the screens spell out (a stem the code
// finishes with a number resolves with one). Names the code builds from an id alone ("Thumbnails/" +
// id) are checked where the screens show them (the layout walk of every screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MainGameUi.h"
#include "paths/BuildPaths.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::Sprites;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SpriteNamesTest : public testsupport::TestWorld {
protected:
    SpriteNamesTest() : root(engine::Resources::Root()) {
        engine::Resources::SetRoot(data);
        game::RegisterSprites();
        for (std::istringstream lines(Read(data / game::kSpritePlaceholders)); std::getline(lines, line);)
            if (!line.empty() && line.back() == '_') kinds.push_back(line);
    }
    ~SpriteNamesTest() override { engine::Resources::SetRoot(root); }
    // The pictures the title data names, each with the field naming it, in the folder the screens look
    // it up in.
    std::vector<std::pair<std::string, std::string>> DataPictures() const {
        const std::regex field(R"re("(image|bgImage|simbolImage|Icon)"\s*:\s*"([^"]+)")re");
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& entry : fs::recursive_directory_iterator(data / "title")) {
            if (entry.path().extension() != ".json") continue;
            const std::string text = Read(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), field), end; m != end; ++m) {
                const std::string kind = (*m)[1];
                const std::string folder = kind == "bgImage" ? "Thumbnails/" : kind == "simbolImage" ? "Currency/" : kind == "Icon" ? "Simbol/" : "";
                out.emplace_back(entry.path().filename().string() + " " + kind, folder + std::string((*m)[2]));
            }
        }
        return out;
    }
    // a stem the code finishes itself: with a number (a kind of its own, or the start of kinds such as
    // "Trophies/Trophy_"), or with a name of the title data ("Currency/event_symbol_" + "kill")
    bool StemResolves(const std::string& stem) const {
        if (Sprites::IsKnown(stem + "01")) return true;
        for (const std::string& kind : kinds)
            if (kind.starts_with(stem)) return true;
        for (const auto& [where, name] : DataPictures())
            if (name.starts_with(stem) && Sprites::IsKnown(name)) return true;
        return false;
    }
    const fs::path root;
    const fs::path data = buildpaths::DataDir();
    std::string line;
    std::vector<std::string> kinds;
};

TEST_F(SpriteNamesTest, EveryPictureTheTitleDataNamesResolves) {
    const auto pictures = DataPictures();
    for (const auto& [where, name] : pictures) EXPECT_TRUE(Sprites::IsKnown(name)) << where << ": " << name;
    EXPECT_GT(pictures.size(), 20u) << "the title data's pictures were found";
}

TEST_F(SpriteNamesTest, EverySpritePathTheCodeSpellsResolves) {
    const fs::path source = data.parent_path();
    const std::regex literal(R"re("((?:Pets/|Orbs/|Auras/)?(?:Thumbnails|Currency|Trophies|Simbol)/[A-Za-z0-9_{}:]*|Auras/display_[a-z]+|shop_package_[a-z]+_\{0\})")re");
    const std::regex number(R"(\{0(:0+)?\})");
    std::set<std::string> seen;
    for (const char* folder : {"game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = Read(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
                std::string name = std::regex_replace(std::string((*m)[1]), number, "01");
                if (name.ends_with("/") || !seen.insert(name).second) continue; // an id finishes it
                const bool ok = name.ends_with("_") ? StemResolves(name) : Sprites::IsKnown(name);
                EXPECT_TRUE(ok) << entry.path().lexically_relative(source).string() << ": \"" << name << "\"";
            }
        }
    EXPECT_GT(seen.size(), 30u) << "the code's sprite paths were found";
}

} // namespace
