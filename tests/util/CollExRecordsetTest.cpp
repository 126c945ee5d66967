// CollEx filled from real recordsets (Jet over SQLite files), and its JSON and packet
// forms.
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/Convert.h"
#include "util/CollEx.h"
#include "util/Servicios.h"
#include "util/modPaquetes.h"

namespace {

using vb::Variant;

class CollExRecordset : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        m_db = m_engine.CreateDatabase(R("familias.mdb"));
        m_db->Execute("CREATE TABLE Familias (Id LONG, Nombre TEXT(20))");
        m_db->Execute("INSERT INTO Familias (Id, Nombre) VALUES (3, 'Bebidas')");
        m_db->Execute("INSERT INTO Familias (Id, Nombre) VALUES (1, 'Postres')");
        m_db->Execute("INSERT INTO Familias (Id, Nombre) VALUES (7, 'Cafés')");
        m_db->Execute("INSERT INTO Familias (Id, Nombre) VALUES (1, 'Repetida')");
    }
    void TearDown() override {
        m_db->Close();
        CarpetaPrueba::TearDown();
    }
    std::vector<std::string> Pares(const CollEx& c) {
        std::vector<std::string> out;
        for (int p = 1; p <= c.count(); ++p) out.push_back(vb::CStr(c.key(p)) + "=" + vb::CStr(c.Item(Variant::Long(p))));
        return out;
    }
    jet::DBEngine m_engine;
    jet::DatabaseRef m_db;
};

TEST_F(CollExRecordset, LoadFromRSRunsTheQueryAgainFromTheTop) {
    auto rs = m_db->OpenRecordset("SELECT Id, Nombre FROM Familias ORDER BY Nombre");
    rs->MoveLast();  // wherever the recordset stands, the load starts at its first row
    CollEx c;
    c.Add(Variant("viejo"), Variant("v"));
    c.LoadFromRS(rs.get(), "Nombre", "Id");
    // Numeric ids become text keys, never positions; the repeated id 1 is skipped.
    EXPECT_EQ(Pares(c), (std::vector<std::string>{"3=Bebidas", "7=Cafés", "1=Postres"}));
    EXPECT_EQ(vb::CStr(c.Item(Variant("7"))), "Cafés");

    c.LoadFromRS(rs.get(), "Id", "Nombre", true);  // appended
    EXPECT_EQ(c.count(), 7);
    c.LoadFromRS(static_cast<jet::Recordset*>(nullptr), "Nombre", "Id");
    EXPECT_EQ(c.count(), 7);
}

TEST_F(CollExRecordset, SwitchListFromTheCurrentRow) {
    auto rs = m_db->OpenRecordset("SELECT Id, Nombre FROM Familias WHERE Nombre <> 'Repetida' ORDER BY Id");
    rs->MoveNext();  // from the second row on
    CollEx c;
    EXPECT_FALSE(c.SwitchAddDirectRS(Variant("9"), rs.get(), "Nombre", "Id"));
    EXPECT_EQ(Pares(c), (std::vector<std::string>{"3=Bebidas", "7=Cafés"}));
    EXPECT_EQ(vb::CStr(c.SwitchSelectedKey()), "3");  // the default was not among the keys

    rs->MoveFirst();
    CollEx d;
    d.SwitchAddDirectRS(Variant::Long(7), rs.get(), "Nombre", "Id");
    EXPECT_EQ(vb::CLng(d.SwitchSelectedKey()), 7);  // kept, as the key text 7 matched
    CollEx nula;
    rs->MoveFirst();
    nula.SwitchAddDirectRS(Variant(vb::NullValue{}), rs.get(), "Nombre", "Id");
    EXPECT_EQ(vb::CStr(nula.SwitchSelectedKey()), "1");  // a Null default matches no key
    CollEx vacia;
    vacia.SwitchAddDirectRS(Variant("x"), rs.get(), "Nombre", "Id");  // at the end: no rows
    EXPECT_TRUE(vacia.SwitchSelectedKey().IsEmpty());
}

TEST_F(CollExRecordset, JsonAndPacketForms) {
    CollEx c;
    c.Add(Variant("1"), Variant("a"));
    struct Llamada {
        bool elemento, arr, invert;
        std::string sep, charset;
        int items;
    } vista{};
    Servicios::SetColeccionAJson([&](const CollEx& col, bool elemento, bool arr, bool invert,
                                     std::string_view sep, std::string_view charset) {
        vista = {elemento, arr, invert, std::string(sep), std::string(charset), col.count()};
        return std::string("{\"a\":\"1\"}");
    });
    EXPECT_EQ(c.Json(true, true, ";", "latin1"), "{\"a\":\"1\"}");
    EXPECT_FALSE(vista.elemento);
    EXPECT_TRUE(vista.arr);
    EXPECT_TRUE(vista.invert);
    EXPECT_EQ(vista.sep, ";");
    EXPECT_EQ(vista.charset, "utf-8");  // the encoding argument has no effect
    EXPECT_EQ(vista.items, 1);

    EXPECT_EQ(c.Paquete(), modPaquetes::PaqueteGenerarColl(c));
    EXPECT_FALSE(c.Paquete().empty());
    EXPECT_EQ(CollEx().Paquete(), "");
}

}  // namespace
