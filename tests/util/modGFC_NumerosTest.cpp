/*
 * Tests the numeric helpers, many of them under more than one locale. They cover reading numbers
 * from text in either decimal separator, writing numbers for SQL with a dot, Long conversion,
 * rounding, signed word halves, value-kind codes, array bounds, unwrapping of parameter lists, and
 * lists of SQL texts. The current locale is shared state set through the static SetCurrent.
 * ConLocale repeats its checks under Spanish and US English, EnEspanol pins Spanish, and both put
 * Spanish back in TearDown.
 */
#include "util/modGFC_Numeros.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"

namespace vb {
// Parameter names in test output: the locale's name, not its bytes.
inline void PrintTo(const Locale& l, std::ostream* os) { *os << l.name; }
}  // namespace vb

namespace {

using modGFC::gfc_ValorNumerico;
using vb::Currency;
using vb::Variant;

// Runs a test under one locale and puts Spanish back afterwards.
class ConLocale : public ::testing::TestWithParam<vb::Locale> {
protected:
    void SetUp() override { vb::Locale::SetCurrent(GetParam()); }
    // Restores Spanish so that later tests start from the same locale whichever parameter this one
    // ran with.
    void TearDown() override { vb::Locale::SetCurrent(vb::Locale::SpanishSpain()); }
};

class EnEspanol : public ::testing::Test {
protected:
    void SetUp() override { vb::Locale::SetCurrent(vb::Locale::SpanishSpain()); }
    void TearDown() override { vb::Locale::SetCurrent(vb::Locale::SpanishSpain()); }
};

// Builds the expected Currency from a double, so the expected values can be written as plain
// decimals.
Currency Cur(double v) { return Currency::FromDouble(v); }

TEST_P(ConLocale, NumberTextsReadTheSameWithEitherSeparator) {
    const vb::Locale& loc = GetParam();
    struct Caso {
        std::string texto;
        double esperado;
    } casos[] = {
        {"12.5", 12.5},      {"12,5", 12.5},   {" 12,50 ", 12.5}, {"-3", -3},       {"0.0001", 0.0001},
        {"1.234,56", 0},     {"1,234.56", 0},  {"", 0},           {"abc", 0},       {"12abc", 0},
        {loc.true_text, -1}, {vb::LCase(loc.true_text), -1},      {loc.false_text, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(gfc_ValorNumerico(c.texto), Cur(c.esperado)) << loc.name << " \"" << c.texto << "\"";
        EXPECT_DOUBLE_EQ(modGFC::gfc_ValorDoble(c.texto), c.esperado) << loc.name << " \"" << c.texto << "\"";
    }
}

TEST_P(ConLocale, NumbersGoIntoSqlWithADot) {
    struct Caso {
        Variant valor;
        std::string esperado;
    } casos[] = {
        {Variant(1.5), "1.5"},
        {Variant(-0.25), "-0.25"},
        {Variant(Cur(12.3456)), "12.3456"},
        {Variant(42), "42"},
        {Variant(std::string()), "0"},
        {Variant(".5"), "0.5"},
    };
    for (const auto& c : casos) EXPECT_EQ(modGFC::gfc_NumeroTexto(c.valor), c.esperado) << GetParam().name;
}

TEST_P(ConLocale, ANumberReadFromTextAndWrittenForSqlKeepsItsValue) {
    for (const char* t : {"12,5", "12.5", "-0,75", "1000"}) {
        // Reads the text, writes it for SQL and reads it again. The value must be the same and the
        // SQL text must hold no comma.
        const std::string sql = modGFC::gfc_NumeroTexto(Variant(modGFC::gfc_ValorDoble(t)));
        EXPECT_EQ(modGFC::gfc_ValorDoble(sql), modGFC::gfc_ValorDoble(t)) << t;
        EXPECT_EQ(sql.find(','), std::string::npos) << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ConLocale, ::testing::Values(vb::Locale::SpanishSpain(), vb::Locale::EnglishUS()),
                         [](const auto& info) { return info.index == 0 ? std::string("es") : std::string("en"); });

TEST_F(EnEspanol, TextThatIsNotANumberNeverReachesSqlBare) {
    // Text that is not a plain number raises the type-mismatch error instead of being passed
    // through as a number, even when it is a boolean word or a comma list.
    for (const char* t : {"1 OR 1=1", "1; DROP TABLE x", "' OR 1=1 --", "VERDADERO", "1,2,3"}) {
        try {
            modGFC::gfc_NumeroTexto(Variant(t));
            ADD_FAILURE() << t << " was written as a number";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::kTypeMismatch) << t;
        }
    }
    // Null is refused as well.
    EXPECT_THROW(modGFC::gfc_NumeroTexto(Variant(vb::Null)), vb::VbError);
}

TEST_F(EnEspanol, LongIsEmptyOutsideThe32BitRangeAndRoundsHalvesToEven) {
    EXPECT_TRUE(modGFC::gfc_ValorLong("3000000000").IsEmpty());
    EXPECT_TRUE(modGFC::gfc_ValorLong("-3000000000").IsEmpty());
    // Halves round to the even neighbour: 2.5 → 2 and 3.5 → 4.
    EXPECT_EQ(vb::CLng(modGFC::gfc_ValorLong("2,5")), 2);
    EXPECT_EQ(vb::CLng(modGFC::gfc_ValorLong("3,5")), 4);
    EXPECT_EQ(vb::CLng(modGFC::gfc_ValorLong("2147483647")), 2147483647);
    // Unreadable text still yields a Long, not Empty.
    EXPECT_EQ(modGFC::gfc_ValorLong("x").Type(), vb::VarType::Long);
}

TEST_F(EnEspanol, TextOrNull) {
    // Null and the empty string give the default. Empty gives "0" and True gives "-1".
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant(vb::Null), "def"), "def");
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant(std::string()), "def"), "def");
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant(), "def"), "0");
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant(true), "def"), "-1");
    // Unlike gfc_NumeroTexto, this keeps the locale's decimal comma.
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant(2.5), "def"), "2,5");
    EXPECT_EQ(modGFC::gfc_TextoONulo(Variant("abc"), "def"), "abc");
}

