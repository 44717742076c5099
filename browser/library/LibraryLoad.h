#pragma once
// What loading libOvraWebAid.so does once per process, on the first call of any of its exports (core first):
//   1. the core's start-up: the installation paths and the language folder (the number and date formats are
//      fixed at compile time);
//   2. the field-matching rule list, so that a damaged rules resource fails here, at load;
//   3. the mark that this process is one of the product's own, so that the add-on's windows receive the
//      notifications that carry a password;
//   4. the COM server with its type library and the factories of its five classes;
//   5. when the process runs a Qt application: the window layer's pump in Qt's event loop (unless the
//      program runs one already), Qt's message boxes and desktop for the UI services, and the hidden debug
//      window. Image lists and forms are made on first
//      use, so a program without Qt (ovra-regsvr) loads the library too;
//   6. the page fill of the scripted browser.
// Unloading lets go of the hidden registration browser and of the browser window list.

#include "platform/com/ComServer.h"

#include <string>

namespace ovra {

// The server, once the load step has run; throws ComError(E_FAIL) naming what failed when the load step
// failed, so that every export answers that failure.
[[nodiscard]] ComServer& LoadedServer();

} // namespace ovra
