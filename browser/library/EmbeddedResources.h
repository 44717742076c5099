#pragma once
// The resources compiled into the library (its pages, icons, bitmaps and manifest), handed out through its
// export DllGetResource (platform/host/ResourceProtocol.h) by type and name:
//   HTML/UNLINK          the page the context-menu entry "OvraScribe: Clear Link" runs
//   ICON/100 to ICON/103 the command-bar button's icons (16 colours, then true colour; each plain and hot)
//   BITMAP/OVRA18        the toolbar's image strip: 13 images of 18 x 18, lime transparent
//   BITMAP/OVRA13        the menus' image strip: 12 images of 13 x 13, black transparent
//   MANIFEST/2           the manifest that asks for the common controls of version 6

#include <cstddef>
#include <span>
#include <string_view>

namespace ovra {

struct EmbeddedResource {
    const char* type;
    const char* name;
    const char* data;
    std::size_t size;
};

[[nodiscard]] std::span<const EmbeddedResource> EmbeddedResources();

// The resource of that type and name (matched without case, as the platform's resource names are), or null.
[[nodiscard]] const EmbeddedResource* FindEmbeddedResource(std::string_view type, std::string_view name);

} // namespace ovra
