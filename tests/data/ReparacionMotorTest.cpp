// The engine's repair of a damaged database file: rows rebuilt into a new file with the
// same declarations, the damaged file kept aside, never over an earlier kept copy.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "BasePrueba.h"
#include "data/BloqueoBase.h"
#include "data/ProbadorBase.h"
#include "platform/jet/Connection.h"
#include "platform/vb/Convert.h"
#include "util/modGFArch.h"

class ReparacionMotor : public BasePrueba {
protected:
    // A closed file with a table of n rows (long texts, so the rows fill many pages),
    // an index, a binary column and a large integer in every row.
    void Crear(const std::string& nombre, int filas) {
        auto db = Abrir(nombre);
        db->Generar("T", "Id", 4, vb::Variant(0));
        db->Generar("T", "Texto", 12, vb::Variant(""));
        db->Generar("T", "Grande", 7, vb::Variant(0.0));
        db->CrearIndice("T", "IxId", false, {"Id"});
        auto ws = jet::DBEngine::Default().Workspaces(0);
        ws->BeginTrans();
        for (int i = 0; i < filas; ++i)
            db->ExecuteSQL("Insert Into T (Id, Texto, Grande) Values (" + std::to_string(i) + ", '" +
                           std::string(300, static_cast<char>('a' + i % 26)) + "', 1099511627776)");
        ws->CommitTrans();
        db->ValorVariable("Marca", vb::Variant("conservada"));
        // A binary value stored as the engine stores it.
        db->DBActual()->Conn().Exec("CREATE TABLE Bin (b BLOB); INSERT INTO Bin VALUES (x'00ff10')");
    }
    // The declarations of a file, as the engine keeps them.
    std::set<std::string> Declaraciones(const std::string& nombre) {
        jet::ConnectionOptions o;
        o.read_only = true;
        auto c = jet::OpenSqliteConnection(R(nombre), o);
        auto st = c->Prepare("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master");
        std::set<std::string> r;
        while (st->Step()) r.insert(st->Value(0).AsString());
        return r;
    }
    // Overwrites count pages from the given fraction of the file on.
    void Danar(const std::string& nombre, double desde, int paginas) {
        const auto tam = std::filesystem::file_size(R(nombre));
        std::fstream f(R(nombre), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(tam * desde) / 4096 * 4096);
        const std::string basura(4096 * paginas, '\xA5');
        f.write(basura.data(), static_cast<std::streamsize>(basura.size()));
    }
    bool Sana(const std::string& nombre) { return ProbadorBase::Probar(R(nombre)); }
};

TEST_F(ReparacionMotor, RecuperaLasFilasLegiblesConLasMismasDeclaraciones) {
    Crear("v.mdb", 2000);
    const auto declaraciones = Declaraciones("v.mdb");
    Danar("v.mdb", 0.5, 3);
    ASSERT_FALSE(Sana("v.mdb"));
    const auto danado = std::filesystem::file_size(R("v.mdb"));

    // The file test repairs it once and finds it good.
    EXPECT_TRUE(modGFArch::gfArch_BaseDatosAccesible(R("v.mdb"), true, true));
    EXPECT_TRUE(Sana("v.mdb"));
    EXPECT_EQ(Declaraciones("v.mdb"), declaraciones);
    EXPECT_EQ(std::filesystem::file_size(ProbadorBase::RutaAveriada(R("v.mdb"), 1)), danado);
    EXPECT_FALSE(Existe("v.mdb.reparando"));

    auto db = Abrir("v.mdb");
    auto rs = db->OpenRSDAO("SELECT count(*), min(Grande), max(Grande) FROM T");
    ASSERT_TRUE(rs);
    const int filas = vb::CLng(rs->Value(0));
    EXPECT_GT(filas, 1500);  // three pages of some eighty hold a few dozen rows
    EXPECT_LT(filas, 2000);
    EXPECT_EQ(vb::CDbl(rs->Value(1)), 1099511627776.0);
    EXPECT_EQ(vb::CDbl(rs->Value(2)), 1099511627776.0);
    EXPECT_EQ(vb::NzStr(db->ValorVariable("Marca")), "conservada");
    auto st = db->DBActual()->Conn().Prepare("SELECT typeof(b), hex(b) FROM Bin");
    ASSERT_TRUE(st->Step());
    EXPECT_EQ(st->Value(0).AsString(), "blob");
    EXPECT_EQ(st->Value(1).AsString(), "00FF10");
    // The rebuilt file takes new rows and keeps the counters going.
    EXPECT_EQ(db->DameSiguienteValorAutoCount("T", "Id"), 2000);
}

TEST_F(ReparacionMotor, UnaCopiaDanadaAnteriorNoSeSobrescribe) {
    Crear("w.mdb", 600);
    Danar("w.mdb", 0.5, 1);
    ASSERT_TRUE(ProbadorBase::Reparar(R("w.mdb")));
    { std::ofstream(ProbadorBase::RutaAveriada(R("w.mdb"), 1), std::ios::app) << "marca"; }
    const auto primera = std::filesystem::file_size(ProbadorBase::RutaAveriada(R("w.mdb"), 1));
    Danar("w.mdb", 0.6, 1);
    ASSERT_FALSE(Sana("w.mdb"));
    ASSERT_TRUE(ProbadorBase::Reparar(R("w.mdb")));
    EXPECT_EQ(std::filesystem::file_size(ProbadorBase::RutaAveriada(R("w.mdb"), 1)), primera);
    EXPECT_TRUE(std::filesystem::exists(ProbadorBase::RutaAveriada(R("w.mdb"), 2)));
    EXPECT_TRUE(Sana("w.mdb"));
}

TEST_F(ReparacionMotor, SinRepararLoIlegibleNiLoQueOtroTieneAbierto) {
    struct Caso {
        const char* nombre;
        double desde;  // where the damage starts; 0 destroys the header
        bool retenida;
    };
    for (const Caso& c : {Caso{"cabecera.mdb", 0.0, false}, Caso{"abierta.mdb", 0.5, true}}) {
        SCOPED_TRACE(c.nombre);
        Crear(c.nombre, 400);
        Danar(c.nombre, c.desde, 1);
        BloqueoBase::Bloqueo otro;
        if (c.retenida) {
            ASSERT_TRUE(otro.Tomar(BloqueoBase::Companero(R(c.nombre), ".ldb"), false));
        }
        const auto antes = std::filesystem::file_size(R(c.nombre));
        EXPECT_FALSE(ProbadorBase::Reparar(R(c.nombre)));
        EXPECT_EQ(std::filesystem::file_size(R(c.nombre)), antes);
        EXPECT_FALSE(std::filesystem::exists(ProbadorBase::RutaAveriada(R(c.nombre), 1)));
        EXPECT_FALSE(std::filesystem::exists(R(c.nombre) + ".reparando"));
    }
    EXPECT_FALSE(ProbadorBase::Reparar(R("nada.mdb")));
}
