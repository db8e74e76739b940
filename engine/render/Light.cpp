/*
 * Keeps the list of enabled lights and the scene's ambient gradient in function-local statics,
 * built on first use; lights join and leave the list through OnEnable and OnDisable.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
struct Ambient {
    Color sky{0.55f, 0.58f, 0.68f, 1};
    Color equator{0.42f, 0.40f, 0.45f, 1};
    Color ground{0.25f, 0.22f, 0.24f, 1};
};
Ambient& A() {
    static Ambient a;
    return a;
}
}  // namespace

const std::vector<Light*>& Light::all() {
    return Enabled();
}
void Light::OnEnable() {
    Enabled().push_back(this);
}
void Light::OnDisable() {
    auto& v = Enabled();
    // The list holds bare pointers, so a light must leave it before it is destroyed; the remaining
    // ones keep their order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Color RenderSettings::ambientSkyColor() {
    return A().sky;
}
Color RenderSettings::ambientEquatorColor() {
    return A().equator;
}
Color RenderSettings::ambientGroundColor() {
    return A().ground;
}
void RenderSettings::SetAmbientGradient(const Color& sky, const Color& equator, const Color& ground) {
    A() = {sky, equator, ground};
}

}  // namespace engine
