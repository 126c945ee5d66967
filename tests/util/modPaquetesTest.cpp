/*
 * Checks the packet writer and reader through round trips: names paired with values are packed
 * into one string, then read back by name with a requested type, a missing flag and an optional
 * default. Helpers here hand-build packets of the "V1,", "V2," and "V3," layouts, so the reader is
 * also checked on those and on how their name matching differs. Truncated and damaged packets
 * check that reading, and loading through PaqueteACol, never raise. Every test starts under the
 * Spanish locale, and the fixture restores that locale and the test clock afterwards because tests
 * change both.
 */
#include "util/modPaquetes.h"

#include <gtest/gtest.h>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"

namespace {

using namespace modPaquetes;
using vb::Variant;

// Builds a packet string from explicit code points, so zeros and characters above 0x7F can be
// written as plain numbers.
std::string P(std::initializer_list<char32_t> cps) { return vb::FromCodePoints(std::u32string(cps)); }

// Number fields for hand-made packets of the older layouts.
std::u32string Campo(std::uint32_t v) {
    // Splits the value into four characters, lowest byte first; 300 gives 44, 1, 0, 0.
    return {char32_t(v & 0xFF), char32_t((v >> 8) & 0xFF), char32_t((v >> 16) & 0xFF), char32_t(v >> 24)};
}
// Puts the low 16 bits in the first character and the high 16 bits in the second, then two zeros;
// 70000 gives 4464, 1, 0, 0.
std::u32string CampoV2(std::uint32_t v) { return {char32_t(v & 0xFFFF), char32_t(v >> 16), 0, 0}; }

// A "V3," packet of (name, value) items, all of kind 2.
std::string V3(const std::vector<std::pair<std::u32string, std::u32string>>& items) {
    std::u32string registros, datos;
    for (const auto& [nombre, valor] : items) {
        // Each record holds its value's length and the value's offset within the data so far; for
        // the items ("a","1") and ("bb","xyz") the offsets are 0 and 1.
        registros += Campo(static_cast<std::uint32_t>(valor.size())) + Campo(static_cast<std::uint32_t>(datos.size()));
        registros += U'\x02';
        // The name follows a '-' with no length field, which is why name matching in this layout
        // takes the first name that begins alike.
        registros += U'-' + nombre;
        datos += valor;
    }
    // The header field counts its own four characters plus all records; one item ("a","1") has an
    // 11-character record, so the field holds 15.
    return vb::FromCodePoints(U"V3," + Campo(static_cast<std::uint32_t>(4 + registros.size())) + registros + datos);
}

// Same as V3, but its number fields come from CampoV2 and no kind character precedes each name.
std::string V2(const std::vector<std::pair<std::u32string, std::u32string>>& items) {
    std::u32string registros, datos;
    for (const auto& [nombre, valor] : items) {
        registros += CampoV2(static_cast<std::uint32_t>(valor.size())) + CampoV2(static_cast<std::uint32_t>(datos.size()));
        registros += U'-' + nombre;
        datos += valor;
    }
    return vb::FromCodePoints(U"V2," + CampoV2(static_cast<std::uint32_t>(4 + registros.size())) + registros + datos);
}

class modPaquetesTest : public ::testing::Test {
protected:
    void SetUp() override { vb::Locale::SetCurrent(vb::Locale::SpanishSpain()); }
    // Restores the locale and resets the test clock to a default date, since some tests switch
    // locale or set the clock.
    void TearDown() override {
        vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
        vb::SetClockForTests(vb::OleDate());
    }
};

TEST_F(modPaquetesTest, WritesTheDocumentedLayout) {
    // Two pairs: name "a" with value "12" and name "bb" with value "xyz"; the expected characters
    // pin the exact written layout.
    const std::string p = PaqueteGenerarDesdeArray({"a", "12", "bb", "xyz"});
    EXPECT_EQ(p, P({0x56, 0x34, 0x2C, 0x1D, 0, 0, 0, 1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0x2D, 0x61, 2, 2, 3, 0, 0,
                    0, 2, 0, 0, 0, 0x2D, 0x62, 0x62, 0x31, 0x32, 0x78, 0x79, 0x7A}));
    // Names match regardless of case, so "BB" finds "bb"; the stored text "12" converts to a Long
    // when that type is requested.
    EXPECT_EQ(vb::CStr(PaqueteLeer(p, "BB", nullptr, kTipoTexto)), "xyz");
    EXPECT_EQ(vb::CLng(PaqueteLeer(p, "a", nullptr, kTipoLargo)), 12);
    // With no items the result is still the tag plus a length field of 4, the field's own size.
    EXPECT_EQ(PaqueteGenerarArray(std::vector<Variant>{}), P({'V', '4', ',', 4, 0, 0, 0}));
    // An odd element count leaves a name without a value, and the whole result is then the empty
    // string.
    EXPECT_EQ(PaqueteGenerarDesdeArray({"a", 1, "b"}), "");
}

TEST_F(modPaquetesTest, ValuesComeBackWithTheirTypesUnderEitherLocale) {
    // Each round trip runs under both locales, checking that numbers, currency and dates come back
    // unchanged whatever separators the current locale uses.
    for (const vb::Locale& loc : {vb::Locale::SpanishSpain(), vb::Locale::EnglishUS()}) {
        vb::Locale::SetCurrent(loc);
        const vb::OleDate fecha = vb::FromParts({2024, 5, 1, 13, 45, 30});
        const std::string p = PaqueteGenerarDesdeArray({
            "largo", -123456, "doble", 12.5, "moneda", vb::Currency::FromDouble(-1234.5678), "fecha", fecha,
            "texto", "Año, 12€ - ñ", "Ñame", "acentos", "verdad", true, "mentira", false, "nada", Variant::Nothing(),
        });
        bool falta = true;
        // The missing flag is set beforehand so the test can see that a found item clears it.
        EXPECT_EQ(vb::CLng(PaqueteLeer(p, "LARGO", nullptr, kTipoLargo, &falta)), -123456) << loc.name;
        EXPECT_FALSE(falta);
        EXPECT_DOUBLE_EQ(vb::CDbl(PaqueteLeer(p, "doble", nullptr, kTipoDoble)), 12.5) << loc.name;
        EXPECT_EQ(vb::CCur(PaqueteLeer(p, "moneda", nullptr, kTipoMoneda)), vb::Currency::FromDouble(-1234.5678));
        EXPECT_EQ(vb::CDate(PaqueteLeer(p, "fecha", nullptr, kTipoFecha)), fecha) << loc.name;
        EXPECT_EQ(vb::CStr(PaqueteLeer(p, "texto")), "Año, 12€ - ñ");
        // Lower-case "ñame" finds "Ñame", so case folding also covers accented letters.
        EXPECT_EQ(vb::CStr(PaqueteLeer(p, "ñame")), "acentos");
        EXPECT_TRUE(vb::CBool(PaqueteLeer(p, "verdad", nullptr, kTipoBooleano)));
        // Read without a type, true comes back as the text "-1".
        EXPECT_EQ(vb::CStr(PaqueteLeer(p, "verdad")), "-1");
        EXPECT_FALSE(vb::CBool(PaqueteLeer(p, "mentira", nullptr, kTipoBooleano)));
        EXPECT_EQ(vb::CStr(PaqueteLeer(p, "nada")), "");
        EXPECT_EQ(PaqueteLeer(p, "texto", nullptr, kTipoLargo).Type(), vb::VarType::Empty);  // no number
    }
}

TEST_F(modPaquetesTest, BooleansAndArraysCarryTheirKind) {
    const std::string b = PaqueteGenerarDesdeArray({"b", true});
    // The character at index 8 differs between a Boolean item and an array item; the test pins
    // both values.
    EXPECT_EQ(vb::ToCodePoints(b)[8], U'\x09');

    vb::VArray a(1, 2);
    a.At(1) = Variant("x");
    a.At(2) = Variant(std::string());
    const std::string p = PaqueteGenerarDesdeArray({"arr", a});
    const std::u32string cps = vb::ToCodePoints(p);
    EXPECT_EQ(cps[8], U'\x04');
    // Data: bounds 1 and 2, then length 1 and "x", then length 0.
    EXPECT_EQ(cps.substr(cps.size() - 17), Campo(1) + Campo(2) + Campo(1) + U"x" + Campo(0));
    // Read back as an array, the bounds 1 to 2 and the empty second element are kept.
    const Variant leido = PaqueteLeer(p, "arr", nullptr, kTipoArray);
    ASSERT_TRUE(leido.IsArray());
    EXPECT_EQ(leido.AsArray().LBound(), 1);
    EXPECT_EQ(leido.AsArray().UBound(), 2);
    EXPECT_EQ(leido.AsArray().At(1).AsString(), "x");
    EXPECT_EQ(leido.AsArray().At(2).AsString(), "");
}

TEST_F(modPaquetesTest, MissingAndEmptyItems) {
    const std::string p = PaqueteGenerarDesdeArray({"vacio", "", "x", "1"});
    bool falta = true;
    // An item that is present with an empty value is not missing; read as a Long it gives 0.
    const Variant vacio = PaqueteLeer(p, "vacio", nullptr, kTipoLargo, &falta);
    EXPECT_FALSE(falta);
    EXPECT_EQ(vb::CLng(vacio), 0);
    // The same empty value, requested as an array, still yields an array.
    EXPECT_TRUE(PaqueteLeer(p, "vacio", nullptr, kTipoArray).IsArray());

    struct Caso {
        std::int32_t tipo;
        Variant defecto;
        bool con_defecto;
        std::string esperado;
    } casos[] = {
        {kTipoLargo, Variant(), false, "0"},
        {kTipoTexto, Variant(), false, ""},
        {kTipoLargo, Variant(7), true, "7"},
        {kTipoTexto, Variant("d"), true, "d"},
    };
    // For a missing name the flag is set in every case; with no default a Long gives "0" and text
    // gives "", and with a default that default is returned.
    for (auto& c : casos) {
        falta = false;
        const Variant v = PaqueteLeer(p, "otro", c.con_defecto ? &c.defecto : nullptr, c.tipo, &falta);
        EXPECT_TRUE(falta);
        EXPECT_EQ(vb::CStr(v), c.esperado);
    }
    // An array type always gets a one-element array, whatever the default.
    Variant defecto("ignored");
    const Variant arr = PaqueteLeer(p, "otro", &defecto, kTipoArray, &falta);
    ASSERT_TRUE(arr.IsArray());
    EXPECT_EQ(arr.AsArray().LBound(), 0);
    EXPECT_EQ(arr.AsArray().UBound(), 0);
    EXPECT_EQ(arr.AsArray().At(0).AsString(), "");

    // An empty default becomes the type's default in the caller's variable.
    vb::SetClockForTests(vb::FromParts({2026, 12, 17, 9, 0, 0}));
    Variant hoy;
    // hoy is passed as Empty, so the reader returns today and also writes today back into hoy.
    const Variant fecha = PaqueteLeer(p, "otro", &hoy, kTipoFecha, &falta);
    EXPECT_EQ(vb::CDate(fecha), vb::Date());
    EXPECT_EQ(vb::CDate(hoy), vb::Date());

    falta = false;
    Variant d("def");
    // An empty packet returns the default and reports the item as missing.
    EXPECT_EQ(vb::CStr(PaqueteLeer("", "x", &d, kTipoTexto, &falta)), "def");
    EXPECT_TRUE(falta);
}

TEST_F(modPaquetesTest, NameLengthsAndPrefixes) {
    // A 256-character name raises VbError while a 255-character one round-trips, so 255 is the
    // longest name accepted.
    EXPECT_THROW(PaqueteGenerarDesdeArray({std::string(256, 'n'), 1}), vb::VbError);
    const std::string largo(255, 'n');
    EXPECT_EQ(vb::CLng(PaqueteLeer(PaqueteGenerarDesdeArray({largo, 5}), largo, nullptr, kTipoLargo)), 5);

    // "ab" is found inside "abc" first, whose length differs: the search goes on.
    const std::string v4 = PaqueteGenerarDesdeArray({"abc", "1", "ab", "2"});
    EXPECT_EQ(vb::CStr(PaqueteLeer(v4, "ab")), "2");
    EXPECT_EQ(vb::CStr(PaqueteLeer(v4, "abc")), "1");
    // The older layout has no name length: the first name that begins alike wins.
    const std::string v3 = V3({{U"abc", U"1"}, {U"ab", U"2"}});
    EXPECT_EQ(vb::CStr(PaqueteLeer(v3, "ab")), "1");
}

TEST_F(modPaquetesTest, OlderLayouts) {
    // Traced against the reads below: "a" has length 2 at offset 0 and "bb" has length 3 at offset
    // 2 within the data "12xyz".
    const std::string v1 = "V1,13-a-2-0-bb-3-2-12xyz";
    EXPECT_EQ(vb::CStr(PaqueteLeer(v1, "a")), "12");
    EXPECT_EQ(vb::CStr(PaqueteLeer(v1, "BB")), "xyz");
    bool falta = false;
    PaqueteLeer(v1, "c", nullptr, kTipoTexto, &falta);
    EXPECT_TRUE(falta);

    const std::string v2 = V2({{U"a", U"12"}, {U"bb", U"xyz"}});
    EXPECT_EQ(vb::CLng(PaqueteLeer(v2, "a", nullptr, kTipoLargo)), 12);
    EXPECT_EQ(vb::CStr(PaqueteLeer(v2, "bb")), "xyz");

    // An empty value counts as missing in "V3,".
    const std::string v3 = V3({{U"vacio", U""}, {U"x", U"ñ"}});
    Variant d(9);
    // The default 9 is returned and the flag is set, whereas in the newest layout an empty value
    // counts as found.
    EXPECT_EQ(vb::CLng(PaqueteLeer(v3, "vacio", &d, kTipoLargo, &falta)), 9);
    EXPECT_TRUE(falta);
    EXPECT_EQ(vb::CStr(PaqueteLeer(v3, "x")), "ñ");
}

TEST_F(modPaquetesTest, EveryByteValueInNumberFieldsComesBack) {
    // Value lengths 1..200 and their running offsets cover the bytes CP1252 leaves undefined.
    std::vector<Variant> pares;
    // Value i has length i, so value 200 starts at offset 1+2+…+199 = 19900.
    for (int i = 1; i <= 200; ++i) {
        pares.emplace_back("n" + std::to_string(i));
        pares.emplace_back(std::string(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26)));
    }
    const std::string p = PaqueteGenerarArray(pares);
    for (int i = 1; i <= 200; ++i) {
        // Element 2*i-1 of pares is the value written under the name "n" followed by i.
        EXPECT_EQ(vb::CStr(PaqueteLeer(p, "n" + std::to_string(i))), pares[static_cast<std::size_t>(2 * i - 1)].AsString())
            << i;
    }
}

