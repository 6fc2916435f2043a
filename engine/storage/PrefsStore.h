#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

// The player's saved progress: named 32-bit integers kept in memory and written to
// <folder>/progress.db by Save(). Never throws; every disk problem is logged and reported by the
// return value, and the in-memory values always stay usable. Used from one thread (its writer,
// when saving in the background, is its own business).
class PrefsStore {
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // dataDir if non-empty, else $XDG_DATA_HOME/<gameName> (absolute values only), else
    // $HOME/.local/share/<gameName>; "" when not even a home folder is known.
    static std::string ResolveFolder(const std::string& dataDir, const std::string& gameName);

    // Creates the folder (with parents) and progress.db as needed, then reads every key. False when
    // play starts from defaults instead: the old store was unreadable (moved aside), locked by
    // another process, or the folder or file can't be created; Notice() then says why.
    bool Open(const std::string& folder);
    // Forgets the in-memory values without saving and returns to the state before Open.
    void Close();

    int GetInt(const std::string& key) const;  // 0 when absent
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);  // no-op when absent
    void DeleteAll();

    // Writes the whole in-memory state in one durable transaction. False (and logged) when it
    // could not: the file then still holds the last good save and a later Save may succeed.
    bool Save();
    // Saving in the background (a window's frames): Save hands a copy of the values to a writer
    // thread and returns at once, true when the copy was taken, so that no frame waits for the
    // disk's syncs. Copies are written in order; one asked for while another is being written
    // replaces any still waiting (the newest state is what counts). A write that fails is logged
    // at the next Save, Close or the end, and the file keeps the last good save. Close and the
    // destructor wait for the writer. Off (the default, and headless): Save writes before it
    // returns.
    void SetSaveInBackground(bool on);

    const std::string& Path() const { return path_; }      // <folder>/progress.db; "" before Open
    const std::string& Notice() const { return notice_; }  // for the player about the last Open; "" when fine
    int saves() const;  // saves that reached the disk since construction (background ones once written)

private:
    struct Writer;
    // Waits for the background writer, if any, and logs what it could not write.
    void FinishWrites();
    void LogWriteFailures();
    bool CreateStoreFile();
    void WarnIfReadOnly(const std::string& folder);
    bool SetAside(const std::string& reason);
    bool Detach(const std::string& reason, const std::string& notice);

    std::map<std::string, int> values_;
    std::string path_;
    std::string notice_;
    int saves_ = 0;
    std::string detached_;  // why this session can't save at all; "" when it can
    std::unique_ptr<Writer> writer_;
};

} // namespace engine