TEST(modGFC_Numeros, RoundingWorksOnTheDoubleValueWithHalvesUp) {
    struct Caso {
        double x;
        std::int16_t n;
        double esperado;
    } casos[] = {{1.005, 2, 1.0}, {2.345, 2, 2.35}, {1.25, 1, 1.3}, {-1.25, 1, -1.2}, {2.5, 0, 3}, {-2.5, 0, -2}, {1234.5678, -2, 1200}};
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(modGFC::gfc_Redondear(c.x, c.n), c.esperado) << c.x << " " << c.n;
}

TEST(modGFC_Numeros, WordHalvesAreSigned) {
    // 131071 is 0x1FFFF. Its low word 0xFFFF is read as a signed -1, and its high word is 1.
    EXPECT_EQ(modGFC::gfc_PalabraBaja(131071), -1);
    EXPECT_EQ(modGFC::gfc_PalabraAlta(131071), 1);
    EXPECT_EQ(modGFC::gfc_PalabraBaja(-1), -1);
    EXPECT_EQ(modGFC::gfc_PalabraAlta(-1), -1);
    EXPECT_EQ(modGFC::gfc_PalabraAlta(0x7FFF0000), 0x7FFF);
}

TEST_F(EnEspanol, ValueKinds) {
    vb::VArray a(0, 1);
    struct Caso {
        Variant valor;
        std::int32_t tipo;
        std::int32_t campo;
    } casos[] = {
        {Variant(true), 9, 11},
        {Variant("VERDADERO"), 10, 8},
        {Variant("falso"), 10, 8},
        {Variant("12"), 3, 8},
        {Variant("12,5"), 3, 8},
        {Variant("abc"), 2, 8},
        {Variant(), 3, 8},
        {Variant(vb::Null), 2, 8},
        {Variant(12), 1, 3},
        {Variant(std::int16_t{12}), 1, 3},
        {Variant(1.5), 1, 23},
        {Variant(1.5f), 1, 8},
        {Variant(Cur(1.5)), 1, 6},
        {Variant(vb::DateSerial(2024, 5, 1)), 16, 7},
        {Variant(a), 4, 8},
        {Variant(vb::ObjectRef(std::make_shared<CollEx>())), 64, 8},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(modGFC::gfc_TipoValor(c.valor), c.tipo) << c.valor.TypeName();
        EXPECT_EQ(modGFC::gfc_TipoCampoValor(c.valor), c.campo) << c.valor.TypeName();
    }
}

