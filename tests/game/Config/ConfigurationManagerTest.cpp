// The remote configuration sequence: the application configuration's attempts and failure kinds, the
// request it sends, the meta file and the content variant, the three loader groups, and what a second
// boot or a retry fetches again. Against a programmable loopback peer and against the local services.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/object/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace game {
namespace {

using ErrorType = ConfigLoadException::ErrorType;

// The twelve files with their meta keys, as the meta file names them.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"levelUrl", "GameLevel"},
    {"cpUrl", "ChapterPackages"},
    {"adsUrl", "Ads"},
    {"taskUrl", "Task"},
    {"signInUrl", "SevenDaySignInReward"},
    {"levelRewardUrl", "GameLevelReward"},
    {"freeChestUrl", "FreeChest"},
    {"imagePackInStoreUrl", "ImagePackInStore"},
    {"currencyItemsUrl", "CurrencyItems"},
    {"gameCommonConfigUrl", "GameCommonConfig"},
    {"imagePackGameConfigUrl", "ImagePackGame"},
    {"elementConfigUrl", "GameCard"},
};
// ServeFile looks names up in these two sets and also uses the address of the matching set as its
// key in arrived_. The names in kFiles that appear in neither set, GameCommonConfig, ImagePackGame
// and GameCard, make up the last group.
const std::set<std::string> kGroup1 = {"GameLevel", "ChapterPackages", "Ads"};
const std::set<std::string> kGroup2 = {"Task",      "SevenDaySignInReward", "GameLevelReward",
                                       "FreeChest", "ImagePackInStore",     "CurrencyItems"};

// The defaults matter: with nothing queued, the POST handler sends this value as it stands, a 200
// with an empty body.
struct Answer {
    int status = 200;
    std::string body;
};

