#pragma once
// The holder of three utility objects that the data context keeps. Nothing fills the
// references and the class offers no operations; the two utility classes it names have
// no members.
#include <memory>

#include "util/clsFuncionesArchivos.h"

class clsFuncionesSistema {};
class clsFuncionesCadenas {};

class clsFunciones {
private:
    std::shared_ptr<clsFuncionesSistema> m_sistema;
    std::shared_ptr<clsFuncionesCadenas> m_cadenas;
    std::shared_ptr<clsFuncionesArchivos> m_archivos;
};
