// The database object: opening, execution, the schema declared column by column, indexes.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "data/BloqueoBase.h"
#include "data/clsRSControl.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

using Apertura = BasePrueba;

// A new file gets the three system tables, TLRSysConfig flagged as a system object, and an
// identity: a braced GUID of 38 characters stored as both the start and the current identity, plus
// the file name.
TEST_F(Apertura, CreaElArchivoConSusTablasDeSistemaEIdentidad) {
    auto db = Abrir("datos/tpv.mdb");
    ASSERT_TRUE(db->DBActual());
    EXPECT_EQ(db->ErrApertura(), 0);
    EXPECT_TRUE(Existe("datos/tpv.mdb"));
    for (const char* t : {"TLRSysVariables", "TLRSysVersionDBEngine", "TLRSysConfig"})
        EXPECT_TRUE(db->ExisteTabla(t)) << t;
    auto td = db->TAbla("TLRSysConfig");
    ASSERT_TRUE(td);
    EXPECT_EQ(td->Attributes() & jet::table_attr::kSystemObject, jet::table_attr::kSystemObject);
    const std::string inicio = vb::NzStr(db->ValorVariable("DatoInicioGuid"));
    EXPECT_EQ(inicio.size(), 38u);
    EXPECT_EQ(vb::NzStr(db->ValorVariable("DatoActualGuid")), inicio);
    EXPECT_EQ(vb::NzStr(db->ValorVariable("DatoInicioNombre")), "tpv.mdb");
    // While held, the companion lock says so; once the object ends, it does not.
    EXPECT_TRUE(BloqueoBase::Retenido(R("datos/tpv.ldb")));
    db.reset();
    EXPECT_FALSE(BloqueoBase::Retenido(R("datos/tpv.ldb")));
}

TEST_F(Apertura, ConRecordsetsVivosElArchivoSigueEnUso) {
    jet::RecordsetRef rs;
    {
        auto db = Abrir("vivo.mdb");
        db->Generar("T", "a", 4, vb::Variant(0));
        // The recordset outlives the object that opened it, so the file stays held and another
        // object cannot compact it.
        rs = db->OpenRSDAO("SELECT * FROM T");
    }
    EXPECT_TRUE(BloqueoBase::Retenido(R("vivo.ldb")));
    cls_Db_Control otro;
    EXPECT_FALSE(otro.Compact_Data_Base(R("vivo.mdb"), true));
    rs->Close();
    rs.reset();
    cls_Db_Control despues;  // the next object notices the file was let go
    EXPECT_FALSE(BloqueoBase::Retenido(R("vivo.ldb")));
}

TEST_F(Apertura, UnaCopiaConOtroNombreRecibeOtraIdentidadActual) {
    std::string inicio;
    {
        auto db = Abrir("a.mdb");
        inicio = vb::NzStr(db->ValorVariable("DatoInicioGuid"));
    }
    // A byte copy under another name keeps the start GUID but gets a new current GUID and its own
    // name on open, so copies can be told apart.
    std::filesystem::copy_file(R("a.mdb"), R("b.mdb"));
    auto b = Abrir("b.mdb");
    EXPECT_EQ(vb::NzStr(b->ValorVariable("DatoInicioGuid")), inicio);
    EXPECT_NE(vb::NzStr(b->ValorVariable("DatoActualGuid")), inicio);
    EXPECT_EQ(vb::NzStr(b->ValorVariable("DatoActualNombre")), "b.mdb");
}

TEST_F(Apertura, SinArchivoQuedaUnErrorVisibleYLasEscriturasFallan) {
    struct Caso { std::string ruta; bool crear; };
    // An empty path with creation allowed and a missing file without it: neither opens, the error
    // stays set, and an insert answers 0 rows with fallo set instead of throwing.
    for (const Caso& c : {Caso{"", true}, Caso{"falta.mdb", false}}) {
        cls_Db_Control db;
        db.OpenDatabase(c.ruta.empty() ? std::string() : R(c.ruta), 0, nullptr, c.crear);
        EXPECT_FALSE(db.DBActual()) << c.ruta;
        EXPECT_NE(db.ErrApertura(), 0) << c.ruta;
        cls_Db_Control::ResultadoSQL r;
        EXPECT_EQ(db.ExecuteSQL("Insert Into T (a) Values (1)", &r), 0);
        EXPECT_TRUE(r.fallo);
    }
    // No file is made when creation is not asked for.
    EXPECT_FALSE(Existe("falta.mdb"));
}

