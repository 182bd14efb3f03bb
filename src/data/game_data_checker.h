#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// The segment templates the game builds a map segment from ("segment_id" 0, 1, 2); a segment
// naming another would stay an empty gap in the strip.
inline constexpr int32_t kGameDataSegmentTemplates = 3;

// Everything wrong with a game-data document, one message per problem, each naming its place
// ("upgrades[3] \"tower_hp\": step must be above 0"). Empty when the document is well formed and
// has everything the game reads: the enemy kinds, enough waves and segments, the price tables,
// every upgrade and special ability the code asks for, quests, daily rewards, the tutorial, the
// settings without defaults worth having, the languages and a translation of every text shown.
std::vector<std::string> CheckGameData(std::string_view text);

struct GameMasterData;

// What a check covers. `Playable` leaves out the translations: a missing or odd translation shows
// its key (which reads as English), so it is no reason to refuse an otherwise sound document the
// server sends; `morvale --check-data` still lists such problems.
enum class GameDataCheck { Everything, Playable };

// The same checks on a document already read, with the places of its keys (the reader's
// `presentKeys`, read with recordKeys). The game runs these on every copy it is offered and
// passes over a copy with problems as it does over one that does not read.
std::vector<std::string> CheckGameData(const GameMasterData& document,
                                       const std::set<std::string>& presentKeys,
                                       GameDataCheck scope = GameDataCheck::Everything);

// `morvale --check-data FILE`: one line per problem to `err`, or "ok: <summary>" to `out`.
// Returns 0 when the document is fine, 1 when it has problems, 2 when the file cannot be read.
int RunCheckData(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace morvale
