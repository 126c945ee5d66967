// The recordset control: lazy counting in steps, cell rectangles, searches, positioning
// by value and the typed-word filters.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "data/clsRSControl.h"
#include "platform/vb/Convert.h"

// Fixture filling table Art in rs.mdb and building controls on it.
class RSControl : public BasePrueba {
protected:
    std::shared_ptr<cls_Db_Control> ConFilas(int filas) {
        auto db = Abrir("rs.mdb");
        db->Generar("Art", "Id", 4, vb::Variant(0));
        db->Generar("Art", "Nombre", 10, vb::Variant(""));
        auto ws = jet::DBEngine::Default().Workspaces(0);
        ws->BeginTrans();
        // All inserts run inside one workspace transaction, committed once.
        for (int i = 1; i <= filas; ++i)
            db->ExecuteSQL("Insert Into Art (Id, Nombre) Values (" + std::to_string(i) + ", 'art" + std::to_string(i) + "')");
        ws->CommitTrans();
        return db;
    }
    struct Evento { std::int32_t nuevo, previo; };
    // Each record-count change is kept as (new, previous); the control shows Nombre and returns
    // Id.
    std::shared_ptr<clsRSControl> Control(const std::shared_ptr<cls_Db_Control>& db, const std::string& sql,
                                          std::vector<Evento>& eventos) {
        auto c = std::make_shared<clsRSControl>();
        c->RecordCountChange = [&eventos](std::int32_t n, std::int32_t p) { eventos.push_back({n, p}); };
        EXPECT_TRUE(c->InicializarDesdeSQL(db, sql, "Nombre", "Id"));
        return c;
    }
};

TEST_F(RSControl, CuentaEnPasosSinPedirElTotal) {
    struct Caso { int filas; std::int32_t cuenta; bool final_; };
    // Counting is done in steps: up to 80 rows the count is exact, while 1000 rows report only 101
    // at first.
    for (const Caso& c : {Caso{0, 0, false}, Caso{30, 30, true}, Caso{80, 80, true}, Caso{1000, 101, false}}) {
        std::filesystem::remove(R("rs.mdb"));
        auto db = ConFilas(c.filas);
        std::vector<Evento> eventos;
        auto rs = Control(db, "SELECT * FROM Art ORDER BY Id", eventos);
        EXPECT_EQ(rs->Recordcount(), c.cuenta) << c.filas;
        ASSERT_FALSE(eventos.empty());
        // An empty set ends with an event from 1 to 0, sits at both ends, answers -1 for the
        // position after a move, and still returns an array whose cells read "".
        if (c.filas == 0) {
            EXPECT_EQ(eventos.back().nuevo, 0);
            EXPECT_EQ(eventos.back().previo, 1);
            EXPECT_TRUE(rs->Eof() && rs->Bof());
            rs->Mover(3);
            EXPECT_EQ(rs->Absoluteposition(), -1);
            auto celdas = rs->GetRows(0, 0, 2, 2);
            ASSERT_TRUE(celdas.IsArray());
            EXPECT_EQ(vb::CStr(celdas.AsArray().At({1, 1})), "");
        }
        if (c.filas == 1000) {
            eventos.clear();
            // Moving to position 99, the row with Id 100, extends the count from 101 to 150 in a
            // single event.
            rs->Mover(99);
            EXPECT_EQ(rs->Recordcount(), 150);
            ASSERT_EQ(eventos.size(), 1u);
            EXPECT_EQ(eventos[0].nuevo, 150);
            EXPECT_EQ(eventos[0].previo, 101);
            EXPECT_EQ(vb::CStr(rs->ValorCampo(vb::Variant("Id"))), "100");
        }
        db.reset();
    }
}

TEST_F(RSControl, RectangulosDeCeldasYCamposVer) {
    auto db = ConFilas(10);
    std::vector<Evento> eventos;
    auto rs = Control(db, "SELECT Id, Nombre FROM Art ORDER BY Id", eventos);
    // Column 0 shows the display field; later columns the field of their number.
    auto celdas = rs->GetRows(0, 2, 2, 3);
    ASSERT_TRUE(celdas.IsArray());
    EXPECT_EQ(vb::CStr(celdas.AsArray().At({0, 2})), "art3");
    EXPECT_EQ(vb::CStr(celdas.AsArray().At({1, 4})), "art5");
    // Once the display fields are set, columns follow that list in order.
    rs->CamposVerDesdeArray({"Id", "Nombre"});
    celdas = rs->GetRows(0, 0, 3, 1);
    EXPECT_EQ(vb::CStr(celdas.AsArray().At({0, 0})), "1");
    EXPECT_EQ(vb::CStr(celdas.AsArray().At({1, 0})), "art1");
    EXPECT_EQ(vb::CStr(celdas.AsArray().At({2, 0})), "");  // no third field
    // Field names match without regard to case: "nombre" is at position 1.
    EXPECT_EQ(rs->OrdinalPosition("nombre"), 1);
    EXPECT_EQ(rs->OrdinalPosition("nada"), 0);
}

