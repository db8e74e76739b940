// The game program against broken save data and against copies of itself: every record of a played
// folder, broken or replaced by a folder, is kept aside untouched and the boot reaches "MainScene" with
// the same player; five copies on one folder leave one running.
#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/ServicesWithMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// The program declares this itself because POSIX names the variable without any header having to
// declare it; GameRun hands it to posix_spawn, so the game inherits the environment of the test
// process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using testing_support::ReadWholeFile;

// One headless run of the game in the background, its output in a file.
class GameRun {
  public:
    // Starts the program and returns at once, so several runs can overlap; Wait collects the
    // result. The output file is separate from the data folder, so what the game prints never
    // counts as something it wrote there.
    GameRun(const fs::path& dataDir, const std::string& servicesUrl, int seconds, const fs::path& output)
        : output_(output) {
        std::string program = testing_support::BuiltProgram("app/zephrin").string();
        std::vector<std::string> args = {
            program,      "--headless",     "--seconds",  std::to_string(seconds),
            "--data-dir", dataDir.string(), "--services", servicesUrl};
        // These pointers lead into the strings of args, so args must not grow or go away before
        // posix_spawn has returned. The closing null pointer marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is opened on the file first and then copied to 2. The other way round, the
        // error stream would go to the test's own output. O_TRUNC empties a file left by an
        // earlier run under the same path.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn returns an error number instead of setting errno, so anything but 0 is a
        // failure. The process id is then not to be relied on and becomes -1, which makes Wait
        // answer -1 without waiting.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A failed ASSERT leaves the test body early; waiting here keeps the child from outliving the
    // object and from staying behind unreaped.
    ~GameRun() {
        if (pid_ > 0) Wait();
    }
    // The exit status (-1 when it did not exit normally).
    int Wait() {
        // A process can be reaped only once, so a second call answers from the remembered status.
        if (pid_ <= 0) return exit_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // A game ended by a signal gives -1, so a crash can be mistaken neither for a normal end
        // (0) nor for a refusal to start (3).
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }
    // Reads the file as it stands now; the text is complete only after Wait.
    std::string Output() const { return ReadWholeFile(output_); }

  private:
    fs::path output_;
    pid_t pid_ = -1;
    int exit_ = -1;
};

class PlayerDataProgramTest : public ::testing::Test {
  protected:
    // A skip in SetUp also skips the test body, so without the program nothing is started. The
    // ASSERT likewise stops a test whose server did not come up.
    void SetUp() override {
        if (testing_support::BuiltProgram("app/zephrin").empty()) GTEST_SKIP() << "zephrin is not built";
        ASSERT_TRUE(server_.Start(0));
    }
    std::string Url() const { return server_.BaseUrl(); }