TEST_F(Apertura, UnArchivoQueNoEsBaseNoSeAbre) {
    // A text file at the path is refused rather than taken as a database.
    std::ofstream(R("roto.mdb")) << "esto no es una base de datos, solo texto";
    cls_Db_Control db;
    db.OpenDatabase(R("roto.mdb"));
    EXPECT_FALSE(db.DBActual());
    EXPECT_NE(db.ErrApertura(), 0);
}

TEST_F(Apertura, EsperaAOtroProcesoQueLaTieneEnExclusivaYPregunta) {
    { Abrir("m.mdb"); }
    // The pipes order both processes: the child sends 'S' once it holds the file, then waits on
    // fin until the parent is done.
    int listo[2], fin[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(fin), 0);
    pid_t hijo = EnHijo([&] {
        cls_Db_Control db;
        // Opened with these flags, the child holds the file so the parent's open cannot lock it.
        db.OpenDatabase(R("m.mdb"), 0, nullptr, true, false, true);
        char c = db.DBActual() ? 'S' : 'N';
        if (::write(listo[1], &c, 1) != 1) return 3;
        if (::read(fin[0], &c, 1) != 1) return 4;
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(listo[0], &c, 1), 1);
    ASSERT_EQ(c, 'S');
    // No (7) tries once more and asks again; Yes (6) gives up.
    m_respuestas = {7, 6};
    cls_Db_Control db;
    db.OpenDatabase(R("m.mdb"));
    EXPECT_FALSE(db.DBActual());
    // The parent's open fails with kCouldNotLock after two questions, the last answer being kept
    // in SinoMsg.
    EXPECT_EQ(db.ErrApertura(), jet::err::kCouldNotLock);
    ASSERT_EQ(m_preguntas.size(), 2u);
    EXPECT_NE(m_preguntas[0].find("No se puede abrir el archivo ¿Desea continuar?"), std::string::npos);
    EXPECT_EQ(db.SinoMsg, 6);
    ASSERT_EQ(::write(fin[1], "x", 1), 1);
    EXPECT_EQ(Esperar(hijo), 0);
    // Once the other process is gone the file opens.
    db.OpenDatabase(R("m.mdb"));
    EXPECT_TRUE(db.DBActual());
}

TEST_F(Apertura, TemporalSeBorraAlTerminar) {
    std::string archivo;
    {
        cls_Db_Control db;
        db.OpenDBTemporal();
        ASSERT_TRUE(db.DBActual());
        archivo = db.DBActual()->File().string();
        EXPECT_TRUE(std::filesystem::exists(archivo));
        EXPECT_NE(archivo.find("tmpDB"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(archivo));
}

using Ejecucion = BasePrueba;

TEST_F(Ejecucion, FilasCambiadasClaveNuevaYFallos) {
    auto db = Abrir("e.mdb");
    ASSERT_TRUE(db->DBActual());
    // Attribute 16 makes id an auto-increment key, the same bit EsClaveGuid checks as
    // kAutoIncrField.
    ASSERT_TRUE(db->Generar("T", "id", 4, vb::Variant(0), 16));
    ASSERT_TRUE(db->Generar("T", "nombre", 10, vb::Variant("")));
    // A bare insert answers the rows changed, 1; given both table and column it answers the new
    // key, 2 for the second row.
    EXPECT_EQ(db->ExecuteSQL("Insert Into T (nombre) Values ('a')"), 1);
    EXPECT_EQ(db->ExecuteSQL("Insert Into T (nombre) Values ('b')", nullptr, "T", "id"), 2);
    // Only one of table and column: the rows changed.
    EXPECT_EQ(db->ExecuteSQL("Update T set nombre='x'", nullptr, "T"), 2);
    cls_Db_Control::ResultadoSQL r;
    // Bad SQL answers 0 and leaves the error number and text in the result.
    EXPECT_EQ(db->ExecuteSQL("Insrt Int T", &r), 0);
    EXPECT_TRUE(r.fallo);
    EXPECT_NE(r.numero, 0);
    EXPECT_FALSE(r.descripcion.empty());
}

TEST_F(Ejecucion, LaClaveNuevaEsLaDeEstaFilaAunqueOtraConexionInserteDespues) {
    auto db = Abrir("k.mdb");
    db->Generar("T", "id", 4, vb::Variant(0), 16);
    db->Generar("T", "nombre", 10, vb::Variant(""));
    auto otra = Abrir("k.mdb");
    // The key returned belongs to this insert; the other connection's later insert does not change
    // what it names.
    const auto mia = db->ExecuteSQL("Insert Into T (nombre) Values ('mia')", nullptr, "T", "id");
    otra->ExecuteSQL("Insert Into T (nombre) Values ('otra')");
    auto rs = db->OpenRSDAO("SELECT nombre FROM T WHERE id = " + std::to_string(mia));
    ASSERT_TRUE(rs);
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "mia");
}

TEST_F(Ejecucion, OpenRecordsetDevuelveSiempreUnControl) {
    auto db = Abrir("r.mdb");
    // Even for a missing table a control comes back, holding no recordset, with the engine error
    // in ErrUltimo.
    auto c = db->OpenRecordset("SELECT * FROM NoExiste");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->rs());
    EXPECT_EQ(db->ErrUltimo, jet::err::kNoSuchTableOrQuery);
}

using Esquema = BasePrueba;

TEST_F(Esquema, GenerarCreaAnadeYRellenaNulos) {
    auto db = Abrir("s.mdb");
    // Declaring the first column creates the table.
    EXPECT_TRUE(db->Generar("Art", "Id", 4, vb::Variant(0)));
    EXPECT_TRUE(db->ExisteTabla("Art"));
    db->ExecuteSQL("Insert Into Art (Id) Values (1)");
    db->ExecuteSQL("Insert Into Art (Id) Values (2)");
    // New columns on a table with rows: the numeric default reaches every row, text gets ''.
    EXPECT_TRUE(db->Generar("Art", "Stock", 4, vb::Variant(0)));
    // The last argument gives the text column its size, 40, checked below.
    EXPECT_TRUE(db->Generar("Art", "Nombre", 10, vb::Variant(""), 0, false, 40));
    auto rs = db->OpenRSDAO("SELECT count(*) FROM Art WHERE Stock = 0 AND Nombre = ''");
    EXPECT_EQ(vb::CLng(rs->Value(0)), 2);
    // Nulls of existing columns are filled when declared again, also in the only row of
    // a table, written inside a transaction not yet committed.
    {
        auto ws = jet::DBEngine::Default().Workspaces(0);
        ws->BeginTrans();
        db->ExecuteSQL("Delete From Art");
        db->ExecuteSQL("Insert Into Art (Id, Stock, Nombre) Values (3, Null, Null)");
        // Both declarations run inside the open transaction and still fill the row's nulls with 0
        // and '', which are visible after the commit.
        EXPECT_TRUE(db->Generar("Art", "Stock", 4, vb::Variant(0)));
        EXPECT_TRUE(db->Generar("Art", "Nombre", 10, vb::Variant(""), 0, false, 40));
        ws->CommitTrans();
        auto llenas = db->OpenRSDAO("SELECT count(*) FROM Art WHERE Id = 3 AND Stock = 0 AND Nombre = ''");
        EXPECT_EQ(vb::CLng(llenas->Value(0)), 1);
    }
    // Declared again: nothing changes, still True.
    EXPECT_TRUE(db->Generar("Art", "Nombre", 10, vb::Variant(""), 0, false, 40));
    EXPECT_EQ(db->CAmpo(db->TAbla("Art"), "Nombre")->Size(), 40);
    // An empty column name and an object with no open database both answer false.
    EXPECT_FALSE(db->Generar("Art", "", 10, vb::Variant("")));
    cls_Db_Control sin_abrir;
    EXPECT_FALSE(sin_abrir.Generar("Art", "X", 10, vb::Variant("")));
}

TEST_F(Esquema, ConvierteElTipoSoloConRecomprobacion) {
    auto db = Abrir("c.mdb");
    // Type 3 creates Cod as Integer; it holds 7 and is indexed by IxCod.
    db->Generar("T", "Cod", 3, vb::Variant(0));
    db->Generar("T", "Otro", 10, vb::Variant(""));
    db->ExecuteSQL("Insert Into T (Cod, Otro) Values (7, 'x')");
    db->CrearIndice("T", "IxCod", false, {"Cod"});
    // Declared as type 4 without the re-check flag, Cod stays Integer and the call still answers
    // true.
    EXPECT_TRUE(db->Generar("T", "Cod", 4, vb::Variant(0)));
    EXPECT_EQ(db->CAmpo(db->TAbla("T"), "Cod")->Type(), jet::JetType::Integer);
    // With the re-check flag the column is converted: it ends as Long holding 7 with no tmpsys_Cod
    // left, its index is found under tmpsys_IxCod, and this call answers false.
    EXPECT_FALSE(db->Generar("T", "Cod", 4, vb::Variant(0), 0, true));
    auto td = db->TAbla("T");
    ASSERT_TRUE(db->CAmpo(td, "Cod"));
    EXPECT_EQ(db->CAmpo(td, "Cod")->Type(), jet::JetType::Long);
    EXPECT_FALSE(db->CAmpo(td, "tmpsys_Cod"));
    EXPECT_TRUE(td->Indexes().Find("tmpsys_IxCod"));
    auto rs = db->OpenRSDAO("SELECT Cod FROM T");
    EXPECT_EQ(vb::CLng(rs->Value(0)), 7);
}

TEST_F(Esquema, ColumnaGuidAutomaticaDaUnGuidACadaFila) {
    auto db = Abrir("g.mdb");
    db->Generar("Cli", "Id", 4, vb::Variant(0));
    auto ws = jet::DBEngine::Default().Workspaces(0);
    ws->BeginTrans();
    // 1200 rows go in under one transaction before the GUID key column is added.
    for (int i = 0; i < 1200; ++i) db->ExecuteSQL("Insert Into Cli (Id) Values (" + std::to_string(i) + ")");
    ws->CommitTrans();
    // Type 15 with attribute 16 adds a GUID key: each of the 1200 rows gets a key, all distinct,
    // and a later insert gets a braced 38-character GUID from the engine.
    EXPECT_TRUE(db->Generar("Cli", "cliGuid", 15, vb::Variant(""), 16));
    auto rs = db->OpenRSDAO("SELECT count(*), count(cliGuid) FROM Cli");
    EXPECT_EQ(vb::CLng(rs->Value(1)), 1200);
    auto distintos = db->OpenRSDAO("SELECT count(*) FROM (SELECT DISTINCT cliGuid FROM Cli)");
    EXPECT_EQ(vb::CLng(distintos->Value(0)), 1200);
    db->ExecuteSQL("Insert Into Cli (Id) Values (5000)");
    auto nueva = db->OpenRSDAO("SELECT cliGuid FROM Cli WHERE Id = 5000");
    EXPECT_EQ(vb::NzStr(nueva->Value(0)).size(), 38u);
}

// What a GUID key must look like, however it was made: the engine's GUID type with the
// auto-increment bit and the GenGUID() default, as the file's own catalogue keeps it.
static void EsClaveGuid(const std::shared_ptr<cls_Db_Control>& db, const char* tabla, const char* campo) {
    // The default is compared upper-cased, so GenGUID() in any case passes.
    auto f = db->CAmpo(db->TAbla(tabla), campo);
    ASSERT_TRUE(f) << tabla;
    EXPECT_EQ(f->Type(), jet::JetType::Guid) << tabla;
    EXPECT_EQ(f->Size(), 16) << tabla;
    EXPECT_EQ(f->Attributes() & jet::attr::kAutoIncrField, jet::attr::kAutoIncrField) << tabla;
    EXPECT_EQ(vb::UCase(f->DefaultValue()), "GENGUID()") << tabla;
}

TEST_F(Esquema, ClaveGuidIgualEnTablaNuevaYEnTablaExistente) {
    auto db = Abrir("k.mdb");
    // Made with the table, and added to a table that has rows.
    ASSERT_TRUE(db->Generar("Nueva", "Clave", 15, vb::Variant(""), 16));
    ASSERT_TRUE(db->Generar("Nueva", "Id", 4, vb::Variant(0)));
    ASSERT_TRUE(db->Generar("Vieja", "Id", 4, vb::Variant(0)));
    db->ExecuteSQL("Insert Into Vieja (Id) Values (1)");
    ASSERT_TRUE(db->Generar("Vieja", "Clave", 15, vb::Variant(""), 16));
    for (const char* t : {"Nueva", "Vieja"}) {
        EsClaveGuid(db, t, "Clave");
        // Declared again, with and without re-check: nothing to do, and True.
        EXPECT_TRUE(db->Generar(t, "Clave", 15, vb::Variant(""), 16)) << t;
        EXPECT_TRUE(db->Generar(t, "Clave", 15, vb::Variant(""), 16, true)) << t;
        // New rows get their key from the engine, whether written by SQL or a recordset.
        db->ExecuteSQL(std::string("Insert Into ") + t + " (Id) Values (2)");
        auto rs = db->OpenRSDAO(std::string("SELECT * FROM ") + t);
        ASSERT_TRUE(rs) << t;
        rs->AddNew();
        rs->SetValue("Id", vb::Variant(3));
        rs->Update();
    }
    // The same as the file keeps it, read by another object; every key reads back.
    db.reset();
    auto otra = Abrir("k.mdb");
    for (const char* t : {"Nueva", "Vieja"}) {
        EsClaveGuid(otra, t, "Clave");
        auto rs = otra->OpenRSDAO(std::string("SELECT Id, Clave FROM ") + t + " ORDER BY Id");
        ASSERT_TRUE(rs) << t;
        int filas = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++filas)
            EXPECT_EQ(vb::NzStr(rs->Value("Clave")).size(), 38u) << t << " " << vb::CStr(rs->Value("Id"));
        // Vieja holds rows 1, 2 and 3, Nueva only 2 and 3.
        EXPECT_EQ(filas, std::string(t) == "Vieja" ? 3 : 2) << t;
    }
}

