// The media service: POST /m/v3/ul (media lists by tag), /m/gf (one medium by hidden id) and
// /event/report, each taking and answering the enciphered envelope under the settings' access key,
// and GET /media/<file> serving the generated sample files. Answers come from the sample catalogue
// (content/Media/catalog.json); no body is ever logged.
#pragma once

#include "services/src/MediaCatalog.h"
#include "services/src/ServiceModule.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace services {

class MediaService : public ServiceModule {
  public:
    static constexpr std::size_t kMaxItems = 32;
    static constexpr int kMaxCount = 50;

    const char* Name() const override { return "media"; }
    void Register(httplib::Server& server, const ServicesServer& host) override;

    // The plain reply to a plain request (already opened), for the routes and their tests.
    // A request of the wrong shape answers code 0 with a message naming the fault.
    static nlohmann::json AnswerMediaList(const MediaCatalog& catalog, const std::string& baseUrl,
                                          const nlohmann::json& request);
    static nlohmann::json AnswerHid(const MediaCatalog& catalog, const std::string& baseUrl,
                                    const nlohmann::json& request);
    static nlohmann::json AnswerEventReport(const nlohmann::json& request);

  private:
    std::shared_ptr<const MediaCatalog> catalog_;
};

}  // namespace services
