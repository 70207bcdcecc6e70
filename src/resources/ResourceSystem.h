// ResourceSystem.h -- a cache of loaded textures, sounds and fonts keyed by
// file name. The cache owns every wrapper it holds.
#pragma once

#include <map>
#include <string>

#include "resources/RResource.h"

class ResourceSystem {
public:
    ResourceSystem() = default;
    ~ResourceSystem();  // releases every wrapper still cached
    ResourceSystem(const ResourceSystem &) = delete;
    ResourceSystem &operator=(const ResourceSystem &) = delete;

    RResource *GetResourceByFileName(std::string name);  // the cached wrapper (logged), else LoadResource
    RResource *LoadResource(std::string name);           // load by extension and cache; unknown kinds: null
    void UnloadResource(std::string name);               // forget the name and release its wrapper

private:
    std::map<std::string, RResource *> resources;
};