TEST_F(Esquema, ClaveGuidSinDefectoGenGuidSeConvierteUnaSolaVez) {
    // A file whose GUID key carries the auto-increment bit but not the GenGUID() default:
    // its declaration must end, give the default, and give every row a key.
    auto db = Abrir("r.mdb");
    {
        // Built straight through the engine: Clave is a 16-byte GUID with the auto-increment bit
        // but no default.
        auto base = db->DBActual();
        auto td = base->CreateTableDef("Cli");
        auto id = td->CreateField("Id", jet::JetType::Long);
        td->Fields().Append(id);
        auto f = td->CreateField("Clave", jet::JetType::Guid, 16);
        f->Attributes(jet::attr::kAutoIncrField);
        td->Fields().Append(f);
        base->TableDefs().Append(td);
    }
    for (int i = 0; i < 3; ++i) db->ExecuteSQL("Insert Into Cli (Id) Values (" + std::to_string(i) + ")");
    for (bool recomprobar : {false, true}) {
        // Both with and without re-check the declaration answers true and leaves the key in the
        // form EsClaveGuid expects.
        EXPECT_TRUE(db->Generar("Cli", "Clave", 15, vb::Variant(""), 16, recomprobar)) << recomprobar;
        EsClaveGuid(db, "Cli", "Clave");
    }
    // Each of the three rows ends with its own non-null key.
    auto rs = db->OpenRSDAO("SELECT count(*) FROM (SELECT DISTINCT Clave FROM Cli WHERE Clave IS NOT NULL)");
    EXPECT_EQ(vb::CLng(rs->Value(0)), 3);
}