// Answers the configuration POST from a queue (the last answer repeats), a meta file, and the
// configuration files with their built-in content. Files of the first two groups are held until their
// whole group has arrived, so a group sent one by one shows as a group that never came together.
class ConfigPeer {
  public:
    // The handlers capture this and run on the server's threads while the test runs on its own, so
    // whatever both sides touch goes through mutex_.
    explicit ConfigPeer(engine::test::LoopbackPeer& peer) : peer_(peer) {
        auto& s = peer_.server();
        s.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            posts_.push_back(req);
            // An answer is removed only while another is queued behind it. With the single entry
            // {503, "busy"} the size stays 1, so the first, second and third attempts all read
            // front() and get 503.
            Answer a = answers_.size() > 1 ? Pop() : (answers_.empty() ? Answer{} : answers_.front());
            res.status = a.status;
            res.set_content(a.body, "application/json");
        });
        // The pattern accepts both meta.json and meta0.json and serves the same content for
        // either. Only the captured name is recorded, which is how a test sees which variant was
        // asked for.
        s.Get("/(meta0?\\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            metaGets_.push_back(req.matches[1]);
            res.status = metaStatus_;
            res.set_content(meta_.dump(), "application/json");
        });
        s.Get("/Json/([^/]+)/([^/]+)", [this](const httplib::Request& req, httplib::Response& res) {
            ServeFile(req.matches[1], res);
        });
    }

    // This replaces the queue but leaves the recorded requests alone, so a test that boots several
    // times has to compare counts before and after.
    void SetAnswers(std::deque<Answer> answers) {
        std::lock_guard lock(mutex_);
        answers_ = std::move(answers);
    }
    // A configuration answer naming this peer's meta file.
    std::string ProductAnswer(const std::string& name = "Some Other Name",
                              const std::string& metaFile = "meta0.json") {
        // An empty metaFile produces an empty MetaUrl, the case in which the game skips the meta
        // step. The name is a parameter so that a test can show the received one being replaced.
        nlohmann::json a = {{"Product",
                             {{"Name", name},
                              {"Version", "9"},
                              {"Domain", peer_.Url("")},
                              {"AccessKey", "k"},
                              {"MetaUrl", metaFile.empty() ? "" : peer_.Url("/" + metaFile)}}}};
        return a.dump();
    }
    // A meta file naming every file at this version ("0" for the built-in one).
    void SetMetaVersions(const std::string& version, const std::string& cpVersion) {
        // ChapterPackages has its own version because the game reads the content variant from that
        // file's URL. With ("5", "7"), Task points to /Json/Task/5.json and ChapterPackages to
        // /Json/ChapterPackages/7.json.
        std::lock_guard lock(mutex_);
        meta_ = nlohmann::json::object();
        for (const auto& [key, name] : kFiles)
            meta_[key] = peer_.Url("/Json/" + name + "/" + (name == "ChapterPackages" ? cpVersion : version) +
                                   ".json");
    }
    // The status goes out with the body on each meta request until it is set again, so a 500 here
    // fails the retries as well.
    void SetMeta(nlohmann::json meta, int status = 200) {
        std::lock_guard lock(mutex_);
        meta_ = std::move(meta);
        metaStatus_ = status;
    }
    // The failure lasts until it is cleared with false, which lets one test fail a boot and then
    // let the retry through.
    void FailFile(const std::string& name, bool fail) {
        std::lock_guard lock(mutex_);
        if (fail)
            failing_.insert(name);
        else
            failing_.erase(name);
    }

    std::vector<httplib::Request> Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::vector<std::string> MetaGets() {
        std::lock_guard lock(mutex_);
        return metaGets_;
    }
    std::vector<std::string> FileOrder() {
        std::lock_guard lock(mutex_);
        return order_;
    }
    bool GroupsCameTogether() {
        std::lock_guard lock(mutex_);
        return !groupApart_;
    }
    // A result of 1 means that no two requests of the last group were ever being handled at the
    // same time.
    int MaxInFlightOfLastGroup() {
        std::lock_guard lock(mutex_);
        return maxLastGroupInFlight_;
    }

  private:
    // Call it with mutex_ already held and the queue not empty. It must not lock by itself, since
    // std::mutex cannot be taken twice by one thread.
    Answer Pop() {
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }

    void ServeFile(const std::string& name, httplib::Response& res) {
        // A unique_lock is needed because the wait below has to release the mutex; otherwise the
        // other requests of the group could never get in to be counted.
        std::unique_lock lock(mutex_);
        // The name is noted on arrival, before any holding or failure, so the list shows the order
        // of asking and includes files answered with 503.
        order_.push_back(name);
        const std::set<std::string>* group = kGroup1.contains(name)   ? &kGroup1
                                             : kGroup2.contains(name) ? &kGroup2
                                                                      : nullptr;
        if (group != nullptr) {
            ++arrived_[group];
            // Wakes the requests already held, so that they check the count again. For a group of
            // three, the third arrival frees the first two.
            cv_.notify_all();
            // Versions "0" are not fetched, so a group may be smaller than its loaders.
            std::size_t expected = group->size() - (group == &kGroup1 && skipsChapterPackages_ ? 1 : 0);
            // The counts are never reset, so a retry is not held up: after a first boot with six
            // arrivals in group two, a lone Task request makes it 7, which already meets the
            // expected 6. If a group does not fill up, the request is still answered after three
            // seconds, and the flag records the failure.
            if (!cv_.wait_for(lock, std::chrono::seconds(3), [&] { return arrived_[group] >= expected; }))
                groupApart_ = true;
        } else {
            // The increment happens inside the call, so the maximum includes this request. Files
            // of this group are not held, since they are expected one after another.
            maxLastGroupInFlight_ = std::max(maxLastGroupInFlight_, ++lastGroupInFlight_);
        }
        // The failure flag is copied under the lock, and the lock is then dropped, so that reading
        // the file text does not block other requests.
        bool fail = failing_.contains(name);
        lock.unlock();
        if (fail) {
            res.status = 503;
        } else {
            std::string text = engine::Resources::LoadText("Json/" + name + "/0").value_or("{}");
            res.set_content(text, "application/json");
        }
        // The count goes down before the handler returns, and the response is sent only after
        // that. A client that waits for one file before asking for the next can therefore never be
        // seen as two in flight.
        if (group == nullptr) {
            std::lock_guard again(mutex_);
            --lastGroupInFlight_;
        }
    }

  public:
    // Set this before booting with ChapterPackages at version 0. That file is then not requested,
    // and group one is complete with two arrivals instead of three; without the flag both would
    // wait out the three seconds and count as apart.
    bool skipsChapterPackages_ = false;

  private:
    engine::test::LoopbackPeer& peer_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Answer> answers_;
    std::vector<httplib::Request> posts_;
    std::vector<std::string> metaGets_;
    std::vector<std::string> order_;
    std::set<std::string> failing_;
    // Arrivals per group over the whole life of the peer, keyed by the address of kGroup1 or
    // kGroup2.
    std::map<const std::set<std::string>*, std::size_t> arrived_;
    nlohmann::json meta_ = nlohmann::json::object();
    int metaStatus_ = 200;
    bool groupApart_ = false;
    int lastGroupInFlight_ = 0;
    int maxLastGroupInFlight_ = 0;
};

