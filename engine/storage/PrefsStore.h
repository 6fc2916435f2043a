#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/SaveWriter.h"

namespace engine {

// The player's saved progress: named 32-bit integers kept in memory and written to
// <folder>/progress.db by Save(). Never throws; every disk problem is logged and reported by the
// return value, and the in-memory values always stay usable. Used from one thread (the owner's);
// the writer's jobs share only what the store guards. While open it holds <folder>/progress.lock,
// so that a second copy of the game on the same folder reads the progress but never writes it.
class PrefsStore {
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // dataDir if non-empty, else $XDG_DATA_HOME/<gameName> (absolute values only), else
    // $HOME/.local/share/<gameName>; "" when not even a home folder is known.
    static std::string ResolveFolder(const std::string& dataDir, const std::string& gameName);

    // What <folder>/progress.db holds now, read without opening a store on the folder (so also
    // while a game has it); nullopt when there is no such file or it can't be read.
    static std::optional<std::map<std::string, int>> ReadSaved(const std::string& folder);

    // Creates the folder (with parents) and progress.db as needed, then reads every key. False when
    // play starts from defaults instead (the old store was unreadable and is moved aside, locked
    // by another program, or the folder or file can't be created) or when another copy of the
    // game has the folder or the writer refuses (SaveWriter::Refusal): the values saved are read,
    // but this session saves nothing. Notice() then says why.
    bool Open(const std::string& folder);
    // Forgets the in-memory values without saving and returns to the state before Open.
    void Close();

    int GetInt(const std::string& key) const;  // 0 when absent
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);  // no-op when absent
    void DeleteAll();

    // Writes the whole in-memory state in one durable transaction, on the store's writer (see
    // SetWriter). Saves are numbered in the order they are asked for; one is acknowledged once its
    // state, or a newer one, has been committed and synced: then a crash loses nothing of it.
    // False when the save is known to have failed by the time Save returns (and logged): with the
    // inline writer that is every failure; with a thread it is a store that cannot save at all
    // (detached, or never opened), while a write that fails on the thread is logged at the next
    // Save, Flush or Close. The file then still holds the last good save and a later Save may
    // succeed. Copies wait in order; one asked for while another waits replaces it (the newest
    // state is what counts).
    bool Save();
    // Where writes run and how a commit is kept: the inline writer by default (Save returns with
    // its write done), a thread (MakeThreadWriter) so that no frame waits for the disk, or the
    // platform's own (MakePlatformWriter). A save is acknowledged only once the writer has kept
    // its commit, and logged as not saved when it could not. Before Open, so that the writer's
    // Refusal counts; waits for the old writer first; nullptr brings back the inline one.
    void SetWriter(std::unique_ptr<SaveWriter> writer);
    // SetWriter(MakeThreadWriter()) when on, the inline writer when off.
    void SetSaveInBackground(bool on);
    // Runs `then` on the writer once every save asked for so far is acknowledged: at once (as a
    // job of its own) when they are, else right after the write that acknowledges them. Jobs
    // whose saves failed wait for a later save that succeeds. For what must never run ahead of
    // the store (an analytics milestone); `then` must not call back into the store.
    void AfterSaves(std::function<void()> then);
    // Waits until every write posted so far has run, and logs those that failed. (A writer that
    // keeps through the platform's event loop cannot be waited for: see writing().)
    void Flush();
    // True while a save, or what follows one, is still with the writer.
    bool writing() const;

    std::uint64_t requested() const;     // saves asked for so far (the number of the last one)
    std::uint64_t acknowledged() const;  // every save numbered up to this one is durable

    const std::string& Path() const { return path_; }      // <folder>/progress.db; "" before Open
    const std::string& Notice() const { return notice_; }  // for the player about the last Open; "" when fine
    // False when every save of this session fails at once: detached (another copy of the game has
    // the folder, the file is locked or can't be moved aside, no folder) or never opened.
    bool CanSave() const { return detached_.empty() && !path_.empty(); }
    int saves() const;  // writes that reached the disk since construction

private:
    struct Shared;
    void PostWrite();
    void LogWriteFailures();
    bool CreateStoreFile();
    void WarnIfReadOnly(const std::string& folder);
    bool TakeFolderLock(const std::string& folder);
    void ReleaseFolderLock();
    bool OpenWithoutSaving(const std::string& reason, const std::string& notice);
    bool SetAside(const std::string& reason);
    bool Detach(const std::string& reason, const std::string& notice);

    std::map<std::string, int> values_;
    std::string path_;
    std::string notice_;
    std::string detached_;  // why this session can't save at all; "" when it can
    int lockFd_ = -1;       // held while open: another copy of the game on the folder can't save
    std::unique_ptr<Shared> shared_;  // what the writer's jobs and the owner share
    std::unique_ptr<SaveWriter> writer_;
};

} // namespace engine
