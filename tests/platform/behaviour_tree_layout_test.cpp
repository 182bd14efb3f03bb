/*
 * Checks that broken layouts are refused with an error that points at the cause, and that a
 * library load fails when one of its files is broken. Refusal loads a JSON text under a fixed path
 * and turns the thrown error into a string. One test compares that string in full, while the
 * table-driven test looks for the path and a telling fragment. The last test sets the check that
 * collects problems against the load that throws.
 */
#include "platform/behaviour_tree/tree_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/behaviour_tree/tree_library.h"
#include "platform/behaviour_tree_fixture.h"

namespace morvale::platform {
namespace {

using testing::TreeFixture;

// Gives the error text, or "(accepted)" when nothing is thrown; that word holds neither the path
// nor a fragment from the table, so a layout accepted by mistake fails the test. Another exception
// type is not caught here and fails the test by itself.
std::string Refusal(const TreeFixture& fixture, const std::string& json) {
    try {
        fixture.Load(json, "assets/trees/worker.json");
    } catch (const TreeLayoutError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(TreeLayoutTest, AnUnknownTaskIsRefusedNamingTheFileTheNodeAndTheTask) {
    TreeFixture fixture;
    // The unregistered task is child 0 of child 1 of the root, so the expected path lists the
    // root, index 1 and index 0, with the type of each step and its name where it has one.
    const std::string message = Refusal(fixture, R"({"root": {"type": "Sequence", "children": [
        {"type": "Act"},
        {"type": "Selector", "name": "Shelter", "children": [{"type": "FindFreHut", "name": "find a hut"}]}]}})");
    EXPECT_EQ(message,
              "behaviour tree layout assets/trees/worker.json, node root (Sequence)/1 (Selector 'Shelter')/0 "
              "(FindFreHut 'find a hut'): unknown task or composite \"FindFreHut\"");
}

struct BadLayout {
    const char* name;
    const char* json;
    const char* says;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name, so it
// has to stay in the namespace of BadLayout.
void PrintTo(const BadLayout& bad, std::ostream* out) {
    *out << bad.name;
}

// Rows lean on how the fixture's tasks describe themselves: "SX" fails the check of ActTask, and a
// Flag without a variable fails because its `flag` is marked as required. VariableOfTheWrongKind
// gives no params at all, yet the error names the variable "flag": a shared parameter that is left
// out is tied to the variable of the same name.
const BadLayout kBadLayouts[] = {
    {"NotJson", R"({"root": )", "is not valid JSON"},
    {"NoRoot", R"({"variables": {}})", "has no \"root\" node"},
    {"UnknownTopKey", R"({"root": {"type": "Act"}, "roots": 1})", "unknown key \"roots\""},
    {"NodeWithoutType", R"({"root": {"children": []}})", "node root: has no \"type\" string"},
    {"UnknownVariableKind", R"({"variables": {"who": "wizard"}, "root": {"type": "Act"}})",
     "variable 'who' has an unknown kind \"wizard\""},
    {"BadStartingValue",
     R"({"variables": {"spot": {"type": "vector", "value": [1]}}, "root": {"type": "Act"}})",
     "variable 'spot': expects [x, y] or [x, y, z]"},
    {"ObjectsStartEmpty",
     R"({"variables": {"hut": {"type": "object", "value": 3}}, "root": {"type": "Act"}})",
     "can only be null"},
    {"UnknownVariable", R"({"root": {"type": "Flag", "params": {"flag": {"var": "flg"}}}})",
     "parameter \"flag\" names an unknown variable \"flg\""},
    {"VariableOfTheWrongKind", R"({"variables": {"flag": "float"}, "root": {"type": "Flag"}})",
     "parameter \"flag\" needs bool, but variable \"flag\" is float"},
    {"MissingRequiredVariable", R"({"root": {"type": "Flag"}})",
     "parameter \"flag\" needs a variable (bool)"},
    {"UnknownParameter", R"({"root": {"type": "Act", "params": {"speed": 2}}})",
     "Act has no parameter \"speed\""},
    {"ParameterOfTheWrongType", R"({"root": {"type": "Act", "params": {"answers": 3}}})",
     "parameter \"answers\" expects a string"},
    {"ParameterTheTaskRefuses", R"({"root": {"type": "Act", "params": {"answers": "SX"}}})",
     "answers must be made of S, F and R"},
    {"NegativeWait", R"({"root": {"type": "Wait", "params": {"seconds": -1}}})",
     "seconds must not be negative"},
    {"LiteralForAPlainParameterOnly",
     R"({"variables": {"a": "string"}, "root": {"type": "Act", "params": {"id": {"var": "a"}}}})",
     "takes a literal, not a variable"},
    {"CompositeWithoutChildren", R"({"root": {"type": "Sequence", "children": []}})",
     "needs a non-empty \"children\""},
    {"DecoratorWithoutChild", R"({"root": {"type": "Inverter"}})", "needs a \"child\""},
    {"UnknownAbort", R"({"root": {"type": "Selector", "abort": "lower", "children": [{"type": "Act"}]}})",
     "\"abort\" must be"},
    {"AbortOnAParallel", R"({"root": {"type": "Parallel", "abort": "self", "children": [{"type": "Act"}]}})",
     "unknown key \"abort\""},
    {"BadRepeatCount", R"({"root": {"type": "Repeat", "params": {"count": 0}, "child": {"type": "Act"}}})",
     "parameter \"count\" must be a whole number above 0"},
    {"UnknownCompositeParameter",
     R"({"root": {"type": "Sequence", "params": {"count": 2}, "children": [{"type": "Act"}]}})",
     "Sequence has no parameter \"count\""},
    {"TypoInANodeKey", R"({"root": {"type": "Act", "param": {}}})", "unknown key \"param\""},
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

TEST_P(BadLayoutTest, IsRefusedWithAMessageNamingTheFile) {
    TreeFixture fixture;
    const std::string message = Refusal(fixture, GetParam().json);
    EXPECT_NE(message.find("assets/trees/worker.json"), std::string::npos) << message;
    // The message is streamed so that a failure shows the text that came instead of the fragment.
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, BadLayoutTest, ::testing::ValuesIn(kBadLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeLayoutTest, ALibraryStopsAtTheFirstBrokenFileAndTheCheckListsEachOne) {
    TreeFixture fixture;
    const std::vector<LayoutFile> files = {
        {"assets/trees/good.json", R"({"root": {"type": "Act"}})"},
        {"assets/trees/enemy.json", R"({"root": {"type": "SeekTarget"}})"},
        {"assets/trees/worker.json", R"({"root": {"type": "Wait", "params": {"seconds": "soon"}}})"},
    };
    // The check goes on past a broken file and keeps the order of the list: the good file adds
    // nothing, so entry 0 belongs to the second file and entry 1 to the third.
    const std::vector<std::string> problems = CheckTreeLayouts(fixture.registry, files);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("enemy.json"), std::string::npos);
    EXPECT_NE(problems[1].find("worker.json"), std::string::npos);
    EXPECT_THROW(TreeLibrary::Load(fixture.registry, files), TreeLayoutError);

    // Find takes the file name without folder and extension: "assets/trees/good.json" is found as
    // "good". A name that was not loaded gives null.
    const TreeLibrary library = TreeLibrary::Load(fixture.registry, {files[0]});
    ASSERT_NE(library.Find("good"), nullptr);
    EXPECT_EQ(library.Find("worker"), nullptr);
}

}  // namespace
}  // namespace morvale::platform
