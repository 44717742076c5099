#include "browser/server/ClassCreators.h"

#include "platform/com/ComError.h"

#include <map>
#include <mutex>

namespace ovra {
namespace {

struct CreatorTable {
    std::mutex mutex;
    std::map<CLSID, ClassFactory::Creator> creators;
};

// Made on first use: the pieces fill it from their static initialisers, in any order.
CreatorTable& Creators() {
    static CreatorTable table;
    return table;
}

} // namespace

bool SetClassCreator(const CLSID& clsid, ClassFactory::Creator creator) {
    auto& table = Creators();
    std::lock_guard lock(table.mutex);
    table.creators[clsid] = std::move(creator);
    return true;
}

ComPtr<IUnknown> CreateClassObject(const CLSID& clsid) {
    ClassFactory::Creator creator;
    {
        auto& table = Creators();
        std::lock_guard lock(table.mutex);
        if (const auto it = table.creators.find(clsid); it != table.creators.end())
            creator = it->second;
    }
    if (!creator)
        throw ComError(CLASS_E_CLASSNOTAVAILABLE,
                       "no object of the class " + GuidToString(clsid) + " is built into the library");
    return creator(); // outside the lock: a constructor may create further objects
}

ClassFactory::Creator ClassCreatorFor(const CLSID& clsid) {
    return [clsid] { return CreateClassObject(clsid); };
}

} // namespace ovra
