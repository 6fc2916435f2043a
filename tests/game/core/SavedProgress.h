#pragma once
// The progress a save folder holds on disk, read the way the next game would find it: the tier,
// the fill toward the next, the lifetime total and the bounty still pending (an absent key 0).
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/PrefsStore.h"
#include "game/core/Macros.h"

namespace gametest {

struct SavedProgress {
    int tier = 0, fill = 0, score = 0, bounty = 0;
    bool operator==(const SavedProgress&) const = default;
};

// A folder whose store cannot be read fails the test that asked.
inline SavedProgress ReadSavedProgress(const std::string& folder) {
    const auto saved = engine::PrefsStore::ReadSaved(folder);
    EXPECT_TRUE(saved) << "the store in " << folder << " always reads";
    const auto get = [&saved](const char* key) { return saved && saved->contains(key) ? saved->at(key) : 0; };
    return {get("Tier"), get("ScoreFill"), get("Score"), get(game::Macros::kScoreBountyKey)};
}

} // namespace gametest
