#pragma once
// The pictures of the core's forms (the product icon), compiled into this static library. A static library's
// resources are registered only when asked for, so every form that shows one calls this first.

namespace ovra {

void InitCoreFormsResources();

} // namespace ovra
