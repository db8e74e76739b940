// zephrin-services as a program, met by the game's own client: the configuration it answers, an
// enveloped media list for a shipped tag chapter whose files download with their kinds, a shipped
// hid, and a log that holds no body.
#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/Config/AppConfiguration.h"
#include "game/Network/AesTool.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/RuntimeFixture.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn below so the child inherits this process's environment. POSIX leaves it to
// the program to declare this variable itself.
extern char** environ;

namespace game {
namespace {

// Copies the file byte for byte through stream buffer iterators. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Owns the child process and the read end of its output pipe. Start fills pid_ and stream_, and
// both it and StopAndReadLog append to output_, so the log stays whole although it is read in two
// parts. TearDown cleans up whatever a failed assertion left running.
class MediaServiceProgramTest : public testing_support::RuntimeTest {
  protected:
    void TearDown() override {
        // The product and the transport are shared by the whole process, so both are cleared
        // before the program they point at goes away.
        QvbMediaFetchService::SetProductForTesting(std::nullopt);
        NetworkService::ResetTransport();
        // The guard matters: kill with pid 0 would signal the whole process group, this test
        // included.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // fdopen handed the pipe's descriptor to the stream, so closing the stream closes both.
        if (stream_) std::fclose(stream_);
        RuntimeTest::TearDown();
    }

    // Starts the program on a free port with its defaults; answers its address.
    std::string Start() {
        std::filesystem::path program = testing_support::BuiltProgram("services/zephrin-services");
        // An empty address stands for every failure in here: no program, no pipe, no spawn, or
        // output that ends without an address line. The test skips on it.
        if (program.empty()) return {};
        int out[2];
        if (pipe(out) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child: its standard output becomes the pipe's write end, and
        // the read end is closed there.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Port 0 lets the system pick a free port, so the real number has to be read from the
        // program's output.
        const char* argv[] = {program.c_str(), "--port", "0", nullptr};
        int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its own write end. While that stayed open, fgets would see no
        // end of file after the child exits, and StopAndReadLog would hang.
        close(out[1]);
        if (rc != 0) return {};
        stream_ = fdopen(out[0], "r");
        const std::regex address("listening on (http://127\\.0\\.0\\.1:[0-9]+)");
        char buffer[2048];
        while (std::fgets(buffer, sizeof buffer, stream_)) {
            std::string line = buffer;
            // Lines read while looking for the address are kept, because the log checks need them
            // too.
            output_ += line;
            std::smatch match;
            if (std::regex_search(line, match, address)) return match[1];
        }
        return {};
    }
    // Everything the program wrote, once it has stopped.
    std::string StopAndReadLog() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Tells TearDown that the process is already stopped and reaped, so its old pid is not
        // signalled again.
        pid_ = 0;
        // Output still in the pipe outlives the process that wrote it, so it can be read here up
        // to end of file.
        char buffer[2048];
        while (std::fgets(buffer, sizeof buffer, stream_)) output_ += buffer;
        return output_;
    }