    services::ServicesServer server_{testing_support::ServicesWithMedia()};
    testing_support::TempDir dir_{"player-data-program"};
};

// Parsing runs with exceptions turned off: unreadable text yields a discarded value, which is no
// object, and the answer is an empty string. The same goes for a profile whose "Id" is missing or
// not a string.
std::string PlayerId(const fs::path& dataDir) {
    auto profile = nlohmann::json::parse(ReadWholeFile(dataDir / "persistent" / "UserData"), nullptr, false);
    return profile.is_object() && profile.contains("Id") && profile["Id"].is_string()
               ? profile["Id"].get<std::string>()
               : "";
}

// One run makes a real folder, two copies of it are damaged in different ways, and each copy is
// booted once. Every record is then judged by whether that boot set it aside or left it where it
// was.
TEST_F(PlayerDataProgramTest, EveryBrokenRecordIsKeptAsideAndTheSamePlayerReachesTheHome) {
    const fs::path played = dir_.path() / "played";
    {
        GameRun first(played, Url(), 9, dir_.path() / "first.txt");
        ASSERT_EQ(first.Wait(), 0) << first.Output().substr(0, 4000);
    }
    std::vector<std::string> keys;
    for (const auto& entry : fs::directory_iterator(played / "persistent"))
        if (entry.is_regular_file()) keys.push_back(entry.path().filename());  // "Storage" holds media
    // The first home lesson is due on a first boot: the home holds back its own openings (the sign-in
    // and the box it opens) until the lesson is done, so no box record is written yet.
    ASSERT_EQ(keys.size(), 20u)
        << "the records a first boot writes, the action log, the owned packs, the roles' free illustrations "
           "(with the photo list), the business event's entry and event lists, the festival activities' "
           "progress list, and the game data naming the pack the home's start button made current among them";
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "LocalUserOpenBoxDatas"), 0);
    const std::string id = PlayerId(played);
    // Checked before the id is used below: an empty id would equal the empty answer PlayerId gives
    // for an unreadable profile, and the comparison would prove nothing.
    ASSERT_EQ(id.size(), 16u);

    // Garbage with control bytes in one copy, a folder in place of each record in the other.
    const std::string garbage("\x00{\"Id\":\x1b[2J torn", 17);
    const fs::path broken = dir_.path() / "garbage";
    const fs::path folders = dir_.path() / "folders";
    for (const fs::path& copy : {broken, folders}) {
        fs::copy(played, copy, fs::copy_options::recursive);
        for (const std::string& key : keys) {
            fs::path file = copy / "persistent" / key;
            // The old record has to go first, since a folder cannot be created under a name that a
            // file still holds.
            fs::remove(file);
            if (copy == broken) {
                // Streaming a std::string writes all 17 bytes, the leading zero byte included,
                // where a C string would have ended at once. The temporary stream is closed at the
                // end of the statement.
                std::ofstream(file, std::ios::binary) << garbage;
            } else {
                fs::create_directory(file);
                // Each folder holds its own key as text, so a folder set aside under the wrong
                // record's name would show.
                std::ofstream(file / "inside") << key;
            }
        }
    }
    // Both games are started before either is waited for. They may overlap because each has its
    // own data folder and output file.
    GameRun garbageRun(broken, Url(), 6, dir_.path() / "garbage.txt");
    GameRun folderRun(folders, Url(), 6, dir_.path() / "folders.txt");
    ASSERT_EQ(garbageRun.Wait(), 0);
    ASSERT_EQ(folderRun.Wait(), 0);

    for (const auto& [copy, run] : {std::pair{broken, &garbageRun}, std::pair{folders, &folderRun}}) {
        SCOPED_TRACE(copy.filename().string());
        const std::string output = run->Output();
        EXPECT_NE(output.find("[MainScene] scene ready"), std::string::npos) << output.substr(0, 4000);
        EXPECT_NE(output.find("[SBootLoader] Current user ID: <redacted>"), std::string::npos);
        // The message is built only on failure: it goes back from the id to the line break before
        // it and prints from there. With no line break before it, rfind gives npos, and npos + 1
        // wraps to 0, the start of the output.
        EXPECT_EQ(output.find(id), std::string::npos)
            << "the player id is never logged: "
            << output.substr(output.rfind('\n', output.find(id)) + 1, 300);
        // "UserData" was among the damaged records, so the id cannot have come from that file as
        // this boot found it; an equal id shows the player was recovered and not made anew.
        EXPECT_EQ(PlayerId(copy), id);
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            std::vector<fs::path> asides;
            for (const auto& entry : fs::directory_iterator(copy / "persistent"))
                if (entry.path().filename().string().starts_with(key + ".corrupt-"))
                    asides.push_back(entry.path());
            fs::path file = copy / "persistent" / key;
            if (asides.empty()) {
                // Not read in this boot: then it is the untouched original.
                if (copy == broken)
                    EXPECT_EQ(ReadWholeFile(file), garbage);
                else
                    EXPECT_EQ(ReadWholeFile(file / "inside"), key);
                continue;
            }
            // Exactly one copy per record: a second one would mean the boot had also found the
            // record written in its place unusable.
            ASSERT_EQ(asides.size(), 1u);
            if (copy == broken)
                EXPECT_EQ(ReadWholeFile(asides[0]), garbage);
            else
                EXPECT_EQ(ReadWholeFile(asides[0] / "inside"), key);
            EXPECT_NE(output.find(key + " is unusable"), std::string::npos);
        }
    }
}

