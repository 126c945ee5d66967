/*
 * Tests the SQL text builders: cleaning search text, names for comparison codes, comparison
 * clauses with quoted literals and dot decimals, GUID validation and wrapping into a {guid {...}}
 * literal, and new GUIDs. In gfc_SQLComparacion the comparison code picks the operator and the
 * type code picks how the value is written. A value that does not fit its numeric type is still
 * written as a quoted literal.
 */
#include "util/modGFC_SQL.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

using vb::Variant;

TEST(modGFC_SQL, CleaningSearchTextRemovesQuotesAndWildcards) {
    // Removes quotes, % and * but keeps spaces, so "50% *" leaves "50 ".
    EXPECT_EQ(modGFC::gfc_LimpiarTextoSQL("D' Angelo 50% *"), "D Angelo 50 ");
    EXPECT_EQ(modGFC::gfc_LimpiarTextoSQL("\"Café\"*%'"), "Café");
    EXPECT_EQ(modGFC::gfc_LimpiarTextoSQL(""), "");
}

TEST(modGFC_SQL, ComparisonNames) {
    const std::pair<int, const char*> casos[] = {
        {1, "Mayor"},    {2, "Menor"}, {4, "Igual"}, {5, "Mayor o igual"}, {6, "Menor o igual"},
        {7, "Distinto"}, {9, "No Como"}, {3, "Como"}, {8, "Como"}, {0, "Como"},
    };
    // Codes 3, 8 and 0 all give "Como", so an unlisted code falls back to it.
    for (const auto& [codigo, nombre] : casos) EXPECT_EQ(modGFC::gfc_NombreComparacion(codigo), nombre) << codigo;
}

TEST(modGFC_SQL, ConditionsQuoteTextAndWriteNumbersWithADot) {
    // Pins the locale so the results do not depend on an earlier test.
    vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
    struct Caso {
        int codigo;
        Variant valor;
        int tipo;
        std::string esperado;
    } casos[] = {
        {3, Variant("x"), 8, "Like 'x'"},
        {9, Variant("v"), 8, "Not Like 'v'"},
        {4, Variant("O'Brien"), 8, "= 'O''Brien'"},
        {4, Variant("año ñandú"), 8, "= 'año ñandú'"},
        {5, Variant(12), 3, ">= 12"},
        {6, Variant(12.5), 5, "<= 12.5"},
        {7, Variant("12,5"), 5, "<> 12.5"},
        {1, Variant("2024/05/01"), 7, "> '#2024/05/01#'"},
        // Hostile values stay inside one quoted literal whatever kind they are given as.
        {4, Variant("' OR 1=1 --"), 8, "= ''' OR 1=1 --'"},
        {4, Variant("' OR 1=1 --"), 3, "= ''' OR 1=1 --'"},
        {4, Variant("1 OR 1=1"), 3, "= '1 OR 1=1'"},
        {2, Variant("x'#"), 7, "< '#x''##'"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(modGFC::gfc_SQLComparacion(c.codigo, c.valor, c.tipo), c.esperado) << c.esperado;
    }
    // Null raises a VbError.
    EXPECT_THROW(modGFC::gfc_SQLComparacion(4, Variant(vb::Null), 8), vb::VbError);
}

TEST(modGFC_SQL, GuidLiteralFromAnyWrapping) {
    const std::string guid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const std::string literal = "{guid {" + guid + "}}";
    // Bare, braced, already wrapped, an uppercase keyword and surrounding spaces all give the same
    // lowercase "{guid {...}}" literal.
    for (const std::string& entrada : {guid, "{" + guid + "}", literal, "{GUID {" + guid + "}}", " " + literal + " "}) {
        EXPECT_EQ(modGFC::gfc_GuidSQL(entrada).AsString(), literal) << entrada;
    }
    // Empty input and empty braces give kGuidVacio.
    EXPECT_EQ(modGFC::gfc_GuidSQL("").AsString(), modGFC::kGuidVacio);
    EXPECT_EQ(modGFC::gfc_GuidSQL("{}").AsString(), modGFC::kGuidVacio);
}

TEST(modGFC_SQL, TextThatIsNotAGuidIsRefused) {
    // Refused with the invalid-procedure-call error: unclosed braces, a missing space after the
    // keyword, trailing text, no hyphens, and non-hex text.
    for (const char* entrada : {"' OR 1=1 --", "{guid {1234", "{guid0F8FAD5B-D9CB-469F-A165-70867728950E}",
                                "0F8FAD5B-D9CB-469F-A165-70867728950E') OR ('1'='1",
                                "0F8FAD5BD9CB469FA16570867728950E", "x-y"}) {
        try {
            modGFC::gfc_GuidSQL(entrada);
            ADD_FAILURE() << entrada << " was taken as a GUID";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::kInvalidProcedureCall) << entrada;
        }
    }
}

TEST(modGFC_SQL, NewGuidsInBothForms) {
    std::set<std::string> vistos;
    for (int i = 0; i < 20; ++i) {
        const std::string g = modGFC::gfc_NuevoGUID(true);
        // The braced form is 38 characters: 36 for the GUID plus two braces, in uppercase.
        ASSERT_EQ(g.size(), 38u) << g;
        EXPECT_EQ(g.front(), '{');
        EXPECT_EQ(g.back(), '}');
        EXPECT_EQ(g, vb::UCase(g));
        // A new GUID is always a valid literal for the database.
        EXPECT_EQ(modGFC::gfc_GuidSQL(g).AsString(), "{guid " + g + "}");
        // Twenty calls must give twenty different GUIDs.
        vistos.insert(g);

        const std::string n = modGFC::gfc_NuevoGUID(false);
        // Only the shape of the unbraced form is checked: digits and at most four hyphens, 4 to 44
        // characters.
        EXPECT_GE(n.size(), 4u);
        EXPECT_LE(n.size(), 44u);
        EXPECT_EQ(n.find_first_not_of("0123456789-"), std::string::npos) << n;
        EXPECT_LE(std::count(n.begin(), n.end(), '-'), 4) << n;
    }
    EXPECT_EQ(vistos.size(), 20u);
}

}  // namespace
