#pragma once
// What the ticket layout generator offers once it has been set up and has generated a
// layout: the text of each part of the ticket and the printer's small-font line width.
// The ticket-format screens own the generator and implement this; the template set
// built from it is stored by ArchINI::Cargar_Cadenas_Documento.
//
// Contract: each member answers the text of the layout generated last (template
// language of the document printer); a member may raise (vb::VbError), and the error
// then reaches whoever asked for the template set.
#include <cstdint>
#include <string>

class DisenoTicket {
public:
    virtual ~DisenoTicket() = default;

    virtual std::string TextoTitulo() = 0;
    // con_datos: with the terminal's own data lines (the template set asks without them).
    virtual std::string TextoDireccionLocal(bool con_datos) = 0;
    virtual std::string TextoCuello() = 0;
    virtual std::string TextoCuerpoArticulos() = 0;
    virtual std::string TextoCuerpoAditivos() = 0;
    virtual std::string TextoCuerpoTyC() = 0;
    virtual std::string TextoTituloFactura() = 0;
    virtual std::string TextoFinalFactura() = 0;
    virtual std::string TextoCuerpoCierre() = 0;
    virtual std::string TextoTotal() = 0;
    virtual std::string TextoCabeceraImpuestos() = 0;
    virtual std::string TextoCuerpoImpuestos() = 0;
    virtual std::string TextoDireccionEmpresa() = 0;
    virtual std::string TextoFinal() = 0;
    // Characters per line of the printer's small font.
    virtual std::int32_t DatosImpresora_Letrap() = 0;
};
