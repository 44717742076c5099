/*
 * Finds a resource by a linear scan of the table, comparing type and name without case; the first
 * match wins, and null is returned when nothing matches.
 */
#include "browser/library/EmbeddedResources.h"

#include "platform/text/AnsiText.h"

namespace ovra {

const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name) {
    for (const auto& resource : EmbeddedResources())
        if (SameText(resource.type, type) && SameText(resource.name, name))
            return &resource;
    return nullptr;
}

} // namespace ovra
