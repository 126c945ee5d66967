#include "data/ModActualizaBase.h"

#include <string>

#include "data/clsPizza.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"

namespace ModActualizaBase {

void Recargar_Recordsets_TPV(bool cerrar) {
    if (cerrar) {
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
    int numero = 0;
    std::string descripcion;
    auto abrir = [&](jet::RecordsetRef& destino, const std::shared_ptr<cls_Db_Control>& rol, const std::string& fuente,
                     const char* nombre) {
        destino.reset();
        try {
            if (!pizza || !rol || !rol->DBActual()) throw vb::VbError(91, "base de datos no cargada");
            destino = rol->DBActual()->OpenRecordset(fuente, jet::RecordsetType::Dynaset);
        } catch (const vb::VbError& e) {
            numero = e.Number();
            descripcion = e.Description();
            if (nombre) fallos += std::string(nombre) + ",";
        }
    };
    paso = 100;
    abrir(DBMesas_1, pizza ? pizza->DBMesas() : nullptr, "Mesas", "DBMesas_1");
    paso = 101;
    abrir(DBTPV_1, pizza ? pizza->DBTPV() : nullptr, "TECLADO", "DBTPV_1");
    paso = 102;
    abrir(DBTPV_Idiomas, pizza ? pizza->DBTPV() : nullptr, "Select * from Idiomas_Articulos order by id_Idioma", nullptr);
    std::int64_t idiomas = 0;
    try {
        if (DBTPV_Idiomas) {
            if (DBTPV_Idiomas->Eof()) {
                DBTPV_Idiomas->AddNew();
                DBTPV_Idiomas->SetValue("id_Idioma", vb::Variant(std::int16_t{0}));
                DBTPV_Idiomas->SetValue("NombreUnicode", vb::Variant("Español"));
                DBTPV_Idiomas->SetValue("Nombre2Letras", vb::Variant("ES"));
                DBTPV_Idiomas->SetValue("Nombre3Letras", vb::Variant("ESP"));
                DBTPV_Idiomas->Update();
            }
            DBTPV_Idiomas->MoveLast();
            idiomas = DBTPV_Idiomas->RecordCount();
            DBTPV_Idiomas->MoveFirst();
        }
    } catch (...) {
    }
    // The name column of the current article language ("Nombre2" for language 2).
    const std::int32_t n = g_IdiomaArticulos;
    if (n > 0 && n < idiomas)
        abrir(DBTPV_2, pizza ? pizza->DBTPV() : nullptr, "Select Nombre" + std::to_string(n) + "  as nombre,* from articulos",
              "DBTPV_2");
    else
        abrir(DBTPV_2, pizza ? pizza->DBTPV() : nullptr, "Articulos", "DBTPV_2");
    paso = 107;
    abrir(DBVentas_5, pizza ? pizza->DBTPV() : nullptr, "Articulos_Codigos", "DBVentas_5");
    paso = 109;
    abrir(DBFX_2, pizza ? pizza->DBTPV() : nullptr, "Funciones", "DBFX_2");
    paso = 110;
    modGFApp::gfApp_TrazaPaso("");
    modGFApp::gfApp_TrazaPaso("PreInit Control tpv");
    paso = 1011;
    modGFApp::gfApp_TrazaPaso("PreCArgaCol Control tpv");
    paso = 1012;
    modGFApp::gfApp_TrazaPaso("");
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

}  // namespace ModActualizaBase
