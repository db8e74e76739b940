// AssetReference in records: written as its key text; read from a key text or from an object with a
// "key" member (null keeps the empty reference).
#pragma once

#include "engine/content/AssetReference.h"
#include "engine/json/Json.h"

template <>
struct engine::json::Codec<engine::AssetReference> {
    static void Write(const engine::AssetReference& r, Json& out) { out = r.RuntimeKey(); }
    static void Read(const JsonValue& in, engine::AssetReference& r, detail::ReadContext& ctx) {
        if (in.is_null()) return;
        if (in.is_string()) return r.SetRuntimeKey(in.get<std::string>());
        if (in.is_object()) {
            for (const auto& [name, value] : in.items()) {
                if (detail::FoldCase(name) != "key") continue;
                if (value.is_string()) return r.SetRuntimeKey(value.get<std::string>());
                if (value.is_null()) return;
            }
        }
        ctx.Fail("a content reference must be a key text or an object with a \"key\" text");
    }
};
