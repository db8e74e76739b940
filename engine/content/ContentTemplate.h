// A scene-object template loaded as content: the template path its catalogue entry names, built on
// demand with Templates::Instantiate.
#pragma once

#include "engine/core/Templates.h"

#include <string>

namespace engine {

struct ContentTemplate {
    std::string path;

    GameObject* Instantiate(Transform* parent = nullptr) const {
        return Templates::Instantiate(path, parent);
    }
};

}  // namespace engine
