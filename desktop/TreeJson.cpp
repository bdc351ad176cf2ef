#include "desktop/TreeJson.h"

#include "desktop/JsonText.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace desktop {

namespace {

// The file or frame the node shows; a sprite made from a shared texture names the file that
// texture was loaded from, and only pixels made in memory name nothing.
std::string sourceOf(const engine::Node* node) {
    std::string source = node->sourceName();
    if (source.empty())
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node); sprite && sprite->texture())
            source = sprite->texture()->sourceFile();
    return source;
}

void appendNode(const engine::Node* node, int parentId, int& nextId, std::string& out) {
    const int id = nextId++;
    const engine::Vec2 anchor = node->anchorPoint();
    const engine::Size size = node->contentSize();
    const engine::Vec2 world = node->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
    if (id > 0) out += ",";
    out += "{\"id\":" + std::to_string(id);
    out += ",\"parent\":" + std::to_string(parentId);
    out += ",\"type\":" + jsonString(node->typeName());
    out += ",\"tag\":" + std::to_string(node->tag());
    out += ",\"src\":" + jsonString(sourceOf(node));
    out += ",\"text\":" + jsonString(node->displayText());
    out += ",\"x\":" + jsonNumber(node->positionX());
    out += ",\"y\":" + jsonNumber(node->positionY());
    out += ",\"wx\":" + jsonNumber(world.x);
    out += ",\"wy\":" + jsonNumber(world.y);
    out += ",\"w\":" + jsonNumber(size.width);
    out += ",\"h\":" + jsonNumber(size.height);
    out += ",\"sx\":" + jsonNumber(node->scaleX());
    out += ",\"sy\":" + jsonNumber(node->scaleY());
    out += ",\"rot\":" + jsonNumber(node->rotation());
    out += ",\"opacity\":" + std::to_string(node->opacity());
    out += ",\"z\":" + std::to_string(node->localZOrder());
    out += std::string(",\"visible\":") + (node->isVisible() ? "true" : "false");
    out += std::string(",\"shown\":") + (node->isShown() ? "true" : "false");
    out += std::string(",\"enabled\":") + (node->isEnabledForTree() ? "true" : "false");
    out += "}";
    // Paint order: children below z 0 first, then the node's later children (the node itself
    // is listed before all of them so that parents always precede their children).
    for (const engine::Node* child : node->children()) appendNode(child, id, nextId, out);
}

}  // namespace

std::string treeJson(const engine::Scene* scene, double seconds) {
    std::string layerClass = "Scene";
    if (scene && !scene->children().empty()) layerClass = scene->children().front()->typeName();
    std::string out = "{\"scene\":" + jsonString(layerClass) + ",\"t\":" + jsonNumber(seconds) + ",\"nodes\":[";
    int nextId = 0;
    if (scene)
        for (const engine::Node* child : scene->children()) appendNode(child, -1, nextId, out);
    return out + "]}";
}

}  // namespace desktop