// Runs each test against the loopback peer unless the test calls UseServices. The server address,
// the reset flag and the request sender are static state, so they are put back after each test.
class ConfigurationManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        peer_.Start();
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = peer_.Url("");
        // A meta file can switch this flag off, as the variant B test does, so it is set to a
        // known value both before and after a test.
        AppConfig::SetUserDataForceResetEnabled(true);
    }
    void TearDown() override {
        // The sender installed by the attempts test holds a reference to a vector local to that
        // test, so it must not stay behind after the test ends.
        ConfigurationManager::SetConfigRequestSenderForTesting(nullptr);
        NetworkService::ResetTransport();
        // Exists only in tests that called UseServices.
        if (services_) services_->Stop();
        peer_.Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        AppConfig::SetUserDataForceResetEnabled(true);
        RuntimeTest::TearDown();
    }

    // The type is filled only for a ConfigLoadException. Any other exception leaves it empty and
    // sets just the message, so a test can tell the two apart.
    struct Outcome {
        bool ok = false;
        std::optional<ErrorType> type;
        std::string message;
        std::vector<float> progress;
    };
    // Runs one whole boot and turns its result or exception into an Outcome. Calling it again on
    // the same manager is a retry; calling it after the manager's object was destroyed acts as a
    // new start of the app.
    Outcome Boot(ConfigurationManager* manager = nullptr) {
        if (manager == nullptr) manager = ConfigurationManager::Instance();
        Outcome out;
        // The callback writes to out by reference, which works because this function pumps frames
        // until the task is done before it returns.
        auto task = manager->LoadOnBootAsync([&out](float p, const std::string& message) {
            EXPECT_EQ(message, "Loading game data…");
            out.progress.push_back(p);
        });
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 30.0));
        try {
            // A failed boot shows itself here: Result() rethrows the exception the task ended
            // with.
            out.ok = task.Result();
        } catch (const ConfigLoadException& e) {
            out.type = e.Type();
            out.message = e.what();
        } catch (const std::exception& e) {
            out.message = e.what();
        }
        return out;
    }

    // Call it before Boot, since it redirects the base address the boot will use. A failed ASSERT
    // inside leaves only this helper, not the calling test.
    void UseServices(services::ServicesSettings settings = {}) {
        services_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{std::move(settings), engine::Resources::ContentDir()});
        ASSERT_TRUE(services_->Start(0));
        // The address is read after Start, once the server has been started. TearDown restores the
        // one saved in SetUp.
        NetworkService::Config::ServerBaseUrl = services_->BaseUrl();
    }
    // The server logs a request after it answered, on its own thread: wait (stepping frames) until the
    // expected count has been logged, so a fast client does not read the log before the server wrote it.
    int ServicesGets(const std::string& prefix, int expected = -1) {
        auto count = [&] { return log_->Count("[ServicesServer] GET " + prefix); };
        // With 0 or the default -1 there is no waiting, so a check that something was not
        // requested reads the log as it stands at that moment.
        if (expected > 0) engine::Runtime::PumpUntil([&] { return count() >= expected; }, 5.0);
        return count();
    }

    // The version the local services announce for a configuration file.
    std::string Announced(const char* name, bool variantB = false) const {
        return services::MetaFile::VersionOf(services_->settings().Meta, name, variantB);
    }

    engine::test::LoopbackPeer peer_;
    // Must stay below peer_: members are built in the order of declaration, and the constructor
    // registers its handlers on that peer.
    ConfigPeer config_{peer_};
    std::unique_ptr<services::ServicesServer> services_;
    std::string savedBase_;
};

