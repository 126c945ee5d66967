// INSERT and UPDATE texts from names and values: literal forms and hostile values.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"

// Each test gets a fresh "s.mdb" holding one table T, with a column for each literal form the
// cases below exercise.
class Constructores : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        // The locale is set before any call so that text such as "12,5" is read with a comma
        // decimal. The expected SQL still writes a point ("12.5"), so the literal form does not
        // follow the locale.
        vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
        db = Abrir("s.mdb");
        db->Generar("T", "a", 4, vb::Variant(0));
        db->Generar("T", "b", 10, vb::Variant(""));
        db->Generar("T", "d", 7, vb::Variant(0));
        db->Generar("T", "f", 8, vb::Variant(0));
        db->Generar("T", "s", 1, vb::Variant(0));
        db->Generar("T", "g", 15, vb::Variant(""));
    }
    std::shared_ptr<cls_Db_Control> db;
};

TEST_F(Constructores, FormasDeLosLiterales) {
    using V = vb::Variant;
    const std::string guid = "{guid {12345678-1234-1234-1234-1234567890AB}}";
    struct Caso { const char* que; std::string obtenido; std::string esperado; };
    // Every call runs while the array is built, before any check. The SinVerificar forms write
    // each pair as given. SQLInsertar and SQLEditar drop pairs whose column is missing or whose
    // value does not fit it, as in the "booleans" case, where only s=-1 survives. A missing table,
    // an odd-length list, or a list where nothing survives gives "". In the guid column the
    // checked insert brackets the name and wraps a bare braced guid into the "{guid ...}" form.
    const Caso casos[] = {
        {"sin verificar", db->SQLInsertarSinVerificar("T", {V("a"), V(1), V("b"), V("x")}), "Insert Into T (a,b) Values (1,'x')"},
        {"update", db->SQLEditarSinVerificar("T", {V("a"), V(1), V("b"), V("x")}), "Update T Set a = 1,b = 'x'"},
        {"moneda con punto", db->SQLInsertarSinVerificar("T", {V("d"), V(vb::Currency::FromDouble(12.5))}), "Insert Into T (d) Values (12.5)"},
        {"texto 12,5 en Double", db->SQLInsertar("T", {V("d"), V("12,5")}), "Insert Into T (d) Values (12.5)"},
        {"fecha a medianoche", db->SQLInsertarSinVerificar("T", {V("f"), V(vb::DateSerial(2024, 1, 5))}), "Insert Into T (f) Values ('2024/01/05')"},
        {"fecha y hora", db->SQLInsertarSinVerificar("T", {V("f"), V(vb::OleDate(vb::DateSerial(2024, 1, 5).Serial() + vb::TimeSerial(10, 20, 30).Serial()))}), "Insert Into T (f) Values ('2024/01/05 10:20:30')"},
        {"hora sola", db->SQLInsertarSinVerificar("T", {V("f"), V(vb::TimeSerial(10, 20, 30))}), "Insert Into T (f) Values ('10:20:30')"},
        {"fecha cero", db->SQLInsertarSinVerificar("T", {V("f"), V(vb::OleDate())}), "Insert Into T (f) Values ('00:00:00')"},
        {"booleanos", db->SQLInsertar("T", {V("s"), V(true), V("a"), V(false)}), "Insert Into T (s) Values (-1)"},
        {"booleanos sin verificar", db->SQLInsertarSinVerificar("T", {V("s"), V(true), V("a"), V(false)}), "Insert Into T (s,a) Values (-1,0)"},
        {"columna que no existe", db->SQLInsertar("T", {V("zz"), V(1), V("a"), V(2)}), "Insert Into T (a) Values (2)"},
        {"tabla que no existe", db->SQLInsertar("NoHay", {V("a"), V(1)}), ""},
        {"lista impar", db->SQLInsertar("T", {V("a"), V(1), V("b")}), ""},
        {"solo nulos", db->SQLInsertarSinVerificar("T", {V("a"), V(vb::NullValue{}), V("b"), V(), V("d"), V(1.5f)}), ""},
        {"guid literal sin verificar", db->SQLEditarSinVerificar("T", {V("g"), V(guid)}), "Update T Set g = " + guid},
        {"guid en columna guid", db->SQLInsertar("T", {V("g"), V(guid)}), "Insert Into T ([g]) Values (" + guid + ")"},
        {"guid con llaves", db->SQLInsertar("T", {V("g"), V("{12345678-1234-1234-1234-1234567890AB}")}), "Insert Into T ([g]) Values (" + guid + ")"},
        {"SQLEditar deja fuera el guid", db->SQLEditar("T", {V("g"), V(guid), V("a"), V(3)}), "Update T Set a = 3"},
    };
    // EXPECT rather than ASSERT, so every case is reported, each tagged with its name.
    for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.que;
}

TEST_F(Constructores, ValoresHostilesQuedanDentroDeSuLiteral) {
    using V = vb::Variant;
    const std::string hostiles[] = {
        "it's", "'); DROP TABLE T; --", "x' OR '1'='1", "\\'", "{guid {0}}; DELETE FROM T", "Ñandú \"comillas\"",
    };
    for (const auto& h : hostiles) {
        for (bool verificar : {true, false}) {
            // Each hostile text goes in twice, once through the checked path and once through the
            // unchecked one. Each insert must report exactly one row.
            ASSERT_EQ(db->SqlInsertarDirecto(verificar, "T", {V("a"), V(1), V("b"), V(h)}), 1) << h;
        }
        // Two rows read back with b equal to the exact text show that the quotes were escaped on
        // both paths and that nothing after a quote ran as a statement.
        auto rs = db->UtilBuscarDato("T", "b", V(h));
        int filas = 0;
        while (!rs->Eof()) {
            EXPECT_EQ(vb::NzStr(rs->Value("b")), h);
            ++filas;
            rs->MoveNext();
        }
        EXPECT_EQ(filas, 2) << h;
    }
    // T still existing shows that the "DROP TABLE" text stayed data.
    EXPECT_TRUE(db->ExisteTabla("T"));
    // Numbers that are not numbers are left out rather than written bare.
    EXPECT_EQ(db->SQLEditar("T", {V("d"), V("1; DELETE FROM T"), V("a"), V(2)}), "Update T Set a = 2");
    // "it's" does not fit numeric a, and with no pair left the result is empty text.
    EXPECT_EQ(db->SQLEditar("T", {V("a"), V("it's")}), "");
    // a=1 comes from the inserts above; 99 was never written, so the lookup must tell the two
    // apart.
    EXPECT_TRUE(db->UtilExisteDato("T", "a", V(1)));
    EXPECT_FALSE(db->UtilExisteDato("T", "a", V(99)));
}

TEST_F(Constructores, AyudantesPequenos) {
    // Accented letters become their base letter, case is kept, and spaces pass through.
    EXPECT_EQ(cls_Db_Control::removerAcentos("Ñandú çÇ àéïöü"), "Nandu cC aeiou");
    struct Caso { int dao; int clase; };
    // Several codes share one class: 3 and 4 give 3, 5 and 7 give 6, and 8 and 22 give 7. -1 lands
    // on 8, the same as 10.
    for (const auto& c : {Caso{1, 11}, Caso{3, 3}, Caso{4, 3}, Caso{5, 6}, Caso{7, 6}, Caso{8, 7}, Caso{22, 7}, Caso{12, 28},
                          Caso{10, 8}, Caso{-1, 8}})
        EXPECT_EQ(cls_Db_Control::gfc_ConvertDaoToTipoDeCampo(c.dao), c.clase) << c.dao;
}
