/*
 * Tests string helpers: building EAN-13 codes, picking the smaller or larger of two Variants,
 * rounding text to a Long, reading an XML element's text, and two SQL statement builders. Most
 * tests run a table of cases under SCOPED_TRACE so that a failure names its input.
 */
#include "util/modFuncionesCadena.h"

#include <gtest/gtest.h>

#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"
#include "util/ModXmlFunciones.h"
#include "util/Mod_Sql.h"

namespace {

using vb::Variant;
using namespace modFuncionesCadena;

TEST(Ean13, CodesFromNumbers) {
    struct Caso {
        const char* numero;
        bool mantenerCero;
        const char* codigo;
    };
    // Numbers are left-padded to 12 digits and get an EAN-13 check digit. When the leading zero is
    // not kept, "456" becomes the digits 100000000456. Weighting them 1,3,1,3… from the left gives
    // 1+12+5+18 = 36, and 10 - 6 = 4 is the check digit. Keeping the zero gives a sum of 35 and a
    // check digit of 5.
    const Caso casos[] = {
        {"456", false, "1000000004564"},
        {"456", true, "0000000004565"},
        {"8470000456780", false, "8470000456787"},  // a whole code gets its own check digit
        {"847000045678", false, "8470000456787"},
        {"400638133393", false, "4006381333931"},   // a published code
        {"", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(Codigo_EAN13(c.numero, c.mantenerCero), c.codigo);
    }
    // Longer numbers keep their first 12 digits, so 12345678901234 becomes 123456789012.
    EXPECT_EQ(Rellenar_Ceros_12(456), "000000000456");
    EXPECT_EQ(Rellenar_Ceros_12(12345678901234.0), "123456789012");
}

TEST(Ean13, NotANumberIsATypeMismatch) {
    // Letters, a minus sign and a decimal comma all raise the VB type-mismatch error instead of
    // giving a code.
    for (const char* malo : {"abc", "-45", "12,5"}) {
        SCOPED_TRACE(malo);
        try {
            Codigo_EAN13(malo, false);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::kTypeMismatch);
        }
    }
}

TEST(MenorMayor, DatesNumbersAndTexts) {
    auto momento = [](int h, int m, int s) {
        return Variant(vb::OleDate(vb::DateSerial(2026, 3, 1).Serial() + vb::TimeSerial(h, m, s).Serial()));
    };
    Variant diez = momento(10, 0, 0);
    Variant diezYMedio = momento(10, 0, 30);
    // Serial 0 counts as no date: both Menor_Valor and Mayor_Valor ignore it and return the other
    // value.
    Variant cero(vb::OleDate(0.0));
    EXPECT_EQ(vb::CDate(Menor_Valor(diez, diezYMedio)), vb::CDate(diez));
    EXPECT_EQ(vb::CDate(Mayor_Valor(diez, diezYMedio)), vb::CDate(diezYMedio));
    EXPECT_EQ(vb::CDate(Menor_Valor(cero, diez)), vb::CDate(diez));
    EXPECT_EQ(vb::CDate(Mayor_Valor(diez, cero)), vb::CDate(diez));
    EXPECT_EQ(Menor_Valor(diez, diezYMedio).Type(), vb::VarType::Date);  // returned as it came
    // Texts that read as dates compare as moments, not as texts, and stay texts.
    Variant nueve("02/03/2026 9:00:00"), diezTexto("10/02/2026 10:00:00");
    // Date texts are read day first. "10/02/2026" is 10 February, which is earlier than 2 March,
    // so it is the smaller value even though it sorts later as text.
    EXPECT_EQ(vb::CStr(Menor_Valor(nueve, diezTexto)), "10/02/2026 10:00:00");
    EXPECT_EQ(vb::CStr(Mayor_Valor(nueve, diezTexto)), "02/03/2026 9:00:00");
    // "12" is smaller than "3" because plain texts compare character by character.
    EXPECT_EQ(vb::CStr(Menor_Valor(Variant("3"), Variant("12"))), "12");  // plain texts: as texts

    EXPECT_EQ(vb::CLng(Menor_Valor(Variant(3), Variant(5))), 3);
    EXPECT_EQ(vb::CLng(Mayor_Valor(Variant(3), Variant(5))), 5);
    EXPECT_EQ(vb::CStr(Menor_Valor(Variant("b"), Variant("a"))), "a");
    EXPECT_EQ(vb::CStr(Mayor_Valor(Variant("b"), Variant("a"))), "b");
    // Equal values and Null give the second one.
    EXPECT_EQ(Menor_Valor(Variant(3), Variant(3.0)).Type(), vb::VarType::Double);
    EXPECT_EQ(Mayor_Valor(Variant(3), Variant(3.0)).Type(), vb::VarType::Double);
    EXPECT_TRUE(Menor_Valor(Variant(3), Variant(vb::NullValue{})).IsNull());
}

TEST(ValorEntero, RoundsHalvesToEven) {
    struct Caso {
        const char* texto;
        int valor;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A comma also works as
    // the decimal separator, and unreadable or empty text gives 0.
    for (auto c : {Caso{"2,5", 2}, Caso{"2.5", 2}, Caso{"3.5", 4}, Caso{"-7", -7}, Caso{"no", 0}, Caso{"", 0}}) {
        SCOPED_TRACE(c.texto);
        Variant v = Valor_Entero(c.texto);
        EXPECT_EQ(v.Type(), vb::VarType::Long);
        EXPECT_EQ(vb::CLng(v), c.valor);
    }
    // 3000000000 is beyond the Long range, so it raises an error instead of wrapping.
    EXPECT_THROW(Valor_Entero("3000000000"), vb::VbError);
}

TEST(XmlValorEtiqueta, FindsTheElementText) {
    struct Caso {
        const char* xml;
        const char* etiqueta;
        const char* valor;
    };
    // The tag is matched ignoring case and surrounding spaces, and the value is trimmed. An
    // opening tag with attributes, a lone or misordered closing tag, and an empty element all give
    // an empty string. For nested elements the whole inner markup is returned.
    const Caso casos[] = {
        {"<resp><Error >  0 </Error></resp>", "error", "0"},
        {"<a><resultadoConsulta><divisas><d>EUR</d></divisas></resultadoConsulta></a>", " divisas ",
         "<d>EUR</d>"},
        {"<x>texto</x>", "X", "texto"},
        {"solo </x> cierre", "x", ""},
        {"</x> al revés <x>", "x", ""},
        {"<x id=\"1\">con atributo</x>", "x", ""},
        {"<x></x>", "x", ""},
        {"<Ñu>dato</Ñu>", "Ñu", "dato"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(ModXmlFunciones::Xml_Valor_Etiqueta(c.xml, c.etiqueta), c.valor);
    }
}

TEST(ModSql, OpenTableStatements) {
    EXPECT_EQ(Mod_Sql::Sql_Mesa_Reimprimir(12, 0),
              "Update Mesas set impreso=0,Tipo_BorrarDespuesDeImprimir=-1 where Numero='12' and SubTipo=0");
    // A negative id goes into the statement unchanged.
    EXPECT_EQ(Mod_Sql::Sql_Borrar_Linea(-5), "DELETE * from Mesas WHERE idd=-5");
}

}  // namespace
