// The game killed with SIGKILL at random moments of a kingdom visit and of a stage's win card,
// headless and in a window, over and over on one data folder, as a player who keeps pulling the
// plug would: after every kill the store holds every tier its lifetime total buys and every
// bounty won, and no milestone in analytics is ahead of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "game/core/Macros.h"
#include "tests/game/core/SavedProgress.h"

namespace {

using Clock = std::chrono::steady_clock;

// A child process with its stdout and stderr on a terminal of the test's own, so that each line
// comes as it is written (into a pipe, stdio would hold them back until the kill).
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& display) {
        out_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (out_ < 0 || grantpt(out_) != 0 || unlockpt(out_) != 0) return;
        const std::string terminal = ptsname(out_);
        pid_ = fork();
        if (pid_ == 0) {
            const int tty = open(terminal.c_str(), O_RDWR | O_NOCTTY);
            dup2(tty, STDOUT_FILENO);
            dup2(tty, STDERR_FILENO);
            close(tty);
            close(out_);
            if (display.empty()) unsetenv("DISPLAY");
            else setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            // Leaks are not this test's business, and a killed child reports none anyway.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        Kill();
        if (out_ >= 0) close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what it prints until `until` holds or `deadline` passes; false when the child ended
    // or the deadline passed first.
    template <class Until>
    bool ReadUntil(Until until, Clock::time_point deadline) {
        while (!until()) {
            if (Clock::now() >= deadline) return false;
            if (!Read(std::min(deadline, Clock::now() + std::chrono::milliseconds(1))) && Ended()) return false;
        }
        return true;
    }
    // SIGKILL now; the exit status: -1 when it was killed, else what it exited with.
    int Kill() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGKILL);
        int raw = 0;
        waitpid(pid_, &raw, 0);
        pid_ = -1;
        while (Read(Clock::now())) {
        }
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }
    const std::string& text() const { return text_; }

