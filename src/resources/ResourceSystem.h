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

    RResource *GetResourceByFileName(
        std::string name);  // cached wrapper (logs the found line), else LoadResource
    RResource *LoadResource(
        std::string name);                  // load and cache by extension; null (cached) for unknown kinds
    void UnloadResource(std::string name);  // forget the name and release its wrapper

private:
    std::map<std::string, RResource *> resources;
};
