// Compaction and the housekeeping before an open: markers held by others, files in use,
// periodic compaction, rotating automatic copies and recovery of a damaged file.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "app/config/Mod_Registro.h"
#include "data/ActualizarBasesPizza.h"
#include "data/BloqueoBase.h"
#include "platform/jet/Connection.h"
#include "platform/vb/Convert.h"

class Mantenimiento : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        cls_Db_Control::IntentosMarcaCompactacion = 3;
        cls_Db_Control::PausaMarcaCompactacion = std::chrono::milliseconds(1);
        ActualizarBasesPizza::EsperaMaxima = std::chrono::milliseconds(400);
    }
    void TearDown() override {
        cls_Db_Control::IntentosMarcaCompactacion = 100;
        cls_Db_Control::PausaMarcaCompactacion = std::chrono::milliseconds(100);
        ActualizarBasesPizza::EsperaMaxima = std::chrono::milliseconds(10000);
        BasePrueba::TearDown();
    }
    // A file with n rows in table T, closed.
    void Crear(const std::string& nombre, int filas) {
        auto db = Abrir(nombre);
        db->Generar("T", "a", 4, vb::Variant(0));
        db->Generar("T", "b", 10, vb::Variant(""));
        auto ws = jet::DBEngine::Default().Workspaces(0);
        ws->BeginTrans();
        for (int i = 0; i < filas; ++i)
            db->ExecuteSQL("Insert Into T (a, b) Values (" + std::to_string(i) + ", 'relleno relleno relleno')");
        ws->CommitTrans();
        db->ExecuteSQL("Delete * From T Where a >= 10");
    }
    int Filas(const std::string& nombre) {
        auto db = Abrir(nombre);
        auto rs = db->OpenRSDAO("SELECT count(*) FROM T");
        return rs ? vb::CLng(rs->Value(0)) : -1;
    }
};

TEST_F(Mantenimiento, CompactaSinPerderDatosNiDejarRestos) {
    Crear("c.mdb", 2000);
    const auto antes = std::filesystem::file_size(R("c.mdb"));
    cls_Db_Control db;
    EXPECT_TRUE(db.Compact_Data_Base(R("c.mdb")));
    EXPECT_LT(std::filesystem::file_size(R("c.mdb")), antes);
    EXPECT_FALSE(Existe("c_CMP.MDB"));
    EXPECT_FALSE(Existe("c.CMP"));
    EXPECT_EQ(Filas("c.mdb"), 10);
}

TEST_F(Mantenimiento, CompactacionRechazada) {
    Crear("c.mdb", 20);
    // Open elsewhere: refused with its message, file untouched.
    {
        auto otra = Abrir("c.mdb");
        cls_Db_Control db;
        EXPECT_FALSE(db.Compact_Data_Base(R("c.mdb")));
        ASSERT_EQ(m_preguntas.size(), 1u);
        EXPECT_NE(m_preguntas[0].find("No esta cerrada"), std::string::npos);
    }
    // A marker another compaction holds: gives up, tells, and raises FinalizarApp.
    {
        BloqueoBase::Bloqueo marcador;
        ASSERT_TRUE(marcador.Tomar(R("c.CMP"), true));
        cls_Db_Control db;
        bool fin = false;
        db.FinalizarApp = [&] { fin = true; };
        EXPECT_FALSE(db.Compact_Data_Base(R("c.mdb"), true));
        EXPECT_TRUE(fin);
        EXPECT_EQ(m_preguntas.size(), 1u);  // no messages asked for
    }
    // Missing file.
    cls_Db_Control db;
    EXPECT_FALSE(db.Compact_Data_Base(R("nada.mdb")));
    EXPECT_NE(m_preguntas.back().find("No se encuentra"), std::string::npos);
    // A leftover marker nobody holds is removed and the compaction goes on.
    std::ofstream(R("c.CMP")) << "";
    EXPECT_TRUE(db.Compact_Data_Base(R("c.mdb")));
    EXPECT_FALSE(Existe("c.CMP"));
    EXPECT_EQ(Filas("c.mdb"), 10);
}

TEST_F(Mantenimiento, EsperaSoloMientrasOtroCompacta) {
    Crear("e.mdb", 1);
    std::ofstream(R("e.CMP")) << "";
    std::ofstream(R("e.Eur")) << "";
    ActualizarBasesPizza::Esperar_Base_Libre(R("e.mdb"));
    EXPECT_FALSE(Existe("e.CMP"));
    EXPECT_FALSE(Existe("e.Eur"));
    BloqueoBase::Bloqueo marcador;
    ASSERT_TRUE(marcador.Tomar(R("e.CMP"), true));
    ActualizarBasesPizza::Esperar_Base_Libre(R("e.mdb"));  // gives up after its limit
    EXPECT_TRUE(Existe("e.CMP"));
}

TEST_F(Mantenimiento, FormatoDeLaBase) {
    Crear("f.mdb", 1);
    EXPECT_TRUE(ActualizarBasesPizza::Verificar_Formato_Base(R("f.mdb"), true));
    EXPECT_FALSE(ActualizarBasesPizza::Verificar_Formato_Base(R("nada.mdb"), true));
    EXPECT_TRUE(m_preguntas.empty());
    std::ofstream(R("roto.mdb")) << "no soy una base de datos";
    EXPECT_FALSE(ActualizarBasesPizza::Verificar_Formato_Base(R("roto.mdb"), true));
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_NE(m_preguntas[0].find("Es incorrecto"), std::string::npos);
}

