// The key-value preference store: typed integer, float and text values by key, read from memory and
// written to a SQLite file in batches (or kept only in memory, for tests). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class Prefs {
public:
    /// Opens (or creates) the store file and loads it. A file that is not a usable store is renamed to
    /// "<file>.broken-<UTC date>-<time>" and a fresh store takes its place. Closes the current store first.
    static void OpenFile(const std::filesystem::path& file);
    /// An empty store with no file behind it. Closes the current store first.
    static void OpenInMemory();
    /// Saves pending changes, closes the file and leaves an empty in-memory store.
    static void Close();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    /// A key stored with another type reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes every changed key in one transaction. On failure the changes stay pending.
    static void Save();
    /// Saves, then waits until every committed change is on storage, so that a power loss keeps it too
    /// (a kill of the process keeps every committed save already). Used for the saves that must hold.
    static void Flush();
    /// True while changes wait for a save.
    static bool Dirty();
    /// Called by the frame loop at the end of each frame.
    static void SaveIfDirty();

    /// The file behind the store; empty in memory.
    static std::filesystem::path File();
    /// Save transactions committed since the process started (diagnostics).
    static std::uint64_t CommitCount();
};

} // namespace engine
