/*
 * The static calls look up the current engine's table on every call and go through its Add and
 * Find.
 */
#include "platform/templates.h"

#include <utility>

#include "platform/engine.h"

namespace morvale::platform {

void Templates::Register(std::string name, Factory factory) {
    Engine::Current().templates().Add(std::move(name), std::move(factory));
}

bool Templates::Has(std::string_view name) {
    return Engine::Current().templates().Find(name) != nullptr;
}

void Templates::Add(std::string name, Factory factory) {
    _factories.insert_or_assign(std::move(name), std::move(factory));
}

// The pointer leads into the map's own entry, so registering the name again changes the factory
// behind it.
const Templates::Factory* Templates::Find(std::string_view name) const {
    auto found = _factories.find(name);
    return found == _factories.end() ? nullptr : &found->second;
}

}  // namespace morvale::platform
