// System variables, versions and autonumber counters, with several processes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BasePrueba.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"

using Variables = BasePrueba;

TEST_F(Variables, NombresSinDistinguirMayusculasYTiposDeVuelta) {
    // The Spanish locale is set so the stored text of 1.5 uses a comma, as checked below.
    vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
    auto db = Abrir("v.mdb");
    db->ValorVariable("SyncVer", vb::Variant(1.5));
    // Written as SyncVer and read as SYNCVER: names match without regard to case, and the value
    // comes back as a Double, not as text.
    vb::Variant v = db->ValorVariable("SYNCVER");
    EXPECT_EQ(v.Type(), vb::VarType::Double);
    EXPECT_DOUBLE_EQ(vb::CDbl(v), 1.5);
    // The row keeps the value as locale text "1,5" and in Tipo the VarType code of Double, 5.
    auto rs = db->OpenRSDAO("SELECT Nombre, Valor, Tipo FROM TLRSysVariables WHERE Nombre = 'SYNCVER'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::NzStr(rs->Value(1)), "1,5");
    EXPECT_EQ(vb::CLng(rs->Value(2)), 5);

    struct Caso { vb::Variant valor; vb::VarType tipo; };
    const Caso casos[] = {
        {vb::Variant(std::int16_t{7}), vb::VarType::Integer},
        {vb::Variant(70000), vb::VarType::Long},
        {vb::Variant(vb::Currency::FromDouble(12.25)), vb::VarType::Currency},
        {vb::Variant(vb::DateSerial(2024, 1, 5)), vb::VarType::Date},
        {vb::Variant(true), vb::VarType::String},   // a Boolean reads back as its text
        {vb::Variant("it's"), vb::VarType::String},
    };
    // Each case overwrites the single variable X and reads it back under the lowercase name; its
    // text must equal the value written.
    for (const auto& c : casos) {
        db->ValorVariable("X", c.valor);
        vb::Variant leido = db->ValorVariable("x");
        EXPECT_EQ(leido.Type(), c.tipo) << vb::CStr(c.valor);
        EXPECT_EQ(vb::CStr(leido), vb::CStr(c.valor));
    }
    // An array is not written; a missing variable reads as empty text, 0, False.
    db->ValorVariable("X", vb::Variant(vb::VArray(0, 1)));
    // The array write is skipped, so X still holds "it's" from the last case.
    EXPECT_EQ(vb::CStr(db->ValorVariable("X")), "it's");
    vb::Variant dado(5);
    // A missing variable makes ExisteVariable answer false and empties the value passed in, 5
    // becoming "".
    EXPECT_FALSE(db->ExisteVariable("nada", &dado));
    EXPECT_EQ(vb::CStr(dado), "");
    EXPECT_EQ(vb::CStr(db->ValorVariable("nada")), "");
    // With false a missing numeric variable reads 0; with true it is incremented before being
    // returned, so "cuenta" gives 1 and then 2.
    EXPECT_EQ(db->ValorVariableNumerica("nada", false), vb::Currency(0));
    EXPECT_EQ(db->ValorVariableNumerica("cuenta", true), vb::Currency(1));
    EXPECT_EQ(db->ValorVariableNumerica("cuenta", true), vb::Currency(2));
    // The pattern is matched against the values, and only X holds "it's".
    auto nombres = db->VariablesConValor("it*");
    EXPECT_EQ(nombres, std::vector<std::string>{"X"});
}

TEST_F(Variables, VersionesNuncaBajanSinPermiso) {
    auto db = Abrir("ver.mdb");
    EXPECT_EQ(db->DimeVersionActual(), 0);
    db->CambiaVersion(12);
    EXPECT_EQ(db->DimeVersionActual(), 12);
    // Going down to 10 is ignored unless the second argument is true.
    db->CambiaVersion(10);
    EXPECT_EQ(db->DimeVersionActual(), 12);
    db->CambiaVersion(10, true);
    EXPECT_EQ(db->DimeVersionActual(), 10);
    // The change of path is reported once: the second call answers false.
    EXPECT_TRUE(db->VersionDBPathHaCambiado());
    EXPECT_FALSE(db->VersionDBPathHaCambiado());
}

TEST_F(Variables, CambiaVersionSinFilaLaCrea) {
    // A file never asked for its version, and one whose row was lost: the stamp is kept.
    struct Caso { const char* que; bool borrar_fila; bool permitir_menor; };
    const Caso casos[] = {
        {"sin tabla", false, false},
        {"tabla vacía", true, false},
        {"tabla vacía, permitiendo bajar", true, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        auto db = Abrir("sinfila" + std::to_string(n++) + ".mdb");
        if (c.borrar_fila) {
            // Reading the version first makes the file have its version table, whose row is then
            // deleted.
            EXPECT_EQ(db->DimeVersionActual(), 0);
            db->ExecuteSQL("Delete From TLRSysVersion");
        }
        db->CambiaVersion(12, c.permitir_menor);
        EXPECT_EQ(db->DimeVersionActual(), 12) << c.que;
        db->CambiaVersion(13, c.permitir_menor);
        // After two changes the table holds exactly one row, with 13: the row is made once and
        // then updated.
        auto rs = db->OpenRSDAO("SELECT count(*), max(Version) FROM TLRSysVersion");
        ASSERT_TRUE(rs) << c.que;
        EXPECT_EQ(vb::CLng(rs->Value(0)), 1) << c.que;
        EXPECT_EQ(vb::CLng(rs->Value(1)), 13) << c.que;
    }
}

using Contadores = BasePrueba;

TEST_F(Contadores, ReglasDelContador) {
    auto db = Abrir("c.mdb");
    db->Generar("Articulos", "Id", 4, vb::Variant(0));
    db->Generar("Articulos", "Nombre", 10, vb::Variant(""));
    db->ExecuteSQL("Insert Into Articulos (Id) Values (57)");
    // Not registered yet: registered and re-based on the table's maximum.
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id"), 58);
    EXPECT_EQ(db->CampoAutonumerico("articulos"), "Id");
    // This call answers the value last handed out, 58, without advancing; a given 100 sets the
    // counter, and 0 falls back to counting on: 101, then 102.
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id", false, true), 58);
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id", false, false, 100), 100);
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id", false, false, 0), 101);
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id"), 102);
    // A table that does not exist starts at 1; an empty column name for an unknown table gives 0.
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Futura", "Id"), 1);
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Futura", "Id"), 2);
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Otra", ""), 0);
    // A full open re-bases on the maximum present but never lowers what was handed out.
    db.reset();
    db = Abrir("c.mdb");
    // Reopening gives 103, not a re-base down to 58; after a row with 500 is written, the next
    // open re-bases to 501.
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id"), 103);
    db->ExecuteSQL("Insert Into Articulos (Id) Values (500)");
    db.reset();
    db = Abrir("c.mdb");
    EXPECT_EQ(db->DameSiguienteValorAutoCount("Articulos", "Id"), 501);
    // A counted column that went away loses its row at the next open.
    db->Generar("Articulos", "Otro", 4, vb::Variant(0));
    db->BorrarCampo("Articulos", "Id");
    db.reset();
    db = Abrir("c.mdb");
    EXPECT_EQ(db->CampoAutonumerico("Articulos"), "");
    // The open that drops the counter row records one such removal in AutoTablaEliminado.
    EXPECT_EQ(vb::CLng(db->ValorVariableNumerica("AutoTablaEliminado", false)), 1);
}

TEST_F(Contadores, VariosProcesosNuncaRecibenElMismoNumero) {
    {
        auto db = Abrir("p.mdb");
        db->Generar("Tickets", "Id", 4, vb::Variant(0));
        // The counter is registered before any child starts, so every process works on the same
        // row.
        db->CampoAutonumerico("Tickets", "Id");
    }
    constexpr int kProcesos = 4;
    constexpr int kCada = 60;
    std::vector<std::string> salidas;
    std::vector<pid_t> hijos;
    for (int p = 0; p < kProcesos; ++p) {
        salidas.push_back(R("salida" + std::to_string(p)));
        const std::string salida = salidas.back();
        // Each child opens the file on its own, writes per line its counter value and the
        // incremented NumFactura to its own output file, and exits with 5 if the file cannot be
        // opened.
        hijos.push_back(EnHijo([&, salida] {
            auto db = std::make_shared<cls_Db_Control>();
            db->OpenDatabase(R("p.mdb"));
            if (!db->DBActual()) return 5;
            std::ofstream out(salida);
            for (int i = 0; i < kCada; ++i) {
                out << db->DameSiguienteValorAutoCount("Tickets", "Id") << ' '
                    << vb::CLng(db->ValorVariableNumerica("NumFactura", true)) << '\n';
            }
            return 0;
        }));
    }
    for (pid_t h : hijos) EXPECT_EQ(Esperar(h), 0);
    std::vector<int> contadores, variables;
    for (const auto& s : salidas) {
        std::ifstream in(s);
        int a = 0, b = 0;
        while (in >> a >> b) {
            contadores.push_back(a);
            variables.push_back(b);
        }
    }
    // 4 processes of 60 give 240 numbers per list; sorted, each list must read exactly 1 to 240,
    // so no number was handed out twice or skipped.
    for (auto* lista : {&contadores, &variables}) {
        ASSERT_EQ(lista->size(), static_cast<std::size_t>(kProcesos * kCada));
        std::sort(lista->begin(), lista->end());
        for (int i = 0; i < kProcesos * kCada; ++i) ASSERT_EQ((*lista)[static_cast<std::size_t>(i)], i + 1);
    }
}
