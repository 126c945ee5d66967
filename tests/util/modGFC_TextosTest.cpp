/*
 * Tests the text helpers under the Spanish locale. gfc_ExtraerEntre finds markers without regard
 * to case, converts the value by a type code, and reports the found flag, the end position and the
 * text before and after. The other tests cover separators, centring, icon tags, character filters,
 * next codes, durations and a file check. Positions are counted in characters, not bytes.
 */
#include "util/modGFC_Textos.h"

#include <gtest/gtest.h>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/VbError.h"
#include "tests/util/CarpetaPrueba.h"

namespace {

using vb::Variant;

class modGFC_Textos : public ::testing::Test {
protected:
    // Every test here assumes Spanish, which fixes how "12,5" converts.
    void SetUp() override { vb::Locale::SetCurrent(vb::Locale::SpanishSpain()); }
};

TEST_F(modGFC_Textos, ExtractingBetweenMarkers) {
    struct Caso {
        // One extraction: the markers, whether a missing end marker may run to the end of the
        // text, the type code, and the expected found flag, value, end position and before and
        // after texts.
        const char* texto;
        const char* inicio;
        const char* fin;
        bool hasta_el_final;
        std::int32_t tipo;
        bool encontrado;
        Variant valor;
        std::int64_t posicion_fin;
        const char* antes;
        const char* despues;
    } casos[] = {
        {"A:12;B:7", "b:", ";", false, 8, false, Variant("def"), 0, "untouched", "untouched"},
        {"A:12;B:7", "b:", ";", true, 8, true, Variant("7"), 9, "A:12;", "untouched"},
        {"A:12;B:7", "A:", ";", false, 3, true, Variant::Long(12), 5, "", "B:7"},
        {"A:12;B:7", "x:", ";", true, 8, false, Variant("def"), 0, "A:12;B:7", "untouched"},
        {"key=valor final", "KEY=", "", false, 8, true, Variant("valor final"), 16, "", ""},
        {"p:12,5|", "p:", "|", false, 6, true, Variant(12.5), 7, "", ""},
        {"p:12.5|", "p:", "|", false, 5, true, Variant(12.5), 7, "", ""},
        {"n:x|", "n:", "|", false, 2, true, Variant(0.0), 4, "", ""},
        {"n:12|", "n:", "|", false, 11, true, Variant("12"), 5, "", ""},
        {"Año:ñu;", "año:", ";", false, 8, true, Variant("ñu"), 7, "", ""},
    };
    for (const auto& c : casos) {
        // Starts from the opposite of the expected value, so the check proves the function wrote
        // the flag.
        bool encontrado = !c.encontrado;
        std::int64_t posicion_fin = -1;
        // Sentinels show whether antes and despues were written at all.
        std::string antes = "untouched", despues = "untouched";
        const Variant v = modGFC::gfc_ExtraerEntre(1, c.texto, c.inicio, c.fin, "def", &encontrado, &posicion_fin,
                                                   c.tipo, &antes, &despues, c.hasta_el_final);
        const std::string id = std::string(c.texto) + " " + c.inicio;
        EXPECT_EQ(encontrado, c.encontrado) << id;
        // Compared with vb::Compare, and printed as text on failure.
        EXPECT_EQ(vb::Compare(v, c.valor), 0) << id << " got " << vb::CStr(v);
        EXPECT_EQ(posicion_fin, c.posicion_fin) << id;
        EXPECT_EQ(antes, c.antes) << id;
        EXPECT_EQ(despues, c.despues) << id;
    }
}

TEST_F(modGFC_Textos, SearchStartsAtTheGivenPosition) {
    bool encontrado = false;
    // Position 4 is past the first "[", so the second value is found. A negative start behaves
    // like the start of the text.
    EXPECT_EQ(vb::CStr(modGFC::gfc_ExtraerEntre(4, "a[1]b[2]", "[", "]", "", &encontrado)), "2");
    EXPECT_EQ(vb::CStr(modGFC::gfc_ExtraerEntre(-3, "a[1]b[2]", "[", "]", "", &encontrado)), "1");
    // A missing end marker still lets the rest of the text be taken here.
    EXPECT_EQ(vb::CStr(modGFC::gfc_ValorTrasClave(0, "x=abc", "x=", ";", "")), "abc");
}

TEST_F(modGFC_Textos, ExtractAndRemove) {
    std::string resto;
    bool encontrado = false;
    // resto is the text with the markers and the value between them removed.
    EXPECT_EQ(modGFC::gfc_ExtraerYQuitar(1, "abc[12]def", "[", "]", resto, encontrado), "12");
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(resto, "abcdef");
    // When nothing is found, an empty text is returned and resto is the whole input.
    EXPECT_EQ(modGFC::gfc_ExtraerYQuitar(1, "abcdef", "[", "]", resto, encontrado), "");
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(resto, "abcdef");
}

TEST_F(modGFC_Textos, TextBetweenSeparators) {
    // Indices start at 0. With the flag false, only pieces followed by a separator count, so "b"
    // in "a|b" is not returned.
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(1, "a|b|c", "|", false), "b");
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(0, "a|b", "|", true), "a");
    // With the flag true the final unterminated piece counts, and an index past the end gives the
    // last piece, "c".
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(4, "a|b|c|", "|", true), "c");
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(1, "a|b", "|", false), "");
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(1, "abc", "|", false), "");
    EXPECT_EQ(modGFC::gfc_TextoEntreSeparadores(1, "a::bb::c", "::", false), "bb");
    // A negative index raises a VbError.
    EXPECT_THROW(modGFC::gfc_TextoEntreSeparadores(-1, "a|b", "|", false), vb::VbError);
}