// Entries without a text "Id" are left out and repeated ids collapse into one. A list that cannot
// be parsed gives an empty set, so a comparison with the expected ids fails instead of throwing.
std::set<std::string> IdsIn(const fs::path& record) {
    std::set<std::string> ids;
    auto list = nlohmann::json::parse(ReadWholeFile(record), nullptr, false);
    if (list.is_array())
        for (const auto& entry : list)
            if (entry.is_object() && entry.contains("Id") && entry["Id"].is_string()) ids.insert(entry["Id"]);
    return ids;
}

// The folder is listed in no particular order, so a caller may take the first element only after
// checking that there is exactly one.
std::vector<fs::path> Asides(const fs::path& dataDir, const std::string& key) {
    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(dataDir / "persistent"))
        if (entry.path().filename().string().starts_with(key + ".corrupt-")) asides.push_back(entry.path());
    return asides;
}

TEST_F(PlayerDataProgramTest, AFirstStartOwnsWhatTheRulesAllowAndABrokenRoleListStaysAside) {
    const fs::path data = dir_.path() / "packs";
    const fs::path persistent = data / "persistent";
    {
        GameRun first(data, Url(), 9, dir_.path() / "first.txt");
        ASSERT_EQ(first.Wait(), 0) << first.Output().substr(0, 4000);
        const std::string output = first.Output();
        // Nothing of the pack file, the heartbeat table or the chapter lists is found wanting.
        for (const char* line :
             {" WARN ", " ERROR ", "found null item", "SubLevelRes has", "heartbeat table"})
            EXPECT_EQ(output.find(line), std::string::npos) << line;
    }
    // The free roles (the first two tutorial chapters') with their main packs and P001's free branch; the
    // tutorial's own pack and role.
    const std::set<std::string> packs = {"Guide", "P001", "P001B", "P002"};
    EXPECT_EQ(IdsIn(persistent / "LocalUserRoleOrThemeGameDatas"),
              (std::set<std::string>{"Guide", "P001", "P002"}));
    EXPECT_EQ(IdsIn(persistent / "LocalUserImagePackGameDatas"), packs);
    // Parsed again in full because IdsIn keeps nothing but the ids, while the loop below looks at
    // how each pack came to be owned.
    auto owned = nlohmann::json::parse(ReadWholeFile(persistent / "LocalUserImagePackDatas"), nullptr, false);
    ASSERT_TRUE(owned.is_array());
    EXPECT_EQ(IdsIn(persistent / "LocalUserImagePackDatas"), packs);
    for (const auto& entry : owned) {
        // Owned by a free rule, not bought.
        EXPECT_EQ(entry.value("UnlockType", -1), 0) << entry.dump();
        // The fallback differs from the expected value on purpose: an entry without this field
        // yields 0, not -1, and fails. The check before it works the same way, with -1 as fallback
        // where 0 is expected.
        EXPECT_EQ(entry.value("CurrencyTypeOnBuy", 0), -1) << entry.dump();
    }

    // The text breaks off inside a key, with string, object and array all left open, so it cannot
    // be parsed as JSON.
    const std::string torn = "[{\"Id\":\"P001\",\"Unlock";
    std::ofstream(persistent / "LocalUserRoleOrThemeGameDatas", std::ios::binary | std::ios::trunc) << torn;
    // The first round meets the torn list, the second the list the first one saved. Still finding
    // one file set aside after the second round shows that the replacement was readable.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameRun again(data, Url(), 9, dir_.path() / ("again" + std::to_string(run) + ".txt"));
        ASSERT_EQ(again.Wait(), 0) << again.Output().substr(0, 4000);
        // Kept aside once, byte for byte; the boot owns the free role again and saves a sound list.
        const std::vector<fs::path> asides = Asides(data, "LocalUserRoleOrThemeGameDatas");
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_EQ(ReadWholeFile(asides[0]), torn);
        EXPECT_TRUE(IdsIn(persistent / "LocalUserRoleOrThemeGameDatas").contains("P001"));
        EXPECT_EQ(IdsIn(persistent / "LocalUserImagePackGameDatas"), packs);
    }
}

