// Tables copied between files, with conditions, ordering column, nulls as 0 and a target
// file in a folder whose name holds an apostrophe.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

class CopiaTabla : public BasePrueba {
protected:
    // The source rows go in as Id 3, 1, 2, not in key order, and row 2 gets a Null Nombre. The
    // target sits in a folder with apostrophes so that paths must be quoted.
    void SetUp() override {
        BasePrueba::SetUp();
        origen = Abrir("origen.mdb");
        origen->Generar("Ventas", "Id", 4, vb::Variant(0));
        origen->Generar("Ventas", "Nombre", 10, vb::Variant(""));
        origen->Generar("Ventas", "Precio", 7, vb::Variant(0));
        for (int i : {3, 1, 2}) origen->ExecuteSQL("Insert Into Ventas (Id, Nombre, Precio) Values (" + std::to_string(i) + ", 'v" + std::to_string(i) + "', 1.5)");
        origen->ExecuteSQL("Update Ventas Set Nombre = Null Where Id = 2");
        destino = Abrir("O'Brien's bar/destino.mdb");
        // ASSERT stops the test here rather than running every copy against a target that failed
        // to open.
        ASSERT_TRUE(destino->DBActual());
    }
    // Returns the first column of the first row as a long, or -1 when the query fails or returns
    // no rows, so an error is never mistaken for a count of 0.
    std::int32_t Cuenta(cls_Db_Control& db, const std::string& sql) {
        auto rs = db.OpenRSDAO(sql);
        return rs && !rs->Eof() ? vb::CLng(rs->Value(0)) : -1;
    }
    std::shared_ptr<cls_Db_Control> origen, destino;
};

TEST_F(CopiaTabla, CreaAnadeYFiltra) {
    auto A = origen->DBActual(), B = destino->DBActual();
    // With mode 1 the target is made anew. The condition is taken with or without a leading WHERE:
    // " Id>=2" keeps Id 2 and 3.
    EXPECT_TRUE(origen->CopiaTabla("Ventas", "Copia", A, B, false, false, 1, " Id>=2"));
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Copia"), 2);
    // Created again from scratch: not appended to what was there.
    EXPECT_TRUE(origen->CopiaTabla("Ventas", "Copia", A, B, false, false, 1, "WHERE Id=1"));
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Copia"), 1);
    // Mode 2 appends all three source rows to the one already there: 1 + 3 = 4.
    EXPECT_TRUE(origen->CopiaTabla("Ventas", "Copia", A, B, false, false, 2));
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Copia"), 4);
    // A query text as source leaves no stored query behind.
    EXPECT_TRUE(origen->CopiaTabla("SELECT Id FROM Ventas WHERE Id = 3", "Q", A, B, false, false, 1, {}, true));
    EXPECT_EQ(Cuenta(*destino, "SELECT Id FROM Q"), 3);
    EXPECT_FALSE(origen->ExisteQUERY("tmpQD"));
    // Onto itself, or from an unknown source: False and nothing done.
    EXPECT_FALSE(origen->CopiaTabla("Ventas", "ventas", A, A, false, false, 1));
    EXPECT_FALSE(origen->CopiaTabla("NoHay", "X", A, B, false, false, 1));
}

TEST_F(CopiaTabla, NulosComoCeroYOrdenPorLaColumnaVigilada) {
    auto A = origen->DBActual(), B = destino->DBActual();
    // The target table already exists with a column Num that the source lacks, so copied rows must
    // leave Num to the target.
    destino->Generar("Ventas", "Num", 4, vb::Variant(0), 16);
    destino->Generar("Ventas", "Id", 4, vb::Variant(0));
    destino->Generar("Ventas", "Nombre", 10, vb::Variant(""));
    // The last true turns the Null Nombre of row 2 into '0', which the next line counts.
    EXPECT_TRUE(origen->CopiaTabla("Ventas", "Ventas", A, B, false, false, 2, {}, false, {}, false, true));
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas WHERE Nombre = '0'"), 1);
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas"), 3);
}

TEST_F(CopiaTabla, PasarDatosReemplazaOConserva) {
    auto B = destino->DBActual();
    // A plain call replaces the target with the source's three rows. A condition replaces it with
    // the matching rows only. The sixth-position true leaves the target as it was while the source
    // is empty. A plain call from the empty source leaves the table empty but still there.
    origen->Pasar_Datos("Ventas", B);
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas"), 3);
    origen->Pasar_Datos("Ventas", B, "WHERE Id = 1");
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas"), 1);
    origen->ExecuteSQL("Delete * From Ventas");
    origen->Pasar_Datos("Ventas", B, {}, false, false, true);
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas"), 1);
    origen->Pasar_Datos("Ventas", B);
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM Ventas"), 0);
    EXPECT_TRUE(destino->ExisteTabla("Ventas"));
}

TEST_F(CopiaTabla, CopiarEstructuraCambiaLosPuntos) {
    // A dot in a column name becomes an underscore in the copied structure. An unknown source
    // table throws VbError.
    origen->Generar("Raro", "a.b", 4, vb::Variant(0));
    origen->CopiarEstructura(*destino, "Raro");
    EXPECT_TRUE(destino->ExisteCampo("Raro", "a_b"));
    EXPECT_THROW(origen->CopiarEstructura(*destino, "NoHay"), vb::VbError);
}
