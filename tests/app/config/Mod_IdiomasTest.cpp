// Text translation over real language files in the application folder.
#include "EntornoPrueba.h"
#include "app/config/PerfilINI.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

namespace {

using Mod_Idiomas::Traducir;
using Mod_Idiomas::Traducir_Clave;

const std::string M = std::string(Mod_Idiomas::kMarca);

class Mod_IdiomasTest : public EntornoPrueba {
protected:
    std::filesystem::path App(const std::string& nombre) const { return Ruta("app") / "idioma" / nombre; }
    std::filesystem::path Empresa() const { return Ruta("empresa") / "servidor" / "idioma.ini"; }
    // Idioma writes idioma.ini with the language code and the collect flag (-1 when recoger is
    // set, 0 otherwise). It also writes the language file, named from the lower-cased code, so
    // "IT" gives lanit.lng, holding the given key=value lines under [TRADUCCION].
    void Idioma(const std::string& codigo, const std::string& traducciones, bool recoger = false) {
        EscribirArchivo(App("idioma.ini"), "[Admin]\nIdioma_Ini=" + codigo + "\nTraducir_Idioma=" +
                                               (recoger ? "-1" : "0") + "\n");
        EscribirArchivo(App("lan" + vb::LCase(codigo) + ".lng"), "[TRADUCCION]\n" + traducciones);
    }
};

// As the cases show, spaces become underscores, outer spaces and a leading "¬¬" are dropped, a
// comma becomes _44_, CR and LF become _13_ and _10_, and ¿ ? : ( ) % are removed, while accents,
// case, € and = are kept.
TEST_F(Mod_IdiomasTest, KeysOfTexts) {
    const struct {
        const char* texto;
        const char* clave;
    } casos[] = {
        {"No se encuentra el formato, ¿Desea configurarlo?", "No_se_encuentra_el_formato_44__Desea_configurarlo"},
        {"Operación cancelada", "Operación_cancelada"},
        {"Mostrando datos de:", "Mostrando_datos_de"},
        {" Sí", "Sí"},
        {"Línea uno\r\nLínea dos", "Línea_uno_13__10_Línea_dos"},
        {"Total (€) = 5%", "Total_€_=_5"},
        {"  ¬¬Ya visto  ", "Ya_visto"},
    };
    for (const auto& c : casos) EXPECT_EQ(Mod_Idiomas::Clave_De_Texto(c.texto), c.clave) << c.texto;
    // Marca_Icono returns the whole #i:...# marker with both delimiters, or an empty string when
    // the closing # is missing.
    EXPECT_EQ(Mod_Idiomas::Marca_Icono(" Sí#i:OK#"), "#i:OK#");
    EXPECT_EQ(Mod_Idiomas::Marca_Icono("a#I:X#b#i:Y#"), "#i:Y#") << "the lower-case marker is looked for first";
    EXPECT_EQ(Mod_Idiomas::Marca_Icono("#i:sin cierre"), "");
}

// With no language set, the text comes back unmarked, with {0} filled from the argument list.
TEST_F(Mod_IdiomasTest, WithoutALanguageNothingIsTranslatedButPlaceholdersAreFilled) {
    EXPECT_EQ(Traducir_Clave("MI_EMPRESA", "Mi Empresa {0}", {"1"}), "Mi Empresa 1");
    EXPECT_EQ(Traducir(""), "");
    // The first request loaded the (empty) setting and wrote its keys back.
    EXPECT_EQ(PerfilINI::Leer(App("idioma.ini"), "Admin", "Idioma_Ini").value_or("<falta>"), "");
    // Both the application file and the company file receive the keys, Idioma_Ini empty and
    // Traducir_Idioma as 0.
    EXPECT_EQ(PerfilINI::Leer(App("idioma.ini"), "Admin", "Traducir_Idioma").value_or("<falta>"), "0");
    EXPECT_EQ(PerfilINI::Leer(Empresa(), "Admin", "Idioma_Ini").value_or("<falta>"), "");
}

TEST_F(Mod_IdiomasTest, TranslatesThroughTheLanguageFile) {
    // File keys are upper-case without accents and write = as ->, so "a=b c" is looked up as
    // A->B_C, and _13__10_ in a value turns back into CR LF.
    Idioma("IT", "SI=Sì\nOPERACION_CANCELADA=Operazione annullata\nSALIR=Esci\nMI_EMPRESA=Mia ditta {0}\n"
                 "A->B_C=uguale\nDOS_LINEAS=Riga uno_13__10_Riga due\n");
    const struct {
        const char* texto;
        const char* esperado;  // through Traducir (marker removed)
    } casos[] = {
        {"Operación cancelada", "Operazione annullata"},
        {"Salir", "Esci"},
        {"SALIR", "Esci"},
        {"a=b c", "uguale"},
        {"Dos líneas", "Riga uno\r\nRiga due"},
        {"Sin traducción", "Sin traducción"},
        {"X", "X"},
        {"12,5", "12,5"},
    };
    for (const auto& c : casos) EXPECT_EQ(Traducir(c.texto), c.esperado) << c.texto;

    // Traducir_Clave keeps the marker M in front, placing the icon marker between M and the
    // translated text.
    EXPECT_EQ(Traducir_Clave("", " Sí#i:OK#", {}), M + "#i:OK#Sì") << "the icon marker moves to the front";
    EXPECT_EQ(Traducir_Clave("", "Sin traducción", {}), M + "Sin traducción");
    // Unlike other untranslated texts, "X" comes back without the marker.
    EXPECT_EQ(Traducir_Clave("", "X", {}), "X");
    // An explicit key is looked up instead of the text; the unknown key OTRA falls back to the
    // given text, still marked and with its placeholder filled.
    EXPECT_EQ(Traducir_Clave("MI_EMPRESA", "Mi Empresa {0}", {"7"}), M + "Mia ditta 7");
    EXPECT_EQ(Traducir_Clave("OTRA", "Mi Empresa {0}", {"7"}), M + "Mi Empresa 7");
    // A true third argument makes Traducir keep the marker.
    EXPECT_EQ(Traducir("Salir", "", true), M + "Esci");
    EXPECT_EQ(Traducir(M + "Salir"), "Salir") << "a marked text is not looked up again";

    // While the application is closing, texts pass through unmarked; the flag is global, so it is
    // reset for later tests.
    Mod_Global_Ferolt::g_AplicacionCerrando = true;
    EXPECT_EQ(Traducir_Clave("", "Salir", {}), "Salir");
    Mod_Global_Ferolt::g_AplicacionCerrando = false;
}

// The cache is keyed by the exact text, so "Salir" and "SALIR" hold separate entries, and only a
// new Cargar_Idioma empties it.
TEST_F(Mod_IdiomasTest, EachCaseOfATextIsCachedApartUntilTheNextLoad) {
    Idioma("IT", "SALIR=Esci\n");
    EXPECT_EQ(Traducir("Salir"), "Esci");
    PerfilINI::Escribir(App("lanit.lng"), "TRADUCCION", "SALIR", "Uscire");
    EXPECT_EQ(Traducir("Salir"), "Esci") << "served from the cache";
    EXPECT_EQ(Traducir("SALIR"), "Uscire") << "the upper-case text has its own entry";
    Mod_Idiomas::Cargar_Idioma("");
    EXPECT_EQ(Traducir("Salir"), "Uscire");
}

TEST_F(Mod_IdiomasTest, LongTranslationsAreCut) {
    Idioma("IT", "LARGO=" + std::string(1500, 'x') + "\n");
    // A 1500-character value is cut to its first 1023 characters.
    EXPECT_EQ(Traducir("Largo"), std::string(1023, 'x'));
}

TEST_F(Mod_IdiomasTest, UntranslatedTextsAreCollectedWhenAsked) {
    // Collection is on and lanes.lng is removed, so every lookup misses. Each missed text is
    // written to lanxx.ini under its file key, with its original case and CR LF as _13__10_.
    Idioma("ES", "", true);
    std::filesystem::remove(App("lanes.lng"));
    EXPECT_EQ(Traducir("Línea uno\r\nLínea dos"), "Línea uno\r\nLínea dos");
    EXPECT_EQ(Traducir("Clave = valor"), "Clave = valor");
    EXPECT_EQ(PerfilINI::Leer(App("lanxx.ini"), "TRADUCCION", "LINEA_UNO_13__10_LINEA_DOS").value_or("<falta>"),
              "Línea uno_13__10_Línea dos");
    EXPECT_EQ(PerfilINI::Leer(App("lanxx.ini"), "TRADUCCION", "CLAVE_->_VALOR").value_or("<falta>"), "Clave = valor");
}

TEST_F(Mod_IdiomasTest, TheCompanyLanguageWinsAndAChosenLanguageIsStoredInBoth) {
    Idioma("IT", "SALIR=Esci\n");
    EscribirArchivo(App("lanen.lng"), "[TRADUCCION]\nSALIR=Exit\n");
    // The company file's Idioma_Ini (EN) is chosen over the application file's IT on load.
    EscribirArchivo(Empresa(), "[Admin]\nIdioma_Ini=EN\n");
    Mod_Idiomas::Cargar_Idioma("");
    EXPECT_EQ(Mod_Idiomas::g_Idioma_Actual, "EN");
    EXPECT_EQ(Traducir("Salir"), "Exit");

    // Naming a language stores it in both the company and the application files.
    Mod_Idiomas::Cargar_Idioma("IT");
    EXPECT_EQ(Traducir("Salir"), "Esci");
    EXPECT_EQ(PerfilINI::Leer(Empresa(), "Admin", "Idioma_Ini").value_or(""), "IT");
    EXPECT_EQ(PerfilINI::Leer(App("idioma.ini"), "Admin", "Idioma_Ini").value_or(""), "IT");

    Mod_Idiomas::g_Idioma_Actual.clear();
    // Clearing g_Idioma_Actual stops translation without a reload.
    EXPECT_EQ(Traducir("Salir"), "Salir") << "an empty code switches translation off at once";
}

TEST_F(Mod_IdiomasTest, SettingsLoadedWithTheLanguageFlagAreTranslated) {
    Idioma("IT", "CAMARERO=CAMERIERE\nMESA=Tavolo\n");
    ArchivoINI ini(RovorIni().string());
    vb::Variant v;
    bool b = false;
    // The last argument true asks Cargar_Valor to translate the default. An upper-case default
    // keeps upper case, so MESA → Tavolo gives TAVOLO, while the file keeps the untranslated
    // default.
    ini.Cargar_Valor(v, vb::Variant("CAMARERO"), "Palabra", "Textos", false, b, false, false, false, true);
    EXPECT_EQ(vb::CStr(v), "CAMERIERE");
    ini.Cargar_Valor(v, vb::Variant("MESA"), "Otra", "Textos", false, b, false, false, false, true);
    EXPECT_EQ(vb::CStr(v), "TAVOLO") << "an upper-case default stays upper case";
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Textos", "Otra").value_or(""), "MESA") << "the default is stored untranslated";
}

}  // namespace
