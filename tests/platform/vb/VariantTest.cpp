/*
 * Checks Variant: the VarType and type name each constructor gives, how VArray handles bounds and
 * copies, that objects are shared, and how Trap and TrapVoid report errors. Ticket is a minimal
 * Object, and its TypeName is what a Variant holding it reports. The last test installs an error
 * sink and removes it before the vector the sink writes into goes out of scope.
 */
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

using namespace vb;
using vbtest::ErrorOf;

namespace {

class Ticket : public Object {
public:
    std::string TypeName() const override { return "Cls_Totales"; }
};

TEST(VariantTest, KindsAreKeptApart) {
    struct Case {
        Variant v;
        VarType type;
        const char* name;
    };
    // A plain int gives Long, and Integer needs the named factory; a long long that fits is still
    // Long.
    const Case cases[] = {
        {Variant(), VarType::Empty, "Empty"},
        {Variant(Null), VarType::Null, "Null"},
        {Variant::Nothing(), VarType::Object, "Nothing"},
        {Variant(ObjectRef(std::make_shared<Ticket>())), VarType::Object, "Cls_Totales"},
        {Variant(true), VarType::Boolean, "Boolean"},
        {Variant::Integer(5), VarType::Integer, "Integer"},
        {Variant(5), VarType::Long, "Long"},
        {Variant(5LL), VarType::Long, "Long"},
        {Variant(std::uint8_t{5}), VarType::Byte, "Byte"},
        {Variant(1.5f), VarType::Single, "Single"},
        {Variant(1.5), VarType::Double, "Double"},
        {Variant(Currency(1)), VarType::Currency, "Currency"},
        {Variant(OleDate(1.0)), VarType::Date, "Date"},
        {Variant(""), VarType::String, "String"},
        {Variant(VArray(0, 2)), static_cast<VarType>(8204), "Variant()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.Type(), c.type) << c.name;
        EXPECT_EQ(c.v.TypeName(), c.name);
    }
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_FALSE(Variant(Null).IsEmpty());
    EXPECT_TRUE(Variant::Nothing().IsNothing());
    EXPECT_FALSE(Variant().IsNothing());
    // 5000000000 is above the 32-bit Long maximum of 2147483647, so construction raises overflow
    // rather than narrowing the value.
    EXPECT_EQ(ErrorOf([] { Variant(5000000000LL); }), err::kOverflow);
    // AsString does not convert a number; it raises type mismatch.
    EXPECT_EQ(ErrorOf([] { Variant(5).AsString(); }), err::kTypeMismatch);
}

TEST(VariantTest, ArraysHaveBoundsAndCopyByValue) {
    VArray a(1, 3);
    EXPECT_EQ(a.LBound(), 1);
    EXPECT_EQ(a.UBound(), 3);
    EXPECT_EQ(a.Count(), 3u);
    a.At(3) = Variant("c");
    // With bounds 1 to 3, both 0 and 4 fall outside, and asking for a second dimension also
    // raises.
    for (std::int32_t bad : {0, 4}) EXPECT_EQ(ErrorOf([&] { a.At(bad); }), err::kSubscriptOutOfRange) << bad;
    EXPECT_EQ(ErrorOf([&] { a.UBound(2); }), err::kSubscriptOutOfRange);
    // Bounds 0 to -1 describe an empty array.
    EXPECT_EQ(VArray(0, -1).Count(), 0u);  // Split("") and friends: UBound -1

    Variant original(a);
    Variant copy = original;
    // Copying the Variant copies the array, so the change stays in the copy.
    copy.AsArray().At(3) = Variant("changed");
    EXPECT_EQ(original.AsArray().At(3).AsString(), "c");

    // Two dimensions: the first index varies fastest, and ReDim Preserve grows the last.
    VArray grid({{0, 1}, {1, 2}});
    grid.At({1, 2}) = Variant(12);
    grid.At({0, 1}) = Variant(1);
    // Items are stored with the first index fastest, in the order (0,1), (1,1), (0,2), (1,2), so
    // (1,2) is item 3. Growing the last dimension to 1..3 gives 2 × 3 = 6 items and keeps both
    // values, and the new column is Empty.
    grid.RedimPreserve(3);
    EXPECT_EQ(grid.UBound(2), 3);
    EXPECT_EQ(grid.Count(), 6u);
    EXPECT_EQ(grid.Items()[3].Type(), VarType::Long);  // (1, 2) is the fourth item
    EXPECT_EQ(std::get<std::int32_t>(grid.At({1, 2}).Raw()), 12);
    EXPECT_EQ(std::get<std::int32_t>(grid.At({0, 1}).Raw()), 1);
    EXPECT_TRUE(grid.At({1, 3}).IsEmpty());
    // Giving one index to a two-dimensional array raises subscript out of range.
    EXPECT_EQ(ErrorOf([&] { grid.At({1}); }), err::kSubscriptOutOfRange);
}

TEST(VariantTest, ObjectsAreSharedReferences) {
    auto ticket = std::make_shared<Ticket>();
    Variant a{ObjectRef(ticket)};
    // Copying a Variant that holds an object shares the same instance.
    Variant b = a;
    EXPECT_EQ(b.AsObject().get(), ticket.get());
    EXPECT_EQ(ErrorOf([&] { a.AsArray(); }), err::kTypeMismatch);
}

TEST(VbErrorTest, TrapReportsAndReturnsTheFailureValue) {
    std::vector<std::pair<std::string, int>> seen;
    // The sink receives the procedure name and the error number of each failure that Trap or
    // TrapVoid catches.
    SetErrorSink([&](std::string_view procedure, const VbError& e) { seen.emplace_back(procedure, e.Number()); });
    EXPECT_EQ(Trap("Cls_Totales::Calcular", -1, [] { Raise(err::kTypeMismatch); return 1; }), -1);
    // An exception that is not a VbError is reported with number 5.
    EXPECT_EQ(Trap("Otro", false, []() -> bool { throw std::runtime_error("disco lleno"); }), false);
    EXPECT_TRUE(TrapVoid("Bien", [] {}));
    EXPECT_FALSE(TrapVoid("Mal", [] { Raise(3021, "No hay registro activo"); }));
    // Removing the sink keeps later failures from writing into seen, which is a local of this
    // test.
    SetErrorSink(nullptr);
    const std::vector<std::pair<std::string, int>> expected{
        {"Cls_Totales::Calcular", 13}, {"Otro", 5}, {"Mal", 3021}};
    EXPECT_EQ(seen, expected);

    // With an empty description, the error number's standard text is used.
    VbError e(6, "");
    EXPECT_EQ(e.Description(), "Overflow");
    EXPECT_STREQ(e.what(), "Overflow");
    EXPECT_EQ(VbError(3021, "No hay registro activo").Description(), "No hay registro activo");
}

}  // namespace
