// The current record as JSON members.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "platform/vb/Locale.h"

using RsJson = BasePrueba;

TEST_F(RsJson, ValoresYTipos) {
    vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
    auto db = Abrir("j.mdb");
    db->Generar("T", "Nombre", 10, vb::Variant(""));
    db->Generar("T", "Precio", 5, vb::Variant(0));
    db->Generar("T", "Activo", 1, vb::Variant(0));
    db->Generar("T", "Fecha", 8, vb::Variant(0));
    db->Generar("T", "Id_Articulo", 4, vb::Variant(0));
    db->Generar("T", "Peque", 3, vb::Variant(0));
    db->Generar("T", "Flotante", 6, vb::Variant(0));
    db->Generar("T", "G", 15, vb::Variant(""));
    db->ExecuteSQL("Insert Into T (Nombre, Precio, Activo, Fecha, Id_Articulo, Peque, G) Values ('Caña', 1.5, -1, "
                   "#03/14/2024 10:22:01#, 12, 3, '{12345678-1234-1234-1234-1234567890AB}')");
    db->ExecuteSQL("Insert Into T (Nombre, Fecha) Values ('x', #01/05/2024#)");
    db->ExecuteSQL("Update T Set Activo = Null, Nombre = Null, Precio = Null Where Nombre = 'x'");
    auto rs = db->OpenRSDAO("SELECT * FROM T");
    ASSERT_TRUE(rs);
    // Only activo, a boolean, comes out unquoted. Numbers are quoted text with a decimal point
    // even under the Spanish locale, the date is quoted as year/month/day with its time, and the
    // GUID loses its braces. Flotante appears in neither output.
    EXPECT_EQ(db->Rs_Json(*rs),
              "\"nombre\":\"Q2HxYQ==\",\"precio\":\"1.5\",\"activo\":-1,\"fecha\":\"'2024/03/14 10:22:01'\","
              "\"id_articulo\":\"12\",\"peque\":\"3\",\"g\":\"12345678-1234-1234-1234-1234567890AB\"");
    // With true, each member holds its column's type name instead of its value.
    EXPECT_EQ(db->Rs_Json(*rs, true),
              "\"nombre\":\"CHAR\",\"precio\":\"DOUBLE\",\"activo\":\"BOOL\",\"fecha\":\"CHAR\","
              "\"id_articulo\":\"NUMERIC\",\"peque\":\"DOUBLE\",\"g\":\"CHAR\"");
    rs->MoveNext();
    // On the row with nulls, activo is left out, text and price become empty strings, integers
    // become "0", and a date without time has no time part.
    EXPECT_EQ(db->Rs_Json(*rs), "\"nombre\":\"\",\"precio\":\"\",\"fecha\":\"'2024/01/05'\",\"id_articulo\":\"0\","
                                "\"peque\":\"0\",\"g\":\"\"");
}
