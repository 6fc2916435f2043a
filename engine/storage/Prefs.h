#pragma once
#include <string>

#include "engine/storage/PrefsStore.h"

namespace engine {

// The static face the game uses, over the one store the app opened (see PrefsStore for the rules).
class Prefs {
public:
    // The app hands over its opened store, which must outlive its use here; nullptr switches to a
    // fresh private in-memory store whose Save always fails.
    static void Use(PrefsStore* store);
    static int GetInt(const std::string& key);  // 0 when absent
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();  // false (and logged) when nothing reached the disk
    static PrefsStore& Store();
};

} // namespace engine
