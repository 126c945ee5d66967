// Export of a query's rows to tab-separated text, another database and XML text.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/VbError.h"

class Exportar : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
        db = Abrir("e.mdb");
        db->Generar("T", "Nombre", 10, vb::Variant(""));
        db->Generar("T", "Precio", 5, vb::Variant(0));
        db->ExecuteSQL("Insert Into T (Nombre, Precio) Values ('pan', 1.5)");
        db->ExecuteSQL("Insert Into T (Precio) Values (2)");
        db->ExecuteSQL("Update T Set Nombre = Null Where Precio = 2");
    }
    std::shared_ptr<cls_Db_Control> db;
};

TEST_F(Exportar, TextoConTabuladores) {
    std::string ruta = R("salida.txt");
    db->ExportarHacia("SELECT Nombre, Precio FROM T ORDER BY Precio", ruta, "", 32);
    std::ifstream f(ruta, std::ios::binary);
    std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(todo, "Nombre\tPrecio\r\npan\t1,5\r\n\t2\r\n");
    std::string vacia = R("vacia.txt");
    db->ExportarHacia("SELECT * FROM T WHERE Precio > 100", vacia, "", 32);
    EXPECT_FALSE(Existe("vacia.txt"));
}

TEST_F(Exportar, AOtraBaseEnUnaCarpetaConApostrofo) {
    std::string ruta = R("Año d'Oro/copia ventas.mdb");
    db->ExportarHacia("SELECT * FROM T", ruta, "Copia", 0);
    EXPECT_EQ(ruta, R("Ano_d'Oro/copia_ventas.mdb"));
    db->ExportarHacia("SELECT * FROM T", ruta, "Copia", 0);  // exists: told, then appended
    ASSERT_EQ(m_preguntas.size(), 1u);
    cls_Db_Control otra;
    otra.OpenDatabase(ruta);
    auto rs = otra.OpenRSDAO("SELECT count(*) FROM Copia");
    ASSERT_TRUE(rs);
    EXPECT_EQ(vb::CLng(rs->Value(0)), 4);
    std::string libro = R("libro");
    db->ExportarHacia("SELECT * FROM T", libro, "Hoja", 2);
    EXPECT_EQ(libro, R("libro.xls"));
}

TEST_F(Exportar, TextoXml) {
    EXPECT_EQ(db->Exportar_XML("SELECT Precio FROM T ORDER BY Precio", "fila", false),
              "<fila1><element name=\"Precio\" type=\"currency\" VALUE= \"1.5\"></element></fila1>"
              "<fila2><element name=\"Precio\" type=\"currency\" VALUE= \"2\"></element></fila2>");
    EXPECT_EQ(db->Exportar_XML("SELECT Nombre FROM T WHERE Precio = 1.5", "f", true),
              "<f><element name=\"Nombre\" type=\"string\" VALUE= \"pan\"></element></f>");
    EXPECT_EQ(db->Exportar_XML("SELECT * FROM T WHERE Precio > 9", "f", true), "");
    EXPECT_THROW(db->Exportar_XML("SELECT Nombre FROM T", "f", false), vb::VbError);
}
