/*
 * Turns ids, values and member names into pointers to the objects, classes and values that the
 * graph stores. Lookups by id share one index, which is built on first use and goes stale with
 * each Add; Seal builds it once loading is done and reports shared ids, after which lookups only
 * read. A member is found through its object's class, whose name list runs parallel to the
 * object's run of values. The pointers lead into the graph's vectors, so adding to those can
 * invalidate them.
 */
#include "nrbf/nrbf_graph.h"

#include <algorithm>

namespace morvale {

// Fills either _byId or _ids and leaves the other empty; Find tells from that which one to search.
void NrbfGraph::Index() const {
    if (_indexed) {
        return;
    }
    _indexed = true;
    _sharedIds = false;
    _byId.clear();
    _ids.clear();
    // Without objects the id range still has its starting values, lowest above highest, and would
    // give a negative span.
    if (objects.empty()) {
        return;
    }
    // Widened first, because the distance between two 32-bit ids may not fit in 32 bits. Ids from
    // -1 to 3 give 5.
    const int64_t span = static_cast<int64_t>(_highestId) - _lowestId + 1;
    // Bounds the table's memory by the number of objects: ten objects may span up to 104 ids,
    // beyond that the sorted list is used.
    if (span <= 4 * static_cast<int64_t>(objects.size()) + 64) {
        _byId.assign(static_cast<size_t>(span), 0);
        for (size_t index = 0; index < objects.size(); ++index) {
            // With a lowest id of -1, id 3 goes to slot 4. A slot that is already filled means a
            // shared id.
            uint32_t& slot = _byId[static_cast<size_t>(static_cast<int64_t>(objects[index].id) - _lowestId)];
            _sharedIds = _sharedIds || slot != 0;
            slot = static_cast<uint32_t>(index + 1);
        }
        return;
    }
    _ids.reserve(objects.size());
    for (size_t index = 0; index < objects.size(); ++index) {
        _ids.emplace_back(objects[index].id, static_cast<uint32_t>(index));
    }
    // Sorting puts equal ids next to each other for the duplicate check and lets Find search by
    // halves.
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
        [](const std::pair<int32_t, uint32_t>& entry, int32_t key) { return entry.first < key; });
    return found != _ids.end() && found->first == id ? &objects[found->second] : nullptr;
}

void NrbfGraph::Reserve(size_t objectCount, size_t valueCount, size_t byteCount) {
    objects.reserve(objectCount);
    memberValues.reserve(valueCount);
    bytes.reserve(byteCount);
}

// A null, a primitive, an unknown id or an index out of range gives nullptr.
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

// The view points into the libraries map and lasts as long as that entry.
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
            // Written only on a match, so a caller's pointer stays as it was when the name is not
            // found. memberTypes must have an entry for every name, since the index is not checked
            // against it.
            if (type != nullptr) {
                *type = &info->memberTypes[i];
            }
            return &members[i];
        }
    }
    return nullptr;
}

}  // namespace morvale
