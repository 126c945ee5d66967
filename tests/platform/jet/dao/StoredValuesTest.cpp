// Values read from the file: a row taken whole (as a snapshot takes its rows) holds what
// reading each column alone gives, for every kind of value the engine stores; amounts
// show as Currency::FromDouble reads the stored double, on the quick path and off it.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/jet/Connection.h"
#include "platform/vb/Currency.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

class StoredValuesTest : public DaoTest {};

TEST_F(StoredValuesTest, ARowTakenWholeHoldsWhatEachColumnReadsAlone) {
    ConnectionOptions o;
    o.create = true;
    auto conn = OpenSqliteConnection(PathOf("v.db"), o);
    // Null, a Long, an integer past 32 bits (a Double), a real, text with accents, empty
    // text, and bytes with a zero among them.
    conn->Exec(
        "CREATE TABLE v (a, b, c, d, e, f, g);"
        "INSERT INTO v VALUES (NULL, -2147483648, 4294967296, 2.5, 'Caña ñ', '', x'00ff41')");
    auto st = conn->Prepare("SELECT 1, a, b, c, d, e, f, g FROM v");
    ASSERT_TRUE(st->Step());
    std::pmr::vector<vb::Variant> row;
    st->AppendRow(1, row);
    ASSERT_EQ(row.size(), 7u);
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        const vb::Variant alone = st->Value(i);
        const vb::Variant& taken = row[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(taken.Type(), alone.Type());
        if (alone.IsString()) {
            EXPECT_EQ(taken.AsString(), alone.AsString());
        } else if (alone.Type() == vb::VarType::Long) {
            EXPECT_EQ(std::get<std::int32_t>(taken.Raw()), std::get<std::int32_t>(alone.Raw()));
        } else if (alone.Type() == vb::VarType::Double) {
            EXPECT_EQ(std::get<double>(taken.Raw()), std::get<double>(alone.Raw()));
        }
    }
    EXPECT_TRUE(row[0].IsNull());
    EXPECT_EQ(row[1].Type(), vb::VarType::Long);
    EXPECT_EQ(row[2].Type(), vb::VarType::Double);
    EXPECT_EQ(row[4].AsString(), "Caña ñ");
    EXPECT_EQ(row[6].AsString(), std::string("\0\xff" "A", 3));
}

TEST_F(StoredValuesTest, AmountsShowAsCurrencyReadsTheStoredDouble) {
    // Figures of four decimals or fewer (the quick path), halves of the fifth decimal
    // whose doubles lie either side of them, binary sums, the edges of the quick path, and
    // figures past it.
    const double cases[] = {0.0,          -0.0,           1.5,           0.3,           0.1 + 0.2,
                            2.00005,      2.00015,        -2.00005,      1.0 / 3.0,     0.00005,
                            1e-5,         123456789.1234, 99999999999.9999, 1e11,       -1e11 + 0.0001,
                            123456789012.3456, 9e14,      922337203685477.0, 46373.4375, -19.99};
    for (const double d : cases) {
        SCOPED_TRACE(d);
        const vb::Variant shown = FromStored(JetType::Currency, vb::Variant(d));
        ASSERT_EQ(shown.Type(), vb::VarType::Currency);
        EXPECT_EQ(std::get<vb::Currency>(shown.Raw()), vb::Currency::FromDouble(d));
    }
    EXPECT_EQ(JetErrorOf([] { FromStored(JetType::Currency, vb::Variant(std::numeric_limits<double>::infinity())); }),
              JetErrorOf([] { vb::Currency::FromDouble(std::numeric_limits<double>::infinity()); }));
}

}  // namespace
}  // namespace jet::testing
