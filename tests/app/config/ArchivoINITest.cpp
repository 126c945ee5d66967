/*
 * Tests for the INI profile functions in PerfilINI, for the ArchivoINI setting loader built on
 * them, and for the read-only clsFuncionesArchivosINI reader. Each test writes a file into the
 * fixture's folder with EscribirArchivo and Ruta, calls the code under test, then checks the
 * result either through the returned values or by reading the file back, raw with LeerArchivo or
 * through PerfilINI::Leer. The ArchivoINI tests read through PerfilINI directly, so they see what
 * was stored, not what ArchivoINI converts on load.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EntornoPrueba.h"
#include "app/config/Almacenes.h"
#include "app/config/PerfilINI.h"
#include "app/config/Secretos.h"
#include "platform/vb/Convert.h"

namespace {

class PerfilINITest : public EntornoPrueba {};

// One row of the read table. A null expected value means Leer must return an empty optional.
struct CasoLectura {
    const char* seccion;
    const char* clave;
    const char* esperado;  // nullptr: missing
};

// Names match without regard to case, even across the two headers of the repeated section. Clave1
// appears three times and the first value wins, so later lines never override earlier ones. Both
// quote styles are stripped, but the blanks inside double quotes are kept. A line with no '='
// defines no key.
TEST_F(PerfilINITest, MatchesNamesWithoutCaseAndTrimsAndUnquotesValues) {
    const auto ini = Ruta("a.ini");
    EscribirArchivo(ini,
                    "; comentario\r\n"
                    "[ Opciones ]\r\n"
                    "  Clave1 =  valor con blancos  \r\n"
                    "Comillas=\"  dentro  \"\r\n"
                    "Simples='x'\r\n"
                    "Vacia=\r\n"
                    "Contraseña=ñ\r\n"
                    "Clave1=segunda\r\n"
                    "sin igual\r\n"
                    "[OPCIONES]\r\n"
                    "Otra=de la seccion repetida\r\n"
                    "Clave1=tercera\r\n");
    const CasoLectura casos[] = {
        {"opciones", "CLAVE1", "valor con blancos"},
        {"OPCIONES", "comillas", "  dentro  "},
        {"Opciones", "simples", "x"},
        {"Opciones", "Vacia", ""},
        {"OPCIONES", "CONTRASEÑA", "ñ"},
        {"opciones", "otra", "de la seccion repetida"},
        {"Opciones", "sin igual", nullptr},
        {"Opciones", "Falta", nullptr},
        {"NoHay", "Clave1", nullptr},
    };
    for (const auto& c : casos) {
        auto v = PerfilINI::Leer(ini, c.seccion, c.clave);
        if (c.esperado) {
            // ASSERT stops this case before the next line dereferences an empty optional.
            ASSERT_TRUE(v.has_value()) << c.seccion << "/" << c.clave;
            EXPECT_EQ(*v, c.esperado) << c.seccion << "/" << c.clave;
        } else {
            EXPECT_FALSE(v.has_value()) << c.seccion << "/" << c.clave;
        }
    }
    // A missing file reads as an absent key, not as an error.
    EXPECT_FALSE(PerfilINI::Leer(Ruta("no_existe.ini"), "a", "b").has_value());
}

// Escribir keeps the key's original spelling and replaces only its value. A new key in an existing
// section goes after the section's last key, before the blank line. A new section is appended
// after a blank line. Lines it adds copy the file's CRLF endings, and the inline "; nota" and the
// header comment survive untouched.
TEST_F(PerfilINITest, WritesInPlaceAndKeepsCommentsUnknownKeysAndLineEnds) {
    const auto ini = Ruta("b.ini");
    EscribirArchivo(ini,
                    "; cabecera\r\n"
                    "[General]\r\n"
                    "NombreTPV=TPV\r\n"
                    "Desconocida=1 ; nota\r\n"
                    "\r\n"
                    "[Otra]\r\n"
                    "X=1\r\n");
    ASSERT_TRUE(PerfilINI::Escribir(ini, "GENERAL", "nombretpv", "CAJA 2"));
    ASSERT_TRUE(PerfilINI::Escribir(ini, "general", "IDTPV", "7"));
    ASSERT_TRUE(PerfilINI::Escribir(ini, "Nueva", "K", "v"));
    EXPECT_EQ(LeerArchivo(ini),
              "; cabecera\r\n"
              "[General]\r\n"
              "NombreTPV=CAJA 2\r\n"
              "Desconocida=1 ; nota\r\n"
              "IDTPV=7\r\n"
              "\r\n"
              "[Otra]\r\n"
              "X=1\r\n"
              "\r\n"
              "[Nueva]\r\n"
              "K=v\r\n");
}

// With no file to copy from, line ends are plain '\n', and the missing intermediate folders are
// created.
TEST_F(PerfilINITest, CreatesMissingFileAndFolder) {
    const auto ini = Ruta("sub/dir/nuevo.ini");
    ASSERT_TRUE(PerfilINI::Escribir(ini, "S", "K", "v"));
    EXPECT_EQ(LeerArchivo(ini), "[S]\nK=v\n");
}

// The file bytes are not valid UTF-8, so it is read as CP1252 while the lookup key is given in
// UTF-8. After any write, the whole file, including untouched lines, is UTF-8.
TEST_F(PerfilINITest, ReadsCp1252FilesAndWritesThemBackAsUtf8) {
    const auto ini = Ruta("ansi.ini");
    EscribirArchivo(ini, "[Preguntas]\nPREA\xF1o=A\xD1O?\n");
    EXPECT_EQ(PerfilINI::Leer(ini, "preguntas", "PREA\xC3\xB1o").value_or("-"), "A\xC3\x91O?");
    ASSERT_TRUE(PerfilINI::Escribir(ini, "Preguntas", "PREMes", "MES?"));
    EXPECT_EQ(LeerArchivo(ini), "[Preguntas]\nPREA\xC3\xB1o=A\xC3\x91O?\nPREMes=MES?\n");
}

// Both texts have the same length, so a reader that reuses an earlier read while the size is
// unchanged would return "uno" here.
TEST_F(PerfilINITest, SeesWhatAnotherWriterPutInTheFile) {
    const auto ini = Ruta("c.ini");
    EscribirArchivo(ini, "[S]\nK=uno\n");
    EXPECT_EQ(*PerfilINI::Leer(ini, "S", "K"), "uno");
    // Same size, written in place by someone else: the next read sees it.
    EscribirArchivo(ini, "[S]\nK=dos\n");
    EXPECT_EQ(*PerfilINI::Leer(ini, "S", "K"), "dos");
}

// Two forked children each add 40 distinct keys to the same section. All 80 keys, Base and the
// leading comment must survive, so no child's read-modify-write may overwrite lines another child
// added in the meantime.
TEST_F(PerfilINITest, TwoProcessesWritingDifferentKeysLoseNothing) {
    const auto ini = Ruta("concurrente.ini");
    EscribirArchivo(ini, "; compartido\n[Comun]\nBase=1\n");
    constexpr int kClaves = 40;
    pid_t hijos[2];
    for (int p = 0; p < 2; ++p) {
        hijos[p] = ::fork();
        ASSERT_GE(hijos[p], 0);
        // Child branch. _exit skips the parent's test-framework teardown, and the exit status is 0
        // only if every Escribir returned true.
        if (hijos[p] == 0) {
            bool ok = true;
            for (int i = 0; i < kClaves; ++i)
                ok &= PerfilINI::Escribir(ini, "Comun", "P" + std::to_string(p) + "_" + std::to_string(i), std::to_string(i));
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t h : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(h, &estado, 0), h);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kClaves; ++i)
            EXPECT_EQ(PerfilINI::Leer(ini, "Comun", "P" + std::to_string(p) + "_" + std::to_string(i)).value_or("falta"),
                      std::to_string(i));
    EXPECT_EQ(PerfilINI::Leer(ini, "Comun", "Base").value_or(""), "1");
    // rfind with position 0 can only match at the start, so this checks the file still begins with
    // the comment.
    EXPECT_EQ(LeerArchivo(ini).rfind("; compartido\n", 0), 0u);
}

// Borrar removes a single key line, and BorrarSeccion removes the header together with its keys.
// Both match names without case.
TEST_F(PerfilINITest, DeletesKeysAndSections) {
    const auto ini = Ruta("d.ini");
    EscribirArchivo(ini, "[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(PerfilINI::Borrar(ini, "a", "X"));
    ASSERT_TRUE(PerfilINI::BorrarSeccion(ini, "b"));
    EXPECT_EQ(LeerArchivo(ini), "[A]\ny=2\n");
    EXPECT_FALSE(PerfilINI::ExisteSeccion(ini, "B"));
}

// Points m_ini at rovor.ini inside the test folder. Valor reads the stored text straight from the
// file, and "<falta>" marks a key that is absent.
class ArchivoINITest : public EntornoPrueba {
protected:
    void SetUp() override {
        EntornoPrueba::SetUp();
        m_ini.NombreArchivo(Ruta("rovor.ini").string());
    }
    std::string Valor(const char* seccion, const char* clave) {
        return PerfilINI::Leer(Ruta("rovor.ini"), seccion, clave).value_or("<falta>");
    }
    ArchivoINI m_ini;
};

// Text mode: a stored value is loaded as is. An empty or missing value takes the default and
// writes it back. A stored "_" loads as empty text, but the file keeps the "_".
TEST_F(ArchivoINITest, LoadingATextSettingUsesTheStoredValueOrWritesTheDefault) {
    EscribirArchivo(Ruta("rovor.ini"), "[S]\nGuardado=hola\nVacio=\nGuion=_\n");
    struct Caso {
        const char* clave;
        const char* esperado;
        const char* en_archivo;
    } casos[] = {
        {"Guardado", "hola", "hola"},
        {"Vacio", "defecto", "defecto"},
        {"Falta", "defecto", "defecto"},
        {"Guion", "", "_"},
    };
    for (const auto& c : casos) {
        vb::Variant v;
        bool b = false;
        // Positional arguments: target, default, key, section, boolean mode, boolean target,
        // boolean default.
        m_ini.Cargar_Valor(v, vb::Variant("defecto"), c.clave, "S", false, b, false);
        EXPECT_EQ(vb::CStr(v), c.esperado) << c.clave;
        EXPECT_EQ(Valor("S", c.clave), c.en_archivo) << c.clave;
    }
}

// Boolean mode: VERDADERO, -1 and True load as true, while falso and 0 load as false. The Spanish
// words are rewritten as -1 or 0, but "True" stays. The unknown "quizas" loads false despite a
// true default and is left in the file. A missing key takes the default and stores it as -1 or 0.
TEST_F(ArchivoINITest, BooleanWordsAndNumbersLoadAndAreRewritten) {
    EscribirArchivo(Ruta("rovor.ini"), "[B]\nA=VERDADERO\nB=falso\nC=-1\nD=0\nE=True\nF=quizas\n");
    struct Caso {
        const char* clave;
        bool defecto;
        bool esperado;
        const char* en_archivo;
    } casos[] = {
        {"A", false, true, "-1"},   {"B", true, false, "0"},   {"C", false, true, "-1"},
        {"D", true, false, "0"},    {"E", false, true, "True"}, {"F", true, false, "quizas"},
        {"Falta", true, true, "-1"}, {"Falta2", false, false, "0"},
    };
    for (const auto& c : casos) {
        vb::Variant v;
        // b starts opposite to the expected value, so a passing check proves the call set it.
        bool b = !c.esperado;
        m_ini.Cargar_Valor(v, vb::Variant(), c.clave, "B", true, b, c.defecto);
        EXPECT_EQ(b, c.esperado) << c.clave;
        EXPECT_EQ(Valor("B", c.clave), c.en_archivo) << c.clave;
    }
    bool verdadero = true;
    vb::Variant nada;
    // With the first argument true, the current true value is saved as -1. Loading the missing key
    // would have stored the false default as 0.
    m_ini.CargarGrabar(true, nada, vb::Variant(), "G", "B", true, verdadero, false);
    EXPECT_EQ(Valor("B", "G"), "-1");
}

// The ninth argument forces the default over a stored value. The eighth checks the stored path:
// "C:\datos\x.mdb" is accepted, while a value with '<' and '|' is replaced by the default, which
// is also written back.
TEST_F(ArchivoINITest, ResetAndPathCheckWriteTheDefaultBack) {
    EscribirArchivo(Ruta("rovor.ini"), "[S]\nR=viejo\nRuta=C:\\datos\\x.mdb\nMala=a<b|c\n");
    vb::Variant v;
    bool b = false;
    m_ini.Cargar_Valor(v, vb::Variant("nuevo"), "R", "S", false, b, false, false, true);
    EXPECT_EQ(vb::CStr(v), "nuevo");
    EXPECT_EQ(Valor("S", "R"), "nuevo");
    m_ini.Cargar_Valor(v, vb::Variant("def"), "Ruta", "S", false, b, false, true);
    EXPECT_EQ(vb::CStr(v), "C:\\datos\\x.mdb");
    m_ini.Cargar_Valor(v, vb::Variant("def"), "Mala", "S", false, b, false, true);
    EXPECT_EQ(vb::CStr(v), "def");
    EXPECT_EQ(Valor("S", "Mala"), "def");
}

// Type 5 parses both decimal comma and point, and type 6 gives the same currency for both. Type 3
// yields Empty for non-numeric text and an Integer variant for an empty value. Type 8 returns
// text, with Falso read as "0". A missing key returns the default without writing unless the
// seventh flag is set. Existe_Clave, which takes the key first, reports false for a key stored
// with an empty value.
TEST_F(ArchivoINITest, LeeValorConvertsByTypeCode) {
    EscribirArchivo(Ruta("rovor.ini"), "[N]\nComa=12,5\nPunto=12.5\nTexto=abc\nEntero=42\nVacio=\nBool=Falso\n");
    EXPECT_DOUBLE_EQ(vb::CDbl(m_ini.LeeValor("N", "Coma", 5, "")), 12.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(m_ini.LeeValor("N", "Punto", 5, "")), 12.5);
    EXPECT_EQ(vb::CCur(m_ini.LeeValor("N", "Coma", 6, "")), vb::CCur(m_ini.LeeValor("N", "Punto", 6, "")));
    EXPECT_TRUE(m_ini.LeeValor("N", "Texto", 3, "").IsEmpty());
    EXPECT_EQ(vb::CLng(m_ini.LeeValor("N", "Entero", 3, "")), 42);
    EXPECT_EQ(m_ini.LeeValor("N", "Vacio", 3, "").Type(), vb::VarType::Integer);
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("N", "Bool", 8, "")), "0");
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("N", "Entero", 8, "")), "42");
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("N", "Falta", 8, "inicial")), "inicial");
    EXPECT_EQ(Valor("N", "Falta"), "<falta>");
    m_ini.LeeValor("N", "Creada", 8, "", false, false, true);
    EXPECT_EQ(Valor("N", "Creada"), "");
    EXPECT_TRUE(m_ini.Existe_Clave("Entero", "N"));
    EXPECT_FALSE(m_ini.Existe_Clave("Creada", "N"));
}

// 3000 characters are written and 2047 come back.
TEST_F(ArchivoINITest, LongValuesAreCutAt2047Characters) {
    m_ini.EscribeValor("L", "K", vb::Variant(std::string(3000, 'x')));
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("L", "K", 8, "")).size(), 2047u);
}

// The eleventh Cargar_Valor argument stores the value encoded as base64. LeeValor's ninth flag
// decodes it, and adding the eighth flag returns the stored text as is.
TEST_F(ArchivoINITest, EncodedSettingsAreStoredAsBase64OfTheirAnsiBytes) {
    vb::Variant v;
    bool b = false;
    m_ini.Cargar_Valor(v, vb::Variant("Año"), "Cod", "E", false, b, false, false, false, false, true);
    EXPECT_EQ(vb::CStr(v), "Año");
    EXPECT_EQ(Valor("E", "Cod"), "QfFv");  // 'A' 0xF1 'o'
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("E", "Cod", 8, "", false, false, false, false, true)), "Año");
    EXPECT_EQ(vb::CStr(m_ini.LeeValor("E", "Cod", 8, "", false, false, false, true, true)), "QfFv");
}

// An ArchivoINI with no file name writes to Almacenes::PerfilMaquina().
TEST_F(ArchivoINITest, WithoutFileNameTheMachineProfileIsUsed) {
    ArchivoINI perfil;
    ASSERT_TRUE(perfil.EscribeValor("FEROLTTPV", "Empresa", vb::Variant("Bar Pepe")));
    EXPECT_EQ(PerfilINI::Leer(Almacenes::PerfilMaquina(), "FEROLTTPV", "Empresa").value_or(""), "Bar Pepe");
}

// The fourth argument goes to the main file until a language file is named, then only to that
// file, leaving the main file's value as it was.
TEST_F(ArchivoINITest, LanguageFlagTargetsTheLanguageFileWhenOneIsSet) {
    m_ini.EscribeValor("T", "K", vb::Variant("principal"), true);
    EXPECT_EQ(Valor("T", "K"), "principal");
    m_ini.NombreArchivoIdioma(Ruta("idioma.lng").string());
    m_ini.EscribeValor("T", "K", vb::Variant("idioma"), true);
    EXPECT_EQ(PerfilINI::Leer(Ruta("idioma.lng"), "T", "K").value_or(""), "idioma");
    EXPECT_EQ(Valor("T", "K"), "principal");
}

// Keys are found in any section and without case. Unlike PerfilINI::Leer, the later occurrence
// wins ("dos" over "uno"). A value with a second '=' is not taken, so that answer slot keeps
// "previo". Answers line up with the names by position.
TEST_F(ArchivoINITest, ReadNoSectionFindsKeysAnywhereAndKeepsTheLaterValue) {
    EscribirArchivo(Ruta("rovor.ini"), "[A]\nServidor=uno\n[B]\nservidor=dos\nPuerto=25\nmal=a=b\n");
    std::vector<std::string> respuestas{"", "", "previo"};
    m_ini.ReadNoSection({"SERVIDOR", "puerto", "mal"}, respuestas);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"dos", "25", "previo"}));
}

// With the last two arguments, CargarGrabar returns true when the stored value is not numeric and
// false when it is.
TEST_F(ArchivoINITest, IntegerCheckOfCargarGrabarReportsANonNumericValue) {
    EscribirArchivo(Ruta("rovor.ini"), "[N]\nMalo=abc\nBueno=5\n");
    vb::Variant v;
    bool b = false;
    EXPECT_TRUE(m_ini.CargarGrabar(false, v, vb::Variant(std::int16_t{78}), "Malo", "N", false, b, false, false, false,
                                   false, true, 78));
    EXPECT_FALSE(m_ini.CargarGrabar(false, v, vb::Variant(std::int16_t{78}), "Bueno", "N", false, b, false, false,
                                    false, false, true, 78));
}

// A clear code in the file is replaced by a protected form that Coincide matches only against that
// code. A later load returns the stored form unchanged. A missing key stores the default in
// protected form, and an empty default stores an empty value.
TEST_F(ArchivoINITest, ComparedCodesAreStoredHashedAndClearOnesMigrate) {
    EscribirArchivo(Ruta("rovor.ini"), "[ClaveBloqueo]\nClaveBloqueo=4321\n");
    std::string guardada = m_ini.CargarClaveProtegida("ClaveBloqueo", "ClaveBloqueo", "1234");
    EXPECT_TRUE(Secretos::EsProtegida(guardada));
    EXPECT_EQ(Valor("ClaveBloqueo", "ClaveBloqueo"), guardada);
    EXPECT_TRUE(Secretos::Coincide(guardada, "4321"));
    EXPECT_FALSE(Secretos::Coincide(guardada, "1234"));
    // A second load leaves the hash as it is.
    EXPECT_EQ(m_ini.CargarClaveProtegida("ClaveBloqueo", "ClaveBloqueo", "1234"), guardada);
    // Missing: the default code, hashed; empty default: no code at all.
    EXPECT_TRUE(Secretos::Coincide(m_ini.CargarClaveProtegida("OPCIONES", "Clv", "123"), "123"));
    EXPECT_EQ(m_ini.CargarClaveProtegida("OPCIONES", "Activar_Gestion_Clave", ""), "");
    EXPECT_EQ(Valor("OPCIONES", "Activar_Gestion_Clave"), "");
}

// CargarSecreto moves the value out of rovor.ini into the file at RutaSecretos, created with mode
// 0600, and leaves the other keys in place. Later loads and GrabarSecreto use only that file.
TEST_F(ArchivoINITest, CredentialsLiveOnlyInThePrivateSecretsFile) {
    EscribirArchivo(Ruta("rovor.ini"), "[Mis_Datos_SMS]\nSMS_Usuario=u\nSMS_Contraseña=secreta\n");
    EXPECT_EQ(m_ini.CargarSecreto("Mis_Datos_SMS", "SMS_Contraseña", ""), "secreta");
    EXPECT_EQ(LeerArchivo(Ruta("rovor.ini")).find("secreta"), std::string::npos);
    EXPECT_EQ(Valor("Mis_Datos_SMS", "SMS_Usuario"), "u");
    struct stat st {};
    ASSERT_EQ(::stat(m_ini.RutaSecretos().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(m_ini.CargarSecreto("Mis_Datos_SMS", "SMS_Contraseña", ""), "secreta");
    ASSERT_TRUE(m_ini.GrabarSecreto("Mis_Datos_SMS", "SMS_Contraseña", "otra"));
    EXPECT_EQ(m_ini.CargarSecreto("Mis_Datos_SMS", "SMS_Contraseña", ""), "otra");
    EXPECT_EQ(Valor("Mis_Datos_SMS", "SMS_Contraseña"), "<falta>");
}

}  // namespace

namespace {

class LectorAntiguoTest : public EntornoPrueba {};

// The old reader matches names without case, gives Empty for a missing integer and the default for
// missing text, and cuts long values to 1023 characters. Even a lookup in a missing section leaves
// the file byte for byte unchanged.
TEST_F(LectorAntiguoTest, ReadsOnlyAndKnowsNoEmptyRuleForLongs) {
    const auto ini = Ruta("correo.ini");
    EscribirArchivo(ini, "[Correo]\nServidor=smtp.local\nPuerto=25\nLargo=" + std::string(1500, 'z') + "\n");
    clsFuncionesArchivosINI lector;
    lector.NombreArchivo(ini.string());
    EXPECT_EQ(vb::CStr(lector.LeeValor("correo", "servidor", 8, "")), "smtp.local");
    EXPECT_EQ(vb::CLng(lector.LeeValor("Correo", "Puerto", 3, "")), 25);
    EXPECT_TRUE(lector.LeeValor("Correo", "Falta", 3, "").IsEmpty()) << "an empty text gives an empty result";
    EXPECT_EQ(vb::CStr(lector.LeeValor("Correo", "Falta", 8, "por defecto")), "por defecto");
    EXPECT_EQ(vb::CStr(lector.LeeValor("Correo", "Largo", 8, "")).size(), 1023u);
    const std::string antes = LeerArchivo(ini);
    lector.LeeValor("Otra", "Clave", 8, "");
    EXPECT_EQ(LeerArchivo(ini), antes) << "it never writes";
}

}  // namespace
