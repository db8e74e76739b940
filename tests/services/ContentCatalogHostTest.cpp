// The content host's catalogues: bundle sizes and hashes filled in from the package folder, the
// published hash of the served text, and what it refuses.
#include "services/src/ContentCatalogHost.h"
#include "services/src/ServicesServer.h"

#include "engine/crypto/Md5.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace services {
namespace {

// Each test writes its files into dir_ and then calls Start, which runs a real server over that
// folder. Status and Body ask it over HTTP, so the tests see what a client sees.
class ContentCatalogHostTest : public ::testing::Test {
  protected:
    // The package folder is given relative to dir_. Port 0 lets the system pick a free one, so the
    // client has to take the number from port() after the start.
    void Start(const std::string& packageFolder) {
        ServicesSettings settings;
        settings.Meta.PackageFolder = packageFolder;
        server_ = std::make_unique<ServicesServer>(ServicesOptions{settings, dir_.path()});
        ASSERT_TRUE(server_->Start(0));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    // -1 stands for no answer at all, which keeps a lost connection apart from any HTTP status.
    int Status(const std::string& path) {
        auto res = client_->Get(path.c_str());
        return res ? res->status : -1;
    }
    // EXPECT is used because gtest's ASSERT macros only work in functions that return void; after
    // a failure the caller goes on with whatever body came, or an empty one.
    std::string Body(const std::string& path) {
        auto res = client_->Get(path.c_str());
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? res->body : "";
    }

    // Declared first and so destroyed last: the folder outlives the server that reads from it.
    testing_support::TempDir dir_{"catalog-host"};
    std::unique_ptr<ServicesServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ContentCatalogHostTest, CataloguesGetTheirBundlesSizesAndHashesAndAHashOfTheirOwn) {
    dir_.WriteFile("Packages/catalog_main.json", R"({"id": "catalog_main", "bundles": [
        {"name": "a", "location": "https://elsewhere/x/a.bin"},
        {"name": "gone", "location": "https://elsewhere/x/gone.bin"}]})");
    dir_.WriteFile("Packages/a.bin", "12345");
    Start("Packages");

    std::string served = Body("/packages/catalog_main.json");
    auto catalog = nlohmann::json::parse(served);
    EXPECT_EQ(catalog["bundles"][0]["size"], 5);
    EXPECT_EQ(catalog["bundles"][0]["hash"], engine::Md5::HexDigest(std::string_view("12345")));
    EXPECT_FALSE(catalog["bundles"][1].contains("size")) << "a missing bundle file is left as written";
    EXPECT_EQ(Body("/packages/catalog_main.hash"), engine::Md5::HexDigest(served));
    EXPECT_EQ(Body("/packages/a.bin"), "12345") << "bundles come from the file host";

    std::string before = Body("/packages/catalog_main.hash");
    // The new content is also five bytes long, so the size stays 5 and only the bundle's hash can
    // change the served text.
    dir_.WriteFile("Packages/a.bin", "54321");
    EXPECT_NE(Body("/packages/catalog_main.hash"), before) << "a changed bundle changes the catalogue's hash";

    // %2F decodes to a slash, so the second path would climb out of the folder if it were joined
    // as it stands.
    for (const char* path : {"/packages/catalog_none.hash", "/packages/catalog..%2F..%2Fx.json"})
        EXPECT_EQ(Status(path), 404) << path;
}

TEST_F(ContentCatalogHostTest, WithoutAPackageFolderThereAreNoCatalogues) {
    // The catalogue lies in the content folder itself: an empty setting must not be taken for that
    // folder.
    dir_.WriteFile("catalog_main.json", R"({"id": "catalog_main"})");
    Start("");
    EXPECT_EQ(Status("/packages/catalog_main.json"), 404);
    EXPECT_EQ(Status("/packages/catalog_main.hash"), 404);
}

}  // namespace
}  // namespace services