TEST_F(Esquema, ColumnaGuidSinDefectoQuedaNulaNuncaCero) {
    auto db = Abrir("n.mdb");
    // Type 15 without attribute 16 makes a plain GUID column with no default.
    ASSERT_TRUE(db->Generar("Primera", "Ref", 15, vb::Variant("")));
    db->ExecuteSQL("Insert Into Primera (Ref) Values (Null)");
    ASSERT_TRUE(db->Generar("T", "Id", 4, vb::Variant(0)));
    db->ExecuteSQL("Insert Into T (Id) Values (1)");
    db->ExecuteSQL("Insert Into T (Id) Values (2)");
    // Added to T with two rows, the column is left null in both; only row 2 is then given a fixed
    // GUID.
    ASSERT_TRUE(db->Generar("T", "Ref", 15, vb::Variant("")));
    const std::string puesto = "{0A1B2C3D-0000-4000-8000-00000000000F}";
    db->ExecuteSQL("Update T Set Ref = '" + puesto + "' Where Id = 2");
    // Declared again: the null fill leaves GUID columns alone.
    EXPECT_TRUE(db->Generar("T", "Ref", 15, vb::Variant("")));
    EXPECT_TRUE(db->Generar("Primera", "Ref", 15, vb::Variant("")));
    for (const char* t : {"Primera", "T"}) {
        auto f = db->CAmpo(db->TAbla(t), "Ref");
        ASSERT_TRUE(f) << t;
        // The declarations add no default.
        EXPECT_EQ(f->DefaultValue(), "") << t;
    }
    auto rs = db->OpenRSDAO("SELECT Ref FROM T ORDER BY Id");
    ASSERT_TRUE(rs && !rs->Eof());
    // Row 1 stays null, not a zero GUID, and row 2 keeps the value written.
    EXPECT_TRUE(rs->Value("Ref").IsNull());
    rs->MoveNext();
    EXPECT_EQ(vb::NzStr(rs->Value("Ref")), puesto);
    auto primera = db->OpenRSDAO("SELECT Ref FROM Primera");
    ASSERT_TRUE(primera && !primera->Eof());
    EXPECT_TRUE(primera->Value("Ref").IsNull());
}

