/*
 * Keeps the sale screen's shared recordsets and touch key panels in step with the databases of the
 * global data context. Recargar_Recordsets_TPV either closes all six recordsets or reopens them in
 * a fixed order, collecting the names of those that failed into one message. The articles
 * recordset needs DBTPV_Idiomas opened first, because Campo_Nombre_Idioma counts its rows to
 * choose the name column. The panel reloads fill ArgumentosInicializa and hand it to the
 * g_Botoneras callbacks, which do nothing while empty.
 */
#include "data/ModActualizaBase.h"

#include <string>

#include "app/config/ArchivoINI.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/clsPizza.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"

namespace ModActualizaBase {

void Recargar_Recordsets_TPV(bool cerrar) {
    if (cerrar) {
        // Each is reset even when its Close raised, so after closing all six are null.
        for (auto* rs : {&DBMesas_1, &DBTPV_1, &DBTPV_2, &DBVentas_5, &DBTPV_Idiomas, &DBFX_2}) {
            try {
                if (*rs) (*rs)->Close();
            } catch (...) {
            }
            rs->reset();
        }
        return;
    }
    auto pizza = PizzaGlobal();
    std::string fallos;
    int paso = 0;
    // The error pending at a check: its number and description go to the trace.
    int numero = 0;
    std::string descripcion;
    bool pendiente = false;
    // Only the latest error is kept; with several failures the trace line shows the last one's
    // number and description.
    auto anotar = [&](const vb::VbError& e) {
        numero = e.Number();
        descripcion = e.Description();
        pendiente = true;
    };
    // destino is cleared first, so a failed open leaves null rather than the old recordset. A
    // missing context or role is raised and recorded like any open failure.
    auto abrir = [&](jet::RecordsetRef& destino, const std::shared_ptr<cls_Db_Control>& rol, const std::string& fuente) {
        destino.reset();
        try {
            if (!pizza || !rol || !rol->DBActual()) throw vb::VbError(vb::err::kObjectNotSet, "base de datos no cargada");
            destino = rol->DBActual()->OpenRecordset(fuente, jet::RecordsetType::Dynaset);
        } catch (const vb::VbError& e) {
            anotar(e);
        }
    };
    // Appends the name with a trailing comma, for example "DBTPV_1,DBFX_2,", and clears the
    // pending mark for the next check.
    auto comprobar = [&](const char* nombre) {
        if (!pendiente) return;
        fallos += std::string(nombre) + ",";
        pendiente = false;
    };
    const auto tpv = pizza ? pizza->DBTPV() : nullptr;
    paso = 100;
    abrir(DBMesas_1, pizza ? pizza->DBMesas() : nullptr, "Mesas");
    comprobar("DBMesas_1");
    paso = 101;
    abrir(DBTPV_1, tpv, "TECLADO");
    comprobar("DBTPV_1");
    paso = 102;
    // The language list has no check of its own: a failure here is the articles' one.
    abrir(DBTPV_Idiomas, tpv, "Select * from Idiomas_Articulos order by id_Idioma");
    // An empty language table is seeded with Spanish as id 0, so the base language always has a
    // row.
    try {
        if (DBTPV_Idiomas && DBTPV_Idiomas->Eof()) {
            DBTPV_Idiomas->AddNew();
            DBTPV_Idiomas->SetValue("id_Idioma", vb::Variant(std::int16_t{0}));
            DBTPV_Idiomas->SetValue("NombreUnicode", vb::Variant("Español"));
            DBTPV_Idiomas->SetValue("Nombre2Letras", vb::Variant("ES"));
            DBTPV_Idiomas->SetValue("Nombre3Letras", vb::Variant("ESP"));
            DBTPV_Idiomas->Update();
        }
    } catch (const vb::VbError& e) {
        anotar(e);
    }
    bool base = true;
    std::int32_t indice = 0;
    // Uses the row count of the just-opened language list. For language 2, the articles open as
    // "Select Nombre2  as nombre,* from articulos", so the translated name comes first; the base
    // language opens the plain table.
    const std::string columna = Campo_Nombre_Idioma(base, indice);
    {
        const bool antes = pendiente;
        abrir(DBTPV_2, tpv, base ? std::string("Articulos") : "Select " + columna + "  as nombre,* from articulos");
        pendiente = pendiente || antes;
    }
    comprobar("DBTPV_2");
    paso = 107;
    abrir(DBVentas_5, tpv, "Articulos_Codigos");
    comprobar("DBVentas_5");
    paso = 109;
    abrir(DBFX_2, tpv, "Funciones");
    comprobar("DBFX_2");
    paso = 110;
    modGFApp::gfApp_TrazaPaso("");
    modGFApp::gfApp_TrazaPaso("PreInit Control tpv");
    paso = 1011;
    modGFApp::gfApp_TrazaPaso("PreCArgaCol Control tpv");
    paso = 1012;
    modGFApp::gfApp_TrazaPaso("");
    // The message appears only when some check failed; the translated warning is followed by the
    // failed names.
    if (!fallos.empty()) {
        modGFApp::gfApp_TrazaPaso("Eror Recarga recordsets Pos:" + std::to_string(paso) + " err:" + std::to_string(numero) +
                                  descripcion);
        Servicios::PeticionMsgBox q;
        q.texto = "¬¬" +
                  Servicios::Traducir("Errore en Base de Datos, es posible que el sistema no funcion con normalidad, "
                                      "recupere una copia de seguridad anterior:") +
                  "\r\n" + fallos;
        Servicios::MsgBox(q);
    }
}

// MoveLast before RecordCount so the count covers every row; MoveFirst then puts the cursor back
// for other users of the recordset.
std::string Campo_Nombre_Idioma(bool& base, std::int32_t& indice) {
    std::int64_t filas = 0;
    try {
        if (DBTPV_Idiomas && !DBTPV_Idiomas->Eof()) {
            DBTPV_Idiomas->MoveLast();
            filas = DBTPV_Idiomas->RecordCount();
            DBTPV_Idiomas->MoveFirst();
        }
    } catch (const vb::VbError&) {
        filas = 0;
    }
    const std::int32_t n = g_IdiomaArticulos;
    // For example, with three language rows, language 2 gives "Nombre2", while language 3 or 0
    // falls back to "Nombre".
    if (n > 0 && n < filas) {
        base = false;
        indice = n;
        return "Nombre" + std::to_string(n);
    }
    base = true;
    indice = 0;
    return "Nombre";
}

namespace {

// The keyboard program number of the current article language: each language has
// its own ("Tactil2" for language 1), the base language the terminal's current one.
std::string NumeroPrograma() {
    bool base = true;
    std::int32_t n = 0;
    Campo_Nombre_Idioma(base, n);
    return std::to_string(n > 0 ? n + 1 : g_Opc.OptProgramaInicial);
}

// Null when the context, the TPV role or its database is missing; the panel receives that as its
// database.
jet::DatabaseRef BaseTPV() {
    auto pizza = PizzaGlobal();
    auto tpv = pizza ? pizza->DBTPV() : nullptr;
    return tpv ? tpv->DBActual() : nullptr;
}

// Perfil_Actual is checked before the call because it may have been left empty.
bool Autoventa() { return Perfil_Actual && Perfil_Actual() == kPerfilAutoventa; }

void Inicializa(Botonera b, const ArgumentosInicializa& a) {
    if (g_Botoneras.Inicializa) g_Botoneras.Inicializa(b, a);
}

}  // namespace

void Recargar_Teclado_Articulos() {
    // This reload puts the article keyboard back, so the goods-movement flag is cleared.
    g_Teclado_Mercancias = false;
    const std::string numero = NumeroPrograma();
    if (Autoventa() && g_Botoneras.ModoAutoventa) g_Botoneras.ModoAutoventa(Botonera::Articulos, true);
    ArgumentosInicializa a;
    a.tmpDatabaseAUsar = BaseTPV();
    a.tmpNombrePrograma = "Tactil" + numero;
    a.tmpCAfeIni = Mod_Global_Ferolt::INI_Principal().NombreArchivo();
    Inicializa(Botonera::Articulos, a);
}

void Recargar_Teclado_Familias() {
    ArgumentosInicializa a;
    a.tmpDatabaseAUsar = BaseTPV();
    a.tmpCAfeIni = Mod_Global_Ferolt::INI_Principal().NombreArchivo();
    // In self-sale, the function panel becomes a 3×3 family grid with the language's own program,
    // then its key at position 0 is made current and pressed.
    if (Autoventa()) {
        const std::string numero = NumeroPrograma();
        if (g_Botoneras.ModoAutoventa) g_Botoneras.ModoAutoventa(Botonera::Funciones, true);
        a.numerodeFilas = 3;
        a.numeroDeColumnas = 3;
        a.tmpNombrePrograma = "Tactil_Familias" + numero;
        Inicializa(Botonera::Funciones, a);
        Reiniciar_Botonera_Funciones();
        return;
    }
    // Outside self-sale the key look comes from the graphics style's metrics, or their defaults
    // when no callback is installed.
    const MetricasTeclas m = g_MetricasTeclas ? g_MetricasTeclas() : MetricasTeclas{};
    a.tmpAnchoBordes = m.AnchoBordes;
    a.tmpEscapedirecto = true;
    a.tmpUsarMaximizar = false;
    a.tmpSeparacionDeCortesia = m.Separacion;
    a.tmpDegradesCabecera = m.Degrades;
    a.tmpOrdenarArticulosPorPLU = g_Opc.opt_PRG_Art_PLU;
    a.tmpOrdenarFamiliasporPlu = g_Opc.opt_PRG_Fam_PLU;
    a.tmpTraducir = true;
    Inicializa(Botonera::Funciones, a);
}

void Recargar_Teclados() {
    Recargar_Teclado_Articulos();
    Recargar_Teclado_Familias();
}

// Each step runs only when its callback is installed.
void Reiniciar_Botonera_Funciones() {
    if (g_Botoneras.Posicion) g_Botoneras.Posicion(Botonera::Funciones, 0);
    if (g_Botoneras.Click) g_Botoneras.Click(Botonera::Funciones);
}

}  // namespace ModActualizaBase
