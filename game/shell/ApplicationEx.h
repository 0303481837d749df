// Build facts: which platform and store edition this build is, which backend environment it talks to,
// and its version, read once from the resource "Setting/connectInfo".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/Enum.h"

namespace game {

enum class APP_PLATFORM { None = 0, Android = 1, iOS = 2, Windows = 3 };
HALBERD_ENUM_NAMES(APP_PLATFORM, None, Android, iOS, Windows)

/// Store edition.
enum class PlatformType { DEFAULT = 0, GALAXY = 1, GPG = 2, MS = 3 };
HALBERD_ENUM_NAMES(PlatformType, DEFAULT, GALAXY, GPG, MS)

/// Backend environment.
enum class ProjectType { DevServer_Dev = 0, DevServer_QA = 1, LiveServer_Qa = 2, LiveServer_Live = 3 };
HALBERD_ENUM_NAMES(ProjectType, DevServer_Dev, DevServer_QA, LiveServer_Qa, LiveServer_Live)

/// The build-settings record.
class EditorData {
public:
    game::PlatformType PlatformType = game::PlatformType::DEFAULT;
    game::ProjectType ProjectType = game::ProjectType::LiveServer_Live;
    int _selectID = 1;
    std::string version;
    int verCode = 0;
    std::optional<std::vector<int64_t>> ID_List;

    int SelectID();
    void SetSelectID(int value);
    void Init();

    /// Reads the JSON of "Setting/connectInfo"; an error names the field and the defaults stand.
    static EditorData FromJson(std::string_view text, std::string* error = nullptr);
};

class ApplicationEx {
public:
    static bool isEditor();
    /// Fixed per build: the PC-store edition is the Windows build, every other edition the Android one.
    static APP_PLATFORM platform();
    /// Loaded on first access; the defaults when the resource is missing or malformed.
    static EditorData& EditorControllerData();
    /// Tests and tools: forget the loaded record so the next access reads the resource again.
    static void ResetForTests();
};

} // namespace game