TEST_F(Esquema, IndicesSeRehacenSoloCuandoCambian) {
    auto db = Abrir("i.mdb");
    db->Generar("T", "a", 4, vb::Variant(0));
    db->Generar("T", "b", 4, vb::Variant(0));
    // Each case redeclares Ix on T and states how it must end; unico_final differs from unico
    // where a unique index is kept unique.
    struct Caso { const char* que; bool unico; bool primario; std::vector<std::string> campos; bool unico_final; };
    const Caso casos[] = {
        {"nuevo", false, false, {"a", "b"}, false},
        {"igual en otras mayúsculas", false, false, {"A", "B"}, false},
        {"otro orden", false, false, {"b", "a"}, false},
        {"único sobre no único", true, false, {"b", "a"}, true},
        {"no único sobre único se queda único", false, false, {"b", "a"}, true},
        {"primario siempre único", false, true, {"a"}, true},
    };
    // A field list in other case counts as equal; another field order rebuilds; a non-unique
    // declaration over a unique index leaves it unique, and a primary index is always unique.
    for (const auto& c : casos) {
        EXPECT_TRUE(c.unico ? db->CrearIndiceUnico("T", "Ix", c.primario, c.campos)
                            : db->CrearIndice("T", "Ix", c.primario, c.campos))
            << c.que;
        auto ix = db->TAbla("T")->Indexes().Find("Ix");
        ASSERT_TRUE(ix) << c.que;
        EXPECT_EQ(ix->Unique(), c.unico_final) << c.que;
        EXPECT_EQ(ix->Primary(), c.primario) << c.que;
        ASSERT_EQ(ix->Fields().Count(), static_cast<int>(c.campos.size())) << c.que;
    }
    // A new primary index under another name replaces the old primary one.
    EXPECT_TRUE(db->CrearIndice("T", "PK", true, {"b"}));
    EXPECT_FALSE(db->TAbla("T")->Indexes().Find("Ix"));
    EXPECT_FALSE(db->CrearIndice("NoHay", "Ix", false, {"a"}));
}