TEST_F(Mantenimiento, CompactacionPeriodicaCuentaSoloBasesLibres) {
    Crear("p.mdb", 1);
    const std::string app = ActualizarBasesPizza::Aplicacion(R("p.mdb"));
    auto voy = [&] { return Mod_Registro::Leer_Ajuste(app, "UTILIZACION", "COMPACTA_VOY"); };
    ActualizarBasesPizza::Compactar_Base(R("p.mdb"), R("p.mdb"), 2);
    EXPECT_EQ(voy(), "1");
    {
        auto abierta = Abrir("p.mdb");
        ActualizarBasesPizza::Compactar_Base(R("p.mdb"), R("p.mdb"), 2);
        EXPECT_EQ(voy(), "1");
    }
    ActualizarBasesPizza::Compactar_Base(R("p.mdb"), R("p.mdb"), 2);
    EXPECT_EQ(voy(), "0");
    EXPECT_EQ(Mod_Registro::Leer_Ajuste(app, "UTILIZACION", "COMPACTA"), "2");
    EXPECT_EQ(Filas("p.mdb"), 1);
}

TEST_F(Mantenimiento, CopiasRotativasDeUnaBaseAbiertaYRecuperacion) {
    const std::string p = R("tpv.mdb");
    // Made and copied by another process, so this one has not yet found the file good
    // (a file found good is not tested again during a run).
    pid_t hijo = EnHijo([&] {
        Crear("tpv.mdb", 5);
        auto abierta = Abrir("tpv.mdb");  // open elsewhere while copied
        abierta->ExecuteSQL("Insert Into T (a) Values (99)");
        ActualizarBasesPizza::Compactar_Base(p, p, 1);
        for (int i = 0; i < 3; ++i) ActualizarBasesPizza::Comprobar_Base_Y_Recuperar(p, p);
        return 0;
    });
    ASSERT_EQ(Esperar(hijo), 0);
    const std::string app = ActualizarBasesPizza::Aplicacion(p);
    // Interval 1: slots 0 and 1, so three copies went to 0, 1 and 0 again.
    EXPECT_EQ(Mod_Registro::Leer_Ajuste(app, "COPIASEG", "COPIAVOY"), "0");
    EXPECT_TRUE(std::filesystem::exists(ActualizarBasesPizza::RutaCopia(p, 0)));
    EXPECT_TRUE(std::filesystem::exists(ActualizarBasesPizza::RutaCopia(p, 1)));
    EXPECT_FALSE(std::filesystem::exists(ActualizarBasesPizza::RutaCopia(p, 2)));

    // Damaged: unanswered (default No) leaves it; Yes restores the last copy.
    std::filesystem::remove(p + "-wal");
    std::filesystem::remove(p + "-shm");
    { std::ofstream(p, std::ios::trunc) << std::string(4096, 'x'); }
    ActualizarBasesPizza::Comprobar_Base_Y_Recuperar(p, p);
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_NE(m_preguntas[0].find("Desea recuperar una copia?"), std::string::npos);
    EXPECT_FALSE(ActualizarBasesPizza::Verificar_Formato_Base(p, false));
    m_respuestas = {6};
    ActualizarBasesPizza::Comprobar_Base_Y_Recuperar(p, p);
    EXPECT_TRUE(ActualizarBasesPizza::Verificar_Formato_Base(p, false));
    EXPECT_EQ(Filas("tpv.mdb"), 6);
}

TEST_F(Mantenimiento, CopiaEnLineaConEscrituraSinConfirmarYDiarioSinVolcar) {
    const std::string p = R("viva.mdb");
    Crear("viva.mdb", 10);
    int listo[2], seguir[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(seguir), 0);
    // Another terminal: committed rows still only in its journal (it keeps the file
    // open, so nothing is folded back), and a transaction it has not committed.
    pid_t hijo = EnHijo([&] {
        auto db = Abrir("viva.mdb");
        for (int i = 100; i < 105; ++i) db->ExecuteSQL("Insert Into T (a, b) Values (" + std::to_string(i) + ", 'x')");
        jet::ConnectionOptions o;
        auto otra = jet::OpenSqliteConnection(p, o);
        otra->Exec("BEGIN IMMEDIATE");
        otra->Exec("INSERT INTO T (a, b) VALUES (999, 'sin confirmar')");
        char c = 1;
        if (::write(listo[1], &c, 1) != 1 || ::read(seguir[0], &c, 1) != 1) return 3;
        otra->Exec("ROLLBACK");
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(listo[0], &c, 1), 1);
    EXPECT_GT(std::filesystem::file_size(p + "-wal"), 0u);
    const std::string copia = R("copias/viva.mdb");
    { std::ofstream(copia + "-wal") << "diario viejo de la copia anterior"; }
    const bool hecha = ActualizarBasesPizza::CopiaEnLinea(p, copia);
    ASSERT_EQ(::write(seguir[1], &c, 1), 1);
    ASSERT_EQ(Esperar(hijo), 0);
    for (int fd : {listo[0], listo[1], seguir[0], seguir[1]}) ::close(fd);
    ASSERT_TRUE(hecha);
    EXPECT_FALSE(std::filesystem::exists(copia + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(copia + ".tlrcopia"));
    // The copy stands alone: the committed rows, not the uncommitted one.
    jet::ConnectionOptions ro;
    ro.read_only = true;
    auto c2 = jet::OpenSqliteConnection(copia, ro);
    auto st = c2->Prepare("SELECT count(*), sum(a = 999) FROM T");
    ASSERT_TRUE(st->Step());
    EXPECT_EQ(st->Int64(0), 15);  // ten made by the fixture, five by the other terminal
    EXPECT_EQ(st->Int64(1), 0);
    // A missing source leaves an earlier copy as it was.
    EXPECT_FALSE(ActualizarBasesPizza::CopiaEnLinea(R("nada.mdb"), copia));
    EXPECT_TRUE(ActualizarBasesPizza::Verificar_Formato_Base(copia, false));
}
