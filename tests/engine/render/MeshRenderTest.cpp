// The 3D pass on the null back end: what it draws, culls and overrides, meshes and their builders,
// outlines, one-frame draws and the vignette.
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderPass.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Volume.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The null renderer records mesh draws and counters, so the tests can check which draws were made
// without a window. Objects made here share one mesh and two materials: a change to glossy_
// reaches each renderer still using it. The unrotated camera at z = -10 looks along +z.
class MeshRenderTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Screen::SetSize(360, 640);
        GameObject* camGo = GameObject::Create("Camera");
        camera_ = camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0, 0, -10});
        MeshBuilder mb;
        mb.AddBox({0, 0, 0}, glm::vec3(1));
        // What follows goes to sub-mesh 1, so the box is sub-mesh 0 and the gem sub-mesh 1.
        // Renderers pair sub-meshes with materials by index.
        mb.SetSubMesh(1);
        mb.AddGem({0, 0.6f, 0}, 0.2f, 0.3f);
        cube_ = mb.Build("Cube");
        glossy_ = Material::Create("Lit/Glossy");
        gem_ = Material::Create("Lit/Gem");
    }
    MeshRenderer* Object(const std::string& name, glm::vec3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube_);
        auto* r = go->AddComponent<MeshRenderer>();
        // The order matters: slot 0 paints the box and slot 1 the gem.
        r->SetSharedMaterials({glossy_, gem_});
        return r;
    }
    // The size matches Screen::SetSize in SetUp, so the frame and the screen have the same aspect.
    void Render() { RenderPipeline::RenderFrame(renderer_, 360, 640); }

    NullRenderer renderer_;
    Camera* camera_ = nullptr;
    std::shared_ptr<Mesh> cube_;
    std::shared_ptr<Material> glossy_, gem_;
};

TEST_F(MeshRenderTest, EachSubMeshDrawsWithItsMaterialOpaqueFirst) {
    auto* r = Object("Gift", {0, 0, 0});
    auto unlit = Material::Create("Unlit/Color");  // blended: drawn after the opaque ones
    // The blended material sits in the first slot of the first object, so slot or creation order
    // would draw it first; only sorting can put it last.
    r->SetSharedMaterials({unlit, glossy_});
    Object("Other", {1, 0, 0});
    Render();
    const auto& draws = renderer_.frameMeshDraws();
    // The checks below index up to the third draw, so a wrong count has to end the test here.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws.back().shader, "Unlit/Color");
    EXPECT_EQ(renderer_.lastFrameStats().meshDraws, 4);
    EXPECT_EQ(renderer_.lastFrameStats().drawsByShader.at("Lit/Glossy"), 2);
    // Three opaque draws remain, two glossy and one gem. The either-or check below accepts glossy,
    // glossy, gem or gem, glossy, glossy, but not the gem between the two.
    EXPECT_EQ(renderer_.lastFrameStats().drawsByShader.at("Lit/Gem"), 1);
    // Opaque draws are grouped by shader.
    EXPECT_EQ(draws[0].shader == draws[1].shader || draws[1].shader == draws[2].shader, true);
}

// One object is visible, one lies behind the camera at z = -20, and one lies 40 to the side at a
// depth of 10, far outside a portrait view. The fourth would be in view, so only its layer can
// remove it.
TEST_F(MeshRenderTest, CamerasCullByLayerAndByView) {
    Object("InView", {0, 0, 0});
    Object("Behind", {0, 0, -20});
    Object("FarSide", {40, 0, 0});
    auto* preview = Object("Preview", {0.5f, 0, 0});
    preview->gameObject()->SetLayer(LayerMask::NameToLayer("PreviewItems"));
    camera_->SetCullingMask(~LayerMask::GetMask("PreviewItems"));
    Render();
    const auto& stats = MeshRenderPass::lastStats();
    EXPECT_EQ(stats.visibleRenderers, 1);
    EXPECT_EQ(stats.culledByFrustum, 2);
    // Each of the four objects is counted under one heading: 1 visible + 2 by frustum + 1 by
    // layer.
    EXPECT_EQ(stats.culledByLayer, 1);
    // A second camera that draws only the preview layer into its own texture.
    GameObject* rig = GameObject::Create("Rig");
    auto* previewCam = rig->AddComponent<Camera>();
    rig->transform()->SetPosition({0.5f, 0, -3});
    previewCam->SetCullingMask(LayerMask::GetMask("PreviewItems"));
    previewCam->SetDepth(-1);
    previewCam->SetTargetTexture(std::make_shared<RenderTexture>(128, 128));
    Render();
    // The preview object is recognised by its position: column 3 of a glm matrix is the
    // translation, and 0.5 has an exact float form, so comparing with == is sound here. A count of
    // 4 would mean that the main camera drew it as well.
    int previewDraws = 0;
    for (const auto& d : renderer_.frameMeshDraws())
        if (glm::vec3(d.model[3]).x == 0.5f) ++previewDraws;
    EXPECT_EQ(previewDraws, 2);  // two sub-meshes, drawn by the rig's camera only
}

