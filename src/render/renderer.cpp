/*
 * Draws one frame by gathering the UI and the scene's meshes into lists, then handing those lists
 * to the scene and UI renderers. Creation builds the parts in order and gives back null at the
 * first that fails. Without a main camera the scene is only cleared, while the screen UI is still
 * drawn.
 */
#include "render/renderer.h"

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "render/animator_pose_reader.h"
#include "render/gl_api.h"

namespace sushi {

std::unique_ptr<Renderer> Renderer::Create(const std::string& fontPath, std::string& error) {
  std::unique_ptr<Font> font = Font::Load(fontPath.empty() ? Font::kDefaultPath : fontPath, error);
  if (!font) return nullptr;
  return Create(std::move(font), error);
}

std::unique_ptr<Renderer> Renderer::Create(std::unique_ptr<Font> font, std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->font_ = std::move(font);
  renderer->scene_ = SceneRenderer::Create(error);
  if (!renderer->scene_) return nullptr;
  renderer->ui_ = UiRenderer::Create(*renderer->font_, error);
  if (!renderer->ui_) return nullptr;
  renderer->uiList_ = UiDrawList(renderer->font_.get());
  // The reader keeps a plain pointer to the renderer, which stays valid because the object lives
  // on the heap and can be neither copied nor moved. It looks up the time and the underwater flag
  // when called, not now.
  Renderer* self = renderer.get();
  renderer->drawList_ = SceneDrawList([self](const GameObject& object, PoseState& state) {
    return AnimatorPoseReader::Read(object, self->poseSeconds_, self->isUnderwater_, state);
  });
  return renderer;
}

Renderer::~Renderer() = default;

FrameStats Renderer::Draw(Engine& engine, glm::ivec2 framebufferSize) {
  FrameStats stats;
  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  const SceneLook look = SceneLook::ForScene(engine.scenes().activeName());
  // A framebuffer without height would make the aspect ratio below divide by zero.
  if (framebufferSize.x <= 0 || framebufferSize.y <= 0) return stats;
  uiList_.Collect(engine);
  const Camera* camera = Camera::Main(engine);
  if (camera == nullptr) {
    scene_->Clear(look);
  } else {
    // Both must be set before drawList_ collects, because its figure reader uses them; otherwise
    // figures would be posed with the values of an earlier frame.
    poseSeconds_ = engine.clock().time();
    isUnderwater_ = engine.scenes().activeName() == SceneLook::kUnderwaterScene;
    const float aspect =
        static_cast<float>(framebufferSize.x) / static_cast<float>(framebufferSize.y);
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 projection = camera->ProjectionMatrix(aspect);
    drawList_.Collect(engine, projection * view);
    stats.meshInstances = drawList_.InstanceCount();
    // World canvases lie on the floor: between the opaque and the see-through meshes.
    const auto worldUi = [this, viewProjection = projection * view] {
      return ui_->DrawWorld(uiList_.worldVertices(), viewProjection);
    };
    stats.drawCalls += scene_->Draw(drawList_, view, projection, look,
                                    static_cast<float>(engine.clock().time()), worldUi);
  }
  stats.drawCalls += ui_->DrawScreen(uiList_.screenVertices(), engine.input().screenSize());
  return stats;
}

}  // namespace sushi
