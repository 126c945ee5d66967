/*
 * Tests the byte helpers: CRC-16 of text and CRC-32 of a file, Base64 for CP1252 text and for byte
 * vectors, percent-decoding, hexadecimal conversion, and conversions between texts, byte vectors
 * and Variant arrays. Text becomes one CP1252 byte per character. Because of this, TextoCp1252 can
 * build inputs of an exact byte count, which makes the Base64 line lengths predictable.
 * gfc_Codificar and gfc_Decodificar take a mode, where 0 is Base64 and 1 is percent-decoding. The
 * file tests use the CarpetaPrueba fixture to write files and build their paths.
 */
#include "util/modGFC_Bytes.h"

#include <gtest/gtest.h>

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "tests/util/CarpetaPrueba.h"

namespace {

using modGFC::Bytes;
using vb::Variant;

// A text of n CP1252 characters (one byte each) with accents and the euro sign.
std::string TextoCp1252(std::size_t n) {
    // Fourteen characters, each of which is one byte in CP1252. A u32string is used so that
    // indexing counts code points, not the bytes of multi-byte characters.
    const std::u32string patron = U"Ñandú café 1€ ";
    std::u32string t;
    // Repeats the pattern cyclically until exactly n characters have been taken.
    for (std::size_t i = 0; i < n; ++i) t += patron[i % patron.size()];
    return vb::FromCodePoints(t);
}

TEST(modGFC_Bytes, Crc16IsXmodem) {
    // 0x31C3 is the standard XMODEM check value for "123456789". An empty text gives 0.
    EXPECT_EQ(modGFC::gfc_CRC16("123456789"), 0x31C3);
    EXPECT_EQ(modGFC::gfc_CRC16(""), 0);
    // Characters count by their CP1252 byte: "ñ" is 0xF1, like the single byte text.
    EXPECT_EQ(modGFC::gfc_CRC16("ñ"), modGFC::gfc_CRC16(vb::Chr(0xF1)));
    // A text of 32768 characters is refused with a VbError instead of being summed.
    EXPECT_THROW(modGFC::gfc_CRC16(std::string(32768, 'a')), vb::VbError);
}

TEST(modGFC_Bytes, Base64OfCp1252TextBreaksLinesEvery76Characters) {
    // Expected shape of one encoded text: the input byte count, the lengths of the pieces between
    // CR LF, and whether the output ends with a CR LF.
    struct Caso {
        std::size_t bytes;
        std::vector<std::size_t> trozos;  // lengths of the pieces between CR LF
        bool termina_en_salto;
    } casos[] = {
        {57, {76}, false},       // exactly 76 characters: never a break
        {60, {76, 4}, false},    // 80 characters
        {114, {76, 76}, true},   // 152 characters: each run followed by CR LF
        {1, {4}, false},
    };
    for (const auto& c : casos) {
        const std::string texto = TextoCp1252(c.bytes);
        // Mode 0 is Base64, and true asks for line breaks.
        const std::string b64 = modGFC::gfc_Codificar(texto, 0, true);
        std::vector<std::string> trozos = vb::Split(b64, "\r\n");
        // An output ending in CR LF leaves an empty last piece after Split. It is checked and
        // removed before the pieces are counted.
        if (c.termina_en_salto) {
            ASSERT_EQ(trozos.back(), "");
            trozos.pop_back();
        }
        ASSERT_EQ(trozos.size(), c.trozos.size()) << c.bytes;
        for (std::size_t i = 0; i < trozos.size(); ++i) EXPECT_EQ(trozos[i].size(), c.trozos[i]) << c.bytes;
        // Every shape must decode back to the exact original text.
        EXPECT_EQ(modGFC::gfc_Decodificar(b64, 0), texto) << c.bytes;
        // Without line breaks the same encoding comes in one piece.
        EXPECT_EQ(modGFC::gfc_Codificar(texto, 0, false), vb::Replace(b64, "\r\n", ""));
    }
    // Pins the exact encoding of the 60-byte text, so any change in how characters become bytes
    // shows up here.
    EXPECT_EQ(modGFC::gfc_Codificar(TextoCp1252(60), 0, false),
              "0WFuZPogY2Fm6SAxgCDRYW5k+iBjYWbpIDGAINFhbmT6IGNhZukgMYAg0WFuZPogY2Fm6SAxgCDRYW5k");
    // Three characters make three bytes, which give four Base64 characters with no padding.
    EXPECT_EQ(modGFC::gfc_Codificar("año", 0, false), "YfFv");
    EXPECT_EQ(modGFC::gfc_Codificar("", 0, true), "");
    // Asking gfc_Codificar for mode 1 returns an empty text instead of an encoding.
    EXPECT_EQ(modGFC::gfc_Codificar("x", 1, true), "");
}

TEST(modGFC_Bytes, Base64EncodesOnlyTheCountGiven) {
    const Bytes b{'A', 'B', 'C', 'D'};
    // The count selects the leading bytes to encode: 0 means all, 2 means only "AB" (padded with
    // one '='), and a count past the end is clamped to the 4 bytes there are.
    EXPECT_EQ(modGFC::gfc_Base64Bytes(b, false, 0), "QUJDRA==");
    EXPECT_EQ(modGFC::gfc_Base64Bytes(b, false, 2), "QUI=");
    EXPECT_EQ(modGFC::gfc_Base64Bytes(b, false, 9), "QUJDRA==");
    EXPECT_EQ(modGFC::gfc_Base64Bytes({}, false, 0), "");
}

TEST(modGFC_Bytes, Base64DecodingRejectsMalformedInput) {
    struct Caso {
        const char* texto;
        std::optional<std::string> esperado;
    } casos[] = {
        {"QUJD", "ABC"},          {"QQ==", "A"},           {"QUI=", "AB"},       {"QQ", "A"},
        {"QUJD\r\nREVG", "ABCDEF"}, {"QUJD REVG\n", "ABCDEF"}, {"", ""},
        {"QUJD*", std::nullopt},  {"QQ=A", std::nullopt},  {"Q", std::nullopt}, {"QUJDR", std::nullopt},
        {"QQ===", std::nullopt},  {"QQ=", std::nullopt},   {"Q===", std::nullopt}, {"ñ", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto r = modGFC::gfc_Base64ABytes(c.texto);
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.texto;
        if (r) {
            EXPECT_EQ(std::string(r->begin(), r->end()), *c.esperado) << c.texto;
        }
    }
    // gfc_Decodificar gives an empty text for malformed input instead of nullopt or an error.
    EXPECT_EQ(modGFC::gfc_Decodificar("QUJD*", 0), "");
}

TEST(modGFC_Bytes, Base64AcrossEveryByteValue) {
    Bytes todos;
    for (int i = 0; i < 256; ++i) todos.push_back(static_cast<std::uint8_t>(i));
    // Trims 0 to 5 bytes off all 256 values, so the lengths 256 down to 251 cover every remainder
    // mod 3. Each length must survive encoding with line breaks and decoding back.
    for (std::size_t n = 0; n <= 5; ++n) {
        const Bytes parte(todos.begin(), todos.end() - static_cast<long>(n));
        const auto r = modGFC::gfc_Base64ABytes(modGFC::gfc_Base64Bytes(parte, true));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, parte);
    }
}

TEST(modGFC_Bytes, PercentDecoding) {
    struct Caso {
        const char* texto;
        std::optional<std::string> esperado;
    } casos[] = {
        {"a%20b+c", "a b c"},
        {"1%2B1", "1+1"},          // an escaped plus sign stays a plus sign
        {"a%C3%B1o", "año"},       // escaped UTF-8
        {"a%F1o", "año"},          // escaped CP1252
        {"100%25", "100%"},
        {"sin escapes", "sin escapes"},
        {"50%", std::nullopt},     // a "%" with nothing after it
        {"50%2", std::nullopt},
        {"x%zzy", std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(modGFC::gfc_DecodificarPorcentaje(c.texto), c.esperado) << c.texto;
        // Mode 1 of gfc_Decodificar gives the same text, with an empty text in place of nullopt.
        EXPECT_EQ(modGFC::gfc_Decodificar(c.texto, 1), c.esperado.value_or("")) << c.texto;
    }
    // Mode 2 returns an empty text.
    EXPECT_EQ(modGFC::gfc_Decodificar("a%20b", 2), "");
}

TEST(modGFC_Bytes, Base64Lines) {
    std::vector<std::string> lineas;
    std::int32_t cuenta = 0;
    // 60 bytes give 80 Base64 characters, split into lines of 76 and 4. cuenta receives the number
    // of lines.
    modGFC::gfc_Base64Lineas(TextoCp1252(60), lineas, cuenta);
    EXPECT_EQ(cuenta, 2);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[1].size(), 4u);
    // An empty input raises a VbError instead of yielding zero lines.
    EXPECT_THROW(modGFC::gfc_Base64Lineas("", lineas, cuenta), vb::VbError);
}

TEST(modGFC_Bytes, Hexadecimal) {
    std::int32_t n = 2;
    // n is in and out. With n = 2, the space in "CA FE" is skipped. With n = 0, the whole text is
    // decoded and n is set to the byte count, 2.
    EXPECT_EQ(modGFC::gfc_HexABytes("CA FE", n), (Bytes{202, 254}));
    n = 0;
    EXPECT_EQ(modGFC::gfc_HexABytes("cafe", n), (Bytes{202, 254}));
    EXPECT_EQ(n, 2);
    n = 4;
    // As this case shows: the pair "Z1", which holds a non-hex character, gives 0; the lone "C"
    // gives 12; and the result is padded with zeros up to n = 4 bytes.
    EXPECT_EQ(modGFC::gfc_HexABytes("0AZ1C", n), (Bytes{10, 0, 12, 0}));
    n = 0;
    // An empty text with n = 0 raises a VbError.
    EXPECT_THROW(modGFC::gfc_HexABytes("", n), vb::VbError);

    std::string ultimos = "xx";
    // Converts 4 bytes with a " " separator. ultimos receives the last two bytes as hex with no
    // separator.
    EXPECT_EQ(modGFC::gfc_BytesAHex(Bytes{1, 171, 144, 0}, 4, ultimos, " "), "01 AB 90 00");
    EXPECT_EQ(ultimos, "9000");
    ultimos = "keep";
    // With a count of 0, every byte is converted and ultimos is left as it was.
    EXPECT_EQ(modGFC::gfc_BytesAHex(Bytes{1, 2, 3}, 0, ultimos, ""), "010203");
    EXPECT_EQ(ultimos, "keep");
    // The text stops after element n-1.
    EXPECT_EQ(modGFC::gfc_BytesAHex(Bytes{1, 2, 3, 4}, 2, ultimos, "-"), "01-02-");

    vb::VArray a(0, 1);
    a.At(0) = Variant(300);  // only the low byte is written
    a.At(1) = Variant(std::uint8_t{0x0F});
    // 300 is 0x12C, so its low byte 0x2C is written, followed by 0x0F.
    EXPECT_EQ(modGFC::gfc_BytesAHex(Variant(a), 0, ultimos, ""), "2C0F");
}

TEST(modGFC_Bytes, JoiningArraysToTextsOrBytes) {
    vb::VArray uno_dos(0, 1);
    uno_dos.At(0) = Variant(1);
    uno_dos.At(1) = Variant(2);
    // The second flag makes texts: nested array elements are flattened in order, and each value is
    // written in hex. 255 becomes "FF", while 1 and 2 read the same in either base.
    const vb::VArray textos = modGFC::gfc_UnirArrays(false, true, {Variant(uno_dos), Variant(255)});
    ASSERT_EQ(textos.UBound(), 2);
    EXPECT_EQ(textos.At(0).AsString(), "1");
    EXPECT_EQ(textos.At(1).AsString(), "2");
    EXPECT_EQ(textos.At(2).AsString(), "FF");

    vb::VArray hex(0, 1);
    hex.At(0) = Variant("0A");
    hex.At(1) = Variant("ff");
    // The first flag reads hex texts, in either case, into Byte-typed variants: "0A" → 10 and "ff"
    // → 255.
    const vb::VArray bytes = modGFC::gfc_UnirArrays(true, false, {Variant(hex)});
    ASSERT_EQ(bytes.UBound(), 1);
    EXPECT_EQ(vb::CLng(bytes.At(0)), 10);
    EXPECT_EQ(vb::CLng(bytes.At(1)), 255);
    EXPECT_EQ(bytes.At(1).Type(), vb::VarType::Byte);

    // An empty array and a value above 255 both raise a VbError.
    EXPECT_THROW(modGFC::gfc_UnirArrays(false, false, {Variant(vb::VArray(0, -1))}), vb::VbError);
    EXPECT_THROW(modGFC::gfc_UnirArrays(false, false, {Variant(256)}), vb::VbError);

    // A block of values becomes bytes; a block of bytes stays as it is.
    const Variant bloque = modGFC::gfc_Bloque16Bytes(Variant(uno_dos));
    EXPECT_EQ(bloque.AsArray().At(1).Type(), vb::VarType::Byte);
    // For a non-array input the test accepts either an empty result or an array.
    EXPECT_TRUE(modGFC::gfc_Bloque16Bytes(Variant("x")).IsEmpty() ||
                modGFC::gfc_Bloque16Bytes(Variant("x")).IsArray());
}

TEST(modGFC_Bytes, TextsAndByteArrays) {
    // The result has exactly n bytes: a short text is padded with zeros and a long one is
    // truncated.
    EXPECT_EQ(modGFC::gfc_TextoABytes("añ€", 5), (Bytes{0x61, 0xF1, 0x80, 0, 0}));
    EXPECT_EQ(modGFC::gfc_TextoABytes("abc", 2), (Bytes{'a', 'b'}));
    // n = 0 is refused.
    EXPECT_THROW(modGFC::gfc_TextoABytes("a", 0), vb::VbError);

    vb::VArray a(0, 3);
    a.At(0) = Variant(0x61);
    a.At(1) = Variant(std::uint8_t{0xF1});
    a.At(2) = Variant(300);  // stops here
    a.At(3) = Variant(0x62);
    // Conversion stops at the first element that is not a byte value, so 0x62 after the 300 is
    // never reached.
    EXPECT_EQ(modGFC::gfc_BytesATexto(Variant(a)), "añ");
    EXPECT_EQ(modGFC::gfc_BytesATexto(Bytes{0x80, 0x41}), "€A");

    vb::VArray v(0, 1);
    v.At(0) = Variant(7);
    v.At(1) = Variant(std::int16_t{200});
    std::int32_t n = 3;
    // n = 3 for two elements pads one zero. The Int16 200 fits in a byte.
    EXPECT_EQ(modGFC::gfc_ArrayABytes(Variant(v), n), (Bytes{7, 200, 0}));
    n = -1;
    // A negative count raises a VbError, and n is set to 0 before the error.
    EXPECT_THROW(modGFC::gfc_ArrayABytes(Variant(v), n), vb::VbError);
    EXPECT_EQ(n, 0);

    // A two-element array passes for 2 but not for 3. A string is rejected even with the third
    // argument true.
    EXPECT_TRUE(modGFC::gfc_ArrayConElementos(Variant(v), 2, false));
    EXPECT_FALSE(modGFC::gfc_ArrayConElementos(Variant(v), 3, false));
    EXPECT_TRUE(modGFC::gfc_ArrayConElementos(Variant(v), 1, true));
    EXPECT_FALSE(modGFC::gfc_ArrayConElementos(Variant("v"), 1, true));
}

TEST(modGFC_Bytes, CopyingElementsSkipsWhatDoesNotFit) {
    vb::VArray origen(0, 2);
    for (int i = 0; i <= 2; ++i) origen.At(i) = Variant(i * 10);
    vb::VArray destino(0, 1);
    std::int32_t cuenta = 0;
    modGFC::gfc_CopiarElementos(origen, destino, cuenta);
    // cuenta becomes 3, the source's element count, although the destination holds only two. No
    // error is raised.
    EXPECT_EQ(cuenta, 3);
    EXPECT_EQ(vb::CLng(destino.At(1)), 10);

    vb::VArray d(0, 4);
    // Positions in a text source start at 1, so 2 is "ñ". Position 5 of the destination does not
    // exist and is skipped.
    modGFC::gfc_CopiarArray(Variant("año"), d, 2, 3, 3);  // characters 2..4 to 3..5
    EXPECT_EQ(vb::CLng(d.At(3)), 0xF1);
    EXPECT_EQ(vb::CLng(d.At(4)), 'o');
    // Array indices are used as they are: source elements 1 and 2 (10 and 20) go to destination 0
    // and 1.
    modGFC::gfc_CopiarArray(Variant(origen), d, 1, 0, 2);
    EXPECT_EQ(vb::CLng(d.At(0)), 10);
    EXPECT_EQ(vb::CLng(d.At(1)), 20);
}

class modGFC_BytesArchivo : public CarpetaPrueba {};

TEST_F(modGFC_BytesArchivo, FileCrc32) {
    Escribir("nueve.txt", "123456789");
    Escribir("vacio.txt", "");
    // The CRC is returned as a signed 32-bit value, so the standard check value for "123456789"
    // appears negative. Surrounding spaces in the path are trimmed.
    EXPECT_EQ(modGFC::gfc_CRC32Archivo(R("nueve.txt")), -873187034);  // 0xCBF43926
    EXPECT_EQ(modGFC::gfc_CRC32Archivo("  " + R("nueve.txt") + "  "), -873187034);
    // An empty file, a missing file, an empty path and a folder all give 0.
    EXPECT_EQ(modGFC::gfc_CRC32Archivo(R("vacio.txt")), 0);
    EXPECT_EQ(modGFC::gfc_CRC32Archivo(R("falta.txt")), 0);
    EXPECT_EQ(modGFC::gfc_CRC32Archivo(""), 0);
    EXPECT_EQ(modGFC::gfc_CRC32Archivo(m_raiz.string()), 0);  // a folder
}

}  // namespace
