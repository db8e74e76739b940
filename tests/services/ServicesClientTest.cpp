// The services as the game meets them at boot, through the engine's HttpClient: the configuration
// POST, the meta file it names, and every configuration file the meta file names.
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"

#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace services {
namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Walks the boot sequence against a ServicesServer in the same process, where each step takes its
// URL from the answer before it: the POST to the base URL yields MetaUrl, and the meta file yields
// the address of each configuration file. Send turns the client's asynchronous task into a plain
// call by pumping the runtime. The fixture owns the content folder and the client, while the
// server is local to the test, so the test has to release the client itself before the server
// goes.
class ServicesClientTest : public testing_support::RuntimeTest {
  protected:
    HttpResponse Send(HttpRequest request) {
        auto task = http_->Send(std::move(request));
        // If the pump gives up, the failure is recorded without ending the test and an empty
        // response is returned, because Result is read only from a completed task.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        return task.IsCompleted() ? task.Result() : HttpResponse{};
    }

    testing_support::TempDir content_{"services-content"};
    std::unique_ptr<HttpClient> http_ = std::make_unique<HttpClient>();
};

TEST_F(ServicesClientTest, BootSequenceFindsEveryConfigurationFileOnThisServer) {
    for (const auto& [key, name] : MetaFile::ConfigUrls()) {
        if (name == "Activity" || name == "Challenge") continue;  // carried by the meta file, never read
        // Each file holds its own name, so the check further down can tell that a URL led to the
        // right folder. Only version 0 is written, so a URL that announces another version has to
        // be answered from this copy.
        content_.WriteFile("Json/" + std::string(name) + "/0.json",
                           R"({"name":")" + std::string(name) + R"("})");
    }
    ServicesServer server(ServicesOptions{ServicesSettings{}, content_.path()});
    ASSERT_TRUE(server.Start(0));

    HttpRequest configRequest = HttpRequest::Post(server.BaseUrl());
    configRequest.headers.Set("Product", "Quorvel Brindles: Zephrin");
    configRequest.SetJsonBody(nlohmann::json{{"language", "english"},
                                             {"version", "0.1.0"},
                                             {"is_has_sim", false},
                                             {"st", "20261227150405"},
                                             {"att", 2},
                                             {"uid", "u-1"}});
    HttpResponse config = Send(configRequest);
    ASSERT_TRUE(config.Succeeded()) << config.errorMessage;
    // The game sets its server clock from this header.
    EXPECT_TRUE(engine::HttpDate::Parse(config.Header("Date").value_or("")).has_value());
    auto product = nlohmann::json::parse(config.Text()).at("Product");

    HttpResponse metaAnswer = Send(HttpRequest::Get(product.at("MetaUrl")));
    ASSERT_TRUE(metaAnswer.Succeeded()) << metaAnswer.errorMessage;
    auto meta = nlohmann::json::parse(metaAnswer.Text());

    for (const auto& [key, name] : MetaFile::ConfigUrls()) {
        if (name == "Activity" || name == "Challenge") continue;
        HttpResponse file = Send(HttpRequest::Get(meta.at(std::string(key))));
        ASSERT_TRUE(file.Succeeded()) << key << ": " << file.errorMessage;
        EXPECT_EQ(nlohmann::json::parse(file.Text()).at("name"), name);
    }
    // The meta file names this URL, but no Activity file was written above. The client reports the
    // 404 as a Protocol error and still keeps the status code.
    HttpResponse activity = Send(HttpRequest::Get(meta.at("activityUrl")));
    EXPECT_EQ(activity.statusCode, 404);
    EXPECT_EQ(activity.error, engine::HttpError::Protocol);
    http_.reset();  // closes kept-alive connections before the server stops
}

}  // namespace
}  // namespace services
