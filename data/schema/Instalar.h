#pragma once
// Connects the schema driver to the data context and to the start-up load: the data
// context's preparation runs each role's upgrade entry point, the load generates the
// role files it does not find, and the customers' keys are converted once the role
// databases are open. The program calls this once at start, before the load.

namespace Esquema {

void Instalar();

}  // namespace Esquema
