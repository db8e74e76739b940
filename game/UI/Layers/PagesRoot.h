// Builds a scene's screen root: the Pages object with one empty, well-formed screen per screen id it
// hosts, and the toast layer above everything. Scene builders call it inside their construction scope.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class Pages;
class ToastsManager;

// Every LAYERS value but None and the temporary gem store (made on first use) gets a full-screen
// child named after it, holding a "[PageObject]" child that its transitions move. Answers the manager.
// The toast layer is built after it, as the canvas root's last child.
Pages* BuildPagesRoot(engine::Transform* canvasRoot);
// The toast service with its column and its inactive template, drawn above every other layer.
ToastsManager* BuildToastLayer(engine::Transform* canvasRoot);

}  // namespace game