TEST_F(MeshRenderTest, PropertyBlocksOverrideWithoutTouchingTheSharedMaterial) {
    auto* r = Object("Gift", {0, 0, 0});
    glossy_->SetColor("_BaseColorTint", Color(0.8f, 0.8f, 0.8f, 1));
    const int tint = Shader::PropertyToID("_BaseColorTint");
    EXPECT_EQ(Shader::PropertyName(tint), "_BaseColorTint");
    // A name keeps its ID for later calls, so IDs may be cached and used in place of names.
    EXPECT_EQ(Shader::PropertyToID("_BaseColorTint"), tint);
    EXPECT_TRUE(glossy_->HasProperty(tint));
    MaterialPropertyBlock original;
    r->GetPropertyBlock(original);
    // A renderer that was never given a block yields an empty one.
    EXPECT_TRUE(original.isEmpty());
    MaterialPropertyBlock pulse;
    pulse.SetColor(tint, Color::white());
    r->SetPropertyBlock(pulse);
    EXPECT_TRUE(r->HasPropertyBlock());
    EXPECT_EQ(r->propertyBlock().GetColor(tint), Color::white());
    // The block wins for its renderer only; the material still holds the grey set above.
    EXPECT_EQ(glossy_->GetColor(tint), Color(0.8f, 0.8f, 0.8f, 1));
    r->SetPropertyBlock(nullptr);  // the renderer's own (none) back
    EXPECT_FALSE(r->HasPropertyBlock());
    // material() makes the renderer's own copy; the shared material stays.
    r->material()->SetColor("_BaseColor", Color::red());
    EXPECT_NE(r->sharedMaterial(), glossy_.get());
    // No test step gave glossy_ a base colour, so white is the shader's own default, untouched by
    // the red written to the copy.
    EXPECT_EQ(glossy_->GetColor("_BaseColor"), Color::white());
}

TEST_F(MeshRenderTest, OneFrameDrawsAppearOnceForTheirCamera) {
    GameObject* other = GameObject::Create("Other");
    auto* otherCam = other->AddComponent<Camera>();
    otherCam->SetDepth(1);
    other->transform()->SetPosition({0, 0, -10});
    auto glow = Material::Create("Unlit/Color");
    // Both cameras stand at the same place and would see the mesh, so only the camera argument
    // keeps it out of the second view.
    Graphics::DrawMesh(cube_, glm::mat4(1), glow, 0, camera_);
    Render();
    int glows = 0;
    // Nothing else in the scene uses this shader, so counting its name counts the queued mesh. The
    // comparison adds 0 or 1.
    for (const auto& d : renderer_.frameMeshDraws()) glows += d.shader == "Unlit/Color";
    EXPECT_EQ(glows, 2);  // both sub-meshes, for the one camera only
    Render();
    glows = 0;
    for (const auto& d : renderer_.frameMeshDraws()) glows += d.shader == "Unlit/Color";
    // The queue is emptied by the frame that draws it; a mesh wanted in every frame must be
    // submitted again each time.
    EXPECT_EQ(glows, 0);
}

TEST_F(MeshRenderTest, OutlinesDrawAMaskAndAShellPerSubMesh) {
    auto* r = Object("Gift", {0, 0, 0});
    auto* outline = r->gameObject()->AddComponent<Outline>();
    outline->SetOutlineMode(Outline::Mode::OutlineAll);
    outline->SetOutlineColor(Color::FromBytes(0x5D, 0xCB, 0xFF));
    Render();
    int masks = 0, shells = 0;
    for (const auto& d : renderer_.frameMeshDraws()) {
        masks += d.shader == "Hidden/OutlineMask";
        shells += d.shader == "Hidden/OutlineFill";
    }
    EXPECT_EQ(masks, 2);
    EXPECT_EQ(shells, 2);
    // This counter goes by object, not by draw: the two masks and two shells belong to one
    // outline.
    EXPECT_EQ(MeshRenderPass::lastStats().outlines, 1);
    outline->SetEnabled(false);
    Render();
    EXPECT_EQ(MeshRenderPass::lastStats().outlines, 0);
}

