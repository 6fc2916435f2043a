/*
 * Forwards each static call to the store set by Use, or to a private one while none is set, so
 * callers need no store of their own.
 */
#include "engine/storage/Prefs.h"

namespace engine {

namespace {
PrefsStore& PrivateStore() {
    static PrefsStore store;
    return store;
}
PrefsStore*& Current() {
    static PrefsStore* current = nullptr;
    return current;
}
} // namespace

void Prefs::Use(PrefsStore* store) {
    // Clears values left from earlier private use; the store being replaced is not closed.
    if (!store) PrivateStore().Close();
    Current() = store;
}

PrefsStore& Prefs::Store() { return Current() ? *Current() : PrivateStore(); }

int Prefs::GetInt(const std::string& key) { return Store().GetInt(key); }
void Prefs::SetInt(const std::string& key, const int value) { Store().SetInt(key, value); }
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

} // namespace engine