TEST_F(Esquema, ConsultasTablasYCampos) {
    auto db = Abrir("q.mdb");
    db->Generar("T", "a", 4, vb::Variant(0));
    db->Generar("T", "b", 4, vb::Variant(0));
    EXPECT_TRUE(db->CrearQueryDef("SELECT a FROM T", "Q", false));
    EXPECT_TRUE(db->ExisteQUERY("q"));
    // A stored query answers to ExisteTabla and ExisteCampo like a table, and its name matches
    // without regard to case.
    EXPECT_TRUE(db->ExisteTabla("Q"));
    EXPECT_TRUE(db->ExisteCampo("Q", "a"));
    // Neither flag: the stored text stays.
    EXPECT_TRUE(db->CrearQueryDef("SELECT a AS b FROM T", "Q", false));
    EXPECT_FALSE(db->ExisteCampo("Q", "b"));
    // The fourth argument true replaces the stored text, so Q then has field b.
    EXPECT_TRUE(db->CrearQueryDef("SELECT a AS b FROM T", "Q", false, true));
    EXPECT_TRUE(db->ExisteCampo("Q", "b"));
    EXPECT_FALSE(db->CambiaCampo("T", "a", "z"));
    // After CambiaCampo the column is found under its new name z.
    EXPECT_TRUE(db->ExisteCampo("T", "z"));
    EXPECT_TRUE(db->BorrarCampo("T", "z"));
    EXPECT_FALSE(db->ExisteCampo("T", "z"));
    EXPECT_TRUE(db->BorrarTabla("T"));
    EXPECT_FALSE(db->ExisteTabla("T"));
}