// Every prefix of a valid packet, from empty to whole, is read for each name with four types and
// is also loaded; no call may raise.
TEST_F(modPaquetesTest, DamagedPacketsNeverRaise) {
    vb::VArray a(0, 1);
    a.At(0) = Variant("x");
    a.At(1) = Variant("y");
    const std::string p = PaqueteGenerarDesdeArray({"uno", 1, "dos", "texto", "arr", a});
    const std::u32string cps = vb::ToCodePoints(p);
    for (std::size_t n = 0; n <= cps.size(); ++n) {
        const std::string trozo = vb::FromCodePoints(cps.substr(0, n));
        for (const char* nombre : {"uno", "dos", "arr"}) {
            for (std::int32_t tipo : {kTipoTexto, kTipoLargo, kTipoArray, kTipoFecha}) {
                EXPECT_NO_THROW(PaqueteLeer(trozo, nombre, nullptr, tipo)) << n;
            }
        }
        EXPECT_NO_THROW(PaqueteACol(trozo, [](const std::string&, const Variant&) {}));
    }
    // Hand-built malformed packets, written both as code points and as text, must also read and
    // load without raising.
    const std::string dañados[] = {
        P({'V', '4', ',', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, '-', 'a'}),
        P({'V', '4', ',', 20, 0, 0, 0, 1, 4, 5, 0, 0, 0, 0, 0, 0, 0, '-', 'a', 'x', 'y'}),
        "V1,99999999999-a-1-0-x",
        "V1,5-a-99-99-x",
        "V3",
        ",",
        P({'V', '4', ',', 18, 0, 0, 0, 1, 4, 12, 0, 0, 0, 0, 0, 0, 0, '-', 'a', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80}),
    };
    for (const std::string& d : dañados) {
        for (std::int32_t tipo : {kTipoTexto, kTipoArray}) EXPECT_NO_THROW(PaqueteLeer(d, "a", nullptr, tipo));
        EXPECT_NO_THROW(PaqueteACol(d, [](const std::string&, const Variant&) {}));
    }
}

