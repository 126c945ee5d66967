// Article import from another database and from a ";"-separated text file into the
// article-update database, and a recordset written to a workbook.
#include "data/modImportarDB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "BasePrueba.h"
#include "LibroLeido.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

namespace {

struct Columna {
    const char* nombre;
    int tipo;  // 1 Yes/No, 3 Integer, 4 Long, 5 Currency, 7 Double, 8 Date, 10 Text
};

void Tabla(cls_Db_Control& db, const char* tabla, std::initializer_list<Columna> columnas) {
    for (const auto& c : columnas)
        db.Generar(tabla, c.nombre, c.tipo, c.tipo == 10 ? vb::Variant("") : vb::Variant(0));
}

// The article tables of the master schema that the import writes.
void TablasMaestras(cls_Db_Control& db) {
    Tabla(db, "Articulos", {{"Id_Articulo", 4}, {"Nombre", 10}, {"NombrePlural", 10}, {"IvaCompra", 4}, {"IvaVenta", 4},
                            {"PLU", 10}, {"PrecioBaseCompra", 5}, {"DatosDEfPrecios", 3}});
    Tabla(db, "Articulos_Codigos", {{"Id_Articulo", 4}, {"Codigo", 10}});
    Tabla(db, "Articulos_Familias", {{"Id_Articulo", 4}, {"Id_Familia", 4}});
    Tabla(db, "Articulos_Familias_Nombres", {{"Id_Familia", 4}, {"Nombre", 10}});
    Tabla(db, "Articulos_Tipos", {{"Id_Articulo", 4}, {"Id_Tipo", 4}});
    Tabla(db, "Articulos_con_Articulos", {{"id_Articulo", 4}, {"id_Articulo_Relacion", 4}, {"Cantidad", 5}, {"id_Almacen", 4}});
    Tabla(db, "T_Precios", {{"Id_Articulo", 4}, {"Turno", 4}, {"PrecioPTS", 5}, {"PLU", 10}});
    Tabla(db, "T_Escandallo", {{"Id_Mi_Articulo", 4}, {"Id_Articulo", 4}});
    Tabla(db, "Teclado", {{"Nombre_Articulo", 10}, {"Nombre_Ticket", 10}, {"Nombre_Plural", 10}, {"Id_Codigo", 4},
                          {"Iva_Compra", 4}, {"ART_Iva", 4}, {"Precio_Compra", 5}, {"PLuCod", 10}, {"Cod_Barras", 10},
                          {"Familia", 10}, {"TipoArticulo", 4}, {"TipoFuncion", 4}});
}

// One text per row: the columns of the query joined by "|" (Null as "~").
std::vector<std::string> Filas(cls_Db_Control& db, const std::string& sql) {
    std::vector<std::string> filas;
    auto rs = db.DBActual()->OpenRecordset(sql, jet::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string fila;
        for (const auto& c : rs->Fields()) {
            const vb::Variant v = c->Value();
            fila += (fila.empty() ? "" : "|") + (v.IsNull() ? std::string("~") : vb::CStr(v, vb::Locale::Invariant()));
        }
        filas.push_back(fila);
    }
    return filas;
}

using Lista = std::vector<std::string>;

std::string Leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

class ImportarDB : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
        Servicios::SetInfo([this](std::string_view t, int) { m_info.emplace_back(t); });
        modImportarDB::EscribirLBErrores = [this](std::string_view t) { m_progreso.emplace_back(t); };
        modImportarDB::WizInfoCerrar = [this] { ++m_cierres; };
        clsPizza::Esquema = {};
        clsPizza::Esquema.Generar_Base = [this](int tipo, const std::string& ruta) { m_generadas.emplace_back(tipo, ruta); };
        m_tpv = clsPizza::ArchivoTPVact("tpv.mdb");
        std::filesystem::create_directories(std::filesystem::path(m_tpv).parent_path());
        auto db = std::make_shared<cls_Db_Control>();
        db->OpenDatabase(m_tpv);
        TablasMaestras(*db);
    }
    void TearDown() override {
        modImportarDB::EscribirLBErrores = nullptr;
        modImportarDB::WizInfoCerrar = nullptr;
        clsPizza::Esquema = {};
        BasePrueba::TearDown();
    }
    std::shared_ptr<cls_Db_Control> Destino() {
        auto db = std::make_shared<cls_Db_Control>();
        db->OpenDatabase(m_tpv);
        return db;
    }
    // The text file as bytes (code page 1252), lines joined by LF only.
    std::string Plano(const std::string& nombre, const std::string& contenido) {
        const std::string ruta = clsPizza::ArchivoTPVact(nombre);
        std::ofstream(ruta, std::ios::binary) << contenido;
        return ruta;
    }

    std::string m_tpv;
    std::vector<std::string> m_info, m_progreso;
    std::vector<std::pair<int, std::string>> m_generadas;
    int m_cierres = 0;
};