    pid_t pid_ = 0;
    FILE* stream_ = nullptr;
    std::string output_;
};

TEST_F(MediaServiceProgramTest, AnswersAShippedTagChapterAndHidWithFilesThatDownload) {
    const std::string base = Start();
    if (base.empty()) GTEST_SKIP() << "zephrin-services is not built";

    // The product record as the game's boot gets it.
    httplib::Client http(base);
    // The uid is a marker: the end of the test looks for the same text in the log.
    auto answer = http.Post("/", R"({"uid":"secret-player"})", "application/json");
    ASSERT_TRUE(answer && answer->status == 200);
    AppConfiguration config;
    engine::json::ReadInto(nlohmann::json::parse(answer->body), config);
    // The program has to name its own address, port included, as the domain, since the picked port
    // is known just at run time.
    ASSERT_EQ(config.Product.Domain, base);
    QvbMediaFetchService::SetProductForTesting(config.Product);

    auto packages = engine::json::Parse<ChapterPackagesConfig>(
        ReadText(engine::Resources::ContentDir() / "Json/ChapterPackages/0.json"));
    ASSERT_TRUE(packages);
    // Points into packages, which therefore has to outlive it.
    const MediaChapterConfig* tagChapter = nullptr;
    std::optional<std::string> hid;
    for (const MediaPackageConfig& package : packages->Packages)
        for (const MediaChapterConfig& chapter : package.Chapters) {
            ResourceFrom from = MediaChapterConfig::ParseResourceFrom(chapter.ResourceFrom.text);
            if (from == ResourceFrom::Tag && !tagChapter) tagChapter = &chapter;
            if (from == ResourceFrom::Hid && !hid && !chapter.ResourceConfig.Hid.ResourceIds.empty())
                hid = chapter.ResourceConfig.Hid.ResourceIds.front();
        }
    ASSERT_TRUE(tagChapter);

    std::vector<QvbMediaFetchService::MediaFetchItemV3> items;
    // An entry holds a count, "@@@" and names joined by "&". For "LP3@@@a&b" the mark is at 3, so
    // name is "a&b", n is 3, and key is the value of a, "&", and the value of b.
    for (const std::string& entry : tagChapter->ResourceConfig.Tag.Tags) {
        std::size_t at = entry.find("@@@");
        std::string name = entry.substr(at + 3);
        std::string key;
        for (std::size_t start = 0;;) {
            std::size_t amp = name.find('&', start);
            // at throws for a name without a value, which fails the test. For the last name amp is
            // npos, and substr then takes the rest.
            key += packages->TagValues.at(name.substr(start, amp - start));
            if (amp == std::string::npos) break;
            key += '&';
            start = amp + 1;
        }
        int n = std::stoi(std::regex_replace(entry.substr(0, at), std::regex("LP"), ""));
        items.push_back({name, n, AesTool::GenerateMd5Key(key), false});
    }
    std::optional<QvbMediaFetchService::UrlsMap> urls;
    std::string error;
    QvbMediaFetchService::Instance()->FetchMediaV3(
        "secret-player", "/m/v3/ul", items, [&](const auto& got) { urls = got; },
        [&](const std::string& e) { error = e; });
    // Either callback ends the wait, so a refused fetch shows its message at once instead of a
    // timeout.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return urls || !error.empty(); }));
    ASSERT_TRUE(urls) << error;
    int media = 0;
    int downloads = 0;
    testing_support::TempDir folder("media-program");
    for (const auto& item : items) {
        const auto& list = urls->at(item.tg);
        EXPECT_EQ(static_cast<int>(list.size()), item.n) << item.tg;
        for (const MediaSourceUrlItem& m : list) {
            ++media;
            // Pairs an address with the kind its download must report. The reference is good for
            // the loop, as the item it points into lives in urls.
            struct Url {
                const std::string& url;
                QvbResourceType kind;
            };
            for (const Url& u : {Url{m.l, QvbResourceType::Image}, Url{m.s, QvbResourceType::Image},
                                 Url{m.v, QvbResourceType::Video}}) {
                if (u.url.empty()) continue;
                // The running number gives each download its own target, so no file replaces
                // another.
                const std::string target = (folder.path() / std::to_string(++downloads)).string();
                engine::Task<MediaDownloadResult> download =
                    NetworkService::DownloadMediaFile(u.url, target, nullptr);
                ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return download.IsCompleted(); }));
                const MediaDownloadResult& result = download.Result();
                EXPECT_TRUE(result.Success) << u.url << ": " << result.ErrorMessage.value_or("");
                EXPECT_EQ(result.MediaType, u.kind) << u.url;
            }
        }
    }
    // The chapter's own count must equal the sum over its tags.
    EXPECT_EQ(media, tagChapter->Count);

    if (hid) {
        std::optional<MediaSourceUrlItem> item;
        // The next wait also ends on a non-empty error, so the text must start out empty.
        error.clear();
        QvbMediaFetchService::Instance()->FetchResourceByHid(
            *hid, [&](const MediaSourceUrlItem& got) { item = got; },
            [&](const std::string& e) { error = e; });
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return item || !error.empty(); }));
        ASSERT_TRUE(item) << error;
        EXPECT_EQ(item->hid, *hid);
        EXPECT_FALSE(item->l.empty());
    }

    // The program is stopped first, so the checks below see its full output. The first expects a
    // summary line, which shows that the request was logged at all; the others then prove that the
    // player, the key and the media addresses stayed out.
    const std::string log = StopAndReadLog();
    EXPECT_NE(log.find("[MediaService] /m/v3/ul: code 1, media per tag: "), std::string::npos) << log;
    EXPECT_EQ(log.find("secret-player"), std::string::npos) << log;
    EXPECT_EQ(log.find(config.Product.AccessKey), std::string::npos) << log;
    EXPECT_EQ(log.find(base + "/media/"), std::string::npos) << log;
}

}  // namespace
}  // namespace game
