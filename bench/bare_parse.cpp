// Not a benchmark: the yardstick of bench/startup.sh, a bare program that reads a JSON file and
// parses it whole, with nothing of the game linked.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bare_parse FILE\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        std::fprintf(stderr, "bare_parse: %s is no JSON document\n", argv[1]);
        return 1;
    }
    std::printf("%zu\n", document.size());
    return 0;
}
