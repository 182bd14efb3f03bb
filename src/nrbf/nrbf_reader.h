#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "nrbf/nrbf_graph.h"
#include "nrbf/nrbf_types.h"

namespace morvale {

// Reads the .NET binary object-graph format into an NrbfGraph. The input is treated as hostile:
// every count, length and id is checked against what the bytes can hold before it is used, nesting
// is bounded, and any malformed input ends in no graph rather than in an exception or a crash.
class NrbfReader {
  public:
    // Class records written without member types (the formatter's "types when needed" style) can
    // only be read with the types of the members known from elsewhere: (class name, member name).
    using MemberTypeLookup = std::function<std::optional<NrbfMemberType>(std::string_view, std::string_view)>;

    // Deeper nesting of objects written in place than any of our classes needs is refused.
    static constexpr int MaxDepth = 32;
    // Names of libraries, classes and members, and members per class: our classes need a few
    // dozen of each. A name or class far larger would only make every record that names it slow.
    static constexpr size_t MaxNameLength = 1024;
    static constexpr int32_t MaxMembers = 256;

    static std::optional<NrbfGraph> Read(std::span<const uint8_t> bytes, const MemberTypeLookup& lookup = {});
};

}  // namespace morvale
