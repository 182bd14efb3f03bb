#include "nrbf/nrbf_graph.h"

#include <algorithm>

namespace morvale {

void NrbfGraph::Add(Object object, size_t& index) {
    index = objects.size();
    _ids.emplace_back(object.id, index);
    _indexed = false;
    objects.push_back(std::move(object));
}

void NrbfGraph::Index() const {
    if (_indexed) {
        return;
    }
    _indexed = true;
    _sharedIds = false;
    _byId.clear();
    if (_ids.empty()) {
        return;
    }
    const auto [low, high] = std::minmax_element(_ids.begin(), _ids.end());
    const int64_t span = static_cast<int64_t>(high->first) - low->first + 1;
    if (span <= 4 * static_cast<int64_t>(_ids.size()) + 64) {
        _lowestId = low->first;
        _byId.assign(static_cast<size_t>(span), 0);
        for (const auto& [id, index] : _ids) {
            uint32_t& slot = _byId[static_cast<size_t>(static_cast<int64_t>(id) - _lowestId)];
            _sharedIds = _sharedIds || slot != 0;
            slot = static_cast<uint32_t>(index + 1);
        }
        return;
    }
    std::sort(_ids.begin(), _ids.end());
    _sharedIds = std::adjacent_find(_ids.begin(), _ids.end(), [](const auto& a, const auto& b) {
                     return a.first == b.first;
                 }) != _ids.end();
}

bool NrbfGraph::Seal() {
    Index();
    return !_sharedIds;
}

const NrbfGraph::Object* NrbfGraph::Find(int32_t id) const {
    Index();
    if (!_byId.empty()) {
        const int64_t at = static_cast<int64_t>(id) - _lowestId;
        if (at < 0 || at >= static_cast<int64_t>(_byId.size()) || _byId[static_cast<size_t>(at)] == 0) {
            return nullptr;
        }
        return &objects[_byId[static_cast<size_t>(at)] - 1];
    }
    auto found = std::lower_bound(
        _ids.begin(), _ids.end(), id,
        [](const std::pair<int32_t, size_t>& entry, int32_t key) { return entry.first < key; });
    return found != _ids.end() && found->first == id ? &objects[found->second] : nullptr;
}

void NrbfGraph::Reserve(size_t objectCount) {
    objects.reserve(objectCount);
    _ids.reserve(objectCount);
    memberValues.reserve(2 * objectCount);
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
    const std::span<const Value> members = Members(object);
    for (size_t i = 0; i < info->memberNames.size() && i < members.size(); ++i) {
        if (info->memberNames[i] == name) {
            if (type != nullptr) {
                *type = &info->memberTypes[i];
            }
            return &members[i];
        }
    }
    return nullptr;
}

}  // namespace morvale