// Another database's articles replace the old ones through linked tables; a second
// import replaces the links and gives the same rows, never doubled ones.
TEST_F(ImportarDB, DesdeOtraBase) {
    {
        auto d = Destino();
        d->ExecuteSQL("INSERT INTO Articulos (Id_Articulo, Nombre) VALUES (99, 'viejo')");
        d->ExecuteSQL("INSERT INTO Teclado (Id_Codigo, Nombre_Articulo) VALUES (99, 'viejo')");
        d->ValorVariable("Actualizado_TPV", vb::Variant("SI"));
    }
    const std::string origen = R("Importar d'Otros.mdb");
    {
        auto o = Abrir("Importar d'Otros.mdb");
        Tabla(*o, "Articulos", {{"Id_Articulo", 4}, {"Nombre", 10}, {"PLU", 10}, {"IvaVenta", 4}});
        Tabla(*o, "Articulos_Familias", {{"Id_Articulo", 4}, {"Id_FAmilia", 4}});
        Tabla(*o, "Articulos_Familias_Nombres", {{"Id_FAmilia", 4}, {"Nombre", 10}});
        Tabla(*o, "Articulos_Precios_Turnos", {{"Id_Articulo", 4}, {"Turno", 4}, {"Precio", 5}});
        Tabla(*o, "Articulos_Codigos", {{"Id_Articulo", 4}, {"Codigo", 10}});
        Tabla(*o, "Articulos_Tipos", {{"Id_Articulo", 4}, {"Tipo", 4}});
        for (const char* sql : {
                 "INSERT INTO Articulos VALUES (1, 'Café', '10', 10)",
                 "INSERT INTO Articulos VALUES (2, 'Menú d''oro', '20', 21)",
                 "INSERT INTO Articulos VALUES (3, 'Harina', '30', 4)",
                 "INSERT INTO Articulos_Familias VALUES (1, 5)",
                 "INSERT INTO Articulos_Familias VALUES (2, 5)",
                 "INSERT INTO Articulos_Familias_Nombres VALUES (5, 'Bebidas')",
                 "INSERT INTO Articulos_Precios_Turnos VALUES (1, 1, 1.2)",
                 "INSERT INTO Articulos_Precios_Turnos VALUES (1, 2, 1.5)",
                 "INSERT INTO Articulos_Codigos VALUES (1, '8410000000001')",
                 "INSERT INTO Articulos_Tipos VALUES (1, 2)",
                 "INSERT INTO Articulos_Tipos VALUES (2, 2)",
                 "INSERT INTO Articulos_Tipos VALUES (2, 3)",
                 "INSERT INTO Articulos_Tipos VALUES (3, 1)",
             })
            ASSERT_GT(o->ExecuteSQL(sql), 0) << sql;
    }
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        m_progreso.clear();
        modImportarDB::Importar_Desde_Base(origen, m_tpv);
        EXPECT_EQ(m_progreso, (Lista{"Reseteando Tablas.........", "Vinculando Tablas.........",
                                     "Introduciendo Datos.........", "Actualizando Teclado1 ........."}));
        auto d = Destino();
        EXPECT_EQ(vb::NzStr(d->ValorVariable("Actualizado_TPV")), "");
        EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Nombre, NombrePlural, PLU, IvaVenta FROM Articulos ORDER BY Id_Articulo"),
                  (Lista{"1|Café|Café|10|10", "2|Menú d'oro|Menú d'oro|20|21", "3|Harina|Harina|30|4"}));
        // An article without prices gives one row, its own, with empty rate and price.
        EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Turno, PrecioPTS, PLU FROM T_Precios ORDER BY Id_Articulo, Turno"),
                  (Lista{"1|1|1.2|10", "1|2|1.5|10", "2|~|~|20", "3|~|~|30"}));
        EXPECT_EQ(Filas(*d, "SELECT Id_Familia, Nombre FROM Articulos_Familias_Nombres"), (Lista{"5|Bebidas"}));
        EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Id_Tipo FROM Articulos_Tipos ORDER BY Id_Articulo, Id_Tipo"),
                  (Lista{"1|2", "2|2", "2|3", "3|1"}));
        // The keyboard holds the type-2 articles with their first code and family; type 3
        // marks the function.
        EXPECT_EQ(Filas(*d, "SELECT Id_Codigo, Nombre_Articulo, Nombre_Ticket, ART_Iva, PLuCod, Cod_Barras, Familia, "
                            "TipoArticulo, TipoFuncion FROM Teclado ORDER BY Id_Codigo"),
                  (Lista{"1|Café|Café|10|10|8410000000001|Bebidas|-1|0", "2|Menú d'oro|Menú d'oro|21|20|~|Bebidas|-1|-1"}));
        for (const char* link : {"nArticulos", "nArticulos_Familias", "nArticulos_Familias_Nombres",
                                 "nArticulos_Precios_Turnos", "nArticulos_Codigos", "nArticulos_Tipos"}) {
            auto td = d->TAbla(link);
            ASSERT_TRUE(td) << link;
            EXPECT_NE(td->Connect().find("Importar d'Otros.mdb"), std::string::npos) << link;
        }
        auto ix = d->TAbla("Articulos")->Indexes().Item("IXIDA");
        ASSERT_TRUE(ix);
        EXPECT_FALSE(ix->Primary());
    }
}