TEST_F(RSControl, PosicionarYReglaDeSinCoincidencia) {
    auto db = ConFilas(5);
    db->ExecuteSQL("Insert Into Art (Id, Nombre) Values (6, 'it''s')");
    std::vector<Evento> eventos;
    auto rs = Control(db, "SELECT * FROM Art ORDER BY Id", eventos);
    // The quote in the searched value does not break the search; the return field is then searched
    // for "3".
    rs->PosicionarSegunCampoVer("it's");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(vb::CStr(rs->ValorCampo(vb::Variant("Id"))), "6");
    rs->PosicionarSegunCampoDevolver("3");
    EXPECT_EQ(vb::CStr(rs->ValorCampo(vb::Variant("Nombre"))), "art3");
    // With no match, fields read as empty text and 0, not as the values of the row left current.
    rs->PosicionarSegunCampoDevolver("77");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->ValorCampo(vb::Variant("Nombre")).Type(), vb::VarType::String);
    EXPECT_EQ(vb::CStr(rs->ValorCampo(vb::Variant("Nombre"))), "");
    EXPECT_EQ(vb::CLng(rs->ValorCampo(vb::Variant("Id"))), 0);
    auto otro = std::make_shared<clsRSControl>();
    // Each new control takes the next identifier.
    EXPECT_EQ(otro->Identificador(), rs->Identificador() + 1);
}

TEST_F(RSControl, FiltrosPorPalabras) {
    auto db = Abrir("f.mdb");
    db->Generar("Art", "Id", 4, vb::Variant(0));
    db->Generar("Art", "Nombre", 10, vb::Variant(""));
    const char* nombres[] = {"pan blanco", "pan con tomate", "macho", "mac", "calle", "GRANDE", "it's pan"};
    int id = 0;
    for (const char* n : nombres)
        db->SqlInsertarDirecto(true, "Art", {vb::Variant("Id"), vb::Variant(++id), vb::Variant("Nombre"), vb::Variant(n)});
    std::vector<Evento> eventos;
    auto rs = Control(db, "SELECT * FROM Art ORDER BY Id", eventos);
    rs->Requery();  // a reopened holder has its base copy
    struct Caso { const char* campo; const char* texto; int filas; };
    // Every typed word must appear, in any order: "con pan" finds "pan con tomate", "pan" three
    // rows, "mac" both "mac" and "macho". On the numeric Id, "12 13" finds none, "abc" leaves all
    // seven, and empty text clears the filter.
    const Caso casos[] = {
        {"Nombre", "pan", 3}, {"Nombre", "pan con", 1}, {"Nombre", "con pan", 1}, {"Nombre", "mac", 2},
        {"Nombre", "cal", 1}, {"Nombre", "GRANDE", 1}, {"Nombre", "it's", 1}, {"Id", "3", 1},
        {"Id", "12 13", 0}, {"Id", "abc", 7}, {"Nombre", "", 7},
    };
    for (const auto& c : casos) {
        rs->SetFilter(c.campo, c.texto);
        EXPECT_EQ(rs->Recordcount(), c.filas) << c.campo << " " << c.texto;
        EXPECT_EQ(rs->FiltroActivo(), std::string(c.texto) != "") << c.texto;
        EXPECT_EQ(rs->LastFilter(), c.texto);
    }
    rs->SetFilter("Nombre", "pan");
    // The filter survives a requery: still three rows.
    rs->Requery();
    EXPECT_EQ(rs->Recordcount(), 3);
    EXPECT_EQ(rs->TAbla(), "Art");
}

TEST_F(RSControl, CopiaLasFilasAOtraBase) {
    auto db = ConFilas(250);
    auto destino = Abrir("destino.mdb");
    std::vector<Evento> eventos;
    auto rs = Control(db, "SELECT * FROM Art ORDER BY Id", eventos);
    std::vector<std::string> avisos;
    Servicios::SetInfo([&](std::string_view t, int) { avisos.emplace_back(t); });
    // All 250 rows reach Copia with the highest Id 250, and two progress notices are sent on the
    // way.
    rs->ExportDBData(*destino, "Copia", true);
    auto n = destino->OpenRSDAO("SELECT count(*), max(Id) FROM Copia");
    ASSERT_TRUE(n);
    EXPECT_EQ(vb::CLng(n->Value(0)), 250);
    EXPECT_EQ(vb::CLng(n->Value(1)), 250);
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[0], "Añadiendo registros102");
    EXPECT_EQ(avisos[1], "Añadiendo registros203");
}
