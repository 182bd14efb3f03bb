#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace morvale::platform {

class GameObject;

// Named object templates (prefabs). A factory fills the root object that Instantiate creates
// (already named after the template): it adds components, sets their fields, creates
// children. Nothing in it wakes until the factory has returned.
class Templates {
  public:
    using Factory = std::function<void(GameObject& root)>;

    // On the current engine; a second registration under one name replaces the first.
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);

    void Add(std::string name, Factory factory);
    const Factory* Find(std::string_view name) const;

  private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace morvale::platform