TEST_F(PlayerDataProgramTest, FiveCopiesOnOneFolderLeaveOneRunningAndTurnFourAway) {
    const fs::path data = dir_.path() / "shared";
    // Held by pointer because a growing vector would copy the runs and destroy the old ones, and
    // the destructor waits for its process: the copies would then run one after another instead of
    // together.
    std::vector<std::unique_ptr<GameRun>> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(
            std::make_unique<GameRun>(data, Url(), 4, dir_.path() / ("copy" + std::to_string(i) + ".txt")));
    int ran = 0, turnedAway = 0;
    // Any of the five may win the folder, so the loop counts the outcomes and does not expect a
    // certain one to keep running.
    for (auto& run : runs) {
        int code = run->Wait();
        std::string output = run->Output();
        if (code == 0) {
            ++ran;
        } else {
            // A crash arrives here as -1 and fails, so it does not pass for a copy that was turned
            // away.
            EXPECT_EQ(code, 3) << output;
            // The holder's process id is named once the holder has written it.
            EXPECT_NE(output.find("zephrin: another copy of the game "), std::string::npos) << output;
            EXPECT_NE(output.find("is running on the data folder " + data.string()), std::string::npos);
            EXPECT_EQ(output.find("[SBootLoader]"), std::string::npos) << "it stopped before the boot";
            ++turnedAway;
        }
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(turnedAway, 4);
    EXPECT_EQ(ReadWholeFile(data / "zephrin.log").find("[Preferences]"), std::string::npos);
    std::set<std::string> records;
    for (const auto& entry : fs::directory_iterator(data / "persistent"))
        records.insert(entry.path().filename());
    EXPECT_EQ(records.count("UserData"), 1u);
    // A copy that read a record while another was still writing it could take it for a broken one;
    // no name set aside means that did not happen.
    for (const auto& name : records) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

}  // namespace

// A lock the game cannot take is no lock: it stops with 3 and the path, touches nothing of the folder
// and writes nothing through a link.
TEST_F(PlayerDataProgramTest, ALockFileThatIsAFolderOrALinkStopsTheGameBeforeItTouchesTheFolder) {
    const fs::path outside = dir_.path() / "outside.txt";
    // The lambdas below capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*plant)(const fs::path& lock, const fs::path& outside);
    };
    // The order matters: the cases share one outside file, which the second creates and the third
    // removes again so that its link leads nowhere.
    const Case cases[] = {
        {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directories(lock / "inside"); }},
        {"link to a file outside",
         [](const fs::path& lock, const fs::path& outside) {
             std::ofstream(outside) << "keep me";
             fs::create_symlink(outside, lock);
         }},
        {"dangling link",
         [](const fs::path& lock, const fs::path& outside) {
             fs::remove(outside);
             fs::create_symlink(outside, lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so a lock planted by one cannot stop the game in the
        // next.
        const fs::path data = dir_.path() / (std::string("lock-") + c.name);
        fs::create_directories(data);
        const fs::path lock = data / "zephrin.lock";
        c.plant(lock, outside);
        const std::string before = fs::exists(outside) ? ReadWholeFile(outside) : "<none>";

        GameRun run(data, Url(), 2, dir_.path() / "lock-run.txt");
        EXPECT_EQ(run.Wait(), 3);
        const std::string output = run.Output();
        EXPECT_NE(output.find("zephrin: the data folder lock " + lock.string() + " cannot be taken"),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("[SBootLoader]"), std::string::npos) << "it stopped before the boot";
        EXPECT_EQ(fs::exists(outside) ? ReadWholeFile(outside) : "<none>", before)
            << "nothing written through it";
        EXPECT_FALSE(fs::exists(data / "persistent" / "UserData"));
        EXPECT_FALSE(fs::exists(data / "zephrin.log"));
    }
}
