// ResourceSystem.cpp -- the file-name cache.
//
// The kind of wrapper comes from the extension, the text after the last ".",
// compared exactly: "OGG" is not "ogg". A name without a dot is all extension,
// so "png" alone is a texture. Unknown kinds are cached as null so that asking
// again is cheap and consistent.
#include "resources/ResourceSystem.h"

#include "app/globals.h"

namespace {

std::string ExtensionOf(const std::string &name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

RResource *MakeWrapper(const std::string &name) {
    const std::string ext = ExtensionOf(name);
    if (ext == "wav" || ext == "ogg") return new RSound(name);
    if (ext == "ttf" || ext == "otf" || ext == "fnt") return new RFont(name);
    if (ext == "tga" || ext == "png" || ext == "jpg") return new RTexture(name);
    return nullptr;
}

}  // namespace

ResourceSystem::~ResourceSystem() {
    for (auto &entry : resources) delete entry.second;
}

RResource *ResourceSystem::GetResourceByFileName(std::string name) {
    auto found = resources.find(name);
    if (found == resources.end()) return LoadResource(name);
    logger.Log("[ResourceSystem] found existing RResource!");
    return found->second;
}

RResource *ResourceSystem::LoadResource(std::string name) {
    // Loading a name that is already cached would make a second wrapper that
    // nobody owns; hand out the cached one instead.
    auto found = resources.find(name);
    if (found != resources.end()) return found->second;
    RResource *made = MakeWrapper(name);
    resources.emplace(name, made);
    return made;
}

void ResourceSystem::UnloadResource(std::string name) {
    auto found = resources.find(name);
    if (found == resources.end()) return;
    RResource *wrapper = found->second;
    resources.erase(found);
    delete wrapper;
}
