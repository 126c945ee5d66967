#pragma once
// Protected forms of secrets kept in settings files.
//  - Codes the program only compares (screen-lock code, access codes, management
//    password): a salted PBKDF2-HMAC-SHA256 hash, "pbkdf2$<iterations>$<salt>$<hash>"
//    (salt and hash in Base64). The clear code is never stored.
//  - Credentials sent to a peer (SMS, mail, service tokens and passwords): kept clear
//    but only in the secrets file beside the INI file ("<name>.secretos", mode 0600).
#include <filesystem>
#include <string>
#include <string_view>

namespace Secretos {

// The hashed form of a code (a new random salt each call).
std::string Proteger(std::string_view clara);
// True when the text has the hashed form.
bool EsProtegida(std::string_view texto);
// True when the typed code matches the stored form. A stored text that is not in the
// hashed form is compared as a clear code (a value not yet migrated). Constant time.
bool Coincide(std::string_view almacenada, std::string_view tecleada);

// The secrets file beside an INI file: "rovor.ini" → "rovor.secretos".
std::filesystem::path RutaSecretos(const std::filesystem::path& ini);

}  // namespace Secretos
