/*
 * Builds streams with NrbfWriter and reads them back with NrbfReader, so the two are tested
 * against each other and no stored sample is needed. A reading gives either a whole graph or an
 * empty optional. Tests walk a graph from its root: Member finds a value by name, Resolve turns
 * that value into an object, and Text, ClassOf or Entries read the object.
 */
#include "nrbf/nrbf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nrbf/nrbf_writer.h"

namespace morvale {
namespace {

NrbfMemberType Int32Type() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Int32);
}

// A root of a user class with a string by reference, an object written in place, an object
// array with a boxed value, a null run and a string, and a string after the root.
std::vector<uint8_t> SmallGraph() {
    NrbfWriter w;
    // The order of the calls below is the order of the stream. The header names object 1 as the
    // root, and the library comes before the classes that refer to it by id 2.
    w.Header(1);
    w.Library(2, "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    w.ClassWithMembersAndTypes(1,
                               {"Root",
                                {"name", "inner", "list"},
                                {NrbfMemberType::String(), NrbfMemberType::Class("Inner", 2),
                                 NrbfMemberType{NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, 0}},
                                2});
    // The values of the root's three members follow its class in declared order. This one points
    // forward to string 10, which is written last, so it can't be resolved while the root is being
    // read.
    w.MemberReference(10);
    w.ClassWithMembersAndTypes(3, {"Inner", {"n"}, {Int32Type()}, 2});
    w.Int32(42);
    w.MemberReference(4);
    // The array record is written byte by byte: record type 16, id 4, length 4. Its elements must
    // add up to that length: one boxed Int32 (record 8, primitive type 8, value 99), two nulls and
    // one string make 1 + 2 + 1 = 4.
    w.Byte(16);
    w.Int32(4);
    w.Int32(4);
    w.Byte(8);
    w.Byte(8);
    w.Int32(99);
    w.Nulls(2);
    w.ObjectString(5, "x");
    w.ObjectString(10, "late");
    w.MessageEnd();
    return w.Take();
}

TEST(NrbfReader, GraphResolvesReferencesAndObjectsWrittenInPlace) {
    std::optional<NrbfGraph> graph = NrbfReader::Read(SmallGraph());
    ASSERT_TRUE(graph);
    const NrbfGraph::Object* root = graph->Find(graph->rootId);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(graph->ClassOf(*root)->name, "Root");
    EXPECT_EQ(graph->LibraryOf(*graph->ClassOf(*root)),
              "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

    const NrbfGraph::Value* name = graph->Member(*root, "name");
    ASSERT_NE(name, nullptr);
    // The kind tells how the value was stored: a reference for the string written elsewhere, an
    // object for the one written in place. Resolve takes both.
    EXPECT_EQ(name->kind, NrbfGraph::Value::Kind::Reference);
    EXPECT_EQ(graph->Text(*graph->Resolve(*name)), "late");

    const NrbfGraph::Value* inner = graph->Member(*root, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->kind, NrbfGraph::Value::Kind::Object);
    const NrbfGraph::Value* n = graph->Member(*graph->Resolve(*inner), "n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->bits, 42u);

    const NrbfGraph::Object* array = graph->Find(4);
    ASSERT_NE(array, nullptr);
    // The length counts the nulls, but Entries leaves them out and gives the others with their
    // index, hence 0 and 3.
    EXPECT_EQ(array->length, 4);
    const auto entries = graph->Entries(*array);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, 0);
    EXPECT_EQ(entries[0].second.bits, 99u);
    EXPECT_EQ(entries[1].first, 3);
    EXPECT_EQ(graph->Text(*graph->Resolve(entries[1].second)), "x");
    EXPECT_EQ(graph->Member(*root, "missing"), nullptr);
}

// Every proper prefix of a valid stream is refused, never read past its end.
TEST(NrbfReader, EveryTruncationIsRefused) {
    std::vector<uint8_t> bytes = SmallGraph();
    // The longest prefix lacks just the last byte, so a stream whose objects are complete but
    // whose end record is missing is refused as well.
    for (size_t keep = 0; keep < bytes.size(); ++keep) {
        EXPECT_FALSE(NrbfReader::Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + keep))) << keep;
    }
}

// A root with two strings by reference, under chosen ids: close together or far apart (the
// reader indexes either), and the same id twice, which is refused.
TEST(NrbfReader, ObjectsAreFoundByAnyIdsAndAnIdTakenTwiceIsRefused) {
    struct Case {
        int32_t root, first, second;
        bool valid;
    };
    // Negative ids are as good as positive ones. In the refused rows the two strings share an id,
    // or the first string takes the root's id 1.
    const Case cases[] = {{1, 2, 3, true},  {1, -3, 2, true}, {7, 2000000000, -2000000000, true},
                          {1, 2, 2, false}, {1, 1, 3, false}, {5, 2000000000, 2000000000, false}};
    for (const Case& c : cases) {
        NrbfWriter w;
        w.Header(c.root);
        w.ClassWithMembersAndTypes(
            c.root, {"Pair", {"a", "b"}, {NrbfMemberType::String(), NrbfMemberType::String()}, 0});
        w.MemberReference(c.first);
        w.MemberReference(c.second);
        // The strings are written in the opposite order to the members, so a reader that matched
        // them by position would swap the two texts.
        w.ObjectString(c.second, "second");
        w.ObjectString(c.first, "first");
        w.MessageEnd();
        std::optional<NrbfGraph> graph = NrbfReader::Read(w.Take());
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        // Stops here on a wrong answer, because the lines below dereference the graph.
        ASSERT_EQ(graph.has_value(), c.valid);
        if (c.valid) {
            const NrbfGraph::Object* root = graph->Find(c.root);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(graph->Text(*graph->Resolve(*graph->Member(*root, "a"))), "first");
            EXPECT_EQ(graph->Text(*graph->Resolve(*graph->Member(*root, "b"))), "second");
            EXPECT_EQ(graph->Find(12345), nullptr);
        }
    }
}

}  // namespace
}  // namespace morvale