// Every character of a packet replaced in turn by a few telling values (a zero byte, a
// high byte, the separators the readers look for): no read or load may raise or step
// outside the text, whatever layout the damaged tag then selects.
TEST_F(modPaquetesTest, PacketsDamagedAtAnyCharacterNeverRaise) {
    // The second element is empty, so a zero length field is among the characters that get
    // replaced.
    vb::VArray a(1, 2);
    a.At(1) = Variant("x");
    a.At(2) = Variant("");
    const std::u32string buena =
        vb::ToCodePoints(PaqueteGenerarDesdeArray({"uno", 1, "dos", "año", "arr", a, "si", true}));
    for (std::size_t i = 0; i < buena.size(); ++i) {
        for (const char32_t c : {U'\0', U'\u00FF', U'-', U',', U'1', U'\u20AC'}) {
            std::u32string mala = buena;
            mala[i] = c;
            const std::string texto = vb::FromCodePoints(mala);
            for (const char* nombre : {"uno", "dos", "arr", "si"}) {
                for (std::int32_t tipo : {kTipoTexto, kTipoLargo, kTipoArray, kTipoBooleano}) {
                    EXPECT_NO_THROW(PaqueteLeer(texto, nombre, nullptr, tipo)) << i << " " << static_cast<int>(c);
                }
            }
            EXPECT_NO_THROW(PaqueteACol(texto, [](const std::string&, const Variant&) {})) << i;
        }
    }
}

