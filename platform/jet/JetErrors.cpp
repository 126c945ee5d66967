/*
 * Maps Jet error numbers to the Spanish texts the till shows, and turns a failed engine call into
 * a thrown vb::VbError. Raise first looks in the detail for a number that a Jet function or
 * catalogue rule placed there itself. Only when it finds none does it build the text from
 * ErrorText, or from VbError's standard text, and append the detail in brackets.
 */
#include "platform/jet/JetErrors.h"

#include "platform/jet/JetSql.h"
#include "platform/vb/VbError.h"

namespace jet {

// Each text is a string literal, so the returned view stays valid for the life of the program. A
// number with no case here, such as kCouldNotStartSession (3002), gives an empty view, which Raise
// takes as its cue to use the standard text.
std::string_view ErrorText(int number) {
    switch (number) {
    case err::kInvalidArgument: return "Argumento no válido.";
    case err::kTableExists: return "La tabla ya existe.";
    case err::kObjectNotFound: return "No se encuentra el objeto en la base de datos.";
    case err::kObjectExists: return "El objeto ya existe.";
    case err::kNoCurrentRecord: return "No hay registro activo.";
    case err::kDuplicateKey:
        return "Los cambios no se han realizado porque crearían valores duplicados en el índice, "
               "la clave principal o la relación.";
    case err::kFileNotFound: return "No se encuentra el archivo de base de datos.";
    case err::kCannotUpdateReadOnly: return "No se puede actualizar: la base de datos o el objeto es de sólo lectura.";
    case err::kNotValidFileName: return "La ruta del archivo no es válida.";
    case err::kCouldNotLock: return "No se pudo bloquear el archivo: está en uso por otro puesto.";
    case err::kCouldNotOpenFile: return "No se puede abrir el archivo: otro puesto lo tiene abierto en exclusiva.";
    case err::kNotADatabase: return "No se puede abrir la base de datos: no es una base de datos o está dañada.";
    case err::kUpdateWithoutAddNewOrEdit: return "Update sin AddNew ni Edit.";
    case err::kCommitWithoutBegin: return "Se intentó confirmar o deshacer una transacción sin iniciarla.";
    case err::kSystemResourceExceeded: return "Se han agotado los recursos del sistema.";
    case err::kDiskOrNetworkError: return "Error de disco o de red.";
    case err::kTooFewParameters: return "Pocos parámetros.";
    case err::kUnknownName: return "El motor de base de datos no reconoce el nombre como campo o expresión válida.";
    case err::kSyntaxErrorInExpression: return "Error de sintaxis en la expresión.";
    case err::kNoSuchTableOrQuery: return "No se encuentra la tabla o consulta de entrada.";
    case err::kInvalidBookmark: return "Marcador no válido.";
    case err::kFieldTooSmall: return "El campo es demasiado pequeño para los datos que intenta agregar.";
    case err::kCantUpdateField: return "El campo no se puede actualizar.";
    case err::kRecordDeleted: return "El registro ha sido eliminado.";
    case err::kDataChanged: return "Otro puesto ha cambiado los datos; operación detenida.";
    case err::kCouldNotUpdateLocked: return "No se pudo actualizar: el registro está bloqueado.";
    case err::kInvalidOperation: return "Operación no válida.";
    case err::kOperationNotSupported: return "Operación no admitida para este tipo de objeto.";
    case err::kLockedByOtherUser: return "No se pudo actualizar: bloqueado por otro puesto.";
    case err::kItemNotFound: return "Elemento no encontrado en esta colección.";
    case err::kFieldCannotBeNull: return "El campo es obligatorio y no puede estar vacío.";
    case err::kZeroLengthNotAllowed: return "El campo no admite una cadena de longitud cero.";
    case err::kNoIndexForSeek: return "Operación no válida sin un índice activo.";
    case err::kItemAlreadyInCollection: return "No se puede agregar: ya existe un objeto con ese nombre en la colección.";
    case err::kDataTypeConversion: return "Error de conversión del tipo de datos.";
    case err::kTypeMismatchInExpression: return "No coinciden los tipos de datos en la expresión de criterios.";
    case err::kFieldExists: return "No se puede definir un campo más de una vez.";
    case err::kIndexExists: return "El índice ya existe.";
    case err::kNullInIndex:
        return "El índice o la clave principal no puede contener un valor nulo.";
    case err::kDiskFull: return "No hay espacio suficiente en el disco.";
    case err::kIsamNotFound: return "No se encuentra el ISAM instalable.";
    case err::kExternalFormat: return "La tabla externa no tiene el formato esperado.";
    case err::kUnknownFieldInInsert: return "La instrucción INSERT INTO contiene un nombre de campo desconocido.";
    case err::kDatabaseCorrupt: return "Formato de base de datos no reconocido.";
    case err::kCannotDeleteInUse: return "No se pudo bloquear la tabla: otro proceso la está usando.";
    default: return {};
    }
}

// Never returns: every path ends in a throw tagged with the source "jet".
void Raise(int number, std::string_view detail) {
    // A message that carries its own number ("vb:3058:..."), from a Jet function or a rule
    // of the catalogue that failed inside the engine, says better than the engine's code.
    // The engine puts a failed rule's name after its own words ("CHECK constraint failed: ").
    std::string_view carried = detail;
    // at + 8 skips the eight characters of "failed: ", so carried starts at "vb:". For "CHECK
    // constraint failed: vb:3058:..." carried becomes "vb:3058:...". Without the marker, the whole
    // detail is tried as it is.
    if (const std::size_t at = detail.find("failed: vb:"); at != std::string_view::npos)
        carried = detail.substr(at + 8);
    int own = 0;
    std::string own_text;
    // A carried number wins outright: the error is thrown with that number and its own
    // description, and neither the caller's number nor the detail appears. A decoded number of
    // zero or less falls through to the caller's number.
    if (DecodeFunctionError(carried, own, own_text) && own > 0) throw vb::VbError(own, std::move(own_text), "jet");
    std::string text(ErrorText(number));
    // Numbers outside the switch still get a text, from the VB error table.
    if (text.empty()) text = vb::VbError::StandardText(number);
    // Example: Raise(3022, "UNIQUE constraint failed: Mesas.Id") finds no carried number, so it
    // throws 3022 with the duplicate-key text followed by " (UNIQUE constraint failed: Mesas.Id)".
    // An empty detail adds no brackets.
    if (!detail.empty()) {
        text += " (";
        text += detail;
        text += ")";
    }
    throw vb::VbError(number, std::move(text), "jet");
}

}  // namespace jet
