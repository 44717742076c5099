#pragma once
// Who makes the objects of the add-on's classes. The class factories and their registration belong to the
// library; each class's object belongs to the piece that implements it, which plugs its creator in here
// from its own source file, once per process, before the browser asks for an object:
//
//   namespace { const bool kRegistered = ovra::SetClassCreator(ovra::CLASS_ToolBand, ovra::CreatorOf<TToolBand>()); }
//
// (browser/library links every browser_<folder> library whole, so such a definition always runs at load.)

#include "platform/com/ClassFactory.h"

namespace ovra {

// Sets the creator of a class (a later call replaces an earlier one); returns true, for use as above.
bool SetClassCreator(const CLSID& clsid, ClassFactory::Creator creator);
// A new object of the class. Throws ComError(CLASS_E_CLASSNOTAVAILABLE) naming the class when no piece
// linked into the library makes its objects.
[[nodiscard]] ComPtr<IUnknown> CreateClassObject(const CLSID& clsid);
// The creator that CreateClassObject(clsid) runs, for a class factory.
[[nodiscard]] ClassFactory::Creator ClassCreatorFor(const CLSID& clsid);

} // namespace ovra