TEST_F(modGFC_Textos, Centring) {
    // The odd extra fill goes on the right. A longer text is cut from the left to the width. Only
    // the first character of the fill string is used, ñ counts as one character, and width 0 gives
    // "".
    EXPECT_EQ(modGFC::gfc_CentrarTexto("ab", 5, "*"), "*ab**");
    EXPECT_EQ(modGFC::gfc_CentrarTexto("abcdef", 4, "*"), "abcd");
    EXPECT_EQ(modGFC::gfc_CentrarTexto("ñ", 4, "·x"), "·ñ··");
    EXPECT_EQ(modGFC::gfc_CentrarTexto("ab", 0, "*"), "");
}

TEST_F(modGFC_Textos, IconTags) {
    EXPECT_EQ(modGFC::gfc_TextoBotonOkCancelar(true, true), "#i:OK#");
    EXPECT_EQ(modGFC::gfc_TextoBotonOkCancelar(false, true), "#i:CANCELAR#");
    EXPECT_EQ(modGFC::gfc_TextoBotonOkCancelar(false, false), "");
    // The name is trimmed and uppercased, accents included, inside "#i:" and "#".
    EXPECT_EQ(modGFC::gfc_TagIcono("  ok "), "#i:OK#");
    EXPECT_EQ(modGFC::gfc_TagIcono("café"), "#i:CAFÉ#");
    EXPECT_EQ(modGFC::gfc_TagIcono(""), "");
    // Returns the first tag's name with its own case, found without regard to the case of "#i:".
    // An unclosed tag gives "".
    EXPECT_EQ(modGFC::gfc_NombreIcono("#i:Cafe#Café solo"), "Cafe");
    EXPECT_EQ(modGFC::gfc_NombreIcono("Tostada #I:PAN# y #i:x#"), "PAN");
    EXPECT_EQ(modGFC::gfc_NombreIcono("sin icono"), "");
    EXPECT_EQ(modGFC::gfc_NombreIcono("roto #i:PAN"), "");
}

TEST_F(modGFC_Textos, Filters) {
    // Removes CR, LF, other control characters, NUL and both kinds of quote. The NUL is appended
    // separately because a literal would end at it.
    EXPECT_EQ(modGFC::gfc_QuitarControles(std::string("a\r\nb\x1b\x01\"'c") + '\0' + "d"), "abcd");
    // The first flag keeps letters and the second keeps '.' and ','. Digits are always kept, and
    // spaces and '-' are dropped.
    EXPECT_EQ(modGFC::gfc_FiltrarCaracteres("12.5 kg", false, true), "12.5");
    EXPECT_EQ(modGFC::gfc_FiltrarCaracteres("12.5 kg", false, false), "125");
    EXPECT_EQ(modGFC::gfc_FiltrarCaracteres("Peña-3 <b>é_%?", true, false), "Peña3bé_%?");
    EXPECT_EQ(modGFC::gfc_FiltrarCaracteres("a,b.c", true, true), "a,b.c");
    // Keeps letters and punctuation such as '-' and '!', and drops digits and spaces.
    EXPECT_EQ(modGFC::gfc_FiltrarLetras("Peña-3 José!"), "Peña-José!");
}

TEST_F(modGFC_Textos, NextCode) {
    const std::pair<const char*, const char*> casos[] = {
        {"12", "13"},
        {"999", "1000"},
        {"4812", "4900"},
        {"481215", "481300"},
        {"1234567890123", "1234567890200"},
        {"12A", "13"},  // unreadable: retried as "12"
    };
    for (const auto& [codigo, siguiente] : casos) EXPECT_EQ(modGFC::gfc_SiguienteCodigo(codigo), siguiente) << codigo;
    // A code that does not start with digits, and an empty code, raise a VbError.
    EXPECT_THROW(modGFC::gfc_SiguienteCodigo("AB12"), vb::VbError);
    EXPECT_THROW(modGFC::gfc_SiguienteCodigo(""), vb::VbError);
    // For this 14-digit code, the test only bounds the result to at most seven digits.
    const std::string azar = modGFC::gfc_SiguienteCodigo("12345678901234");
    EXPECT_LE(azar.size(), 7u);
    EXPECT_EQ(azar.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(modGFC_Textos, Durations) {
    const std::pair<std::int64_t, const char*> casos[] = {
        {90061, "1 Dias 1 hr. 1 mn. 1 s."}, {75, " 1 mn. 15 s."}, {0, " 0 s."},
        {3600, " 1 hr. 0 s."},              {86400, "1 Dias 0 s."}, {172859, "2 Dias 59 s."},
    };
    for (const auto& [s, t] : casos) EXPECT_EQ(modGFC::gfc_TextoDuracion(s), t) << s;
}

class modGFC_TextosArchivo : public CarpetaPrueba {};

TEST_F(modGFC_TextosArchivo, FileWithData) {
    Escribir("datos.txt", "x");
    Escribir("vacio.txt", "");
    EXPECT_TRUE(modGFC::gfc_ArchivoConDatos(R("datos.txt")));
    EXPECT_FALSE(modGFC::gfc_ArchivoConDatos(R("vacio.txt")));
    EXPECT_FALSE(modGFC::gfc_ArchivoConDatos(R("falta.txt")));
    // An empty file, a missing file and a folder all count as having no data.
    EXPECT_FALSE(modGFC::gfc_ArchivoConDatos(m_raiz.string()));
    // A path as the program writes it, found without regard to case.
    Escribir("FEROLT/Datos.TXT", "abc");
    // The file was written as Datos.TXT but is looked up as datos.txt, with backslashes and a
    // drive prefix.
    EXPECT_TRUE(modGFC::gfc_ArchivoConDatos("C:\\FEROLT\\datos.txt"));
}

}  // namespace