// Bad statuses and a refused connection are tried again, while a 200 with an unusable body ends
// the boot at the first attempt. A 404 ends as Network although a server did answer; a 503 ends as
// ServerError with the status in its message.
TEST_F(ConfigurationManagerTest, TheApplicationConfigurationFailsByTheKindOfItsLastFailure) {
    struct Case {
        const char* name;
        std::deque<Answer> answers;
        bool closedPort;
        ErrorType type;
        const char* message;
        std::size_t posts;
    } cases[] = {
        {"three 503", {{503, "busy"}}, false, ErrorType::ServerError, "Server error (503)", 3},
        {"three 404",
         {{404, ""}},
         false,
         ErrorType::Network,
         "Network connection failed after multiple retries",
         3},
        {"no server", {}, true, ErrorType::Network, "Network connection failed after multiple retries", 0},
        {"empty body", {{200, ""}}, false, ErrorType::ParamInvalid, "Request failed. No data returned.", 1},
        {"unreadable",
         {{200, "{oops"}},
         false,
         ErrorType::ParseError,
         "Failed to parse configuration response",
         1},
        {"null", {{200, "null"}}, false, ErrorType::ParseError, "Failed to parse configuration data", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the cases, so each case looks only at the difference.
        std::size_t before = config_.Posts().size();
        config_.SetAnswers(c.answers);
        // On a closed port the peer never sees a request, which is why the "no server" row expects
        // 0 posts.
        NetworkService::Config::ServerBaseUrl =
            c.closedPort ? "http://127.0.0.1:" + std::to_string(engine::test::ClosedPort()) : peer_.Url("");
        double start = engine::Time::time();
        Outcome out = Boot();
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(config_.Posts().size() - before, c.posts);
        // The first wait between attempts is one second, so staying below half a second shows that
        // no retry was started.
        if (c.posts == 1) {
            EXPECT_LT(engine::Time::time() - start, 0.5);  // failed at once, no wait
        }
        // Three attempts have waits of 1 and 2 seconds between them, at least 3.0 in total. The
        // "no server" row has 0 posts and is not timed.
        if (c.posts == 3) {
            EXPECT_GE(engine::Time::time() - start, 3.0);
        }
    }
    // The 404 row reaches a third attempt too, but this text contains 503, so only one line
    // matches.
    EXPECT_EQ(log_->Count("[ConfigurationManager] Configuration fetch attempt 3 failed: 503 - HTTP 503: "),
              1);
}

TEST_F(ConfigurationManagerTest, AttemptsWaitOneAndTwoSecondsOfGameTimeAndACancellationLastMeansTimeout) {
    struct Case {
        const char* name;
        int thirdKind;  // 0 cancellation, 1 other exception
        ErrorType type;
    } cases[] = {{"cancelled last", 0, ErrorType::Timeout},
                 {"other exception last", 1, ErrorType::ServerError}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> sentAt;
        // Replacing the sender takes the network out, so the gaps measured are those of the retry
        // logic alone. Each case installs a new sender with its own list of times.
        ConfigurationManager::SetConfigRequestSenderForTesting(
            [&sentAt, kind = c.thirdKind](
                AppConfigurationRequest,
                std::vector<std::string>) -> engine::Task<NetworkResponse<std::string>> {
                sentAt.push_back(engine::Time::time());
                // The time has already been added, so the size is the number of this attempt: 1
                // and 2 answer 503, and 3 goes on to throw. The first two are alike in both cases,
                // so only the last failure can decide the type.
                if (sentAt.size() < 3)
                    co_return NetworkResponse<std::string>::CreateError("HTTP 503: busy", 503);
                if (kind == 0) throw engine::OperationCanceledException("The operation was canceled.");
                throw std::runtime_error("socket closed");
            });
        Outcome out = Boot();
        EXPECT_EQ(out.type, c.type);
        ASSERT_EQ(sentAt.size(), 3u);
        // The wait doubles from the first gap to the second, measured on the engine's clock rather
        // than the wall clock.
        EXPECT_NEAR(sentAt[1] - sentAt[0], 1.0, 0.05);
        EXPECT_NEAR(sentAt[2] - sentAt[1], 2.0, 0.05);
    }
    EXPECT_EQ(log_->Count("[ConfigurationManager] Configuration fetch timeout (attempt 3): "), 1);
    EXPECT_EQ(log_->Count("[ConfigurationManager] Configuration fetch error (attempt 3): "), 1);
}

TEST_F(ConfigurationManagerTest, TheRequestCarriesTheFixedProductAndItsBodyKeysAndTheNameIsOverwritten) {
    // An empty meta file name gives an empty MetaUrl, which keeps this test to the POST and the
    // built-in files.
    config_.SetAnswers({{200, config_.ProductAnswer("Installed Name", "")}});
    Outcome out = Boot();
    ASSERT_TRUE(out.ok) << out.message;
    auto posts = config_.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].get_header_value("Product"), "Quorvel Brindles: Zephrin");
    EXPECT_EQ(posts[0].get_header_value("Content-Type"), "application/json");
    auto body = nlohmann::json::parse(posts[0].body);
    EXPECT_EQ(body.at("language"), "english");
    EXPECT_EQ(body.at("version"), engine::Application::version());
    EXPECT_EQ(body.at("is_has_sim"), false);
    EXPECT_EQ(body.at("st").get<std::string>().size(), 14u);
    EXPECT_EQ(body.at("att"), 2);
    // If the user data had no Id, the comparison would be against "?" and fail, so the test also
    // proves that an id exists by the time of the request.
    EXPECT_EQ(body.at("uid"), UserGameDataController::GetUserData()->Id.value_or("?"));
    EXPECT_EQ(body.at("uid").get<std::string>().size(), 16u);
    ConfigurationManager* manager = ConfigurationManager::Instance();
    // The answer said "Installed Name", yet the manager holds the same fixed name it sent in the
    // header. The version next to it is kept as received, so only the name is replaced.
    EXPECT_EQ(manager->CurrentConfig().Product.Name, "Quorvel Brindles: Zephrin");
    EXPECT_EQ(manager->CurrentConfig().Product.Version, "9");
    // No meta URL: skipped, and every loader uses its built-in copy.
    EXPECT_EQ(log_->Count("[ConfigurationManager] No meta URL provided, skipping meta configuration"), 1);
    EXPECT_TRUE(config_.MetaGets().empty());
    EXPECT_TRUE(config_.FileOrder().empty());
    EXPECT_FALSE(manager->MetaConfig().pkgUrl);
    // The expected number of levels is read from the shipped file, so changing the level data does
    // not break the test.
    const auto builtIn =
        nlohmann::json::parse(engine::Resources::LoadText("Json/GameLevel/0").value_or("{}"));
    EXPECT_EQ(manager->DataStore().LevelConfig.Data()->gameLevel->size(), builtIn["gameLevel"].size());
    // All five steps are reported even though the meta step was skipped, so the progress still
    // runs up to 1.
    EXPECT_EQ(out.progress, (std::vector<float>{0.1f, 0.3f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(AppConfig::IsReady());
}

TEST_F(ConfigurationManagerTest, VariantBAsksForMetaJsonAndAMetaWithoutUrlsKeepsTheVariant) {
    // A stored 1 stands for variant B and must be in the preferences before the boot, which picks
    // the meta file by it.
    engine::Storage::Prefs().SetInt("cfg_utype", 1);
    config_.SetAnswers({{200, config_.ProductAnswer()}});
    // With no chapter file URL there is nothing to derive the variant from, so the stored one has
    // to survive. The unknown key shows that extra entries do not fail the parse.
    config_.SetMeta(nlohmann::json{{"UserDataForceResetEnabled", false}, {"unknownKey", 3}});
    Outcome out = Boot();
    ASSERT_TRUE(out.ok) << out.message;
    // The answer named meta0.json, so the manager itself changed the name to suit the variant.
    EXPECT_EQ(config_.MetaGets(), std::vector<std::string>{"meta.json"});
    EXPECT_TRUE(ConfigurationManager::Instance()->GetISB());
    EXPECT_EQ(engine::Storage::Prefs().GetInt("cfg_utype", -1), 1);
    // The flag was true from SetUp, so the false can only have come from the meta file.
    EXPECT_FALSE(AppConfig::UserDataForceResetEnabled());
    EXPECT_TRUE(config_.FileOrder().empty());
}

TEST_F(ConfigurationManagerTest, AMetaFileThatNeverArrivesFailsTheBootAsANetworkFailure) {
    config_.SetAnswers({{200, config_.ProductAnswer()}});
    // The configuration POST succeeds and only the meta request gets a 500, so the failure belongs
    // to the second step.
    config_.SetMeta(nlohmann::json::object(), 500);
    double start = engine::Time::time();
    Outcome out = Boot();
    EXPECT_EQ(out.type, ErrorType::Network);
    EXPECT_EQ(out.message, "Failed to load meta configuration");
    EXPECT_EQ(config_.MetaGets().size(), 3u);
    EXPECT_GE(engine::Time::time() - start, 2.0);
    EXPECT_EQ(log_->Count("[ConfigurationManager] All meta config attempts failed"), 1);
    // The flag keeps its value from SetUp, because no meta file was applied.
    EXPECT_TRUE(AppConfig::UserDataForceResetEnabled());
}

TEST_F(ConfigurationManagerTest, TheFilesLoadThreeAtOnceThenSixThenThreeInOrder) {
    config_.SetAnswers({{200, config_.ProductAnswer()}});
    // Neither version is 0, so no loader falls back to its built-in copy and all twelve files are
    // requested.
    config_.SetMetaVersions("5", "7");
    Outcome out = Boot();
    ASSERT_TRUE(out.ok) << out.message;
    std::vector<std::string> order = config_.FileOrder();
    ASSERT_EQ(order.size(), 12u);
    // Positions 0 to 2 are group one, 3 to 8 group two and 9 to 11 the last. Requests within the
    // first two groups may arrive in any order, so those are compared as sets and only the last as
    // a sequence.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 3), kGroup1);
    EXPECT_EQ(std::set<std::string>(order.begin() + 3, order.begin() + 9), kGroup2);
    EXPECT_EQ(std::vector<std::string>(order.begin() + 9, order.end()),
              (std::vector<std::string>{"GameCommonConfig", "ImagePackGame", "GameCard"}));
    EXPECT_TRUE(config_.GroupsCameTogether());
    EXPECT_EQ(config_.MaxInFlightOfLastGroup(), 1);
    // "7.json" is not a version-0 chapter file: content variant B.
    EXPECT_TRUE(ConfigurationManager::Instance()->ISB());
    // The variant is saved as well, so the next boot will ask for meta.json.
    EXPECT_EQ(engine::Storage::Prefs().GetInt("cfg_utype", -1), 1);
    EXPECT_EQ(engine::Storage::Prefs().GetString("cfg_V3_Json_Task_0_ver"), "5");
}

TEST_F(ConfigurationManagerTest, AFailedFetchFailsTheBootWithoutTheCacheAndARetrySkipsWhatIsDone) {
    // An older cached Task at version 4 is planted while the meta file offers 5. The loader thus
    // has something it could fall back on, and the test shows that it fails instead.
    engine::Storage::Prefs().SetString("cfg_V3_Json_Task_0", R"({"tasksConfig":[]})");
    engine::Storage::Prefs().SetString("cfg_V3_Json_Task_0_ver", "4");
    config_.SetAnswers({{200, config_.ProductAnswer()}});
    config_.SetMetaVersions("5", "0");
    config_.skipsChapterPackages_ = true;
    config_.FailFile("Task", true);
    Outcome failed = Boot();
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.type);  // the loader's own failure, passed on unchanged
    EXPECT_TRUE(failed.message.starts_with("[TasksConfigurationLoader] Remote fetch failed: HTTP 503"))
        << failed.message;
    ConfigurationManager* manager = ConfigurationManager::Instance();
    EXPECT_FALSE(manager->DataStore().TaskConfig.Data());  // the cached copy is not used
    EXPECT_FALSE(manager->IsConfigurationReady());
    // The stored version stays at 4, so the cache still differs from the announced 5 and the next
    // boot asks again.
    EXPECT_EQ(engine::Storage::Prefs().GetString("cfg_V3_Json_Task_0_ver"), "4");
    // The chapter file at version 0 keeps variant A.
    EXPECT_EQ(engine::Storage::Prefs().GetInt("cfg_utype", -1), 0);

    config_.FailFile("Task", false);
    std::size_t before = config_.FileOrder().size();
    Outcome retried = Boot();
    ASSERT_TRUE(retried.ok) << retried.message;
    std::vector<std::string> order = config_.FileOrder();
    // The order list covers both boots; skipping the first "before" entries leaves just what the
    // retry asked for.
    std::multiset<std::string> again(order.begin() + static_cast<long>(before), order.end());
    // The group-one files and the group-two files that succeeded are not asked for again.
    EXPECT_EQ(again.count("GameLevel"), 0u);
    EXPECT_EQ(again.count("Ads"), 0u);
    EXPECT_EQ(again.count("FreeChest"), 0u);
    EXPECT_EQ(again.count("Task"), 1u);
    EXPECT_EQ(again.count("GameCard"), 1u);
    // The application configuration is fetched anew on each boot; only finished files are skipped.
    EXPECT_EQ(config_.Posts().size(), 2u);
    EXPECT_EQ(engine::Storage::Prefs().GetString("cfg_V3_Json_Task_0_ver"), "5");
}

TEST_F(ConfigurationManagerTest, AgainstTheLocalServicesTheBootCompletesAndTheNextBootFetchesNoFile) {
    UseServices();
    Outcome first = Boot();
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(log_->Count("[ConfigurationManager] Configuration initialization completed successfully"), 1);
    // The stored version is compared with what the services compute, not with a fixed text, so the
    // test holds when a shipped file changes.
    EXPECT_EQ(engine::Storage::Prefs().GetString("cfg_V3_Json_GameLevel_0_ver"), Announced("GameLevel"));
    EXPECT_TRUE(engine::Storage::Prefs().HasKey("cfg_V3_Json_GameLevel_0"));
    EXPECT_EQ(engine::Storage::Prefs().GetInt("cfg_utype", -1),
              0);  // meta0.json's chapter file reads "…0.json"
    EXPECT_EQ(ServicesGets("/meta0.json", 1), 1);
    int files = ServicesGets("/Json/", 12);
    EXPECT_EQ(files, 12);  // every file the game loads from the meta file

    // The next start of the app: a new manager, the same preferences.
    engine::Object::DestroyImmediate(ConfigurationManager::Instance()->gameObject());
    Outcome second = Boot();
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(ServicesGets("/Json/"), files);
    // The meta file is read on every start, since it is what tells the game whether its cached
    // versions are still current.
    EXPECT_EQ(ServicesGets("/meta0.json", 2), 2);
}

TEST_F(ConfigurationManagerTest, AgainstTheLocalServicesVariantBReadsMetaJsonAndItsChapterFile) {
    UseServices();
    engine::Storage::Prefs().SetInt("cfg_utype", 1);
    Outcome out = Boot();
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(ServicesGets("/meta.json", 1), 1);
    EXPECT_EQ(ServicesGets("/meta0.json", 0), 0);
    // The chapter file has a version of its own for variant B, hence the true passed to Announced.
    EXPECT_EQ(ServicesGets("/Json/ChapterPackages/" + Announced("ChapterPackages", true) + ".json", 1), 1);
    EXPECT_TRUE(ConfigurationManager::Instance()->GetISB());
    // The text stops after the msg value, so any further fields in the event do not matter.
    EXPECT_EQ(log_->Count(R"(Publish event: LogInfo, Data: {"code":"LoadMetaConfig","msg":"True")"), 1);
}

TEST_F(ConfigurationManagerTest, BuiltInConfigurationVersionAFolderThatCachedAnOlderTextTakesTheShippedOne) {
    // A folder from before the file's text changed: its cache holds the older text under the version the
    // services announced then ("1", before the files carried their own versions).
    engine::Preferences& prefs = engine::Storage::Prefs();
    // The planted boxConfig is empty while the shipped one is not, so the content alone shows
    // which text was used.
    prefs.SetString("cfg_V3_Json_GameCommonConfig_0", R"({"boxConfig": []})");
    prefs.SetString("cfg_V3_Json_GameCommonConfig_0_ver", "1");
    UseServices();
    Outcome out = Boot();
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(ServicesGets("/Json/GameCommonConfig/" + Announced("GameCommonConfig") + ".json", 1), 1);
    const auto& common = AppConfig::Data().GameCommonConfig.Data();
    // Both levels are optional, so this has to stop the test before the next line reads through
    // them.
    ASSERT_TRUE(common && common->boxConfig);
    EXPECT_FALSE(common->boxConfig->empty()) << "the cached older text was kept";
    EXPECT_EQ(prefs.GetString("cfg_V3_Json_GameCommonConfig_0_ver"), Announced("GameCommonConfig"));
    // With exceptions turned off, unreadable text gives a discarded value, which then fails
    // is_object() below instead of throwing.
    const auto cached =
        nlohmann::json::parse(prefs.GetString("cfg_V3_Json_GameCommonConfig_0"), nullptr, false);
    // The text has to be replaced together with its version. An old text stored under the new
    // version would look current at the next boot and never be fetched again.
    EXPECT_TRUE(cached.is_object() && cached.contains("boxConfig") && !cached.at("boxConfig").empty());
}

}  // namespace
}  // namespace game