// A source whose article tables are missing stops the import with the engine's error,
// never as a good import of nothing.
TEST_F(ImportarDB, OrigenSinTablasFalla) {
    auto o = Abrir("vacia.mdb");
    o.reset();
    EXPECT_THROW(modImportarDB::Importar_Desde_Base(R("vacia.mdb"), m_tpv), vb::VbError);
}

// The text file of the master-data update: hostile names, commas and dots, empty fields,
// new families (one row each), barcodes of 13 characters that start with "0", and the
// recipe family.
TEST_F(ImportarDB, ArchivoPlano) {
    // Code page 1252 bytes, LF line ends (the copy gets CR LF).
    const std::string archivo = Plano("articulos.txt",
                                      "Id;Nombre;Familia;Barras;Plu;IVA;pvp\n"
                                      "1;Caf\xE9 con leche;Bebidas;0123456789012;11;10;1,20\n"
                                      "2;Tinto d'or;Vinos d'Arag\xF3" "n;8412345678905;12;;2.5\n"
                                      "3;Agua;Bebidas fr\xED" "as;;13;21;1\n"
                                      "4;Pollo;ESCANDALLO;012345678901;;10;0\n"
                                      "5;Oferta;Bebidas *;;;4;3,5\n"
                                      "6;Rosado;Vinos d'Arag\xF3" "n;;;10,0;2\n");
    EXPECT_FALSE(modImportarDB::Importar_Articulos_Plano("articulos.txt"));
    ASSERT_EQ(m_generadas.size(), 1u);
    EXPECT_EQ(m_generadas[0], std::make_pair(17, m_tpv));
    const std::string copia = Leer(m_tpv + ".crlf");
    EXPECT_NE(copia.find("Id;Nombre;Familia;Barras;Plu;IVA;pvp\r\n1;"), std::string::npos);
    EXPECT_EQ(copia.find("\r\r"), std::string::npos);
    EXPECT_EQ(m_info, (Lista{"0/6 Insertando artículo Café con leche"}));

    auto d = Destino();
    EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Nombre, IvaCompra, IvaVenta, PLU, PrecioBaseCompra, DatosDEfPrecios "
                        "FROM Articulos ORDER BY Id_Articulo"),
              (Lista{"1|Café con leche|0|10|11|0|4", "2|Tinto d'or|0|21|12|0|4", "3|Agua|0|21|13|0|4",
                     "4|Pollo|0|10||0|4", "5|Oferta|0|4||0|4", "6|Rosado|0|10||0|4"}));
    EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Turno, PrecioPTS FROM T_Precios ORDER BY Id_Articulo"),
              (Lista{"1|1|1.2", "2|1|2.5", "3|1|1", "4|1|0", "5|1|3.5", "6|1|2"}));
    // "0" + 12 characters: "9", characters 2 to 12 and a new check digit; 12 characters
    // and other first digits are kept.
    EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Codigo FROM Articulos_Codigos ORDER BY Id_Articulo"),
              (Lista{"1|9123456789013", "2|8412345678905", "4|012345678901"}));
    // One row per family; the wildcard in "Bebidas *" is a plain character.
    const auto familias = Filas(*d, "SELECT Nombre FROM Articulos_Familias_Nombres ORDER BY Nombre");
    EXPECT_EQ(familias, (Lista{"Bebidas", "Bebidas *", "Bebidas frías", "ESCANDALLO", "Vinos d'Aragón"}));
    EXPECT_EQ(Filas(*d, "SELECT count(*) FROM (SELECT DISTINCT Id_Familia FROM Articulos_Familias_Nombres)"),
              Lista{"5"});
    EXPECT_EQ(Filas(*d, "SELECT F.Id_Articulo, N.Nombre FROM Articulos_Familias AS F INNER JOIN Articulos_Familias_Nombres "
                        "AS N ON F.Id_Familia = N.Id_Familia ORDER BY F.Id_Articulo"),
              (Lista{"1|Bebidas", "2|Vinos d'Aragón", "3|Bebidas frías", "4|ESCANDALLO", "5|Bebidas *",
                     "6|Vinos d'Aragón"}));
    // The recipe article is type 1 only; the others type 2; each related to itself.
    EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Id_Tipo FROM Articulos_Tipos ORDER BY Id_Articulo"),
              (Lista{"1|2", "2|2", "3|2", "4|1", "5|2", "6|2"}));
    EXPECT_EQ(Filas(*d, "SELECT count(*) FROM Articulos_con_Articulos WHERE id_Articulo = id_Articulo_Relacion AND "
                        "Cantidad = 1 AND id_Almacen = 0"),
              Lista{"6"});
}

