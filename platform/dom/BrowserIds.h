#pragma once
// Ids shared by the page model and the browser host. They belong to the COM layer and are declared there,
// beside their interfaces; this header gathers them for the code that includes it.

#include "platform/com/IOleCommandTarget.h"
#include "platform/com/IServiceProvider.h"