private:
    bool Ended() {
        int raw = 0;
        if (pid_ <= 0 || waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return true;
    }

    bool Read(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -2;
    std::string text_;
};

// A virtual display of the test's own; no display where Xvfb is not installed.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "540x960x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// What the analytics queue holds: the highest tier reported and the stage bounties reported.
struct Milestones {
    int tier = 0;
    long long bounty = 0;
};

// Headless (false) or in a window (true): one test each, so the two play side by side.
class ProgressKillTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const unsigned seed = std::random_device{}();
        rng_.seed(seed);
        trace_ = "seed " + std::to_string(seed);
        // Stage 1 from its last stretch: a gate pair and orbs, then the bullseye, so its win card
        // comes a few seconds in; when it is over the pilot plays on into the kingdom.
        std::ifstream in(std::string(ASSETS_DIR) + "/scenes/Stage1.json");
        nlohmann::json stage = nlohmann::json::parse(in);
        std::vector<float> from;
        for (const auto& o : stage["objects"])
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c["type"] == "PilotCourse") from = c["points"][c["points"].size() - 6].get<std::vector<float>>();
        ASSERT_EQ(from.size(), 3u) << "stage 1's pilot course";
        for (auto& o : stage["objects"])
            if (o.value("id", "") == "spawn" || o.value("id", "") == "hero")
                o["transform"]["position"] = {from[0], from[1] + 0.05f, from[2]};
        lastStretch_ = scenes_.path() + "/Stage1LastStretch.json";
        std::ofstream(lastStretch_) << stage.dump();
    }

    // Bounty as won stages leave it pending, added to what the store holds.
    void Win(int bounty) {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(data_.path()));
        store.SetInt(game::Macros::kScoreBountyKey, store.GetInt(game::Macros::kScoreBountyKey) + bounty);
        ASSERT_TRUE(store.Save());
        won_ += bounty;
    }

    std::vector<std::string> Args(bool window, const std::vector<std::string>& more) const {
        std::vector<std::string> args = {GAME_EXE, "--autopilot", "--seed", std::to_string(rng_() % 1000), "--data-dir", data_.path()};
        if (window) {
            // Small and unpaced, with the fixed frame time a screenshot run steps (the picture is
            // never taken: the child is killed first).
            for (const char* a : {"--window", "72x128", "--unpaced", "--frames", "100000"}) args.emplace_back(a);
            args.emplace_back("--screenshot");
            args.emplace_back(scenes_.path() + "/never.png");
        } else {
            for (const char* a : {"--headless", "--seconds", "100000"}) args.emplace_back(a);
        }
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs the game and kills it `after` the start; with a `milestone`, instead as soon as the
    // analytics queue holds `count` more of them than before, and returns how long that took.
    // nullopt when the game could not open its window (exit 3). Then checks the store and the
    // analytics queue.
    std::optional<Clock::duration> Kill(bool window, const std::vector<std::string>& more, Clock::duration after,
                                        const std::string& milestone = "", int count = 0) {
        const int before = Sent(milestone);
        const auto start = Clock::now();
        Child child(Args(window, more), window ? display_->name() : "");
        if (milestone.empty()) {
            child.ReadUntil([] { return false; }, start + after);
        } else {
            EXPECT_TRUE(child.ReadUntil([&] { return Sent(milestone) >= before + count; }, start + std::chrono::seconds(60)))
                << "analytics never had " << count << " more '" << milestone << "':\n" << child.text();
        }
        const auto took = Clock::now() - start;
        const int status = child.Kill();
        if (status == 3) return std::nullopt;
        EXPECT_EQ(status, -1) << "it ended before the kill:\n" << child.text();
        ExpectNothingLost(child.text());
        return took;
    }

    // How many tiers the pending bounty will raise from what the store holds.
    int TierUpsAhead() const {
        const gametest::SavedProgress s = FromStore();
        return game::Macros::TiersBought(s.tier, s.fill, s.bounty).tiers;
    }
    // A moment up to a little past `span`.
    Clock::duration Within(Clock::duration span) const {
        return std::chrono::duration_cast<Clock::duration>(span * (static_cast<double>(rng_() % 1000) / 900.0));
    }

    gametest::SavedProgress FromStore() const { return gametest::ReadSavedProgress(data_.path()); }

    // Lines of the analytics queue that name `milestone`.
    int Sent(const std::string& milestone) const {
        std::ifstream in(data_.path() + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(milestone) != std::string::npos ? 1 : 0;
        return n;
    }

    Milestones FromAnalytics() const {
        Milestones m;
        std::ifstream in(data_.path() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(event.is_discarded()) << "a whole line or none: " << line;
            if (event.is_discarded()) continue;
            const std::string name = event["progression"];
            int tier = 0;
            double bounty = 0.0;
            if (std::sscanf(name.c_str(), "Reached %d Level!", &tier) == 1) m.tier = std::max(m.tier, tier);
            else if (std::sscanf(name.c_str(), "Aquired %lf bounty!", &bounty) == 1) m.bounty += static_cast<long long>(bounty);
        }
        return m;
    }

    // The whole history of the folder is in the store: every bounty won is pending or in Score,
    // Score is all in the tiers and the fill (every tier it buys is there), and analytics has
    // nothing the store has not.
    void ExpectNothingLost(const std::string& output) {
        SCOPED_TRACE(trace_);
        const gametest::SavedProgress s = FromStore();
        const Milestones m = FromAnalytics();
        long long inTiers = s.fill;
        for (int t = 1; t <= s.tier; ++t) inTiers += game::Macros::GetScoreLevel(t);
        EXPECT_EQ(inTiers, s.score) << "tier " << s.tier << ", fill " << s.fill << ", score " << s.score << "\n" << output;
        EXPECT_EQ(game::Macros::TiersBought(s.tier, s.fill, 0).tiers, 0) << "a tier the total buys is missing\n" << output;
        EXPECT_GE(static_cast<long long>(s.score) + s.bounty, won_ + m.bounty) << "bounty won is gone\n" << output;
        EXPECT_LE(m.tier, s.tier) << "analytics is ahead of the store\n" << output;
    }

    std::string trace_;
    mutable std::mt19937 rng_;
    TempDir data_, scenes_;
    std::string lastStretch_;
    std::optional<VirtualDisplay> display_;
    long long won_ = 0;    // pending bounty the test put in the store
    engine::World costs_;  // tier costs follow the game's difficulty, which a world holds
};

TEST_P(ProgressKillTest, KilledAtAnyMomentTheStoreKeepsEveryTierAndBountyAndAnalyticsFollowsIt) {
    const bool window = GetParam();
    if (window) {
        display_.emplace();
        if (display_->name().empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): no window to kill";
    }
    // The first round of each kind runs to its last milestone, and so measures how long the
    // kind takes on this machine; the rest are killed at a random moment of that span.
    std::optional<Clock::duration> visit, winCard;
    const int rounds = window ? 2 : 4;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A kingdom visit whose count raises tiers for five seconds (its opening is its only
        // save), on the progress the rounds before left.
        Win(20000 + static_cast<int>(rng_() % 20000));
        const auto took = visit ? Kill(window, {"--scene", "0"}, Within(*visit))
                                : Kill(window, {"--scene", "0"}, {}, "Level!", TierUpsAhead());
        if (!took) GTEST_SKIP() << "the game could open no window on " << display_->name();
        if (!visit) visit = took;
        // A stage's win card: the bounty committed and saved, counted up, then reported.
        const auto card = winCard ? Kill(window, {"--scene-file", lastStretch_}, Within(*winCard))
                                  : Kill(window, {"--scene-file", lastStretch_}, {}, "bounty!", 1);
        ASSERT_TRUE(card);
        if (!winCard) {
            EXPECT_GT(FromAnalytics().bounty, 0) << "the last stretch wins some bounty";
            winCard = card;
        }
    }
    EXPECT_GT(FromStore().tier, 0);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndInAWindow, ProgressKillTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InAWindow" : "Headless"; });

} // namespace
