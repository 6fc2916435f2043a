// The browser's writer. The data folder lives in memory on a folder mounted on IndexedDB
// (web/pre.js), so a commit reaches memory at once and lasts only once the page has copied the
// folder to IndexedDB, which it does asynchronously. A write is kept (and acknowledged, and what
// waits for it released) only when that copy is done: a tab closed in between loses no save it
// was told of.
#include "engine/storage/SaveWriter.h"

#include <emscripten.h>

#include <deque>
#include <utility>

namespace engine {

namespace {

// Asks the page to copy the data folder to IndexedDB; it calls back crown_runner_saves_kept with
// the ticket once the copy is done.
EM_JS(void, KeepDataFolder, (int ticket), {
    Module.keepSaves(function(kept) { _crown_runner_saves_kept(ticket, kept ? 1 : 0); });
});
// 0: this page may save; 1: another tab of the game holds the saves; 2: they could not be read.
EM_JS(int, PageRefusal, (), { return Module.savesRefused || 0; });

class BrowserWriter;
BrowserWriter* live = nullptr;  // the page's writer: one store per page
int tickets = 0;

class BrowserWriter final : public SaveWriter {
public:
    BrowserWriter() { live = this; }
    ~BrowserWriter() override {
        // A copy still under way finishes without us: its callback finds no writer.
        if (live == this) live = nullptr;
    }

    void Post(std::function<void()> job) override {
        jobs_.push_back(std::move(job));
        RunReady();
    }

    void Keep(std::function<void(bool kept)> kept) override {
        kept_ = std::move(kept);
        ticket_ = ++tickets;
        KeepDataFolder(ticket_);
    }

    // The page's event loop brings the callbacks; nothing can be waited for here.
    void Finish() override {}
    bool idle() const override { return jobs_.empty() && !kept_ && !running_; }

    SaveRefusal Refusal() const override {
        switch (PageRefusal()) {
        case 1:
            return {"another tab of the game holds the saves of this site",
                    "The game is open in another tab: this one plays on without saving. Close the other tab and "
                    "reload this one to keep your progress."};
        case 2:
            return {"the saves could not be read back from the browser's storage",
                    "Saved progress could not be read from the browser's storage: this session plays without "
                    "saving, so that what the browser keeps is not overwritten. Reload the page to try again."};
        default: return {};
        }
    }

    static void Kept(int ticket, bool ok) {
        BrowserWriter* writer = live;
        if (!writer || !writer->kept_ || writer->ticket_ != ticket) return;
        const auto kept = std::move(writer->kept_);
        writer->kept_ = nullptr;
        kept(ok);
        writer->RunReady();
    }

private:
    // Runs the jobs in order until one waits to be kept.
    void RunReady() {
        if (running_) return;
        running_ = true;
        while (!kept_ && !jobs_.empty()) {
            const std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            job();
        }
        running_ = false;
    }

    std::deque<std::function<void()>> jobs_;
    std::function<void(bool)> kept_;  // the job waiting for the page's copy
    int ticket_ = 0;
    bool running_ = false;
};

} // namespace

std::unique_ptr<SaveWriter> MakePlatformWriter() { return std::make_unique<BrowserWriter>(); }

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void crown_runner_saves_kept(int ticket, int kept) { engine::BrowserWriter::Kept(ticket, kept != 0); }