TEST(modGFC_Numeros, ArrayBounds) {
    std::int32_t inf = 7, sup = 7;
    // An array with no bounds returns false, sets sup to -1 and leaves inf alone.
    EXPECT_FALSE(modGFC::gfc_LimitesArray(Variant(vb::VArray()), inf, sup));
    EXPECT_EQ(sup, -1);
    EXPECT_EQ(inf, 7);
    EXPECT_FALSE(modGFC::gfc_LimitesArray(Variant(3), inf, sup));
    // An empty array (0, -1) counts as an array and reports its bounds.
    EXPECT_TRUE(modGFC::gfc_LimitesArray(Variant(vb::VArray(0, -1)), inf, sup));
    EXPECT_EQ(inf, 0);
    EXPECT_EQ(sup, -1);
    EXPECT_TRUE(modGFC::gfc_LimitesArray(Variant(vb::VArray(1, 3)), inf, sup));
    EXPECT_EQ(inf, 1);
    EXPECT_EQ(sup, 3);
}

TEST(modGFC_Numeros, UnwrappingParameterLists) {
    // An empty list is refused.
    EXPECT_THROW(modGFC::gfc_DesenvolverLista({}), vb::VbError);

    vb::VArray interior(0, 1);
    interior.At(0) = Variant("a");
    vb::VArray envoltorio(0, 0);
    envoltorio.At(0) = Variant(interior);
    // A single array wrapped in a one-element array is unwrapped to the inner array.
    const Variant desde_envoltorio = modGFC::gfc_DesenvolverLista({Variant(envoltorio)});
    EXPECT_EQ(desde_envoltorio.AsArray().UBound(), 1);
    EXPECT_EQ(desde_envoltorio.AsArray().At(0).AsString(), "a");

    EXPECT_EQ(modGFC::gfc_DesenvolverLista({Variant(interior)}).AsArray().UBound(), 1);

    // Several scalar arguments become an array starting at 0.
    const Variant lista = modGFC::gfc_DesenvolverLista({Variant(1), Variant("b")});
    EXPECT_EQ(lista.AsArray().LBound(), 0);
    EXPECT_EQ(lista.AsArray().At(1).AsString(), "b");
}

TEST_F(EnEspanol, ListsOfValuesAsSqlTexts) {
    using V = std::vector<std::string>;
    // An empty list gives one empty text, not an empty vector.
    EXPECT_EQ(modGFC::gfc_ArrayATextoSQL({}), V{""});
    EXPECT_EQ(modGFC::gfc_ArrayATextoSQL({Variant(true), Variant(2.5), Variant("x")}), (V{"-1", "2.5", "x"}));
    // A numeric text keeps its decimals whichever separator it was written with.
    EXPECT_EQ(modGFC::gfc_ArrayATextoSQL({Variant("12,5"), Variant("12.5"), Variant("FALSO")}),
              (V{"12.5", "12.5", "0"}));

    vb::VArray a(1, 2);
    a.At(1) = Variant(Cur(3.25));
    a.At(2) = Variant("y");
    // When the first argument is an array, its elements form the list and the later arguments are
    // ignored. A lower bound of 1 works too.
    EXPECT_EQ(modGFC::gfc_ArrayATextoSQL({Variant(a), Variant("ignored")}), (V{"3.25", "y"}));
    EXPECT_EQ(modGFC::gfc_ArrayATextoSQL({Variant(vb::VArray(0, -1))}), V{""});
    // Null in the list raises a VbError.
    EXPECT_THROW(modGFC::gfc_ArrayATextoSQL({Variant(vb::Null)}), vb::VbError);
}

TEST_F(EnEspanol, NormalisingAnArrayAbsorbsElementsThatFail) {
    using V = std::vector<std::string>;
    vb::VArray a(0, 2);
    a.At(0) = Variant(1.5);
    a.At(1) = Variant(vb::Null);
    a.At(2) = Variant("z");
    // A Null element, which gfc_ArrayATextoSQL would refuse, becomes an empty text here instead of
    // stopping the whole array.
    EXPECT_EQ(modGFC::gfc_ArrayNormalizar({Variant(a)}), (V{"1.5", "", "z"}));

    vb::VArray envoltorio(0, 0);
    envoltorio.At(0) = Variant(a);
    EXPECT_EQ(modGFC::gfc_ArrayNormalizar({Variant(envoltorio)}), (V{"1.5", "", "z"}));
    EXPECT_EQ(modGFC::gfc_ArrayNormalizar({Variant(vb::VArray(0, -1))}), V{""});
    // A non-array argument raises a VbError.
    EXPECT_THROW(modGFC::gfc_ArrayNormalizar({Variant("no array")}), vb::VbError);
}

}  // namespace
