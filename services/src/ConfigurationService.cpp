#include "services/src/ConfigurationService.h"

#include "engine/log/Debug.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace services {

nlohmann::json ConfigurationService::Answer(const ServicesServer& host) {
    const ProductSettings& product = host.settings().Product;
    // The media service lives on this server unless the settings name another.
    std::string domain = product.Domain.empty() ? host.BaseUrl() : product.Domain;
    return {{"Product",
             {{"Name", product.Name},
              {"Version", product.Version},
              {"Domain", domain},
              {"AccessKey", product.AccessKey},
              {"MetaUrl", host.BaseUrl() + "/meta0.json"}}}};
}

void ConfigurationService::Register(httplib::Server& server, const ServicesServer& host) {
    server.Post("/", [&host](const httplib::Request& req, httplib::Response& res) {
        // The answer does not depend on the request, but a request the game would never send is worth a line.
        nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            engine::Debug::LogWarning(
                "[ConfigurationService] Request body is not a JSON object; answering anyway");
        else if (!req.has_header("Product"))
            engine::Debug::LogWarning(
                "[ConfigurationService] Request without a \"Product\" header; answering anyway");
        res.set_content(Answer(host).dump(), "application/json; charset=utf-8");
    });
}

}  // namespace services
