#include "nrbf/nrbf_graph.h"

namespace morvale {

bool NrbfGraph::Add(Object object, size_t& index) {
    index = objects.size();
    if (!_ids.emplace(object.id, index).second) {
        return false;
    }
    objects.push_back(std::move(object));
    return true;
}

const NrbfGraph::Object* NrbfGraph::Find(int32_t id) const {
    auto found = _ids.find(id);
    return found == _ids.end() ? nullptr : &objects[found->second];
}

const NrbfGraph::Object* NrbfGraph::Resolve(const Value& value) const {
    switch (value.kind) {
        case Value::Kind::Reference:
            return Find(value.id);
        case Value::Kind::Object:
            return value.object < objects.size() ? &objects[value.object] : nullptr;
        default:
            return nullptr;
    }
}

const NrbfClassInfo* NrbfGraph::ClassOf(const Object& object) const {
    if (object.kind != Object::Kind::Class || object.classIndex >= classes.size()) {
        return nullptr;
    }
    return &classes[object.classIndex];
}

std::string_view NrbfGraph::LibraryOf(const NrbfClassInfo& info) const {
    auto found = libraries.find(info.libraryId);
    return info.libraryId == 0 || found == libraries.end() ? std::string_view()
                                                           : std::string_view(found->second);
}

const NrbfGraph::Value* NrbfGraph::Member(const Object& object, std::string_view name,
                                          const NrbfMemberType** type) const {
    const NrbfClassInfo* info = ClassOf(object);
    if (info == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < info->memberNames.size() && i < object.members.size(); ++i) {
        if (info->memberNames[i] == name) {
            if (type != nullptr) {
                *type = &info->memberTypes[i];
            }
            return &object.members[i];
        }
    }
    return nullptr;
}

}  // namespace morvale