// Each step changes one condition and draws again. A vignette that is present but not yet given an
// intensity costs no blit, an intensity of 0.4 costs one, and going back to 0 removes it.
TEST_F(MeshRenderTest, TheVignetteCostsAPassOnlyWhileItShows) {
    camera_->gameObject()->AddComponent<PostProcessing>();
    GameObject* volumeGo = GameObject::Create("Global Volume");
    auto* volume = volumeGo->AddComponent<Volume>();
    Vignette* vignette = volume->profile()->Add<Vignette>();
    Render();
    EXPECT_EQ(renderer_.lastFrameStats().blits, 0);
    vignette->SetColor(Color::red());
    vignette->SetIntensity(0.4f);
    Render();
    EXPECT_EQ(renderer_.lastFrameStats().blits, 1);
    auto active = PostProcessing::ActiveVignette();
    ASSERT_TRUE(active.has_value());
    EXPECT_FLOAT_EQ(active->intensity(), 0.4f);
    volume->SetWeight(0.5f);
    // The volume's weight scales the intensity: 0.4 * 0.5 = 0.2. The value is worked out on the
    // call, with no frame drawn in between.
    EXPECT_FLOAT_EQ(PostProcessing::ActiveVignette()->intensity(), 0.2f);
    vignette->SetIntensity(0);
    Render();
    EXPECT_EQ(renderer_.lastFrameStats().blits, 0);
}

TEST_F(MeshRenderTest, TheBrightestDirectionalLightAndNearestPointLightsReachTheShaders) {
    auto light = [](LightType type, float intensity, glm::vec3 pos) {
        GameObject* go = GameObject::Create("Light");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles({90, 0, 0});  // shining down
        auto* l = go->AddComponent<Light>();
        l->SetType(type);
        l->SetIntensity(intensity);
        return l;
    };
    // Two directional lights compete for a single slot, and the stronger must win although it was
    // added second.
    light(LightType::Directional, 0.5f, {});
    light(LightType::Directional, 1.2f, {});
    // Six point lights stand at x = 0 to 5 with intensities 1 to 6, more than the four that are
    // kept. The one at x = 5 must come first, although it is the farthest from the origin.
    for (int i = 0; i < 6; ++i) light(LightType::Point, 1.0f + i, {static_cast<float>(i), 0, 0});
    SceneLighting L = MeshRenderPass::GatherLighting();
    ASSERT_TRUE(L.hasDirectional);
    // The colour already includes the intensity, so a channel can exceed 1.
    EXPECT_NEAR(L.directionalColor.r, 1.2f, 1e-5f);
    // The stored direction points back towards the light: one that shines down yields +y.
    EXPECT_NEAR(L.directionToLight.y, 1.0f, 1e-4f);
    EXPECT_EQ(L.pointLightCount, 4);
    EXPECT_NEAR(L.pointPositions[0].x, 5.0f, 1e-5f);  // the brightest first
}

// The rig's own light is the weaker one on purpose. If layers were ignored, the brightest-light
// rule would give 1.0 for both cameras; 0.8 for the rig shows that the masks are compared first.
TEST_F(MeshRenderTest, ACameraIsLitOnlyByTheLightsOfItsLayers) {
    const int preview = LayerMask::GetMask("PreviewItems");
    auto light = [](float intensity, int mask) {
        auto* l = GameObject::Create("Light")->AddComponent<Light>();
        l->SetIntensity(intensity);
        l->SetCullingMask(mask);
        return l;
    };
    light(1.0f, ~preview);  // the scene's sun
    light(0.8f, preview);   // a preview rig's own
    auto* rigCamera = GameObject::Create("Rig camera")->AddComponent<Camera>();
    rigCamera->SetCullingMask(preview);
    camera_->SetCullingMask(~preview);
    EXPECT_NEAR(MeshRenderPass::GatherLighting(rigCamera).directionalColor.r, 0.8f, 1e-5f);
    EXPECT_NEAR(MeshRenderPass::GatherLighting(camera_).directionalColor.r, 1.0f, 1e-5f);
    rigCamera->SetCullingMask(LayerMask::GetMask("Dynamic"));
    // The Dynamic layer lies within the first light's mask and outside the second's, so the same
    // camera now gets the other light.
    EXPECT_NEAR(MeshRenderPass::GatherLighting(rigCamera).directionalColor.r, 1.0f, 1e-5f);
    // Without a camera the stronger light still qualifies.
    EXPECT_FALSE(MeshRenderPass::GatherLighting(nullptr).directionalColor.r < 1.0f - 1e-5f);
}

