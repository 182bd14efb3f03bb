#pragma once

#include <string_view>
#include <vector>

namespace morvale {

// The names a .NET reader parses before it reads a single value: a file whose library or class
// names do not parse is refused by it whole, so the reader refuses it too.

// An assembly display name: "Name, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null". The
// name is not empty; every further part is Key=Value, no key twice; a version has two to four
// numbers up to 65535; a public key token is "null" or 16 hexadecimal digits.
bool IsNrbfAssemblyName(std::string_view name);

// A type name of the .NET grammar: a simple name, then generic arguments ("[[Type, Assembly]]" or
// "[Type]"), then array suffixes ("[]", "[,]", "[*]"). No control characters.
bool IsNrbfTypeName(std::string_view name);
// The same, for a reader that meets one library in many names: the assembly names found valid
// are added to knownAssemblies (a few dozen at most), and those in it pass at once. The names
// must outlive the list.
bool IsNrbfTypeName(std::string_view name, std::vector<std::string_view>& knownAssemblies);

// The text without the spaces at either end, as .NET reads the parts of these names.
std::string_view TrimNrbfSpaces(std::string_view text);

}  // namespace morvale