TEST_F(modPaquetesTest, CollectionsPackAndLoad) {
    // The second Add argument is the key, and PaqueteGenerarColl packs each value under its key.
    CollEx c;
    c.Add(Variant(vb::Currency::FromDouble(2.5)), Variant("precio"));
    c.Add(Variant("Café"), Variant("nombre"));
    c.Add(Variant(true), Variant("activo"));
    const std::string p = PaqueteGenerarColl(c);
    EXPECT_EQ(vb::CStr(PaqueteLeer(p, "nombre")), "Café");
    // An empty collection gives the empty string, unlike an empty array, which still gets a tag
    // and length.
    EXPECT_EQ(PaqueteGenerarColl(CollEx()), "");

    CollEx cargada;
    // PaqueteACol calls the callback once per item with its name and value, so the collection is
    // rebuilt under the same keys.
    PaqueteACol(p, [&](const std::string& clave, const Variant& valor) { cargada.Add(valor, Variant(clave)); });
    ASSERT_EQ(cargada.count(), 3);
    // Items come back in packing order, with the Currency type kept; true reads back as the text
    // "-1".
    EXPECT_EQ(vb::CStr(cargada.key(1)), "precio");
    EXPECT_EQ(cargada.Item(Variant("precio")).Type(), vb::VarType::Currency);
    EXPECT_EQ(vb::CCur(cargada.Item(Variant("precio"))), vb::Currency::FromDouble(2.5));
    EXPECT_EQ(vb::CStr(cargada.Item(Variant("activo"))), "-1");

    std::vector<std::string> claves;
    PaqueteACol(V2({{U"a", U"12"}, {U"bb", U"xyz"}}), [&](const std::string& clave, const Variant& valor) {
        claves.push_back(clave + "=" + vb::CStr(valor));
    });
    // For the "V2," layout the callback receives the items in reverse order, last first.
    EXPECT_EQ(claves, (std::vector<std::string>{"bb=xyz", "a=12"}));

    claves.clear();
    PaqueteACol("V1,13-a-2-0-bb-3-2-12xyz", [&](const std::string& clave, const Variant&) { claves.push_back(clave); });
    // A "V1," packet loads nothing, because the callback is never called.
    EXPECT_TRUE(claves.empty());
}

}  // namespace