TEST(MeshTest, TrianglesPointingPastTheVerticesAreDropped) {
    auto mesh = Mesh::Create("Bad");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // The second triangle names vertex 7 of a three-vertex mesh and is dropped whole; the trailing
    // 2, 1 is too short for a triangle. Three indices remain.
    mesh->SetTriangles({0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(mesh->GetTriangles(0).size(), 3u);
    mesh->RecalculateNormals();
    // Clockwise seen from -z: the normal faces the viewer there.
    EXPECT_NEAR(mesh->normals()[0].z, -1.0f, 1e-5f);
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds().center, glm::vec3(0.5f, 0.5f, 0));
    // Asking for a sub-mesh the mesh does not have gives an empty list.
    EXPECT_EQ(mesh->GetTriangles(3).size(), 0u);
}

// A face's cross product must point away from the inside of its shape. The mesh centre serves as
// the inside for shapes whose whole surface faces away from it; the torus needs a reference point
// for each triangle.
TEST(MeshBuilderTest, EveryPrimitiveWindsItsFacesOutward) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
    };
    const Case cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.AddBox({0, 0, 0}, {1, 2, 3});
         }},
        {"bevelled box",
         [](MeshBuilder& b) {
             b.AddBeveledBox({0, 0, 0}, glm::vec3(1), 0.1f);
         }},
        {"sphere",
         [](MeshBuilder& b) {
             b.AddSphere({0, 0, 0}, 0.5f);
         }},
        {"cylinder",
         [](MeshBuilder& b) {
             b.AddCylinder({0, -0.5f, 0}, 0.3f, 1);
         }},
        {"cone",
         [](MeshBuilder& b) {
             b.AddCone({0, -0.5f, 0}, 0.4f, 1);
         }},
        {"torus",
         [](MeshBuilder& b) {
             b.AddTorus({0, 0, 0}, 0.4f, 0.1f);
         }},
        {"lathe",
         [](MeshBuilder& b) {
             // The profile starts and ends at radius 0, which closes the solid at both ends.
             b.AddLathe({{0, -0.5f}, {0.4f, -0.4f}, {0.3f, 0.3f}, {0, 0.5f}});
         }},
        {"extrusion",
         [](MeshBuilder& b) {
             b.AddExtrusion({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 0.4f);
         }},
        {"gem",
         [](MeshBuilder& b) {
             b.AddGem({0, 0, 0}, 0.3f, 0.4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.add(b);
        auto mesh = b.Build(c.name);
        // An empty mesh would run the loop below zero times and pass, so this has to come first.
        ASSERT_GT(mesh->triangleCount(), 0);
        const glm::vec3 center = mesh->bounds().center;
        const auto& v = mesh->vertices();
        const auto& tris = mesh->GetTriangles(0);
        int inward = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            glm::vec3 a = v[tris[t]], bb = v[tris[t + 1]], cc = v[tris[t + 2]];
            glm::vec3 face = glm::cross(bb - a, cc - a);
            // A triangle without area, such as one collapsed at a pole, has no direction to test.
            if (glm::length(face) < 1e-9f) continue;
            glm::vec3 mid = (a + bb + cc) / 3.0f;
            glm::vec3 from = center;
            // On the inner side of the ring outward means towards the hole. A face at x = 0.3 is
            // measured from (0.4, 0, 0), giving (-0.1, 0, 0); measured from the mesh centre it
            // would look inverted. The 0.4 must match the radius passed to AddTorus.
            if (std::string(c.name) == "torus") {  // outward from the tube's own centre line
                glm::vec3 flat(mid.x, 0, mid.z);
                from = glm::length(flat) > 1e-6f ? glm::normalize(flat) * 0.4f : glm::vec3(0);
            }
            // The small margin lets faces that are edge-on through rounding pass.
            if (glm::dot(face, mid - from) < -1e-6f) ++inward;
            // The stored normals agree with the winding.
            const auto& n = mesh->normals();
            // Smooth normals may lean away from the flat face, so only their sum has to lie on its
            // side.
            EXPECT_GT(glm::dot(face, n[tris[t]] + n[tris[t + 1]] + n[tris[t + 2]]), 0.0f);
        }
        EXPECT_EQ(inward, 0);
    }
}

// Matrix, colour and sub-mesh are builder state applied when a shape is added. The box, half a
// unit wide to each side, is moved by 2 and reaches x = 2.5; the sphere comes after PopMatrix and
// stays at the origin.
TEST(MeshBuilderTest, MatricesPlaceAndColoursTintWhatFollows) {
    MeshBuilder b;
    b.SetColor(Color::red());
    b.PushMatrix(glm::translate(glm::mat4(1), glm::vec3(2, 0, 0)));
    b.AddBox({0, 0, 0}, glm::vec3(1));
    b.PopMatrix();
    b.SetSubMesh(2);
    b.SetColor(Color::blue());
    b.AddSphere({0, 0, 0}, 0.1f, 6, 4);
    auto mesh = b.Build("Parts");
    // Jumping from sub-mesh 0 to 2 still creates number 1, which stays empty.
    EXPECT_EQ(mesh->subMeshCount(), 3);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_NEAR(mesh->bounds().max().x, 2.5f, 1e-5f);
    EXPECT_EQ(mesh->colors().front(), Color::red());
    // Vertices are stored in the order of the calls, so the first belongs to the red box and the
    // last to the blue sphere.
    EXPECT_EQ(mesh->colors().back(), Color::blue());
}

}  // namespace
}  // namespace engine
