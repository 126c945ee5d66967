// The language tables: declared, the interface languages written again on every run
// without duplicates, and the one-time declaration guarded by the file's VerLang.
#include "EsquemaPrueba.h"
#include "data/schema/GenerarIdiomas.h"

namespace {

class Idiomas : public EsquemaPrueba {
protected:
    std::vector<std::string> Filas(cls_Db_Control& db) {
        return FilasComoTexto(*db.DBActual()->OpenRecordset(
            "SELECT ID, Mini, iso6392, Extendido, Orden FROM Idiomas ORDER BY ID", jet::RecordsetType::Snapshot));
    }
};

TEST_F(Idiomas, LasDeclaraYReescribeSusFilasSinDuplicarlas) {
    auto db = Abrir("tpv.mdb");
    ASSERT_TRUE(mod_Generar_Bases::Generar_Tablas_Idiomas(*db));
    // A row changed by hand and one that is not the system's go; the ten come back.
    db->ExecuteSQL("UPDATE Idiomas SET Extendido = 'Cambiado' WHERE ID = 4");
    db->ExecuteSQL("INSERT INTO Idiomas (ID, Mini, Extendido) VALUES (99, 'XX', 'Otro')");
    ASSERT_TRUE(mod_Generar_Bases::Generar_Tablas_Idiomas(*db));
    const auto filas = Filas(*db);
    ASSERT_EQ(filas.size(), 10u);
    EXPECT_EQ(filas.front(), "1|ES|SPA|Español|99999");
    EXPECT_EQ(filas[3], "4|EN|ENG|English|99999");
    EXPECT_EQ(filas.back(), "10|RU|RUS|Russian|99999");
    EXPECT_EQ(Columnas("tpv.mdb", "Idiomas_Articulos"),
              (std::vector<std::string>{"id_Idioma", "NombreUnicode", "CharsetUsar", "Nombre2Letras", "Nombre3Letras"}));
    // A new row takes the declared sort key.
    db->ExecuteSQL("INSERT INTO Idiomas (ID, Extendido) VALUES (11, 'Nuevo')");
    auto rs = db->DBActual()->OpenRecordset("SELECT Orden FROM Idiomas WHERE ID = 11", jet::RecordsetType::Snapshot);
    EXPECT_EQ(vb::CLng(rs->Fields(0)->Value()), 999999);
}

TEST_F(Idiomas, LaActualizacionCorreUnaSolaVezPorArchivo) {
    auto db = Abrir("tpv.mdb");
    mod_Generar_Bases::Actualizar_Tabla_Idiomas(*db);
    EXPECT_EQ(Filas(*db).size(), 10u);
    EXPECT_EQ(vb::CLng(db->ValorVariable("VerLang")), 1);
    // Already at version 1: the rows are left as they are.
    db->ExecuteSQL("DELETE FROM Idiomas WHERE ID > 1");
    mod_Generar_Bases::Actualizar_Tabla_Idiomas(*db);
    EXPECT_EQ(Filas(*db).size(), 1u);
}

}  // namespace