// Rows are numbered when the file has no "Id"; an unreadable Id stops the import at that
// row and what was written before stays.
TEST_F(ImportarDB, ArchivoPlanoNumeracionYErrores) {
    struct Caso {
        const char* que;
        const char* contenido;
        bool falla;
        Lista articulos;
    };
    const Caso casos[] = {
        {"sin columna Id", "Nombre;Familia;Barras;Plu;IVA;pvp\r\nUno;A;;;;1\r\nDos;A;;;;2\r\n", false, {"1|Uno", "2|Dos"}},
        {"Id que no es un número", "Id;Nombre;Familia;Barras;Plu;IVA;pvp\r\n7;Uno;A;;;;1\r\nx;Dos;A;;;;2\r\n8;Tres;A;;;;3\r\n", true, {"7|Uno"}},
        {"Id vacío", "Id;Nombre;Familia;Barras;Plu;IVA;pvp\r\n7;Uno;A;;;;1\r\n;Dos;A;;;;2\r\n", true, {"7|Uno"}},
        {"falta una columna", "Id;Nombre;Familia\r\n7;Uno;A\r\n", true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Plano("plano.txt", c.contenido);
        if (c.falla) EXPECT_THROW(modImportarDB::Importar_Articulos_Plano(clsPizza::ArchivoTPVact("plano.txt")), vb::VbError);
        else EXPECT_FALSE(modImportarDB::Importar_Articulos_Plano(clsPizza::ArchivoTPVact("plano.txt")));
        auto d = Destino();
        EXPECT_EQ(Filas(*d, "SELECT Id_Articulo, Nombre FROM Articulos ORDER BY Id_Articulo"), c.articulos);
    }
    // A missing file stops before anything is emptied or an older copy read again.
    EXPECT_THROW(modImportarDB::Importar_Articulos_Plano("no_esta.txt"), vb::VbError);
    EXPECT_EQ(Filas(*Destino(), "SELECT count(*) FROM Articulos"), Lista{"0"});
}

// One article written directly: a recipe article takes the family of the keyboard
// article whose recipe holds it; rates 2 and 3 only when priced; type 3 when asked,
// never twice.
TEST_F(ImportarDB, InsertarArticulo) {
    auto d = Destino();
    d->ExecuteSQL("INSERT INTO Teclado (Id_Codigo, Familia) VALUES (50, 'Platos')");
    d->ExecuteSQL("INSERT INTO T_Escandallo (Id_Mi_Articulo, Id_Articulo) VALUES (50, 7)");
    std::string familia = "Escandallo";
    modImportarDB::Insertar_Articulo(*d, 7, "Salsa", familia, true, "70", 10, 21, vb::Currency::FromDouble(0.35),
                                     vb::Currency::FromDouble(1), vb::Currency::FromDouble(1.25), vb::Currency(), "");
    EXPECT_EQ(familia, "Platos");
    modImportarDB::Asegurar_Tipo_Articulo(*d, 3, 7);
    EXPECT_EQ(Filas(*d, "SELECT IvaCompra, IvaVenta, PrecioBaseCompra FROM Articulos"), Lista{"10|21|0.35"});
    EXPECT_EQ(Filas(*d, "SELECT Turno, PrecioPTS FROM T_Precios ORDER BY Turno"), (Lista{"1|1", "2|1.25"}));
    EXPECT_EQ(Filas(*d, "SELECT Id_Tipo FROM Articulos_Tipos ORDER BY Id_Tipo"), (Lista{"1", "3"}));
    EXPECT_EQ(Filas(*d, "SELECT count(*) FROM Articulos_Codigos"), Lista{"0"});
    EXPECT_EQ(Filas(*d, "SELECT Nombre FROM Articulos_Familias_Nombres"), Lista{"Platos"});
    // The quantity keeps its dot under any regional settings.
    EXPECT_EQ(modImportarDB::SQL_Articulo_Con_Articulo(3, 4, vb::Currency::FromDouble(1.5), 2),
              "insert into Articulos_con_Articulos (id_Articulo,id_Articulo_Relacion,Cantidad,id_Almacen) values (3,4,1.5,2)");
    EXPECT_EQ(modImportarDB::SQL_Tipo_Articulo(3, 2), "insert into Articulos_tipos (id_Articulo,id_Tipo) values (3,2)");
}

// A recordset to a workbook: header row, then numbers, Yes/No as -1 or 0, dates shown as
// "yyyy/mm/dd hh:mm", texts as they are, Null as no cell; read back by another reader.
TEST_F(ImportarDB, RecordsetALibro) {
    auto db = Abrir("e.mdb");
    Tabla(*db, "T", {{"Nombre", 10}, {"Unidades", 4}, {"Precio", 5}, {"Peso", 7}, {"Activo", 1}, {"Alta", 8}});
    db->ExecuteSQL("INSERT INTO T VALUES ('Caña & <té> \"1\"', 3, 1.5, 0.25, True, #2024/03/05 14:30:00#)");
    db->ExecuteSQL("INSERT INTO T (Nombre, Unidades, Activo) VALUES (Null, -2, False)");
    db->ExecuteSQL("UPDATE T SET Alta = Null, Precio = Null WHERE Unidades = -2");
    struct Caso {
        const char* que;
        const char* sql;
        std::size_t filas;
    };
    const Caso casos[] = {{"con filas", "SELECT * FROM T ORDER BY Unidades DESC", 3},
                          {"sin filas", "SELECT * FROM T WHERE Unidades > 100", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        m_info.clear();
        auto rs = db->DBActual()->OpenRecordset(c.sql, jet::RecordsetType::Dynaset);
        std::string ruta = R(std::string("libro ") + c.que + ".xls");
        modImportarDB::Exportar_Recordset_Excel(*rs, ruta);
        const auto libro = LeerLibro(ruta, m_raiz);
        ASSERT_TRUE(libro.leido);
        ASSERT_EQ(libro.hojas.size(), 1u);
        const std::string h = libro.hojas[0];
        EXPECT_EQ(libro.Filas(h), c.filas);
        const char* cabecera[] = {"Nombre", "Unidades", "Precio", "Peso", "Activo", "Alta"};
        for (int i = 0; i < 6; ++i) {
            const auto* celda = libro.Celda(h, std::string(1, char('A' + i)) + "1");
            ASSERT_TRUE(celda);
            EXPECT_EQ(celda->valor, cabecera[i]);
        }
        EXPECT_EQ(m_cierres, &c == casos ? 1 : 2);
        if (c.filas == 1) {
            EXPECT_TRUE(m_info.empty());
            continue;
        }
        EXPECT_EQ(m_info, (Lista{"Procesando 2", "Procesando 3"}));
        struct Esperada {
            const char* ref;
            const char* tipo;  // nullptr: no cell
            const char* valor;
        };
        const Esperada celdas[] = {
            {"A2", "s", "Caña & <té> \"1\""}, {"B2", "n", "3"}, {"C2", "n", "1.5"},  {"D2", "n", "0.25"},
            {"E2", "n", "-1"},                {"A3", nullptr, ""}, {"B3", "n", "-2"}, {"C3", nullptr, ""},
            {"E3", "n", "0"},                 {"F3", nullptr, ""},
        };
        for (const auto& e : celdas) ComprobarCelda(libro, h, e.ref, e.tipo, e.valor);
        const auto* alta = libro.Celda(h, "F2");
        ASSERT_TRUE(alta);
        EXPECT_EQ(alta->tipo, "n");
        EXPECT_NEAR(std::stod(alta->valor), vb::FromParts({2024, 3, 5, 14, 30, 0}).Serial(), 1e-9);
        EXPECT_EQ(alta->formato, "yyyy/mm/dd hh:mm");
    }
    // No path: "Data.xls" in the program's folder, handed back.
    std::filesystem::create_directories(Servicios::Ruta_Aplicacion());
    auto rs = db->DBActual()->OpenRecordset("SELECT Nombre FROM T", jet::RecordsetType::Dynaset);
    std::string ruta;
    modImportarDB::Exportar_Recordset_Excel(*rs, ruta);
    EXPECT_EQ(ruta, Servicios::Ruta_Aplicacion() + "Data.xls");
    EXPECT_TRUE(LeerLibro(ruta, m_raiz).leido);
}
